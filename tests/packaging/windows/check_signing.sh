#!/usr/bin/env bash
# Signing as a build with ORLUMEN_SIGN_CERT does it (packaging/windows/sign.cmake), with a
# throwaway self-signed code-signing certificate whose key has a password, on the binaries of the
# zip that were built here (built-here.txt, which zip_sign.cmake writes) and on the installer:
#  - the list holds the program, Qt's DLLs and plugins, libcurl and libxml2, and none of the
#    DLLs that are Debian's own builds;
#  - each signed file verifies against that certificate (osslsigncode verify -CAfile), and not
#    against another one;
#  - removing the signature gives back the unsigned file, byte for byte: what is published
#    signed can be checked against what anyone builds unsigned.
# A build that signs (SIGNED is "signed") ships these files signed already: their signatures are
# removed first, and each must have had one.
# Usage: check_signing.sh ZIP INSTALLER BUILT_HERE SIGN_SCRIPT OSSLSIGNCODE DESCRIPTION WORK SIGNED
set -euo pipefail
zip="$1"
installer="$2"
built_here="$3"
sign_script="$4"
osslsigncode="$5"
description="$6"
work="$7"
build_signs="$8"
failed=0
fail() { echo "check_signing: $*" >&2; failed=1; }

rm -rf "$work"
mkdir -p "$work/unsigned" "$work/signed"
unzip -q "$zip" -d "$work/zip"
top="$work/zip/$(basename "$zip" .zip)"

mapfile -t places <"$built_here"
# grep reads the whole list (no -q, which stops at the first match): under pipefail the writer's
# broken pipe would fail a check that had matched.
for must in orlumen-search.exe Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll libcurl.dll \
    libxml2.dll; do
    printf '%s\n' "${places[@]}" | grep -ixF "$must" >/dev/null || fail "built-here.txt lacks $must"
done
for debian_own in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll; do
    printf '%s\n' "${places[@]}" | grep -ixF "$debian_own" >/dev/null &&
        fail "built-here.txt names $debian_own, which is Debian's build"
done

# The certificate a signer would buy, made here: code signing only, its key behind a password.
printf 'throwaway-password\n' >"$work/password"
certificate() { # NAME
    openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=Orlumen test signer $1" \
        -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
        -passout "file:$work/password" -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
certificate signer
certificate stranger

names=()
take() { # FILE NAME: the file as the unsigned build makes it
    if [ "$build_signs" = signed ]; then
        "$osslsigncode" remove-signature -in "$1" -out "$work/unsigned/$2" >/dev/null 2>&1 ||
            fail "$2 is not signed, though the build signs"
    else
        cp "$1" "$work/unsigned/$2"
    fi
}
for place in "${places[@]}"; do
    name="${place//\//_}"
    take "$top/$place" "$name"
    names+=("$name")
done
take "$installer" "$(basename "$installer")"
names+=("$(basename "$installer")")
[ "$failed" -eq 0 ] || exit 1
for name in "${names[@]}"; do cp "$work/unsigned/$name" "$work/signed/$name"; done

files="$(printf "$work/signed/%s;" "${names[@]}")"
cmake -Dsign_tool="$osslsigncode" -Dsign_cert="$work/signer.pem" -Dsign_key="$work/signer.key" \
    -Dsign_password_file="$work/password" "-Dsign_description=$description" \
    "-Dsign_files=${files%;}" -P "$sign_script" || { echo "check_signing: signing failed" >&2; exit 1; }

for name in "${names[@]}"; do
    signed="$work/signed/$name"
    cmp -s "$signed" "$work/unsigned/$name" && fail "$name is unchanged by signing"
    "$osslsigncode" verify -CAfile "$work/signer.pem" -in "$signed" >"$work/$name.verify" 2>&1 ||
        { fail "$name does not verify:"; tail -n 5 "$work/$name.verify" >&2; }
    "$osslsigncode" verify -CAfile "$work/stranger.pem" -in "$signed" >/dev/null 2>&1 &&
        fail "$name verifies against a certificate that did not sign it"
    "$osslsigncode" remove-signature -in "$signed" -out "$work/$name.stripped" >/dev/null 2>&1 ||
        { fail "the signature cannot be removed from $name"; continue; }
    cmp -s "$work/$name.stripped" "$work/unsigned/$name" ||
        fail "$name without its signature is not the unsigned $name"
done

[ "$failed" -eq 0 ] || exit 1
echo "check_signing: ${#names[@]} files signed, verified and given back unsigned byte for byte"
