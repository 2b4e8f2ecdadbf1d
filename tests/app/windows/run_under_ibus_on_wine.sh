#!/usr/bin/env bash
# Runs a Windows test program under Wine on an X display of its own with ibus and its Hangul
# engine as the display's X input method, which Wine's X11 driver opens and hands on to the
# program's windows as a Windows IME would (WM_IME_COMPOSITION). Everything it starts is stopped
# again when it ends. Usage: run_under_ibus_on_wine.sh WINE_COMMAND... PROGRAM.exe [ARGS...]
set -euo pipefail
here="$(dirname "$0")"
. "$here/../x_session.sh"
. "$here/../input_method/ibus_session.sh"

start_x_session
start_ibus --xim
# ibus-x11 registers itself as the display's "ibus" input method server once it is up.
wait_for 60 sh -c 'xprop -root XIM_SERVERS | grep -q "@server=ibus"' ||
  fail "ibus-x11 did not become the display's input method: $(cat "$work/ibus.log")"

# Wine 8 asks the input method to show its composition through the program (XIM's preedit
# callbacks, which become WM_IME_COMPOSITION) only in a Chinese, Japanese or Korean locale; in
# any other it takes commits alone. The machine need not have the Korean locale: it is built
# here from glibc's sources of it. (Windows' code page is then 949, which Qt Test's report is
# written in.)
command -v localedef >/dev/null && [ -f /usr/share/i18n/locales/ko_KR ] ||
  fail "localedef or glibc's ko_KR locale source is missing; scripts/setup --windows installs them (locales)"
mkdir "$work/locale"
localedef -i ko_KR -f UTF-8 "$work/locale/ko_KR.UTF-8" >"$work/localedef.log" 2>&1 ||
  fail "could not build the ko_KR.UTF-8 locale: $(cat "$work/localedef.log")"

# Where the program's tools leave their results (run_tool.sh).
export ORLUMEN_TOOL_RESULTS="$work/tool-results"
mkdir "$ORLUMEN_TOOL_RESULTS"
LOCPATH="$work/locale" LC_ALL=ko_KR.UTF-8 XMODIFIERS=@im=ibus "$@"
