#!/usr/bin/env bash
# Succeeds, silently, when the program has somewhere to show its windows: the
# display it will choose answers (X11 where DISPLAY is set, else Wayland), or
# the user chose a platform through QT_QPA_PLATFORM that needs neither.
# Otherwise fails and prints why, in the words the program itself uses.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
set -uo pipefail

x_answers() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "DISPLAY is not set"
    return 1
  fi
  timeout 5 xdpyinfo >/dev/null 2>&1 && return 0
  echo "the X display \"$DISPLAY\" does not answer"
  return 1
}

wayland_listens() {
  local socket=${WAYLAND_DISPLAY:-}
  [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
  if ! [ -n "${WAYLAND_DISPLAY:-}" ] || ! [ -S "$socket" ]; then
    echo "the Wayland display \"${WAYLAND_DISPLAY:-}\" does not answer"
    return 1
  fi
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*" >/dev/null && return 0
  echo "Qt's Wayland support is not installed (package qt6-wayland)"
  return 1
}

case "${QT_QPA_PLATFORM:-}" in
  "")
    if [ -n "${DISPLAY:-}" ]; then
      x_answers
    elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
      wayland_listens
    else
      echo "neither DISPLAY nor WAYLAND_DISPLAY is set"
      false
    fi ;;
  xcb*) x_answers ;;
  wayland*) wayland_listens ;;
  *) true ;;
esac
