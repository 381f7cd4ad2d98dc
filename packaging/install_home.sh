#!/usr/bin/env bash
# Installs the built program into a prefix of the user's own (~/.local), and
# keeps beside it the list of every file it put there and every folder it
# made, so that uninstall_home.sh removes exactly those, build tree or not.
# Usage: install_home.sh BUILD_DIR PREFIX
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
build=$1
prefix=${2%/}
list=share/ardenvue/installed-files  # relative to the prefix; uninstall_home.sh reads it there
if [[ $prefix != /* ]]; then
  echo "install_home.sh: the prefix \"$prefix\" is not an absolute path" >&2
  exit 2
fi

# What the install will put where, seen in a staging folder first: which of
# its folders exist already is known only before they are made.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$stage$prefix/$(dirname "$list")"
touch "$stage$prefix/$list"

made=()
[ -d "$prefix" ] || made+=(./)
while IFS= read -r -d '' folder; do
  [ -d "$prefix/$folder" ] || made+=("$folder/")
done < <(cd "$stage$prefix" && find . -mindepth 1 -type d -printf '%P\0')
# What an earlier install put there and left is still this install's to remove.
earlier=()
if [ -f "$prefix/$list" ]; then
  while IFS= read -r entry; do
    if [ -e "$prefix/$entry" ] || [ -L "$prefix/$entry" ]; then
      earlier+=("$entry")
    fi
  done < "$prefix/$list"
fi

cmake --install "$build" --prefix "$prefix"
mkdir -p "$prefix/$(dirname "$list")"
{
  (cd "$stage$prefix" && find . -mindepth 1 ! -type d -printf '%P\n')
  printf '%s\n' "${made[@]}" "${earlier[@]}"
} | grep -v '^$' | sort -u > "$prefix/$list"
echo "Installed into $prefix; make uninstall-home removes it again."
