#!/usr/bin/env bash
# The real program under Xvfb: its window appears with the default size and title, a close
# request from the window system ends it, and it exits with code 0.
# Usage: window_open_close.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=window_open_close
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"

e2e_find_window 600
[[ -n "$window" ]] || fail "no window of the program appeared"
e2e_check_title

geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
[[ "$geometry" == "960x640" ]] || fail "the window is $geometry, not 960x640"

e2e_request_close "$window"

e2e_expect_clean_exit "its window was closed"
echo "window_open_close: window opened at 960x640 and closed; exit code 0"
