#!/bin/sh
# Writes a manual page. Its synopsis and options come from the program's --help text (the
# program's own table of options), the rest of velk(1) from the README's sections on running
# the program.
# usage: tools/make_manpage.sh README.md VERSION USAGE > velk.1
#        tools/make_manpage.sh --tool NAME SUMMARY VERSION USAGE > NAME.1
set -eu
if [ "$1" = "--tool" ]; then
  name=$2 summary=$3 version=$4 usage=$5 readme=/dev/null
else
  name=velk summary="station program for amateur packet radio" readme=$1 version=$2 usage=$3
fi
awk -v version="$version" -v name="$name" -v summary="$summary" -v usage="$usage" '
function inline(s) {
  gsub(/\\/, "\\e", s)
  gsub(/^\./, "\\\\\\&.", s)
  gsub(/^'"'"'/, "\\\\\\&'"'"'", s)
  while (match(s, /`[^`]*`/)) {
    s = substr(s, 1, RSTART - 1) "\\fB" substr(s, RSTART + 1, RLENGTH - 2) "\\fR" substr(s, RSTART + RLENGTH)
  }
  gsub(/\*\*/, "", s)
  gsub(/build\/velk/, "velk", s)
  gsub(/"/, "\\(dq", s)
  return s
}
# An option or synopsis text with its dashes kept as dashes.
function dashes(s) { s = inline(s); gsub(/-/, "\\-", s); return s }
# The usage text: synopsis lines, then paragraphs and sections ("Options:") of "  NAME  help".
function read_usage(   line, n, part, key, help) {
  n = 0
  while ((getline line < usage) > 0) {
    if (line ~ /^usage: / || (part == "" && line ~ /^       [^ ]/)) {
      sub(/^usage: /, "", line); sub(/^ +/, "", line)
      synopsis[++synopsis_count] = line
    } else if (line ~ /^[A-Z][^:]*:$/) {
      part = substr(line, 1, length(line) - 1); parts[++part_count] = part
    } else if (line ~ /^  [^ ]/ && part != "") {
      key = line; sub(/^  /, "", key)
      help = key
      sub(/  .*$/, "", key); sub(/^[^ ]*( [^ ]+)*  +/, "", help)
      entries[part, ++count[part]] = key; texts[part, count[part]] = help
    } else if (line != "" && part == "") {
      about = about (about == "" ? "" : "\n") line
    } else if (line != "" && part != "") {
      part = ""  # a line of another kind ends the section
    }
  }
  close(usage)
}
function print_part(p,   i, help) {
  print ".SH " toupper(p == "Options" ? "OPTIONS" : p)
  for (i = 1; i <= count[p]; i++) {
    help = inline(texts[p, i]); gsub(/--/, "\\-\\-", help)
    print ".TP"; print "\\fB" dashes(entries[p, i]) "\\fR"; print help
  }
}
BEGIN {
  read_usage()
  wanted["Running a real station"] = "RUNNING A STATION"
  wanted["The station directory"] = "FILES"
  wanted["Headless runs and the script format"] = "HEADLESS RUNS"
  print ".TH " toupper(name) " 1 \"\" \"velk " version "\" \"User Commands\""
  print ".SH NAME"
  print dashes(name) " \\- " summary
  print ".SH SYNOPSIS"
  for (i = 1; i <= synopsis_count; i++) {
    line = synopsis[i]
    prog = line; sub(/ .*$/, "", prog); rest = substr(line, length(prog) + 2)
    if (i > 1) print ".br"
    print ".B " dashes(prog)
    if (rest != "") print dashes(rest)
  }
  print ".SH DESCRIPTION"
  if (about != "") { print inline(about) }
  section = "intro"
}
# The option sections follow the description: after the introduction of the README.
function print_parts(   i) {
  if (parts_done) return
  parts_done = 1
  if (code) { print ".RE"; print ".fi"; code = 0 }
  for (i = 1; i <= part_count; i++) print_part(parts[i])
}
/^## / {
  print_parts()
  name = substr($0, 4)
  section = (name in wanted) ? name : ""
  if (section != "") { print ".SH " wanted[name]; para = 0 }
  next
}
/^# / { next }
section == "" { next }
/^### / { print ".SS " inline(substr($0, 5)); para = 0; next }
/^    / {
  if (!code) { print ".PP"; print ".nf"; print ".RS 4"; code = 1 }
  print inline(substr($0, 5))
  next
}
code { print ".RE"; print ".fi"; code = 0 }
/^\|---/ { next }
/^\|/ {
  n = split($0, cell, "|")
  if (!table_head_done) { table_head_done = 1; next }
  print ".TP"
  print inline(cell[2])
  print inline(cell[3])
  next
}
{ table_head_done = 0 }
/^$/ { para = 0; next }
{
  if (!para) { print ".PP"; para = 1 }
  print inline($0)
}
END { print_parts(); if (code) { print ".RE"; print ".fi" } }
' "$readme"
