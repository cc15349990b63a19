#!/usr/bin/env bash
# The real game under Xvfb from a new game to the desk of week 1: menu, new game, the intro
# clicked through, the desk built (its objects report their places), the logo and the week
# captions played out, the desk drawn, and closing the window ends the program with code 0.
# Usage: game_desk_week.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=game_desk_week
export OSTREVEL_BOUNDS=1
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"
shot="$(mktemp)"
trap 'rm -f "$log" "$shot"' EXIT

e2e_find_window 600
[[ -n "$window" ]] || fail "no window of the program appeared"

# Waits up to $2 tenths of a second until the program has printed $1 at least $3 times.
wait_for_output() {
  local times="${3:-1}"
  for _ in $(seq 1 "$2"); do
    [[ "$(grep -cF "$1" "$log" || true)" -ge "$times" ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
    sleep 0.1
  done
  fail "the program never printed '$1' $times time(s)"
}

# Clicks the middle of the entity named $1, as the program last reported its bounds.
click_entity() {
  local bounds x y w h
  bounds="$(grep "ostrevel: bounds: $1 " "$log" | tail -n 1)"
  [[ -n "$bounds" ]] || fail "the program reported no bounds for '$1'"
  read -r x y w h <<<"$(awk '{print $4, $5, $6, $7}' <<<"$bounds")"
  [[ "$w" -gt 0 && "$h" -gt 0 ]] || fail "'$1' has no area: $bounds"
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2))
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
}

wait_for_output "ostrevel: screen: SplashState" 600
xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in 1 2 3 4 5 6; do
  grep -qF "ostrevel: screen: MenuState" "$log" && break
  xdotool key space
  sleep 3
done
wait_for_output "ostrevel: screen: MenuState" 600
wait_for_output "ostrevel: bounds: newgame " 100
click_entity newgame
wait_for_output "ostrevel: screen: IntroState" 600
sleep 3

# Each accepted click shows the next intro picture; after the last one a click fades to the desk.
for _ in $(seq 1 40); do
  grep -qF "ostrevel: screen: DeskState" "$log" && break
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 1
done
wait_for_output "ostrevel: screen: DeskState" 600
for name in desk deskmat article_folder letter_tray handbook send_to_print; do
  wait_for_output "ostrevel: bounds: $name " 100
done
# The logo and the week captions, then play begins with the handbook open on the mat.
sleep 14

xwd -root -silent >"$shot" || fail "no screenshot could be taken"
python3 - "$shot" <<'PY' || fail "the desk screenshot is blank"
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">I", data[:4])[0]
pixels = data[header:]
step = max(1, len(pixels) // 200000)
sys.exit(0 if len(set(pixels[::step])) > 16 else 1)
PY

kill -0 "$pid" 2>/dev/null || fail "the program ended on the desk"
e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
echo "game_desk_week: new game, intro, desk of week 1 built and drawn; exit code 0"
