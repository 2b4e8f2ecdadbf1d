# apt-get as the scripts run it, as root or through sudo; sourced by scripts/setup, scripts/trixie
# and scripts/windows.d/fetch-sources. Another apt at work (a machine's unattended upgrades) is
# waited for, up to ORLUMEN_APT_WAIT seconds (default 900), instead of failing at once: apt waits
# for dpkg's locks itself (DPkg::Lock::Timeout), but not for the package lists' lock (apt-get
# update) or the downloads' (/var/cache/apt/archives), so a command that found one of those held
# is run again until it is free.
#
#   apt_get ARGUMENTS...   apt-get ARGUMENTS, noninteractive

apt_wait="${ORLUMEN_APT_WAIT:-900}"
apt_sudo=()
[ "$(id -u)" -eq 0 ] || apt_sudo=(sudo)

apt_get() {
    local deadline=$((SECONDS + apt_wait)) errors status said=""
    errors="$(mktemp)"
    while :; do
        status=0
        "${apt_sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$apt_wait" "$@" 2>"$errors" || status=$?
        # A lock apt would not wait for: nothing was done yet, so the command is whole again.
        if [ "$status" -ne 0 ] && grep -q '^E: Could not get lock' "$errors" &&
            [ "$SECONDS" -lt "$deadline" ]; then
            [ -n "$said" ] || sed -n 's/^E: \(Could not get lock .*\)/apt: \1; waiting/p' "$errors" >&2
            said=1
            sleep 5
            continue
        fi
        cat "$errors" >&2
        rm -f "$errors"
        return "$status"
    done
}
