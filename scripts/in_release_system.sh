#!/usr/bin/env bash
# Usage: in_release_system.sh SYSTEM TREE [TESTS], as the first process of
# fresh mount and process namespaces (test_on_release.sh). Mounts what the
# tests need into SYSTEM, runs `make test` in TREE there as root (or builds
# and runs only the CTest tests the regular expression TESTS names, side by
# side as make test runs them), then ends whatever is left
# running and unmounts everything, whatever the outcome.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
system=$1
tree=$2
tests=${3:-}

mounted=()
cleanup() {
  # As the first process of its namespace, -1 reaches every other one there.
  # The tests' guards outlive a TERM and clear what their tests leave in the
  # system, which is kept for later runs: they are given ten seconds.
  kill -TERM -1 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 -1 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -1 2>/dev/null || true
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}"
  done
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mount_at() {
  local where=$system/$1
  shift
  mount "$@" "$where"
  mounted+=("$where")
}
# Only what a plain chroot has: the kernel's file systems and this machine's
# /dev; /run is the release's own, as it left it.
mount_at proc -t proc proc
mount_at sys -t sysfs sysfs
mount_at dev --bind /dev
mount_at dev/pts --bind /dev/pts

# The tests define the environment of what they start; the release's own
# defaults stand in for this machine's, and no identity is passed in.
# Waited for in the background, so that a signal ends the run at once.
chroot "$system" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/sh -c 'cd "$1" && if [ -z "$2" ]; then make test; else scripts/setup.sh test && make -s build &&
    cd build && ctest --output-on-failure --resource-spec-file test-resources.json -j "$(nproc)" -R "$2"; fi' sh "$tree" "$tests" &
status=0
wait $! || status=$?
exit "$status"
