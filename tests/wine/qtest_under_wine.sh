#!/usr/bin/env bash
# Runs a Qt Test program under Wine and shows its report. On Windows, Qt Test writes its report to
# the debug output unless stderr is a console (or QT_FORCE_STDERR_LOGGING is set, but Wine passes
# no QT_ variable of the environment on), and Wine drops the debug output: so the program writes
# its report to a file, shown here when it ends.
# Usage: qtest_under_wine.sh REPORT WINE_COMMAND... PROGRAM.exe [ARGS...]
set -uo pipefail
report="$1"
shift
rm -f "$report"
"$@" -o "$report,txt"
status=$?
cat "$report" 2>/dev/null || echo "qtest_under_wine.sh: the program wrote no report to $report"
exit "$status"
