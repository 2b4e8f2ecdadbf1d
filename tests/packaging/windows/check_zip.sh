#!/usr/bin/env bash
# Unpacks the Windows zip and checks what a user and a reader of its licences get:
#  - every .exe and .dll asks Windows for ASLR with high-entropy (64-bit) addresses and for DEP;
#  - every DLL a binary of the zip imports is in the zip's folder or is Windows' own (an API set,
#    or a DLL that MinGW-w64 has an import library for), so it starts on a bare Windows;
#  - licenses/SOURCES.txt names the sources archive, which lies beside the zip and holds the .dsc
#    of every Debian source package SOURCES.txt names, and accounts for every DLL;
#  - the licences of each shipped library are there;
#  - it is laid out as Windows and Qt look for the files, its entries in name order, dated the
#    source date, 0644 (folders 0755).
# Usage: check_zip.sh ZIP SOURCES_ARCHIVE_NAME OBJDUMP IMPORT_LIBRARY_DIR SOURCE_DATE_EPOCH
set -euo pipefail
zip="$1"
archive="$(dirname "$zip")/$2"
objdump="$3"
import_libs="$4"
epoch="$5"
failed=0
fail() { echo "check_zip: $*" >&2; failed=1; }

[ -f "$zip" ] || { echo "check_zip: no zip at $zip" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
top="$scratch/$(basename "$zip" .zip)"
[ -d "$top" ] || { echo "check_zip: $zip has no folder $(basename "$top")" >&2; exit 1; }
[ "$(ls "$scratch")" = "$(basename "$top")" ] || fail "$zip holds more than its one folder"
[ -f "$top/orlumen-search.exe" ] || fail "no orlumen-search.exe at the top of $zip"
# The program and its DLLs at the top, Qt's plugins in their folders, the licences in theirs.
while read -r entry; do
    case "$entry" in
        *.exe | *.dll | platforms | styles | licenses) ;;
        *) fail "$(basename "$top")/$entry does not belong at the top of the zip" ;;
    esac
done < <(ls "$top")

mapfile -t binaries < <(cd "$top" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) |
    sed 's|^\./||' | LC_ALL=C sort)
