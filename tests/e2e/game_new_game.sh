#!/usr/bin/env bash
# The real game under Xvfb from the menu into a new game: the menu appears, a click on "new
# game" at the place the game reports for it starts the intro, the intro draws something, F12
# brings the menu back, and closing the window ends the program with code 0.
# Usage: game_new_game.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_new_game
export OSTREVEL_BOUNDS=1
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"
shot="$(mktemp)"
trap 'rm -f "$log" "$shot"' EXIT

e2e_reach_menu

e2e_click_entity newgame
e2e_wait_for_output "ostrevel: screen: IntroState" 600
sleep 3  # the intro's fade from dark

e2e_expect_drawn "$shot" "the intro screenshot is blank"

xdotool key F12
e2e_wait_for_output "ostrevel: screen: MenuState" 600 2

e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
echo "game_new_game: menu, new game, intro drawn, F12 back to the menu; exit code 0"
