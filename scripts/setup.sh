#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing; does nothing when everything is present, and finds that
# out with one query, so that `make run` pays almost nothing for it.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

# Usage: setup.sh [GROUP...]; the build group is always installed. The build
# takes the release's hardening flags from dpkg-buildflags (dpkg-dev).
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev libx11-dev libwayland-dev libwayland-bin
          wayland-protocols dpkg-dev)
for group in "$@"; do
  case "$group" in
    run) packages+=(x11-utils) ;;
    assets) packages+=(qt6-svg-dev) ;;
    display) packages+=(xvfb openbox x11-utils xdotool) ;;
    package) packages+=(dpkg-dev file appstream) ;;
    # dbus-x11, as many desktops have it, lets libdbus start a session bus of
    # its own wherever none is named: the tests are run where it could. reuse
    # asks git which files are the project's; without it, it lints build trees.
    test) packages+=(xvfb openbox xdotool x11-utils libx11-dev faketime clang libclang-rt-dev
                     desktop-file-utils appstream dpkg-dev file lintian reuse git man-db icewm mutter kwin-x11 dbus-daemon
                     weston sway grim xwayland qt6-wayland kwin-wayland dbus-x11 at-spi2-core) ;;
    bench) packages+=(xvfb openbox xdotool libx11-dev faketime) ;;
    release) packages+=(debootstrap git) ;;
    *) echo "setup.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

declare -A installed
while read -r status name; do
  [ "$status" = ii ] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
