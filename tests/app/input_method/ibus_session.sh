# Sourced after x_session.sh by the scripts that type through ibus: ibus-daemon of the run's own,
# on the run's session bus, with the Hangul engine chosen. start_ibus's arguments go to
# ibus-daemon (--xim for programs that ask X's input method protocol, as Wine does).

start_ibus() {
  for tool in ibus-daemon ibus xdotool; do
    command -v "$tool" >/dev/null ||
      fail "$tool is missing; scripts/setup installs it (ibus, ibus-hangul, xdotool)"
  done
  [ -x /usr/libexec/ibus-engine-hangul ] || [ -x /usr/lib/ibus/ibus-engine-hangul ] ||
    fail "the ibus Hangul engine is missing; scripts/setup installs it (ibus-hangul)"

  ibus-daemon --panel=disable "$@" >"$work/ibus.log" 2>&1 &
  ibus_pid=$!
  on_exit+=("ibus exit >/dev/null 2>&1 || kill $ibus_pid 2>/dev/null; wait $ibus_pid 2>/dev/null")
  wait_for 120 ibus engine hangul ||
    fail "ibus-daemon did not take the Hangul engine: $(cat "$work/ibus.log")"
  [ "$(ibus engine)" = hangul ] || fail "ibus reports engine '$(ibus engine)', not hangul"
}
