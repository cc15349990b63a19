#!/usr/bin/env bash
# The real game under Xvfb: its window opens titled as the game, never smaller than the design
# size, the asset pack is unpacked, the loading screen hands over to the splash screen (which
# looks like its reference picture), Alt+Enter switches full screen on and off again, and a
# termination request ends it with code 0.
# Usage: game_start_splash.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_start_splash
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"

e2e_find_window 600
[[ -n "$window" ]] || fail "no window of the program appeared"
title="$(xdotool getwindowname "$window")"
[[ "$title" == "The Dunmarra Ostrevel" ]] || fail "the window is titled '$title'"

e2e_wait_for_output "data: unpacked" 600
e2e_wait_for_output "ostrevel: screen: SplashState" 600
sleep 3  # the fade from dark; the first picture stays for 5 s
e2e_shot splash

xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: 480 by 270" ||
  fail "the window's minimum size is not 480x270: $(xprop -id "$window" WM_NORMAL_HINTS)"

# Without a window manager the X server keeps the window's size, so the switch is read from
# the line the game prints for it.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+Return
e2e_wait_for_output "ostrevel: full screen: on" 100
xdotool key Return
xdotool key alt+Return
e2e_wait_for_output "ostrevel: full screen: off" 100
[[ "$(grep -c "full screen:" "$log")" -eq 2 ]] || fail "Enter without Alt switched full screen"

kill -TERM "$pid"
e2e_expect_clean_exit "the termination request"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
echo "game_start_splash: reached the splash screen, toggled full screen twice; exit code 0"
