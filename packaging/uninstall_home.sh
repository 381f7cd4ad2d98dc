#!/usr/bin/env bash
# Removes a home install by the list install_home.sh kept with it: every file
# it put there, then every folder it made that is empty by then. Nothing that
# is not on the list is touched.
# Usage: uninstall_home.sh PREFIX
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
prefix=${1%/}
list=$prefix/share/ardenvue/installed-files
if [ ! -f "$list" ]; then
  echo "uninstall_home.sh: nothing to remove: no home install in $prefix ($list is missing)" >&2
  exit 1
fi
mapfile -t entries < "$list"
for entry in "${entries[@]}"; do
  case "$entry" in
    ./) ;;  # the prefix itself
    ''|/*|.|./*|..|../*|*/..|*/../*|*/.|*/./*|*//*)
      echo "uninstall_home.sh: $list names \"$entry\", not a path under $prefix; nothing removed" >&2
      exit 1 ;;
  esac
done

folders=()
for entry in "${entries[@]}"; do
  if [[ $entry == */ ]]; then
    folders+=("$entry")
  elif [ -f "$prefix/$entry" ] || [ -L "$prefix/$entry" ]; then
    rm -f -- "$prefix/$entry"
  fi
done
# Deepest first; a folder that holds something of the user's stays.
while IFS= read -r folder; do
  [ -n "$folder" ] || continue
  rmdir -- "$prefix/${folder#./}" 2>/dev/null || true
done < <(printf '%s\n' "${folders[@]}" | sort -r)
echo "Removed the home install from $prefix."
