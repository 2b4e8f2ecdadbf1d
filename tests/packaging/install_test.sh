#!/usr/bin/env bash
# Installs the build into a scratch root with a /usr prefix, as a package would, and checks it.
# Usage: install_test.sh BUILD_DIR SCRATCH_DIR "ICON SIZES"
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
scratch="$2"
rm -rf "$scratch"
DESTDIR="$scratch" cmake --install "$build" --prefix /usr >/dev/null
"$here/check_installed.sh" "$scratch" /usr "$3"
