# Reading --help texts and rendered man pages, for the tests that keep the man pages and the
# bash completion in step with the programs. Sourced; every function reads standard input.

# Every option named anywhere in the text: -x or --name, not the hyphen inside a word.
option_tokens() {
  grep -oE '(^|[^[:alnum:]_-])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[^-]+//' | sort -u
}

# The "Usage:" lines, without the word, one synopsis a line (a second synopsis is indented
# under the first).
usage_lines() {
  awk '/^Usage: / { sub(/^Usage: +/, ""); print; on = 1; next }
       on && /^ +[^ ]/ { sub(/^ +/, ""); print; next }
       { on = 0 }'
}

# The options a help text offers: those of its synopsis and the tags of its option list
# (an indented line starting with '-', up to the gap before the explanation). Options only
# mentioned in the prose are not counted.
offered_options() {
  local text
  text=$(cat)
  {
    usage_lines <<<"$text"
    grep -E '^ {2,}-' <<<"$text" | sed -E 's/^ +//; s/ {2,}.*//'
  } | option_tokens
}

# The command names listed under "Commands:".
command_names() {
  awk '/^Commands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }'
}

# The status numbers of the "Exit status:" paragraph.
exit_statuses() {
  awk '/^Exit status:/ { on = 1 } on && /^$/ { exit } on { print }' |
    grep -oE '(^|[ ,:])[0-9]+ [[:alpha:]]' | grep -oE '[0-9]+' | sort -u
}

# A man page as text: one line a paragraph, plain ASCII, no hyphenation.
render_man() {
  LC_ALL=C MANWIDTH=1000 MAN_KEEP_FORMATTING= man -l "$1" 2>/dev/null
}

# The lines of a section of a rendered page (its heading at the margin) without the heading.
man_section() {
  awk -v name="$1" '$0 == name { on = 1; next } on && /^[^ ]/ { exit } on { print }'
}

# The subsection headings of a section's text (three spaces in).
man_subsections() {
  grep -E '^   [^ ]' | sed -E 's/^ +//'
}

# The text of one subsection of a section's text.
man_subsection() {
  awk -v name="$1" '/^   [^ ]/ { sub(/^ +/, ""); on = ($0 == name); next } on { print }'
}
