#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix, as a user meets it:
#  - an older version, installed with the desktop shortcut asked for (/DESKTOP), is replaced by
#    this one, installed silently (/S): its own uninstaller takes away its files, also one this
#    version does not ship, and its shortcuts;
#  - the install folder, under the user's programs folder, holds the zip's files, byte for byte,
#    and the uninstaller; the Start menu entry is named as the window is and starts the program
#    there; no desktop shortcut unless asked for;
#  - "Apps & features" lists it (HKCU) with its name, version, publisher, icon and size;
#  - the installed program carries its icon at every size and its version strings;
#  - started from its Start menu entry, it searches the stand-in site and lists an account;
#  - uninstalled silently, it leaves no file and no registry value of the user's behind, once
#    the restart-time removals (the uninstaller's temporary copy) are done, which Wine grants to
#    every user and Windows to administrators only.
# Usage: check_installer.sh SETTINGS (written by CMake: the files and names below)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$1"
jobs=2
. "$root/scripts/windows.d/wine-session.sh"
failed=0
fail() { echo "check_installer: $*" >&2; failed=1; }
step() { echo "check_installer: $*"; }

rm -rf "$work"
mkdir -p "$work"
trap wine_session_stop EXIT
wine_session_prefix "$work/wine"
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
win_user_dir="C:\\users\\$(id -un)"
install_dir="$user_dir/AppData/Local/Programs/$install_folder"
win_install_dir="$win_user_dir\\AppData\\Local\\Programs\\$install_folder"
start_menu_entry="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$shortcut.lnk"
desktop_entry="$user_dir/Desktop/$shortcut.lnk"
key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$registry_key"

