#!/usr/bin/env bash
# man_page_test.sh PROGRAM PAGE
# The man page renders without warnings and documents what PROGRAM's --help offers: every
# command with its synopsis and options, every option, every exit status; and names no
# option that the help texts do not know, so a change to either side shows up here.
set -uo pipefail
program=$1
page=$2
. "$(dirname "$0")/help_text.sh"

if ! command -v man >/dev/null; then
  echo "SKIP: man (man-db) is not installed"
  exit 77
fi

name=$(basename "$page")
failures=0
fail() {
  echo "$name: $*"
  failures=$((failures + 1))
}
# Reports each of the first list's lines missing from the second.
expect_all() {
  local what=$1 wanted=$2 present=$3 item
  while IFS= read -r item; do
    [ -n "$item" ] || continue
    grep -qxF -- "$item" <<<"$present" || fail "$what '$item'"
  done <<<"$wanted"
}

warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "renders with warnings: $warnings"
text=$(render_man "$page")
[ -n "$text" ] || fail "renders empty"

overview=$("$program" --help) || fail "'$program --help' failed"
all_help=$overview
options_section=$(man_section OPTIONS <<<"$text")
expect_all "lacks under OPTIONS the option" "$(offered_options <<<"$overview")" \
  "$(option_tokens <<<"$options_section")"

synopsis=$(man_section SYNOPSIS <<<"$text" | sed -E 's/^ +//')
expect_all "lacks in SYNOPSIS the usage" "$(usage_lines <<<"$overview")" "$synopsis"

commands=$(command_names <<<"$overview")
if [ -n "$commands" ]; then
  section=$(man_section COMMANDS <<<"$text")
  listed=$(man_subsections <<<"$section")
  [ "$commands" = "$listed" ] ||
    fail "COMMANDS lists '$(echo $listed)', --help lists '$(echo $commands)'"
  while IFS= read -r command; do
    help=$("$program" "$command" --help) || fail "'$program $command --help' failed"
    all_help+=$'\n'"$help"
    entry=$(man_subsection "$command" <<<"$section")
    expect_all "lacks under '$command' the usage" "$(usage_lines <<<"$help")" \
      "$(sed -E 's/^ +//' <<<"$entry")"
    expect_all "lacks under '$command' the option" "$(offered_options <<<"$help")" \
      "$(option_tokens <<<"$entry")"
  done <<<"$commands"
fi

statuses=$(exit_statuses <<<"$overview")
if [ -n "$statuses" ]; then
  documented=$(man_section "EXIT STATUS" <<<"$text" | grep -oE '^ +[0-9]+( |$)' | tr -d ' ' |
    sort -u)
  [ "$statuses" = "$documented" ] ||
    fail "EXIT STATUS gives '$(echo $documented)', --help gives '$(echo $statuses)'"
fi

expect_all "names an option no --help text knows:" "$(option_tokens <<<"$text")" \
  "$(option_tokens <<<"$all_help")"

if [ "$failures" -ne 0 ]; then
  echo "$name: $failures difference(s) from $program's --help"
  exit 1
fi
echo "$name matches $(basename "$program") --help"
