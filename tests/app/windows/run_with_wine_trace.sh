#!/usr/bin/env bash
# Runs a Windows test under Wine with Wine's UI Automation trace (WINEDEBUG=+uiautomation) written
# to TRACE, which the test reads as ORLUMEN_WINE_TRACE (the same file as Wine's Z: drive names
# it); the trace's end is shown when the test fails.
# Usage: run_with_wine_trace.sh TRACE COMMAND...
set -uo pipefail
trace="$1"
shift
export ORLUMEN_WINEDEBUG=+uiautomation ORLUMEN_WINE_TRACE="Z:${trace//\//\\}"
"$@" 2>"$trace"
status=$?
[ "$status" = 0 ] || grep -a -e UiaRaiseNotificationEvent -e err: "$trace" | tail -n 40
exit "$status"
