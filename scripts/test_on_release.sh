#!/usr/bin/env bash
# Runs the whole `make test` (or only the CTest tests TESTS names) in a Debian system of the release named (trixie,
# bookworm, ...), made with debootstrap from the archive this machine's apt
# sources name, as a newcomer makes one: nothing of this machine's is passed
# in. The system is kept in ~/.cache/ardenvue/ for later runs of any clone,
# and made anew once a week; the tree tested there is the committed HEAD, not
# what is uncommitted.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
release=${1:?usage: scripts/test_on_release.sh RELEASE [TESTS]}
tests=${2:-}
[ "$(id -u)" -eq 0 ] || { echo "test_on_release.sh: debootstrap, mount and chroot need root" >&2; exit 1; }
cd "$(dirname "$0")/.."
top=$PWD
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ardenvue
system=$cache/release-$release
# Written last: a system without it was cut short while it was made.
made=$system/.ardenvue-made
mkdir -p "$cache"

# One run at a time in a system: a second waits rather than rebuilding under the first.
exec 9>"$system.lock"
flock 9

# A week-old system has missed the release's updates a newcomer would get.
if [ ! -f "$made" ] || [ -n "$(find "$made" -mmin +$((7 * 24 * 60)))" ]; then
  scripts/setup.sh release
  archive=$(scripts/debian_archive.sh)
  # Mounts into it live only in the namespaces of a run, which end with it;
  # still, nothing beyond its own file system is removed.
  rm -rf --one-file-system "$system"
  debootstrap --variant=minbase --include=make "$release" "$system" "$archive"
  # Installing a package in a system that is not running starts none of its services.
  printf '#!/bin/sh\nexit 101\n' >"$system/usr/sbin/policy-rc.d"
  chmod +x "$system/usr/sbin/policy-rc.d"
  : >"$made"
fi

# The clone is brought to HEAD rather than made anew, so that its build trees,
# ignored by git, spare the next run a full build.
tree=$system/root/ardenvue
head=$(git rev-parse HEAD)
[ -d "$tree/.git" ] || git clone --quiet --no-checkout "$top" "$tree"
git -C "$tree" fetch --quiet "$top" "$head"
git -C "$tree" checkout --quiet --force --detach "$head"
git -C "$tree" clean --quiet -fd
echo "test_on_release.sh: make test in Debian $release at $(git log -1 --format='%h %s' "$head")"

# Own mount and process namespaces: whatever the tests leave running ends with
# them, and no mount made for them can reach this machine's own tree.
exec unshare --mount --propagation private --pid --fork --kill-child=SIGTERM \
  scripts/in_release_system.sh "$system" /root/ardenvue "$tests"
