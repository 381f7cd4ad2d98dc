#!/usr/bin/env bash
# Runs a command on a private Xvfb display with openbox, so that windows are
# framed, stacked, focused and maximized as on a desktop.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

# Xvfb takes a display number that is free and says which, once it listens.
exec {numbers}< <(exec Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>&1 >/dev/null 2>&1)
xvfb=$!
openbox=
trap 'kill $openbox $xvfb 2>/dev/null || true' EXIT
if ! read -r -t 20 number <&"$numbers" || [ -z "$number" ]; then
  echo "with_display.sh: Xvfb did not start" >&2
  exit 1
fi
exec {numbers}<&-
display=:$number
DISPLAY=$display openbox >/dev/null 2>&1 &
openbox=$!
for _ in $(seq 50); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
