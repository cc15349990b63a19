#!/usr/bin/env bash
# Every journalist's folder takes an article dropped on it at the window sizes the menu offers
# other than the one the program starts at: on a screen large enough for all of them, the menu's
# resolution line is clicked until the window is 960x540, a new game is started, and an article
# of week 1 is dragged with the pointer onto each folder that opens (at 960x540 only the top of
# the lowest folder, Anne's, is in the window); then F12 leads back to the menu and the same is
# done at 1440x810. Each hand-over must be logged by the desk; a refusal is overruled, as a
# player who insists does. Closing the window then ends the program with code 0.
# Usage: game_folder_drops.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_folder_drops
export OSTREVEL_BOUNDS=1
export E2E_SCREEN=1920x1080
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"

# Hands an article from the article folder to journalist $1, dropping it where their folder
# shows: the open folders overlap, each lower one's back covering all of the one above but a
# band that starts at the upper one's back, 38 layout pixels above its front (the front's
# height is 110 layout pixels). The drop lands 20 of them above the front. A refusal is
# overruled with "force".
hand_to_folder() {
  local refusals paper fx fy cx cy
  refusals="$(e2e_count "ostrevel: bounds: force_btn ")"
  e2e_open_article_folder
  paper="$(grep -oE "ostrevel: bounds: paper_[0-9]+ " "$log" | sed -n "$((reported_before + 1))p" |
    awk '{print $3}')"
  e2e_point "$paper" 50 25
  fx="$px" fy="$py"
  e2e_point staff_folder_area
  cx="$px" cy="$py"
  e2e_bounds "employee_folder_front_$1"
  e2e_drag_path "$fx" "$fy" "$cx" "$cy" $((bx + bw / 2)) $((by - 20 * bh / 110))
  sleep 1
  if [[ "$(e2e_count "ostrevel: bounds: force_btn ")" -gt "$refusals" ]]; then
    e2e_click_entity force_btn
  fi
  e2e_hover_entity desk 50 40 1
}

e2e_reach_menu
visit=0
for size in 960x540 1440x810; do
  e2e_choose_window_size "$size"
  sleep 1
  e2e_start_new_game unseen
  visit=$((visit + 1))
  e2e_wait_for_play "$visit"
  sleep 1
  e2e_put_away_handbook
  e2e_open_staff_folders
  e2e_hover_entity desk 50 40 1
  # From the top folder down, as a player fills them: a paper handed over sticks out over the
  # folder above its own.
  for j in $(tr ' ' '\n' <<<"$journalists_at_work" | sort -rn); do
    handed="$(e2e_count " (folder $j)")"
    hand_to_folder "$j"
    e2e_came " (folder $j)" "$handed" 100 || {
      e2e_shot_kept "folder_${j}_at_$size"
      fail "at $size, journalist $j's folder did not take the article dropped on it"
    }
    echo "$E2E_NAME: at $size, folder $j took an article"
  done
  [[ "$(e2e_window_size)" == "$size" ]] || fail "the window left $size during the game"
  menus="$(e2e_count "ostrevel: screen: MenuState")"
  xdotool key F12
  e2e_wait_for_output "ostrevel: screen: MenuState" 600 $((menus + 1))
  sleep 2
done

e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
echo "game_folder_drops: every open folder took an article at 960x540 and 1440x810; exit code 0"
