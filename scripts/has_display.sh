#!/usr/bin/env bash
# Succeeds when the program has somewhere to show its windows: an X server
# that answers on DISPLAY, a Wayland socket, or a platform the user chose
# through QT_QPA_PLATFORM that needs neither. Says nothing.
set -uo pipefail

x_answers() { [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1; }
wayland_listens() {
  local socket=${WAYLAND_DISPLAY:-}
  [ -n "$socket" ] || return 1
  [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
  [ -S "$socket" ]
}

case "${QT_QPA_PLATFORM:-}" in
  "") x_answers || wayland_listens ;;
  xcb*) x_answers ;;
  wayland*) wayland_listens ;;
  *) true ;;
esac
