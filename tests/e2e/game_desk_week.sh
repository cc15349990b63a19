#!/usr/bin/env bash
# The real game under Xvfb from a new game to the desk of week 1: menu, new game, the intro
# clicked through, the desk built (its objects report their places), the logo and the week
# captions played out, the desk drawn as its reference picture shows it, and closing the window
# ends the program with code 0.
# Usage: game_desk_week.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_desk_week
export OSTREVEL_BOUNDS=1
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"

e2e_reach_menu
e2e_start_new_game
for name in desk deskmat article_folder letter_tray handbook send_to_print; do
  e2e_wait_for_output "ostrevel: bounds: $name " 100
done
# The logo and the week captions, then play begins with the handbook open on the mat.
e2e_wait_for_play 1

e2e_shot desk_week1

kill -0 "$pid" 2>/dev/null || fail "the program ended on the desk"
e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
echo "game_desk_week: new game, intro, desk of week 1 built and drawn; exit code 0"
