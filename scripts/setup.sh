#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing; does nothing when everything is present.
set -euo pipefail

# Usage: setup.sh [GROUP...]; the build group is always installed.
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libxcb1-dev)
for group in "$@"; do
  case "$group" in
    assets) packages+=(qt6-svg-dev) ;;
    display) packages+=(xvfb openbox x11-utils xdotool) ;;
    test) packages+=(xvfb openbox xdotool x11-utils libx11-dev faketime clang libclang-rt-14-dev) ;;
    bench) packages+=(xvfb openbox xdotool libx11-dev faketime) ;;
    *) echo "setup.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
