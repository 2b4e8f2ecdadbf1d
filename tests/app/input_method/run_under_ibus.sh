#!/usr/bin/env bash
# Runs a test program on a display of its own with a real input method: Xvfb, a D-Bus session,
# ibus-daemon with the Hangul engine, and the program on Qt's xcb platform asking ibus for input.
# Everything it starts is stopped again when it ends. Usage: run_under_ibus.sh PROGRAM [ARGS...]
set -euo pipefail

fail() {
  echo "run_under_ibus: $*" >&2
  exit 1
}

for tool in Xvfb dbus-launch ibus-daemon ibus xdotool; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing; scripts/setup installs it (xvfb, dbus-x11, ibus, ibus-hangul, xdotool)"
done
[ -x /usr/libexec/ibus-engine-hangul ] || [ -x /usr/lib/ibus/ibus-engine-hangul ] ||
  fail "the ibus Hangul engine is missing; scripts/setup installs it (ibus-hangul)"

work="$(mktemp -d)"
xvfb_pid="" ibus_pid=""
DBUS_SESSION_BUS_PID=""
stop() {
  if [ -n "$ibus_pid" ]; then
    ibus exit >/dev/null 2>&1 || kill "$ibus_pid" 2>/dev/null || true
    wait "$ibus_pid" 2>/dev/null || true
  fi
  [ -z "$DBUS_SESSION_BUS_PID" ] || kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds="$1"
  shift
  local tries=$((seconds * 10))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# The X server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 15 test -s "$work/display" ||
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# The session bus, and private settings, caches and runtime directory, so that nothing from the
# machine's own desktop (or another run) is read or changed.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)" || fail "dbus-launch could not start a session bus"
export DBUS_SESSION_BUS_ADDRESS

ibus-daemon --panel=disable >"$work/ibus.log" 2>&1 &
ibus_pid=$!
wait_for 30 ibus engine hangul ||
  fail "ibus-daemon did not take the Hangul engine: $(cat "$work/ibus.log")"
[ "$(ibus engine)" = hangul ] || fail "ibus reports engine '$(ibus engine)', not hangul"

QT_QPA_PLATFORM=xcb QT_IM_MODULE=ibus "$@"
