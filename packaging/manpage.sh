#!/bin/sh
# Writes the manual page grove.6.gz from the program's own --help and --version, so the page and the
# program never disagree.   manpage.sh GROVE OUTPUT
set -eu
grove=$1 out=$2
version=$("$grove" --version | sed 's/^grove //')
{
  printf '.TH GROVE 6 "" "grove %s" "Games"\n' "$version"
  printf '.SH NAME\ngrove \\- a focus timer that grows a small 3D world\n'
  printf '.SH SYNOPSIS\n.B grove\n[\\fIoptions\\fR]\n'
  printf '.SH DESCRIPTION\n'
  printf 'While a focus session runs the game pays focus every second and the sun of a small world turns.\n'
  printf 'Without options it opens its window; the texts are in Simplified Chinese.\n'
  printf '.SH OPTIONS\n'
  # An option's explanation may go on over indented lines: joined first, so none is cut.
  "$grove" --help | awk '/^  --/ { if (line != "") print line; line = $0; next }
                         /^      / { sub(/^ +/, " "); line = line $0; next }
                         { if (line != "") print line; line = ""; print }
                         END { if (line != "") print line }' |
    sed -n 's/^  \(--[a-z-]*\)\( [A-Z][A-Z]*\)\{0,1\}  *\(.*\)$/.TP\n.B \1\\fI\2\\fR\n\3/p' |
    sed '/^\.B /s/-/\\-/g'
  printf '.SH FILES\n'
  printf '.TP\n.I /usr/share/games/grove\nthe read\\-only application data\n'
  printf '.TP\n.I $XDG_DATA_HOME/grove\nthe saves and the log grove.log (else ~/.local/share/grove)\n'
  printf '.SH EXIT STATUS\n'
  printf '0 when the game ends normally, 1 when it cannot start, 2 on a bad command line.\n'
} | gzip -9n >"$out"
