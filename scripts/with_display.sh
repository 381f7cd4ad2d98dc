#!/usr/bin/env bash
# Runs a command on a private Xvfb display with openbox, so that windows are
# framed, stacked, focused and maximized as on a desktop.
set -euo pipefail

display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
openbox=
trap 'kill $openbox $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
openbox=$!
for _ in $(seq 50); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
