# Running the Windows program under Wine as a user would, against the stand-in site: sourced by
# scripts/windows.d/screenshot and the installer's test (tests/packaging/windows/). The caller
# sets root (the checkout) and jobs, and calls wine_session_stop when done (e.g. from a trap).
#
#   linux_standin                      builds the Linux stand-in site (in ${BUILD_DIR:-root/build})
#                                      and prints its path
#   wine_session_prefix DIR            a fresh, quiet Wine prefix in DIR, with nothing on its DLL
#                                      path and no menu entries written to the host
#   wine_session_display DIR           starts Xvfb on a display of its own (log in DIR)
#   wine_session_desktop LOG COMMAND...   runs COMMAND on a Wine desktop of 680x540, where the
#                                      window opens at the top left corner, and waits for it
#   wine_session_search NAME STANDIN_LOG  types NAME into the name field, presses Return and
#                                      chooses the second result, waiting each time until the
#                                      stand-in has answered
. "$root/scripts/standin.sh"

wine_session_pids=()
wine_session_desktop_size=680x540

linux_standin() {
    local build="${BUILD_DIR:-$root/build}"
    cmake -S "$root" -B "$build" >/dev/null
    cmake --build "$build" -j "$jobs" --target orlumen-standin >/dev/null
    echo "$build/standin/orlumen-standin"
}

wine_session_prefix() {
    unset WINEPATH
    # No Mono or Gecko prompts, and no menu entries or icons in the host's home for the shortcuts
    # an installer makes.
    export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
}

wine_session_display() {
    local display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
    wine_session_pids+=($!)
    export DISPLAY="$display"
    sleep 2
}

wine_session_desktop() {
    local log="$1"
    shift
    wine explorer /desktop=orlumen,$wine_session_desktop_size "$@" >"$log" 2>&1 &
    wine_session_pids+=($!)
    local window="" _
    for _ in $(seq 120); do
        window="$(xdotool search --name '^orlumen' 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        sleep 0.5
    done
    if [ -z "$window" ]; then
        echo "wine: Wine's desktop did not open" >&2
        cat "$log" >&2
        return 1
    fi
    sleep 8  # the program starting inside it
}

wine_session_search() {
    local name="$1" log="$2"
    # The name goes in through the clipboard, as xdotool cannot type Hangul into Wine.
    printf '%s' "$name" | xclip -selection clipboard &
    wine_session_pids+=($!)
    # Wine puts the window at the desktop's top left corner: a click in the name field, paste,
    # Return; then a click on the second result (its row with the row heights of Qt 6.4 and 6.8
    # alike), which lists its account.
    xdotool mousemove 340 44 click 1
    sleep 1
    xdotool key ctrl+v
    sleep 0.5
    xdotool key Return
    # Each step waits for the site to have answered it, so that a click that missed its target
    # fails here instead of going on with something else.
    standin_answered "$log" '^GET /community/character/HtmlResult\.asp 200$' 30 || return 1
    sleep 2  # the guild pages and the table
    xdotool mousemove 150 113 click 1
    standin_answered "$log" '^POST /tarnivex_new/ajax\.pmx func=user_char 200$' 30 || return 1
    sleep 2  # the account table painted
}

wine_session_stop() {
    local pid
    stop_standin
    for pid in "${wine_session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
    for pid in "${wine_session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    wine_session_pids=()
}
