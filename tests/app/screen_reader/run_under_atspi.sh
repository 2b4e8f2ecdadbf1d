#!/usr/bin/env bash
# Runs a test program on a display of its own with the desktop's accessibility bus, as a screen
# reader finds it: Xvfb, a D-Bus session, at-spi2-core's bus and registry with assistive
# technology switched on, and the program on Qt's xcb platform. Everything it starts is stopped
# again when it ends. Usage: run_under_atspi.sh PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../x_session.sh"

start_x_session
start_accessibility_bus

QT_QPA_PLATFORM=xcb "$@"
