#!/usr/bin/env bash
# Runs a command on an X server of its own. The server picks a free display number itself
# (-displayfd) and reports it, so tests started at the same moment never share one server and
# never lose theirs when another test's server shuts down.
# Usage: on-own-x-server.sh COMMAND [ARGS...]
# The screen is 1280x1024 unless E2E_SCREEN names another size (WIDTHxHEIGHT): the menu offers
# only the window sizes that fit the screen.
set -euo pipefail

fifo_dir="$(mktemp -d)"
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/log" &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$fifo_dir"
}
trap stop_server EXIT

display=""
if ! read -r -t 30 display <"$fifo_dir/display" || [[ -z "$display" ]]; then
  echo "on-own-x-server: Xvfb did not start:" >&2
  cat "$fifo_dir/log" >&2
  exit 1
fi

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
