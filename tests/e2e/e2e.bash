# Shared steps of the end-to-end scripts: run the program under Xvfb with its output kept,
# find its window, and wait for it to end with code 0. Sourced, not run (CTest runs *.sh).
# The sourcing script sets E2E_NAME and calls e2e_start "$@" first.

e2e_start() {
  program="$(realpath "$1")"
  if [[ -z "${E2E_UNDER_XVFB:-}" ]]; then
    exec env E2E_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$program"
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
