#!/usr/bin/env bash
# The real game under Xvfb from the menu into a new game, with its sound recorded by OpenAL
# Soft's wave writer: the menu appears as its reference picture shows it and its music plays
# all the while and starts again, sample for sample, after the track's end (it loops); a click
# on "new game" at the place the game reports for it starts the intro,
# which looks like its reference picture; F12 brings the menu back, and closing the window ends
# the program with code 0.
# Usage: game_new_game.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_new_game
export OSTREVEL_BOUNDS=1
source "$(dirname "$0")/e2e.bash"
e2e_capture_sound
e2e_start "$@"

e2e_reach_menu
e2e_sound_mark menu
sleep 1  # a few frames drawn
e2e_shot menu
# The menu track (assets/music/dunmarra_menu-loop.ogg) lasts 26.69 s; staying longer hears it
# start again.
sleep 30
e2e_sound_mark menu_left

e2e_click_entity_heard newgame newgame
e2e_wait_for_output "ostrevel: screen: IntroState" 600
sleep 3  # the intro's fade from dark
e2e_shot intro

xdotool key F12
e2e_wait_for_output "ostrevel: screen: MenuState" 600 2

e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
# The music plays and loops, and the press is heard over it: its level rises over the music
# taken away, and the press's own samples are found in the recording there.
e2e_check_sound audible music menu menu_left loop menu menu_left 26.69 effect newgame \
  heard newgame "$e2e_sounds/button_press.wav"
echo "game_new_game: menu with its music, new game pressed, intro drawn, F12 back" \
  "to the menu; exit code 0"
