#!/usr/bin/env bash
# Runs a test program on a display of its own (Xvfb and a D-Bus session), on Qt's xcb platform,
# with xdotool there to press keys through the X server as a user's keyboard would. Everything it
# starts is stopped again when it ends. Usage: run_on_display.sh PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../x_session.sh"
command -v xdotool >/dev/null || fail "xdotool is missing; scripts/setup installs it"
start_x_session
QT_QPA_PLATFORM=xcb "$@"
