#!/usr/bin/env bash
# Runs a test program with a real screen reader listening: Xvfb, a D-Bus session and the
# accessibility bus (as run_under_atspi.sh), speech-dispatcher with its dummy output, and Orca,
# whose debug log records every text it speaks ("SPEECH OUTPUT: '...'"). The log's path is in
# ORLUMEN_ORCA_LOG for the program. Everything it starts is stopped again when it ends.
# Usage: run_under_orca.sh PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../x_session.sh"

for tool in orca speech-dispatcher script xmodmap; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/setup installs it (orca, speech-dispatcher, x11-xserver-utils)"
done
dummy=/usr/lib/speech-dispatcher-modules/sd_dummy
[ -x "$dummy" ] || fail "$dummy is missing; scripts/setup installs it (speech-dispatcher)"

# Orca will not start while another Orca of the same user runs anywhere on the machine (it looks
# with pgrep), so test runs beside each other take turns: one at a time on this machine's /tmp,
# and a wait for any other Orca (a run in a chroot, say) to end.
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
await_no_other_orca() {
  wait_for 900 no_other_orca ||
    fail "another Orca has run for 15 minutes: $(pgrep -a -u "$(id -u)" -x orca | tr '\n' ' ')"
}
exec 8>"${TMPDIR:-/tmp}/orlumen-orca-$(id -u).lock"
flock -w 900 8 || fail "another run held the Orca test's lock for 15 minutes"
await_no_other_orca

start_x_session
start_accessibility_bus
export XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -p "$XDG_DATA_HOME" "$HOME"

# Speech goes to the dummy output, whose sound goes to libao's null device: nothing is played,
# and Orca's log says what was spoken. (Without a sound device that opens, speech-dispatcher
# loads no output and stops.)
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
CONF
echo "default_driver=null" >"$HOME/.libao"
speech-dispatcher --run-single --timeout 0 >"$work/speechd.log" 2>&1 &
on_exit+=("stop_process $!")
wait_for 60 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
  fail "speech-dispatcher did not start: $(cat "$work/speechd.log")"

# Orca writes its debug log through a buffer that it never flushes, except to a terminal: under
# script(1) its standard output is one, and script writes each line to the log as it comes.
export ORLUMEN_ORCA_LOG="$work/orca.log"
# An Orca that a run in a chroot, which cannot see this one, starts after the wait above makes
# this one refuse to start: it is started again once that one has ended.
orca_up() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORLUMEN_ORCA_LOG"; }
orca_up_or_gone() { orca_up || ! kill -0 "$script_pid"; }
for attempt in 1 2 3; do
  : >"$ORLUMEN_ORCA_LOG"
  script --quiet --flush --return --command "exec orca --disable=braille --debug-file /dev/stdout" \
    "$ORLUMEN_ORCA_LOG" >/dev/null 2>&1 </dev/null &
  script_pid=$!
  wait_for 120 orca_up_or_gone || true
  orca_up && break
  stop_process "$script_pid"
  grep -q "Another screen reader process is already running" "$ORLUMEN_ORCA_LOG" ||
    fail "Orca did not start; its log ends: $(tail -n 20 "$ORLUMEN_ORCA_LOG" 2>/dev/null)"
  [ "$attempt" -lt 3 ] || fail "Orca found another Orca running at each of 3 starts"
  await_no_other_orca
done
on_exit+=("stop_process $script_pid")
# Orca itself is ended while the buses it speaks over are still there: ending script(1) alone
# left it running, hung on the buses gone after it, and the next run waited for it.
orca_pid="$(pgrep -P "$script_pid" -x orca || true)"
[ -n "$orca_pid" ] || fail "Orca runs, but not as script's child"
stop_orca() {
  kill "$orca_pid" 2>/dev/null || return 0
  wait_for 10 sh -c "! kill -0 $orca_pid" || kill -KILL "$orca_pid" 2>/dev/null || true
}
on_exit+=("stop_orca")

# A failed run keeps Orca's log, which tells what it heard from the window and why it spoke.
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
if [ "$status" -ne 0 ]; then
  cp "$ORLUMEN_ORCA_LOG" "$PWD/orca-debug.log" && echo "Orca's log: $PWD/orca-debug.log" >&2
fi
exit "$status"
