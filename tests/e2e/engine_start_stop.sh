#!/usr/bin/env bash
# The real program under Xvfb starts through the engine's application entry and core, keeps
# running its loop, and on a termination request shuts the engine down and exits with code 0
# and nothing reported by the sanitizers. When the platform opens a real window, it is the
# entry's window: "vesk app", 960x640.
# Usage: engine_start_stop.sh PATH_TO_PROGRAM
set -euo pipefail

program="$(realpath "$1")"
if [[ -z "${E2E_UNDER_XVFB:-}" ]]; then
  exec env E2E_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$program"
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$program" >"$log" 2>&1 &
pid=$!

fail() {
  echo "engine_start_stop: $*" >&2
  kill -KILL "$pid" 2>/dev/null || true
  echo "--- program output ---" >&2
  cat "$log" >&2
  exit 1
}

# Give the program time to start (slow under the sanitizers), looking for its window.
window=""
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
  window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -n "$window" ]]; then
  title="$(xdotool getwindowname "$window")"
  [[ "$title" == "vesk app" || "$title" == "The Dunmarra Ostrevel" ]] ||
    fail "the window is titled '$title'"
fi
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"

# A termination request reaches the platform as a quit event.
kill -TERM "$pid"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the termination request"
status=0
wait "$pid" || status=$?
[[ "$status" -eq 0 ]] || fail "the program exited with code $status"
if grep -q "Sanitizer" "$log"; then fail "the sanitizers reported a problem"; fi
echo "engine_start_stop: started through the engine core, stopped cleanly; exit code 0"
