#!/bin/sh
# Writes the manual page velk(1) from the README's sections on running the program.
# usage: tools/make_manpage.sh README.md VERSION > velk.1
set -eu
readme=$1
version=${2:-}
awk -v version="$version" '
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
BEGIN {
  wanted["Running a real station"] = "RUNNING A STATION"
  wanted["The station directory"] = "FILES"
  wanted["Headless runs and the script format"] = "HEADLESS RUNS"
  print ".TH VELK 1 \"\" \"velk " version "\" \"User Commands\""
  print ".SH NAME"
  print "velk \\- station program for amateur packet radio"
  print ".SH SYNOPSIS"
  print ".B velk"
  print "[\\fB\\-\\-demo\\fR] [\\fB\\-\\-home\\fR \\fIDIR\\fR] [\\fB/\\fIXXX\\fR] [\\fB\\-\\-display\\fR \\fBEGA\\fR|\\fBCGA\\fR|\\fBCGA2\\fR]"
  print ".br"
  print ".B velk \\-\\-headless"
  print "[\\fB\\-\\-home\\fR \\fIDIR\\fR] \\fB\\-\\-script\\fR \\fIFILE\\fR [\\fB\\-\\-start\\fR \\fI\"YYYY-MM-DD HH:MM:SS\"\\fR]"
  print ".SH DESCRIPTION"
  section = "intro"
}
/^## / {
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
END { if (code) { print ".RE"; print ".fi" } }
' "$readme"
