# Shared steps of the end-to-end scripts: run the program under Xvfb with its output kept,
# find its window, compare screenshots with kept pictures, record what it plays, and wait for
# it to end with code 0. Sourced, not run (CTest runs *.sh).
# The sourcing script sets E2E_NAME and calls e2e_start "$@" first (e2e_capture_sound before).
#
# What a failing script keeps (screenshots, their differences, the sound it recorded) goes to
# $E2E_KEEP/$E2E_NAME; CTest sets E2E_KEEP to build/test/e2e-kept, and the message names the files.

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's python3: the one with python3-pil (scripts/setup); an earlier one on PATH may lack it.
e2e_python=/usr/bin/python3
[[ -x "$e2e_python" ]] || e2e_python=python3

e2e_start() {
  program="$(realpath "$1")"
  if [[ -z "${E2E_UNDER_XVFB:-}" ]]; then
    exec env E2E_UNDER_XVFB=1 "$(dirname "$0")/../support/on-own-x-server.sh" bash "$0" "$program"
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

# Waits up to $2 tenths of a second until the program has printed $1 at least $3 times.
e2e_wait_for_output() {
  local times="${3:-1}"
  for _ in $(seq 1 "$2"); do
    [[ "$(grep -cF "$1" "$log" || true)" -ge "$times" ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
    sleep 0.1
  done
  fail "the program never printed '$1' $times time(s)"
}

# Clicks the middle of the entity named $1, as the program last reported its bounds
# (OSTREVEL_BOUNDS=1).
e2e_click_entity() {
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

# Takes the window's screenshot named $1 (splash, menu, intro, desk_week1, ...) and compares it
# loosely with tests/e2e/reference/$1.png (tests/e2e/shots.py: a grid of mean colours, so
# software-GL noise and a slightly different animation frame pass, a blank, black or misplaced
# screen fails). When the first look differs it looks eleven more times over two seconds and
# needs one alike, for screens that blink. A missing reference fails too, so a misspelt name
# cannot pass unseen.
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
    for i in $(seq 2 12); do
      sleep 0.15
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
# heard again to the sample; a sound starting near a mark, over that looping music).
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
