#!/usr/bin/env bash
# Checks that the tree under ROOT/PREFIX holds the program, its menu entry, its icon at every
# size, its documents, manual page and software-centre metadata as a desktop and Debian's tools
# find them. Usage: check_installed.sh ROOT PREFIX "ICON SIZES"
set -euo pipefail
root="$1"
prefix="$2"
read -r -a sizes <<<"$3"
top="$root$prefix"
failed=0
fail() { echo "check_installed: $*" >&2; failed=1; }

program="$top/bin/orlumen-search"
[ -x "$program" ] || fail "no program at $program"
[ -x "$program" ] && ! file -b "$program" | grep '^ELF' >/dev/null && fail "$program is not an ELF file"

entry="$top/share/applications/orlumen-search.desktop"
if [ -f "$entry" ]; then
  verdict="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry does not validate: $verdict"
  [ -z "$verdict" ] || fail "desktop-file-validate on $entry: $verdict"
  for line in 'Type=Application' 'Name=Orlumen 캐릭터 검색기' 'Exec=orlumen-search' \
              'Icon=orlumen-search' 'Categories=Utility;'; do
    grep -qxF "$line" "$entry" || fail "$entry lacks the line $line"
  done
  grep -q '^Comment=..*' "$entry" || fail "$entry has no comment"
else
  fail "no menu entry at $entry"
fi

# The entry's Icon= name resolves in the hicolor theme at every size, drawn at that size.
icons="$top/share/icons/hicolor"
[ -s "$icons/scalable/apps/orlumen-search.svg" ] || fail "no scalable icon"
[ ${#sizes[@]} -gt 0 ] || fail "no icon sizes given"
for size in "${sizes[@]}"; do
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

# The documents Debian asks of every package: the copyright in the machine-readable format with
# the licence, and the changelog, compressed.
docs="$top/share/doc/orlumen-search"
copyright="$docs/copyright"
if [ -f "$copyright" ]; then
  head -n1 "$copyright" | grep '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' >/dev/null ||
    fail "$copyright is not in the machine-readable format"
  grep -qxF 'Copyright: 2026 Orlumen 캐릭터 검색기 contributors' "$copyright" ||
    fail "$copyright does not name the copyright holders"
  grep -qxF 'License: Expat' "$copyright" || fail "$copyright does not give the MIT licence"
  grep -q '^ Permission is hereby granted' "$copyright" || fail "$copyright lacks the licence text"
else
  fail "no copyright file at $copyright"
fi
changelog="$docs/changelog.gz"
if [ -f "$changelog" ]; then
  gzip -dc "$changelog" | sed -n 1p | grep '^orlumen-search ([^)]*) ' >/dev/null ||
    fail "$changelog is not the program's changelog"
else
  fail "no changelog at $changelog"
fi

# The manual page, compressed, naming the endpoints the build asks.
manual="$top/share/man/man1/orlumen-search.1.gz"
if [ -f "$manual" ]; then
  page="$(gzip -dc "$manual")"
  grep -q '^\.TH ORLUMEN-SEARCH 1 ' <<<"$page" || fail "$manual is not a section 1 page"
  grep -q '^community site: [a-z]*://' <<<"$page" || fail "$manual does not name the community site"
  grep -q '^shop endpoint: [a-z]*://' <<<"$page" || fail "$manual does not name the shop endpoint"
else
  fail "no manual page at $manual"
fi

# One AppStream file, valid, launching the menu entry above.
metainfo=("$top"/share/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ]; then
  verdict="$(appstreamcli validate --no-net --explain "${metainfo[0]}" 2>&1)" ||
    fail "${metainfo[0]} does not validate: $verdict"
  # Nothing else is said, infos included: with the maker given in the form this release's
  # AppStream reads, only the .invalid top-level name of the id is unknown to the validator
  # (both releases' appstreamcli say so as an info).
  said="$(sed -nE 's/^[EWIP]: [^ ]*: ([a-z0-9-]+).*/\1/p' <<<"$verdict" |
    grep -vx cid-maybe-not-rdns || true)"
  [ -z "$said" ] || fail "appstreamcli validate on ${metainfo[0]} says ${said//$'\n'/ }: $verdict"
  grep -qF '<launchable type="desktop-id">orlumen-search.desktop</launchable>' "${metainfo[0]}" ||
    fail "${metainfo[0]} does not launch the menu entry"
  id="$(basename "${metainfo[0]}" .metainfo.xml)"
  grep -qF "<id>$id</id>" "${metainfo[0]}" || fail "${metainfo[0]} is not named after its id"
else
  fail "not one metainfo file under $top/share/metainfo"
fi
exit "$failed"
