#!/usr/bin/env bash
# The real program whose default window cannot be created (SDL's dummy video driver has no
# OpenGL): it names what failed and exits with a non-zero code instead of running on.
# Usage: window_failure.sh PATH_TO_PROGRAM
set -uo pipefail

program="$(realpath "$1")"
output="$(SDL_VIDEODRIVER=dummy timeout 120 "$program" 2>&1)"
status=$?
if [[ $status -eq 0 || $status -eq 124 ]]; then
  echo "window_failure: expected a failing exit, got $status" >&2
  echo "$output" >&2
  exit 1
fi
if ! grep -q "requested default window cannot be created. cannot continue" <<<"$output"; then
  echo "window_failure: the message does not name the failure" >&2
  echo "$output" >&2
  exit 1
fi
echo "window_failure: exit code $status with the window failure named"
