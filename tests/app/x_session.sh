# Sourced by the scripts that run a test program on a display of its own: a private Xvfb display,
# a D-Bus session and private settings, caches and runtime directory, so that nothing from the
# machine's own desktop (or another run) is read or changed. Everything started is stopped again,
# in the reverse order, when the script ends.

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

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

work="$(mktemp -d)"
on_exit=()
stop_all() {
  local i
  for ((i = ${#on_exit[@]} - 1; i >= 0; i--)); do eval "${on_exit[i]}" || true; done
  rm -rf "$work"
}
trap stop_all EXIT

# Stops a process started in the background, by its id.
stop_process() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

start_x_session() {
  for tool in Xvfb dbus-launch; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/setup installs it (xvfb, dbus-x11)"
  done
  # The X server picks a free display and writes its number once it takes connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  on_exit+=("stop_process $!")
  wait_for 60 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"

  export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  eval "$(dbus-launch --sh-syntax)" || fail "dbus-launch could not start a session bus"
  export DBUS_SESSION_BUS_ADDRESS
  on_exit+=("kill $DBUS_SESSION_BUS_PID 2>/dev/null")
}

# The desktop's accessibility bus as a screen reader finds it: at-spi2-core's bus and registry,
# with assistive technology switched on. Needs start_x_session first.
start_accessibility_bus() {
  local launcher="" candidate
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher="$candidate" && break
  done
  [ -n "$launcher" ] || fail "at-spi-bus-launcher is missing; scripts/setup installs it (at-spi2-core)"
  command -v dbus-send >/dev/null || fail "dbus-send is missing; scripts/setup installs it (dbus)"

  "$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
  on_exit+=("stop_process $!")
  wait_for 60 a11y_bus Get string:org.a11y.Status string:IsEnabled ||
    fail "the accessibility bus did not start: $(cat "$work/atspi.log")"
  # What a screen reader does when it starts: toolkits read this and speak AT-SPI from then on.
  a11y_bus Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
}

a11y_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties."$@"
}