[ ${#binaries[@]} -gt 0 ] || fail "no binaries in $zip"

# Windows' own DLLs: the API sets, and those MinGW-w64 links programs against.
windows_own() {
    local name="${1,,}"
    case "$name" in api-ms-* | ext-ms-*) return 0 ;; esac
    [ -f "$import_libs/lib${name%.dll}.a" ]
}
declare -A in_zip=()
for binary in "${binaries[@]}"; do
    [[ "$binary" == */* ]] || in_zip[${binary,,}]=1
done

for binary in "${binaries[@]}"; do
    headers="$("$objdump" -p "$top/$binary")" || { fail "$objdump cannot read $binary"; continue; }
    characteristics="$(sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\)$/\1/p' \
        <<<"$headers")"
    if [ -z "$characteristics" ]; then
        fail "$binary has no DllCharacteristics"
    else
        for flag in 0x40:ASLR 0x20:high-entropy-addresses 0x100:DEP; do
            (((0x$characteristics & ${flag%%:*}) != 0)) ||
                fail "$binary is linked without ${flag#*:} (DllCharacteristics 0x$characteristics)"
        done
    fi
    while read -r dll; do
        [ -n "${in_zip[${dll,,}]:-}" ] || windows_own "$dll" ||
            fail "$binary imports $dll, which is neither in the zip nor Windows' own"
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr -d '\r')
done

# The account of the sources, and the archive it names.
sources="$top/licenses/SOURCES.txt"
if [ ! -f "$sources" ]; then
    fail "no licenses/SOURCES.txt"
else
    grep -qF "$(basename "$archive")" "$sources" ||
        fail "SOURCES.txt does not name $(basename "$archive")"
    # Each binary is named on a line of its own or in a list of them.
    named="$(tr ', ' '\n\n' <"$sources")"
    for binary in "${binaries[@]}"; do
        grep -qxF "$binary" <<<"$named" || fail "SOURCES.txt does not say where $binary comes from"
    done
    if [ ! -f "$archive" ]; then
        fail "no sources archive beside the zip: $archive"
    elif ! members="$(tar -tJf "$archive")"; then
        fail "$archive is not a tar.xz archive"
    else
        while read -r source version; do
            dsc="$(basename "$archive" .tar.xz)/debian/${source}_${version#*:}.dsc"
            grep -qxF "$dsc" <<<"$members" ||
                fail "$archive lacks the Debian source package $source $version"
        done < <(sed -n \
            's/^  Built from the Debian [0-9]* ([a-z]*) source package \([^ ]*\) \([^ ]*\)$/\1 \2/p' \
            "$sources")
        grep -q '/build/mingw-w64\.cmake$' <<<"$members" || fail "$archive lacks the toolchain file"
        # What fetched the sources and built the libraries, and each library's recorded options.
        for built_with in fetch-sources CMakeLists.txt library.cmake qt-host.cmake \
            uia-headers.cmake qt.cmake curl.cmake libxml2.cmake qt.options curl.options \
            libxml2.options; do
            grep -q "/build/$built_with\$" <<<"$members" || fail "$archive lacks build/$built_with"
        done
    fi
fi

# Each shipped library's licence, by the DLLs it ships as.
licence_of() {
    case "$1" in
        Qt6*.dll | platforms/*.dll | styles/*.dll)
            echo qt/LICENSES/LGPL-3.0-only.txt qt/LICENSES/GPL-3.0-only.txt \
                qt/debian-copyright.txt ;;
        libcurl.dll) echo curl/COPYING curl/debian-copyright.txt ;;
        libxml2.dll) echo libxml2/Copyright libxml2/debian-copyright.txt ;;
        zlib1.dll) echo libz-mingw-w64/copyright ;;
        libstdc++-6.dll | libgcc_s_seh-1.dll)
            echo gcc-mingw-w64-x86-64-posix-runtime/copyright \
                gcc-mingw-w64-x86-64-posix-runtime/common-licenses/GPL-3 ;;
        libwinpthread-1.dll) echo mingw-w64-x86-64-dev/copyright ;;
        orlumen-search.exe)
            echo orlumen-search/LICENSE encoding-indexes/encoding-indexes.LICENSE.md ;;
        *) return 1 ;;
    esac
}
for binary in "${binaries[@]}"; do
    if ! licences="$(licence_of "$binary")"; then
        fail "no licence is known for $binary: add it here and to the zip"
        continue
    fi
    for licence in $licences; do
        [ -s "$top/licenses/$licence" ] || fail "$binary ships without licenses/$licence"
    done
done
# The project's patches to a library go with its licences.
for patch in "$(dirname "$0")"/../../../packaging/windows/patches/*.patch; do
    short="$(basename "$patch")"
    short="${short%%-*}"
    [ -d "$top/licenses/$short" ] || continue
    cmp -s "$patch" "$top/licenses/$short/$(basename "$patch")" ||
        fail "licenses/$short/ lacks this build's $(basename "$patch")"
done

# The same sources give the same zip: entries in one order, one time, fixed modes.
listing="$(TZ=UTC zipinfo -T "$zip" | sed '1,2d;$d')"
names="$(awk '{print $NF}' <<<"$listing")"
[ "$names" = "$(LC_ALL=C sort <<<"$names")" ] || fail "the zip's entries are not in name order"
stamp="$(TZ=UTC date -d "@$epoch" +%Y%m%d.%H%M%S)"
while read -r mode _ _ _ _ _ when name; do
    case "$mode" in
        d*) [ "$mode" = drwxr-xr-x ] || fail "$name has mode $mode, not drwxr-xr-x" ;;
        *) [ "$mode" = -rw-r--r-- ] || fail "$name has mode $mode, not -rw-r--r--" ;;
    esac
    # DOS times have two-second steps.
    [ "${when:0:13}" = "${stamp:0:13}" ] || fail "$name is dated $when, not the source date $stamp"
done <<<"$listing"

[ "$failed" -eq 0 ] || exit 1
echo "check_zip: ${#binaries[@]} binaries with ASLR, high-entropy addresses and DEP, their" \
    "imports in the zip or Windows' own, their licences and sources accounted for"
