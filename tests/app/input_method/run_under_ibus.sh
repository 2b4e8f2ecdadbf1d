#!/usr/bin/env bash
# Runs a test program on a display of its own with a real input method: Xvfb, a D-Bus session,
# ibus-daemon with the Hangul engine, and the program on Qt's xcb platform asking ibus for input.
# Everything it starts is stopped again when it ends. Usage: run_under_ibus.sh PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../x_session.sh"

for tool in ibus-daemon ibus xdotool; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing; scripts/setup installs it (ibus, ibus-hangul, xdotool)"
done
[ -x /usr/libexec/ibus-engine-hangul ] || [ -x /usr/lib/ibus/ibus-engine-hangul ] ||
  fail "the ibus Hangul engine is missing; scripts/setup installs it (ibus-hangul)"

start_x_session

ibus-daemon --panel=disable >"$work/ibus.log" 2>&1 &
ibus_pid=$!
on_exit+=("ibus exit >/dev/null 2>&1 || kill $ibus_pid 2>/dev/null; wait $ibus_pid 2>/dev/null")
wait_for 120 ibus engine hangul ||
  fail "ibus-daemon did not take the Hangul engine: $(cat "$work/ibus.log")"
[ "$(ibus engine)" = hangul ] || fail "ibus reports engine '$(ibus engine)', not hangul"

QT_QPA_PLATFORM=xcb QT_IM_MODULE=ibus "$@"
