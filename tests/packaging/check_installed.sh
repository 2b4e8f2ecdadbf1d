#!/usr/bin/env bash
# Checks that the tree under ROOT/PREFIX holds the program, its menu entry and its icon as a
# desktop finds them. Usage: check_installed.sh ROOT PREFIX
set -euo pipefail
root="$1"
prefix="$2"
top="$root$prefix"
failed=0
fail() { echo "check_installed: $*" >&2; failed=1; }

program="$top/bin/orlumen-search"
[ -x "$program" ] || fail "no program at $program"
[ -x "$program" ] && ! file -b "$program" | grep -q '^ELF' && fail "$program is not an ELF file"

entry="$top/share/applications/orlumen-search.desktop"
if [ -f "$entry" ]; then
  verdict="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $verdict"
  for line in 'Type=Application' 'Name=Orlumen 캐릭터 검색기' 'Exec=orlumen-search' \
              'Icon=orlumen-search' 'Categories=Game;Utility;'; do
    grep -qxF "$line" "$entry" || fail "$entry lacks the line $line"
  done
  grep -q '^Comment=..*' "$entry" || fail "$entry has no comment"
else
  fail "no menu entry at $entry"
fi

# The entry's Icon= name resolves in the hicolor theme at every size, drawn at that size.
icons="$top/share/icons/hicolor"
[ -s "$icons/scalable/apps/orlumen-search.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/orlumen-search.png"
  if [ ! -f "$png" ]; then
    fail "no $size px icon at $png"
    continue
  fi
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w x $h" = "$size x $size" ] || fail "$png is $w x $h, not $size x $size"
done
exit "$failed"
