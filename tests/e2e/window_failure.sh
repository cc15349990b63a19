#!/usr/bin/env bash
# The real program whose default window cannot be created names what failed and exits with a
# non-zero code instead of running on:
# - SDL's dummy video driver, asked for by name, has no OpenGL;
# - with no display to reach, SDL would fall back to a driver with no screen, where the game
#   would play on unseen and never end.
# Usage: window_failure.sh PATH_TO_PROGRAM
set -uo pipefail

program="$(realpath "$1")"
status_all=0
# case name | environment | a line the output must hold besides the engine's own
cases=(
  "dummy driver asked for|SDL_VIDEODRIVER=dummy|"
  "no display|-u DISPLAY -u WAYLAND_DISPLAY|no display to open a window on"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment expected <<<"$entry"
  # shellcheck disable=SC2086  # the environment is a list of env's own words
  output="$(env $environment timeout 120 "$program" 2>&1)"
  status=$?
  if [[ $status -eq 0 || $status -eq 124 ]]; then
    echo "window_failure ($name): expected a failing exit, got $status" >&2
    echo "$output" >&2
    status_all=1
    continue
  fi
  for line in "requested default window cannot be created. cannot continue" "$expected"; do
    [[ -z "$line" ]] && continue
    if ! grep -qF "$line" <<<"$output"; then
      echo "window_failure ($name): the output does not say '$line'" >&2
      echo "$output" >&2
      status_all=1
    fi
  done
  echo "window_failure ($name): exit code $status with the window failure named"
done
exit "$status_all"
