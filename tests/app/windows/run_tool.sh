#!/bin/sh
# Runs a Unix command for a Windows test program under Wine, which starts a Unix program but
# gives back no handle that its end signals: the command's exit status and then its output go
# to the file named first, which appears, whole, once the command has ended.
# Usage: run_tool.sh RESULT_FILE COMMAND [ARGS...]
result="$1"
shift
"$@" >"$result.out"
status=$?
{ echo "$status" && cat "$result.out"; } >"$result.part" && mv "$result.part" "$result"
rm -f "$result.out"
