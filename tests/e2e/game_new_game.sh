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
# Skip the splash pictures with keys rather than waiting them out.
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
sleep 3  # the intro's fade from dark

xwd -root -silent >"$shot" || fail "no screenshot could be taken"
python3 - "$shot" <<'PY' || fail "the intro screenshot is blank"
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">I", data[:4])[0]
pixels = data[header:]
# Loosely: a drawn picture has many distinct byte values, a blank window a handful.
step = max(1, len(pixels) // 200000)
distinct = len(set(pixels[::step]))
sys.exit(0 if distinct > 16 else 1)
PY

xdotool key F12
wait_for_output "ostrevel: screen: MenuState" 600 2

e2e_request_close "$window"
e2e_expect_clean_exit "the window was closed"
if grep -q "fatal" "$log"; then fail "the program reported a fatal error"; fi
echo "game_new_game: menu, new game, intro drawn, F12 back to the menu; exit code 0"
