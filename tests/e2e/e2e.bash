# Shared steps of the end-to-end scripts: run the program under Xvfb with its output kept,
# find its window, compare screenshots with kept pictures, record what it plays, and wait for
# it to end with code 0. Sourced, not run (CTest runs *.sh).
# The sourcing script sets E2E_NAME and calls e2e_start "$@" first (e2e_capture_sound before).
#
# What a failing script keeps (screenshots, their differences, the sound it recorded) goes to
# $E2E_KEEP/$E2E_NAME; CTest sets E2E_KEEP to build/test/e2e-kept, and the message names the files.

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
e2e_sounds="$(cd "$e2e_dir/../../assets/sounds" && pwd)"  # what `heard` checks look for
# Debian's python3: the one with python3-pil (scripts/setup); an earlier one on PATH may lack it.
e2e_python=/usr/bin/python3
[[ -x "$e2e_python" ]] || e2e_python=python3

e2e_start() {
  program="$(realpath "$1")"
  if [[ -z "${E2E_UNDER_XVFB:-}" ]]; then
    exec env E2E_UNDER_XVFB=1 "$e2e_dir/../support/on-own-x-server.sh" bash "$0" "$program"
  fi
  e2e_tmp="$(mktemp -d)"
  trap 'rm -rf "$e2e_tmp"' EXIT
  e2e_keep="${E2E_KEEP:-${TMPDIR:-/tmp}/ostrevel-e2e-kept}/$E2E_NAME"
  log="$e2e_tmp/output"
  e2e_started="$(date +%s.%N)"
  if [[ -n "${e2e_sound:-}" ]]; then
    e2e_sound="$e2e_tmp/sound.wav"
    printf '[general]\ndrivers = wave\n\n[wave]\nfile = %s\n' "$e2e_sound" >"$e2e_tmp/alsoft.conf"
    : >"$e2e_tmp/marks"
    ALSOFT_CONF="$e2e_tmp/alsoft.conf" ALSOFT_DRIVERS=wave "$program" >"$log" 2>&1 &
  else
    "$program" >"$log" 2>&1 &
  fi
  pid=$!
}

fail() {
  echo "$E2E_NAME: $*" >&2
  if [[ -n "${window:-}" ]]; then
    e2e_shot_kept at_failure
    # the window is gone once the program has exited, and xwd then leaves an empty file
    if [[ -s "$e2e_keep/at_failure.xwd" ]]; then
      echo "$E2E_NAME: the window as it was is kept as $e2e_keep/at_failure.xwd" >&2
    else
      rm -f "$e2e_keep/at_failure.xwd"
      echo "$E2E_NAME: the window could not be kept: it was already gone" >&2
    fi
  fi
  kill -KILL "$pid" 2>/dev/null || true
  echo "--- program output ---" >&2
  cat "$log" >&2
  exit 1
}

# Sets `window` to the program's visible window, polling up to $1 tenths of a second (the
# program starts slowly under the sanitizers); empty when none appeared.
e2e_find_window() {
  window=""
  for _ in $(seq 1 "$1"); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
    window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)"
    [[ -n "$window" ]] && return
    sleep 0.1
  done
}

# The application entry's title, until the game's configuration hook names the window.
e2e_check_title() {
  local title
  title="$(xdotool getwindowname "$window")"
  [[ "$title" == "vesk app" || "$title" == "The Dunmarra Ostrevel" ]] ||
    fail "the window is titled '$title'"
}

# Waits up to 30 s for the program to end after $1 (what was asked of it); it must exit 0.
e2e_expect_clean_exit() {
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after $1"
  local status=0
  wait "$pid" || status=$?
  [[ "$status" -eq 0 ]] || fail "the program exited with code $status"
  if grep -q "Sanitizer" "$log"; then fail "the sanitizers reported a problem"; fi
}

