#!/usr/bin/env bash
# Runs a Windows test program under Wine on an X display of its own, where Wine draws the
# program's real windows; everything it starts is stopped again when it ends.
# Usage: run_on_wine_display.sh WINE_COMMAND... PROGRAM.exe [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../x_session.sh"
start_x_session
"$@"
