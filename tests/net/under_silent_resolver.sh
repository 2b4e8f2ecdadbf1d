#!/usr/bin/env bash
# Runs a test program in a mount and network namespace of its own (unshare -mn, which needs
# root), where only loopback exists and every name lookup goes to 127.0.0.1:53 with a resolver
# timeout of a minute. The program itself binds that port and never answers, so a name lookup
# stalls for the whole minute. Where no namespace can be made, the test is skipped (exit 77).
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  # unshare's own words say why (no root, no such namespaces in this kernel, a seccomp filter).
  if ! why="$(unshare -mn true 2>&1)"; then
    echo "under_silent_resolver: cannot make a mount and network namespace here, skipped:" \
      "${why:-unshare -mn failed and said nothing}"
    exit 77
  fi
  exec unshare -mn bash "$0" --inside "$@"
fi
shift
scratch="$(mktemp -d /tmp/orlumen-silent-resolver-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
ip link set lo up
printf 'nameserver 127.0.0.1\noptions attempts:2 timeout:30\n' >"$scratch/resolv.conf"
printf '127.0.0.1 localhost\n' >"$scratch/hosts"
printf 'hosts: files dns\n' >"$scratch/nsswitch.conf"
for f in resolv.conf hosts nsswitch.conf; do
  mount --bind "$scratch/$f" "/etc/$f"
done
"$@"
