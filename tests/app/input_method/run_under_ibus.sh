#!/usr/bin/env bash
# Runs a test program on a display of its own with a real input method: Xvfb, a D-Bus session,
# ibus-daemon with the Hangul engine, and the program on Qt's xcb platform asking ibus for input.
# Everything it starts is stopped again when it ends. Usage: run_under_ibus.sh PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../x_session.sh"
. "$(dirname "$0")/ibus_session.sh"

start_x_session
start_ibus

QT_QPA_PLATFORM=xcb QT_IM_MODULE=ibus "$@"
