#!/usr/bin/env bash
# Prints the address of the Debian archive this machine's apt sources name for
# its own release, so that another release's system comes from the same place.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

. /etc/os-release
own=${VERSION_CODENAME:?no release codename in /etc/os-release}

# deb822 sources: the first enabled "deb" stanza whose suites include our own.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  address=$(awk -v own="$own" '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " own " ") && enabled != "no" && uris != "") {
        split(uris, u, " "); print u[1]; found = 1; exit
      }
      types = suites = uris = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    { field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
      if (field == "types") types = $0
      else if (field == "suites") suites = $0
      else if (field == "uris") uris = $0
      else if (field == "enabled") enabled = tolower($0) }
    END { if (!found) flush() }' "$file")
  if [ -n "$address" ]; then echo "$address"; exit 0; fi
done

# One-line sources: "deb [options] address suite component...".
address=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk -v own="$own" '
  $1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                if ($(i + 1) == own) { print $i; exit } }') || true
if [ -n "$address" ]; then echo "$address"; exit 0; fi

echo "debian_archive.sh: no apt source names the $own archive" >&2
exit 1