# Asks window $1 to close the way a window manager does (WM_DELETE_WINDOW).
e2e_request_close() {
  python3 - "$1" <<'PY' || fail "could not send the close request"
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

# Waits up to $3 tenths of a second until the program has printed a line containing $1 more
# than the $2 times it had (or, given $4 and $5, a line containing $4 more than $5 times).
# Returns 0 once one came, 1 if none did; fails if the program ends meanwhile.
e2e_came() {
  for _ in $(seq 1 "$3"); do
    [[ "$(e2e_count "$1")" -gt "$2" ]] && return 0
    [[ -n "${4:-}" && "$(e2e_count "$4")" -gt "$5" ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
    sleep 0.1
  done
  return 1
}

# Waits up to $2 tenths of a second until the program has printed $1 at least $3 times.
e2e_wait_for_output() {
  local times="${3:-1}"
  e2e_came "$1" $((times - 1)) "$2" || fail "the program never printed '$1' $times time(s)"
}

# How many lines of the program's output contain $1.
e2e_count() {
  grep -cF -- "$1" "$log" || true
}

# Sets `bx by bw bh` to the window rectangle the program last reported for the entity named $1
# (OSTREVEL_BOUNDS=1).
e2e_bounds() {
  local bounds
  bounds="$(grep -F -- "ostrevel: bounds: $1 " "$log" | tail -n 1 || true)"
  [[ -n "$bounds" ]] || fail "the program reported no bounds for '$1'"
  read -r bx by bw bh <<<"$(awk '{print $4, $5, $6, $7}' <<<"$bounds")"
  [[ "$bw" -gt 0 && "$bh" -gt 0 ]] || fail "'$1' has no area: $bounds"
}

# Sets `px py` to the point at $2 % of the width and $3 % of the height (default: the middle)
# of the part of the entity named $1 that lies in the window (sheets and buttons that stand
# partly outside it are held by what shows).
e2e_point() {
  e2e_bounds "$1"
  local ww wh left top right bottom
  read -r ww wh <<<"$(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')"
  left=$((bx < 0 ? 0 : bx))
  top=$((by < 0 ? 0 : by))
  right=$((bx + bw > ww ? ww : bx + bw))
  bottom=$((by + bh > wh ? wh : by + bh))
  ((right > left && bottom > top)) || fail "'$1' lies outside the window"
  px=$((left + (right - left) * ${2:-50} / 100))
  py=$((top + (bottom - top) * ${3:-50} / 100))
  return 0
}

# Moves the pointer to window point ($1, $2), where it rests for $3 seconds (default 0.5) so the
# game sees it hover.
e2e_hover() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep "${3:-0.5}"
}

# Releases the left button. When the sound is recorded and $e2e_release_mark names a mark, the
# recording is marked so as the button goes up, where the game acts on a click or a drop: a mark
# taken after the commands return comes late by the time they take, which on a loaded machine is
# more than a short sound lasts.
e2e_release() {
  if [[ -n "${e2e_release_mark:-}" && -n "${e2e_sound:-}" ]]; then
    e2e_sound_mark "$e2e_release_mark"
  fi
  e2e_release_mark=""
  xdotool mouseup 1
}

# A left click at window point ($1, $2).
e2e_click_at() {
  e2e_hover "$1" "$2" 0.4
  xdotool mousedown 1
  sleep 0.2
  e2e_release
  sleep 0.3
}

# Clicks the entity named $1 at $2 %, $3 % of its reported rectangle (default: its middle).
e2e_click_entity() {
  e2e_point "$1" "${2:-50}" "${3:-50}"
  e2e_click_at "$px" "$py"
}

# Clicks the middle of the entity named $1, marking the sound recording $2 as the button goes up.
# The pointer rests on it first, so a hover sound is over before the click is heard.
e2e_click_entity_heard() {
  e2e_hover_entity "$1" 50 50 1
  e2e_release_mark="$2"
  e2e_click_entity "$1"
}

# Clicks the entity named $1 until the program has printed a line starting with $2 more than
# the $3 times it had before, or (with $4) a line starting with $4 more than the $5 times it had:
# up to three clicks, twenty seconds apart. On a machine loaded enough that a frame takes longer
# than a click lasts, the game can miss one, and a player clicks again; each click again is
# said. Returns 0 once a line came, 1 if none did.
e2e_click_for() {
  local try
  for try in 1 2 3; do
    e2e_click_entity "$1"
    e2e_came "$2" "$3" 200 "${4:-}" "${5:-}" && return 0
    echo "$E2E_NAME: note: nothing came of click $try on $1; clicking again" >&2
  done
  return 1
}

# Hovers the entity named $1 (at $2 %, $3 %) for $4 seconds.
e2e_hover_entity() {
  e2e_point "$1" "${2:-50}" "${3:-50}"
  e2e_hover "$px" "$py" "${4:-1}"
}

# A drag as a hand makes it: press at window point ($1, $2), move in small steps through each
# further point ($3, $4), ($5, $6) ..., resting at each so the game sees what is under the
# pointer, and release at the last.
e2e_drag_path() {
  local x="$1" y="$2"
  shift 2
  e2e_hover "$x" "$y" 0.6
  xdotool mousedown 1
  sleep 0.4
  while (($# >= 2)); do
    local tx="$1" ty="$2" step
    shift 2
    for step in 1 2 3 4 5; do
      xdotool mousemove --window "$window" $((x + (tx - x) * step / 5)) $((y + (ty - y) * step / 5))
      sleep 0.15
    done
    x="$tx" y="$ty"
    sleep 1
  done
  e2e_release
  sleep 0.6
}

# Drags the entity named $1, held at $3 %, $4 % of it (default: its middle), onto the entity
# named $2 (its middle).
e2e_drag_entity() {
  e2e_point "$1" "${3:-50}" "${4:-50}"
  local fx="$px" fy="$py"
  e2e_point "$2"
  e2e_drag_path "$fx" "$fy" "$px" "$py"
}

# Waits up to $2 tenths of a second until the program reports bounds for $1 once more than the
# $3 times it had before.
e2e_wait_for_bounds() {
  e2e_wait_for_output "ostrevel: bounds: $1 " "$2" $(($3 + 1))
}

# From start-up to the menu: the window appears, the splash pictures are skipped with keys
# rather than waited out, and the menu reports where "new game" is.
e2e_reach_menu() {
  e2e_find_window 600
  [[ -n "$window" ]] || fail "no window of the program appeared"
  e2e_wait_for_output "ostrevel: screen: SplashState" 600
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  for _ in 1 2 3 4 5 6; do
    grep -qF "ostrevel: screen: MenuState" "$log" && break
    xdotool key space
    sleep 3
  done
  e2e_wait_for_output "ostrevel: screen: MenuState" 600
  e2e_wait_for_output "ostrevel: bounds: newgame " 100
}

# Keeps the window as it is now, as $e2e_keep/$1.xwd, for a person to look at later (`convert
# xwd:FILE FILE.png`); nothing is compared.
e2e_shot_kept() {
  mkdir -p "$e2e_keep"
  xwd -id "$window" -silent >"$e2e_keep/$1.xwd" 2>/dev/null || true
}

# Takes the window's screenshot named $1 (splash, menu, intro, desk_week1, ...) and compares it
# loosely with tests/e2e/reference/$1.png (tests/e2e/shots.py: a grid of mean colours, so
# software-GL noise and a slightly different animation frame pass, a blank, black or misplaced
# screen fails). When the first look differs it looks 23 more times over about three seconds and
# needs one alike, for screens that blink; the spacing (0.13 s) is no multiple of the intro's
# 0.05 s blink, so the looks cannot keep landing on the same phase of it. A missing reference
# fails too, so a misspelt name cannot pass unseen.
# To record the references (and the README's thumbnails in docs/screens/) from a run instead:
#   E2E_UPDATE_REFERENCES=1 ctest --test-dir build/test -L e2e
# then look at every changed picture before committing it.
e2e_shot() {
  local reference="$e2e_dir/reference/$1.png" reason dumps=() i
  e2e_look() {
    xwd -id "$window" -silent >"$e2e_tmp/$1.$2.xwd" || fail "no screenshot '$1' could be taken"
    dumps+=("$e2e_tmp/$1.$2.xwd")
  }
  e2e_look "$1" 1
  if [[ "${E2E_UPDATE_REFERENCES:-}" == 1 ]]; then
    reason="$("$e2e_python" "$e2e_dir/shots.py" update "$reference" \
      "$e2e_dir/../../docs/screens/$1.png" "${dumps[0]}" 2>&1)" || fail "$reason"
  elif ! reason="$("$e2e_python" "$e2e_dir/shots.py" check "$reference" "$e2e_tmp" "$1" \
      "${dumps[@]}" 2>&1)"; then
    for i in $(seq 2 24); do
      sleep 0.13
      e2e_look "$1" "$i"
    done
    reason="$("$e2e_python" "$e2e_dir/shots.py" check "$reference" "$e2e_keep" "$1" \
      "${dumps[@]}" 2>&1)" || fail "$reason"
  fi
  echo "$E2E_NAME: $reason"
  rm -f "${dumps[@]}"
}

# Makes e2e_start run the program with OpenAL Soft's wave writer as its sound device instead of
# the null one, recording everything it plays; call it before e2e_start.
e2e_capture_sound() {
  e2e_sound=1
}

# Marks this moment as $1 in the sound being recorded (for e2e_check_sound). The writer mixes in
# real time, so the recording's length now is where this moment lies in it.
e2e_sound_mark() {
  [[ -n "${e2e_sound:-}" && "$e2e_sound" != 1 ]] || fail "e2e_sound_mark without e2e_capture_sound"
  local size=0
  [[ -f "$e2e_sound" ]] && size="$(stat -c %s "$e2e_sound")"
  awk -v name="$1" -v size="$size" -v now="$(date +%s.%N)" -v start="$e2e_started" \
    'BEGIN { printf "%s %d %.3f\n", name, size, now - start }' >>"$e2e_tmp/marks"
}

# After the program has ended: checks the recorded sound (tests/e2e/sounds.py), e.g.
#   e2e_check_sound audible music menu menu_left loop menu menu_left 26.69 effect newgame
# (not silent; sound all through the span between two marks; that span's track of 26.69 s
# heard again to the sample; a sound starting near a mark, over that looping music), and
#   heard strike "$e2e_sounds/red_line_short.wav"
# (that file's own samples found in the recording near the mark, under any music).
# On failure the recording is kept beside the screenshots.
e2e_check_sound() {
  [[ -n "${e2e_sound:-}" && "$e2e_sound" != 1 ]] || fail "e2e_check_sound without e2e_capture_sound"
  local report status=0
  report="$("$e2e_python" "$e2e_dir/sounds.py" check "$e2e_sound" "$e2e_tmp/marks" "$@" 2>&1)" ||
    status=$?
  echo "$report"
  if [[ "$status" -ne 0 ]]; then
    mkdir -p "$e2e_keep"
    cp "$e2e_sound" "$e2e_keep/sound.wav" 2>/dev/null || true
    cp "$e2e_tmp/marks" "$e2e_keep/sound.marks"
    fail "the recorded sound fails its checks (above); kept $e2e_keep/sound.wav and sound.marks"
  fi
}

# ---- steps of the game, shared by the scripts that play it ----

# From the menu into a new game: "new game", the intro (recorded as the screenshot "intro"
# unless $1 is "unseen") clicked through picture by picture, until the desk is built. A run may
# start more than one game: each waits for a screen entered once more than before.
e2e_start_new_game() {
  local intros desks
  intros="$(e2e_count "ostrevel: screen: IntroState")"
  desks="$(e2e_count "ostrevel: screen: DeskState")"
  e2e_click_entity_heard newgame newgame
  e2e_wait_for_output "ostrevel: screen: IntroState" 600 $((intros + 1))
  sleep 3  # the intro's fade from dark
  [[ "${1:-}" == unseen ]] || e2e_shot intro
  # Each accepted click shows the next intro picture; after the last one a click fades to the desk.
  for _ in $(seq 1 40); do
    [[ "$(e2e_count "ostrevel: screen: DeskState")" -gt "$desks" ]] && break
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 1
  done
  e2e_wait_for_output "ostrevel: screen: DeskState" 600 $((desks + 1))
}

# Puts away the handbook, which opens by itself on a new game, by dragging it off the mat. A
# player whose drag did not take drags again; the script does so once, and says so.
e2e_put_away_handbook() {
  local handbooks attempt
  handbooks="$(e2e_count "ostrevel: bounds: handbook_picked_up ")"
  for attempt in 1 2; do
    e2e_point handbook_picked_up 50 20
    local from_x="$px" from_y="$py"
    e2e_point desk 50 45
    e2e_drag_path "$from_x" "$from_y" "$px" "$py"
    e2e_came "ostrevel: bounds: handbook_picked_up " "$handbooks" 100 && break
    echo "$E2E_NAME: note: the handbook stayed on the mat after drag $attempt" >&2
    e2e_shot_kept "handbook_stayed_$attempt"
  done
  [[ "$(e2e_count "ostrevel: bounds: handbook_picked_up ")" -gt "$handbooks" ]] ||
    fail "the handbook could not be put away"
}

# The window's size now, as WIDTHxHEIGHT.
e2e_window_size() {
  xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w "x" h}'
}

# On the menu: clicks its resolution line, which steps through the window sizes that fit the
# screen, until the window is $1 (WIDTHxHEIGHT).
e2e_choose_window_size() {
  local reports
  for _ in 1 2 3 4 5 6; do
    [[ "$(e2e_window_size)" == "$1" ]] && return 0
    reports="$(e2e_count "ostrevel: bounds: resolution_btn")"
    e2e_click_entity resolution_btn
    # The menu reports where its buttons went once it has followed the new size.
    e2e_came "ostrevel: bounds: resolution_btn" "$reports" 100 || true
    sleep 1
  done
  [[ "$(e2e_window_size)" == "$1" ]] || fail "the menu's resolution line never gave a $1 window"
}

# The desk reports where send to print is twice a visit: when it is built (still out of sight)
# and when it has slid in, which is when play begins. $1 is the desk's visit, counted from 1.
e2e_wait_for_play() {
  e2e_wait_for_output "ostrevel: bounds: send_to_print " 1200 $((2 * $1))
}

# The start of a continued week on the desk's visit $1: the week captions, then last week's sales
# board and the opinion window, each advanced by left clicks, until play begins (returns 0) or
# the week-start check ends the game and the end screen comes (returns 1). The sales board,
# once it has risen, is recorded as the screenshot $2 when given.
e2e_desk_review() {
  local visit="$1" shot="${2:-}" sales
  sales="$(e2e_count "ostrevel: bounds: sales_bg ")"
  local centre_x centre_y
  e2e_point desk
  centre_x="$px" centre_y="$py"
  for _ in $(seq 1 200); do
    [[ "$(e2e_count "ostrevel: bounds: send_to_print ")" -ge $((2 * visit)) ]] && return 0
    # The end screen ignores clicks for its first two seconds; none comes later than that.
    [[ "$(e2e_count "ostrevel: screen: EndState")" -ge 1 ]] && return 1
    if [[ -n "$shot" && "$(e2e_count "ostrevel: bounds: sales_bg ")" -gt "$sales" ]]; then
      sleep 1
      e2e_shot "$shot"
      shot=""
    fi
    e2e_click_at "$centre_x" "$centre_y"
    sleep 1
  done
  fail "the start of week (desk visit $visit) never let play begin"
}

# Hovers the entity named $1 (at $3 % of its height, default its middle) until the program
# reports once more where things named "$2..." lie: what the hover opened. Sets
# `reported_before` to how many such reports there were before.
e2e_hover_open() {
  reported_before="$(e2e_count "ostrevel: bounds: $2")"
  e2e_hover_entity "$1" 50 "${3:-50}" 1
  e2e_wait_for_output "ostrevel: bounds: $2" 300 $((reported_before + 1))
}

# Opens the article folder by hovering it and waits until its papers report where they lie.
e2e_open_article_folder() {
  e2e_hover_open article_folder_area paper_
  sleep 0.5
}

# Opens the staff folders by hovering their corner, waits until the folders report where they
# lie, and sets `journalist` to the folder index to hand articles to: Phil (2), whose politics
# take any article of the week, when he is at work, else the first journalist at work; and
# `journalists_at_work` to the indices of every folder that opened.
e2e_open_staff_folders() {
  local before open
  before="$(e2e_count "ostrevel: bounds: employee_folder_front_")"
  e2e_hover_entity staff_folder_area 50 50 1
  e2e_came "ostrevel: bounds: employee_folder_front_" "$before" 50 || true
  sleep 0.3
  # Folders left open by a hand-over do not open (nor report) again: where they lie is known.
  if [[ "$(e2e_count "ostrevel: bounds: employee_folder_front_")" -eq "$before" ]]; then
    [[ "$before" -gt 0 ]] || fail "the staff folders did not open"
    before=$((before - 4))
  fi
  open="$(grep -oE "ostrevel: bounds: employee_folder_front_[0-9]+ " "$log" |
    tail -n +$((before + 1)) | grep -oE "[0-9]+ $" | tr -d ' ' | sort -u)"
  journalists_at_work="$(tr '\n' ' ' <<<"$open")"
  journalist="$(head -n 1 <<<"$open")"
  if grep -qx 2 <<<"$open"; then journalist=2; fi
  [[ -n "$journalist" ]] || fail "no journalist's folder opened"
}

# Drags the thing held at window point ($1, $2) into journalist $3's folder: through the staff
# corner, which opens the folders, onto the top of that folder (the folders overlap below it).
e2e_drag_to_journalist() {
  local fx="$1" fy="$2" cx cy
  e2e_point staff_folder_area
  cx="$px" cy="$py"
  e2e_point "employee_folder_front_$3" 50 25
  e2e_drag_path "$fx" "$fy" "$cx" "$cy" "$px" "$py"
}

# Hands an article from the article folder to journalist $1: the first paper the opened folder
# shows. A refusal is overruled with "force".
e2e_hand_article() {
  local refusals paper
  refusals="$(e2e_count "ostrevel: bounds: force_btn ")"
  e2e_open_article_folder
  paper="$(grep -oE "ostrevel: bounds: paper_[0-9]+ " "$log" | sed -n "$((reported_before + 1))p" |
    awk '{print $3}')"
  e2e_point "$paper" 50 25
  e2e_drag_to_journalist "$px" "$py" "$1"
  sleep 1
  if [[ "$(e2e_count "ostrevel: bounds: force_btn ")" -gt "$refusals" ]]; then
    e2e_click_entity force_btn
  fi
  e2e_hover_entity desk 50 40 1
}

# Presses send to print and answers "yes" when the desk asks whether to print although not every
# journalist has an article; waits until the layout and distribution overlay is up.
e2e_send_to_print() {
  local prompts overlays
  prompts="$(e2e_count "ostrevel: bounds: not_every_employee_prompt_yes ")"
  overlays="$(e2e_count "ostrevel: bounds: distribution_button ")"
  e2e_click_for send_to_print "ostrevel: bounds: distribution_button " "$overlays" \
    "ostrevel: bounds: not_every_employee_prompt_yes " "$prompts" ||
    fail "send to print brought neither the prompt nor the overlay"
  sleep 1
  if [[ "$(e2e_count "ostrevel: bounds: not_every_employee_prompt_yes ")" -gt "$prompts" ]]; then
    e2e_click_for not_every_employee_prompt_yes "ostrevel: bounds: distribution_button " \
      "$overlays" || fail "the prompt's yes brought no overlay"
  fi
  e2e_wait_for_output "ostrevel: bounds: distribution_button " 300 $((overlays + 1))
  sleep 1
}

# On the overlay: opens the article drawer by hovering it and drags the first article into the
# layout paper's open page.
e2e_lay_out_article() {
  local page
  e2e_hover_open article_tray_area article_small_
  page="$(grep -oE "ostrevel: bounds: article_small_[0-9]+ " "$log" | tail -n 1 | awk '{print $3}')"
  e2e_drag_entity "$page" layout_paper_picked_up
}

# On the overlay: turns to the distribution view and drags the north district's slider knob to
# the right, so papers go out; the screenshot $1 is taken of the view when given.
e2e_distribute() {
  local before
  local prompts
  before="$(e2e_count "ostrevel: bounds: knob_0 ")"
  prompts="$(e2e_count "ostrevel: bounds: layout_not_full_prompt_yes ")"
  # With pages left empty the overlay asks first whether to go on; the editor goes on.
  e2e_click_for distribution_button "ostrevel: bounds: knob_0 " "$before" \
    "ostrevel: bounds: layout_not_full_prompt_yes " "$prompts" ||
    fail "the distribution button brought neither the prompt nor the distribution view"
  if [[ "$(e2e_count "ostrevel: bounds: knob_0 ")" -le "$before" ]]; then
    sleep 0.5
    e2e_click_for layout_not_full_prompt_yes "ostrevel: bounds: knob_0 " "$before" ||
      fail "the prompt's yes brought no distribution view"
  fi
  e2e_wait_for_output "ostrevel: bounds: knob_0 " 300 $((before + 1))
  sleep 0.5
  e2e_point knob_0
  e2e_drag_path "$px" "$py" $((px + 80)) "$py"
  [[ -n "${1:-}" ]] && e2e_shot "$1"
  return 0
}

# Sends the papers to the stores and waits for the coffee break.
e2e_send_to_stores() {
  local breaks
  breaks="$(e2e_count "ostrevel: bounds: coffee_room ")"
  e2e_click_entity send_to_stores
  e2e_wait_for_output "ostrevel: bounds: coffee_room " 900 $((breaks + 1))
}

# The coffee break, clicked through line by line until the game loads the next week's desk; the
# screenshot $1 is taken of the first line when given.
e2e_coffee_break() {
  local desks
  desks="$(e2e_count "ostrevel: screen: DeskState")"
  sleep 1.5
  [[ -n "${1:-}" ]] && e2e_shot "$1"
  for _ in $(seq 1 120); do
    [[ "$(e2e_count "ostrevel: screen: DeskState")" -gt "$desks" ]] && break
    e2e_click_entity coffee_room
    sleep 0.6
  done
  e2e_wait_for_output "ostrevel: screen: DeskState" 1200 $((desks + 1))
}

# The least a week needs once play has begun: an article handed to a journalist, sent to print,
# laid out, distributed, sent to the stores, and the coffee break clicked through to the next
# week's desk. Screenshots are taken of the distribution view ($1) and the coffee break ($2) when
# their names are given.
e2e_play_quick_week() {
  e2e_open_staff_folders
  e2e_hover_entity desk 50 40 1
  e2e_hand_article "$journalist"
  e2e_send_to_print
  e2e_lay_out_article
  e2e_distribute "${1:-}"
  e2e_send_to_stores
  e2e_coffee_break "${2:-}"
}
