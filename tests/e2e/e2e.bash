# Shared steps of the end-to-end scripts: run the program under Xvfb with its output kept,
# find its window, and wait for it to end with code 0. Sourced, not run (CTest runs *.sh).
# The sourcing script sets E2E_NAME and calls e2e_start "$@" first.

e2e_start() {
  program="$(realpath "$1")"
  if [[ -z "${E2E_UNDER_XVFB:-}" ]]; then
    exec env E2E_UNDER_XVFB=1 "$(dirname "$0")/../support/on-own-x-server.sh" bash "$0" "$program"
  fi
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  "$program" >"$log" 2>&1 &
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

# Fails with $2 unless the screenshot file $1 shows a drawn picture: loosely, many distinct
# byte values where a blank window has a handful.
e2e_expect_drawn() {
  xwd -root -silent >"$1" || fail "no screenshot could be taken"
  python3 - "$1" <<'PY' || fail "$2"
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">I", data[:4])[0]
pixels = data[header:]
step = max(1, len(pixels) // 200000)
sys.exit(0 if len(set(pixels[::step])) > 16 else 1)
PY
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

# Records the window as the screenshot named $1 (menu, intro, desk_week1, ...): for now only
# that it is drawn; comparison against a kept reference picture comes with the playthrough.
e2e_shot() {
  local file
  file="$(mktemp)"
  e2e_expect_drawn "$file" "the screenshot '$1' is blank"
  rm -f "$file"
}
