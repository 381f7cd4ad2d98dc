#!/usr/bin/env bash
# Runs the whole `make test` (or only the CTest tests TESTS names) in a Debian system of the release named (trixie,
# bookworm, ...), made with debootstrap from the archive this machine's apt
# sources name. The system is kept in build/ for later runs of this clone; the
# tree tested there is the committed HEAD, not what is uncommitted.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
release=${1:?usage: scripts/test_on_release.sh RELEASE [TESTS]}
tests=${2:-}
[ "$(id -u)" -eq 0 ] || { echo "test_on_release.sh: debootstrap, mount and chroot need root" >&2; exit 1; }
cd "$(dirname "$0")/.."
top=$PWD
system=$top/build/release-$release

# A system whose making was cut short is made again: it is renamed only once whole.
if [ ! -d "$system" ]; then
  scripts/setup.sh release
  archive=$(scripts/debian_archive.sh)
  mkdir -p build
  rm -rf "$system.partial"
  debootstrap --variant=minbase --include=make "$release" "$system.partial" "$archive"
  # Installing a package in a system that is not running starts none of its services.
  printf '#!/bin/sh\nexit 101\n' >"$system.partial/usr/sbin/policy-rc.d"
  chmod +x "$system.partial/usr/sbin/policy-rc.d"
  mv "$system.partial" "$system"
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

# The package built there names the same maintainer as one built here.
DEBFULLNAME=${DEBFULLNAME:-$(git config user.name || true)}
DEBEMAIL=${DEBEMAIL:-$(git config user.email || true)}
export DEBFULLNAME DEBEMAIL

# Own mount and process namespaces: whatever the tests leave running ends with
# them, and no mount made for them can reach this machine's own tree.
exec unshare --mount --propagation private --pid --fork --kill-child=SIGTERM \
  scripts/in_release_system.sh "$system" /root/ardenvue "$tests"