# What the user's part of the prefix holds: every file and folder, and the user's registry
# without the times Wine stamps on each key and without the empty keys of the user's certificate
# stores, which every Windows has and Wine's crypt32 makes when the program first opens them
# (a value in them would still show).
snapshot() { # NAME
    (cd "$WINEPREFIX/drive_c/users" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort) \
        >"$work/$1.files"
    sed -e '/^#time=/d' -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^$/d' \
        -e '/^\[Software\\\\Microsoft\\\\SystemCertificates\\\\[^]]*\]$/d' \
        "$WINEPREFIX/user.reg" >"$work/$1.reg"
}
# The installer's entry as "name=value" lines (values as reg export writes them).
entry() {
    rm -f "$work/entry.reg"
    wine reg export "$key" "$work/entry.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16LE -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n 's/^"\([^"]*\)"=\(.*\)$/\1=\2/p'
}
entry_value() { entry | sed -n "s/^$1=//p"; }
install_quietly() { # INSTALLER ARGS...: waits for the installer and everything it started
    wine "$@" || fail "$(basename "$1") $* ended with $?"
    wineserver -w
}

snapshot before

# An older version: the same script with another version, one more file and the files named
# through lists of the test's own.
step "making an older version's installer"
printf 'only in the older version\n' >"$work/older-only.txt"
{ cat "$installer_files"; printf 'SetOutPath "$INSTDIR"\nFile "%s"\n' "$work/older-only.txt"; } \
    >"$work/older_files.nsh"
{ printf 'Delete "$INSTDIR\\older-only.txt"\n'; cat "$installer_removal"; } >"$work/older_removal.nsh"
sed -e "s|$installer_files|$work/older_files.nsh|" -e "s|$installer_removal|$work/older_removal.nsh|" \
    "$installer_script" >"$work/older.nsi"
grep -qF "$work/older_files.nsh" "$work/older.nsi" ||
    { echo "check_installer: $installer_script does not include $installer_files" >&2; exit 1; }
"$makensis" -V1 -DVERSION=0.0.1 "-XSetCompressor /FINAL zlib" "$work/older.nsi" \
    "-XOutFile $work/older-setup.exe" >"$work/makensis.log" 2>&1 ||
    { cat "$work/makensis.log" >&2; exit 1; }

step "installing the older version with a desktop shortcut"
install_quietly "$work/older-setup.exe" /S /DESKTOP
[ -f "$install_dir/older-only.txt" ] || fail "the older version did not install into $install_dir"
[ -f "$desktop_entry" ] || fail "/DESKTOP made no desktop shortcut"
[ "$(entry_value DisplayVersion)" = '"0.0.1"' ] ||
    fail "the older version is registered as $(entry_value DisplayVersion)"

step "installing this version over it"
install_quietly "$installer" /S
[ ! -e "$install_dir/older-only.txt" ] || fail "the older version's own file is still there"
[ ! -e "$desktop_entry" ] || fail "the older version's desktop shortcut is still there"
entries="$(grep -c '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\' \
    "$WINEPREFIX/user.reg" || true)"
[ "$entries" -eq 1 ] || fail "$entries entries under Uninstall, not one"

step "the installed files"
unzip -q "$zip" -d "$work/zip"
zip_top="$work/zip/$(basename "$zip" .zip)"
if [ -d "$install_dir" ]; then
    diff -r --exclude=uninstall.exe "$zip_top" "$install_dir" >"$work/files.diff" ||
        { fail "the install folder differs from the zip:"; head -n 20 "$work/files.diff" >&2; }
    [ -f "$install_dir/uninstall.exe" ] || fail "no uninstall.exe in the install folder"
else
    fail "no install folder at $install_dir"
fi

step "the Start menu entry"
if [ -f "$start_menu_entry" ]; then
    lnkinfo "$start_menu_entry" >"$work/lnk.txt" || fail "lnkinfo cannot read $start_menu_entry"
    link_field() { sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" "$work/lnk.txt" | head -n1; }
    [ "$(link_field 'Working directory')" = "$win_install_dir" ] ||
        fail "the shortcut starts in $(link_field 'Working directory'), not $win_install_dir"
    [ "$(link_field 'Icon location')" = "$win_install_dir\\orlumen-search.exe" ] ||
        fail "the shortcut's icon is $(link_field 'Icon location')"
    # The target's own name, last in its list of shell items (the Unicode names of the folders
    # on the way are in extension blocks that lnkinfo does not print).
    [ "$(sed -n 's/^[[:space:]]*Name[[:space:]]*: //p' "$work/lnk.txt" | tail -n1)" = \
        orlumen-search.exe ] || fail "the shortcut does not point at orlumen-search.exe"
else
    fail "no Start menu entry \"$shortcut\""
fi
[ ! -e "$desktop_entry" ] || fail "a desktop shortcut was made without being asked for"

step "the entry in Apps & features"
for expected in "DisplayName=\"$product\"" "DisplayVersion=\"$version\"" \
    "Publisher=\"$vendor\"" \
    "DisplayIcon=\"${win_install_dir//\\/\\\\}\\\\orlumen-search.exe,0\"" \
    "UninstallString=\"\\\"${win_install_dir//\\/\\\\}\\\\uninstall.exe\\\"\""; do
    entry | grep -xF "$expected" >/dev/null || fail "the entry lacks $expected; it holds: $(entry | tr '\n' ' ')"
done
size="$(entry_value EstimatedSize | sed -n 's/^dword:\([0-9a-f]*\)$/\1/p')"
real_size="$(du -sk "$install_dir" | cut -f1)"
# GetSize counts each file's size in KiB, du the blocks they take: within a few per cent.
[ -n "$size" ] && [ $((16#$size)) -gt $((real_size * 9 / 10)) ] &&
    [ $((16#$size)) -le $((real_size * 11 / 10)) ] ||
    fail "EstimatedSize is ${size:-missing} (KiB, hex) for a folder of $real_size KiB"

step "the program's icon and version"
exe="$install_dir/orlumen-search.exe"
wrestool -l "$exe" | grep 'type=group_icon' >/dev/null || fail "orlumen-search.exe has no icon"
wrestool -x -t14 "$exe" >"$work/program.ico" || fail "wrestool cannot take the icon out"
icon_sizes="$(icotool -l "$work/program.ico" | sed -n 's/.*--width=\([0-9]*\) .*/\1/p' | sort -n |
    tr '\n' ' ')"
[ "$icon_sizes" = "$expected_icon_sizes " ] ||
    fail "the icon has the sizes $icon_sizes, not $expected_icon_sizes"
wrestool -x --raw -t16 "$exe" | "$python" "$here/version_strings.py" >"$work/version.txt" ||
    fail "orlumen-search.exe has no readable version resource"
for expected in "FILEVERSION=$version.0" "ProductVersion=$version" "FileVersion=$version" \
    "ProductName=$product" "CompanyName=$vendor" "OriginalFilename=orlumen-search.exe" \
    "LegalCopyright=$copyright" "FileDescription=$product"; do
    grep -qxF "$expected" "$work/version.txt" || fail "the version resource lacks $expected"
done

if [ -n "$standin_port" ]; then
    step "searching the stand-in site with the program started from the Start menu"
    standin="$(linux_standin)"
    start_standin "$standin" "$work/standin.log" --port "$standin_port"
    wine_session_display "$work"
    # start.exe opens the shortcut as Explorer does.
    wine_session_desktop "$work/program.log" start.exe /unix "$start_menu_entry"
    xdotool search --name "^$(printf '%s' "$shortcut" | sed 's/[][().*^$\\]/\\&/g')\$" \
        >/dev/null 2>&1 || fail "no window is titled \"$shortcut\", as the Start menu entry is"
    wine_session_search "$search_name" "$work/standin.log" || fail "the installed program's search"
    wine_session_stop
    unset DISPLAY
else
    step "no search: this build's endpoints are not the stand-in site's"
fi

step "uninstalling"
wineserver -k 2>/dev/null || true
install_quietly "$install_dir/uninstall.exe" /S
# Windows' removals at the next restart.
wineboot -r >/dev/null 2>&1 || true
wineserver -w
snapshot after
diff "$work/before.files" "$work/after.files" >"$work/left-files.diff" ||
    { fail "the uninstall left these files and folders behind:"; cat "$work/left-files.diff" >&2; }
diff "$work/before.reg" "$work/after.reg" >"$work/left-registry.diff" ||
    { fail "the uninstall left these registry keys and values behind:"; cat "$work/left-registry.diff" >&2; }

[ "$failed" -eq 0 ] || exit 1
echo "check_installer: the installer replaced an older version, installed the zip's files with" \
    "their Start menu entry and Apps & features entry, and its uninstaller took everything away"
