#!/usr/bin/env bash
# The game under Xvfb, played with the pointer as a player plays it, from launch to an ending:
# splash and menu, a new game and its intro, then week 1 on the desk in full (the handbook put
# away, a letter read, an article opened and a line struck, the article handed to Anne, who
# refuses it, and the editor gives in; an article handed to another journalist, sent to print
# with the prompt answered, laid out, distributed with a slider, sent to the stores, the sales
# and the coffee break), then each later week the quick way (`e2e_play_quick_week` in e2e.bash)
# until the week-start check shows the end screen. Every screen is photographed and compared
# with its reference; the sound is recorded, and the menu music and the sounds of the press, the
# strike and the hand-over are found in it; closing the window then ends the program with code 0
# and no sanitizer report.
#
# The game's sure ending is the end of its six weeks (the early one needs a loyalist score of
# 199). Under the sanitizers the run takes about ten minutes.
# Usage: game_playthrough.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_playthrough
export OSTREVEL_BOUNDS=1
source "$(dirname "$0")/e2e.bash"
e2e_capture_sound
e2e_start "$@"

e2e_find_window 600
[[ -n "$window" ]] || fail "no window of the program appeared"
e2e_wait_for_output "ostrevel: screen: SplashState" 600
sleep 2
e2e_shot splash
e2e_reach_menu
e2e_sound_mark menu
sleep 1
e2e_shot menu
sleep 1
e2e_start_new_game

# ---- week 1, in full ----
e2e_wait_for_play 1
sleep 1
e2e_shot desk_week1

# The handbook opens by itself on a new game; it is put away by dragging it off the mat.
e2e_put_away_handbook

# A letter from the stack at the top of the desk, read on the mat and put back. The stack
# spreads into a row while the pointer is on it; the first letter of the row is taken.
letters="$(e2e_count ":small ")"
for attempt in 1 2 3; do
  e2e_hover_entity letter_desk_bundle_area_closed 50 30 1.5
  e2e_came ":small " "$letters" 150 && break
  echo "$E2E_NAME: note: the letters did not spread under the pointer ($attempt)" >&2
  e2e_shot_kept "letters_closed_$attempt"
  e2e_hover_entity desk 50 60 1
done
e2e_wait_for_output ":small " 300 $((letters + 1))
letter="$(grep -oE "ostrevel: bounds: letter[^ ]*:small " "$log" | sed -n "$((letters + 1))p" |
  awk '{print $3}')"
opened="$(e2e_count "ostrevel: bounds: ${letter%:small} ")"
e2e_drag_entity "$letter" deskmat
e2e_wait_for_output "ostrevel: bounds: ${letter%:small} " 300 $((opened + 1))
sleep 1
e2e_point "${letter%:small}" 50 30
from_x="$px" from_y="$py"
e2e_point desk 50 25
e2e_drag_path "$from_x" "$from_y" "$px" "$py"

# The staff folders looked into, to see where each journalist's folder lies when they open.
e2e_open_staff_folders
e2e_hover_entity desk 50 40 1

# The New Year address (the week's first article) opened on the mat.
sheets="$(e2e_count "ostrevel: bounds: article ")"
e2e_open_article_folder
e2e_drag_entity paper_0 deskmat 50 25
e2e_wait_for_output "ostrevel: bounds: article " 300 $((sheets + 1))
e2e_wait_for_output "ostrevel: bounds: article_content_2 " 100
sleep 1
e2e_shot article_open

# Its last paragraph struck out: pressed, moved a little along the line and released on it
# (a longer move would pick the sheet up).
e2e_point article_content_2 10 50
e2e_release_mark=strike
e2e_drag_path "$px" "$py" $((px + 30)) "$py"

# The address is too far from Anne's politics, and struck so it leans further still: she
# refuses it, and the editor gives in (the paper goes back to the article folder). Picking the
# sheet up gives the desk back its pointer, so the folders open as it passes their corner.
refusals="$(e2e_count "ostrevel: bounds: give_in_btn ")"
e2e_point article 3 30
e2e_release_mark=handover
e2e_drag_to_journalist "$px" "$py" 0
e2e_came "ostrevel: bounds: give_in_btn " "$refusals" 100 ||
  fail "Anne did not refuse the New Year address"
sleep 0.5
e2e_click_entity give_in_btn
e2e_hover_entity desk 50 40 1

# The least a week needs, with the distribution view and the coffee break recorded; then last
# week's sales board and the opinion window clicked through and the next weeks played until the
# week-start check ends the game.
e2e_play_quick_week distribution coffee
e2e_desk_review 2 sales || fail "the game ended after its first week"
visit=2
while :; do
  e2e_play_quick_week
  visit=$((visit + 1))
  [[ "$visit" -le 8 ]] || fail "no ending came after seven weeks"
  e2e_desk_review "$visit" || break
done
e2e_wait_for_output "ostrevel: screen: EndState" 600
sleep 3
e2e_shot ending
ending="$(grep -oE "ostrevel: bounds: [a-z_0-9]+ending[a-z_0-9]* " "$log" | tail -n 1 |
  awk '{print $3}')"

kill -0 "$pid" 2>/dev/null || fail "the program ended on the end screen"
e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
# The effects looked for are those whose files carry their sound above the comparison's cut
# (tests/e2e/sounds.py); the handbook's close is mostly a low thump, like the desk music's.
e2e_check_sound audible music menu newgame \
  heard newgame "$e2e_sounds/button_press.wav" \
  heard strike "$e2e_sounds/red_line_short.wav" \
  heard handover "$e2e_sounds/paper_in_envelope.wav"
echo "game_playthrough: week 1 played in full, then $((visit - 1)) weeks to the ending" \
  "${ending:-?}; exit code 0"
