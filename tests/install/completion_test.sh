#!/usr/bin/env bash
# completion_test.sh BEXLANCTL COMPLETION_FILE
# The bash completion offers every command and option that bexlanctl's --help texts offer
# and none they don't, and completes the values of options from the right files.
set -uo pipefail
program=$1
completion=$2
. "$(dirname "$0")/help_text.sh"

framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
  echo "SKIP: bash-completion is not installed ($framework)"
  exit 77
fi
. "$framework"
. "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# complete LINE: what TAB offers at the end of LINE (bexlanctl as the program), one a line.
complete() {
  local line="$program $1"
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _bexlanctl "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed 's|/$||' | sort -u
}

# expect_offers LINE WANTED [KNOWN]: TAB offers each of WANTED, and nothing outside KNOWN.
expect_offers() {
  local line=$1 wanted=$2 known=${3:-} offered item
  offered=$(complete "$line")
  while IFS= read -r item; do
    [ -n "$item" ] || continue
    grep -qxF -- "$item" <<<"$offered" || fail "'$line<TAB>' does not offer '$item'"
  done <<<"$wanted"
  [ -n "$known" ] || return 0
  while IFS= read -r item; do
    [ -n "$item" ] || continue
    grep -qxF -- "$item" <<<"$known" || fail "'$line<TAB>' offers '$item', which it should not"
  done <<<"$offered"
}

overview=$("$program" --help)
commands=$(command_names <<<"$overview")
global=$(offered_options <<<"$overview")
expect_offers "" "$commands" "$commands"
expect_offers "--lang en " "$commands" "$commands"
expect_offers "-" "$global" "$(option_tokens <<<"$overview")"
while IFS= read -r command; do
  help=$("$program" "$command" --help)
  expect_offers "$command -" "$(offered_options <<<"$help")"$'\n'--help \
    "$(option_tokens <<<"$help$overview")"
done <<<"$commands"

# Values: languages, folders, files by extension, backups by name. Each case is
# LINE|WANTED|KNOWN, the lists one a line.
mkdir -p "$scratch/work/folder" "$scratch/user"
touch "$scratch/work/a.ini" "$scratch/work/b.mac" "$scratch/work/c.bin" "$scratch/work/d.txt"
"$program" --user-dir "$scratch/user" --virtual-mouse read -o "$scratch/work/read.ini" >/dev/null ||
  fail "could not make a backup to complete"
backup=$("$program" --user-dir "$scratch/user" backups | cut -f1 | head -1)
cd "$scratch/work" || exit 1
languages=$'tr\nzh\nen\nauto'
cases=(
  "--lang |$languages|$languages"
  "--lang=|$languages|$languages"
  "read -o |a.ini"$'\n'"read.ini"$'\n'"folder|a.ini"$'\n'"read.ini"$'\n'"folder"
  "decode --macros |b.mac"$'\n'"folder|b.mac"$'\n'"folder"
  "reports a.ini --report4 |c.bin"$'\n'"folder|c.bin"$'\n'"folder"
  "apply |a.ini"$'\n'"read.ini|a.ini"$'\n'"read.ini"$'\n'"folder"
  "--user-dir |folder|folder"
  "--user-dir $scratch/user restore |$backup"$'\n'"c.bin|$backup"$'\n'"c.bin"$'\n'"folder"
)
for case in "${cases[@]}"; do
  line=${case%%|*}
  rest=${case#*|}
  expect_offers "$line" "${rest%%|*}" "${rest#*|}"
done

if [ "$failures" -ne 0 ]; then
  echo "completion: $failures fault(s)"
  exit 1
fi
echo "completion offers what bexlanctl --help lists"
