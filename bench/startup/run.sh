#!/usr/bin/env bash
# Start-up figures of the game beside the bare SDL2 + OpenGL + OpenAL program, under Xvfb.
# Not a test: it prints figures to copy into bench/README.md.
#   bench/startup/run.sh OSTREVEL BARE [RUNS]
# For each run it takes, in milliseconds from the launch of the process:
#   bare:     its own report of its first cleared and swapped frame;
#   ostrevel: its window becoming visible, and its first screen (the splash) being built,
#             which the next frame draws;
# and for ostrevel the peak resident memory (VmHWM) once the menu has been built, with the
# peak after each loading step the game reports under OSTREVEL_MEMORY=1.
set -euo pipefail

if [[ -z "${STARTUP_UNDER_XVFB:-}" ]]; then
  exec env STARTUP_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
game="$(realpath "$1")"
bare="$(realpath "$2")"
runs="${3:-5}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

for run in $(seq 1 "$runs"); do
  "$bare" >"$log" 2>&1
  echo "run $run bare first_frame_ms $(sed -n 's/^bare: first frame //p' "$log")"

  start=$(now_ms)
  (cd "$(dirname "$game")" && OSTREVEL_MEMORY=1 exec "$game") >"$log" 2>&1 &
  pid=$!
  window_ms="" splash_ms=""
  for _ in $(seq 1 6000); do
    if [[ -z "$window_ms" ]] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      window_ms=$(($(now_ms) - start))
    fi
    if grep -qF "ostrevel: screen: SplashState" "$log"; then
      splash_ms=$(($(now_ms) - start))
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  # Skip the splash to the menu, then read the peak memory there.
  window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)"
  for _ in $(seq 1 20); do
    grep -qF "ostrevel: screen: MenuState" "$log" && break
    [[ -n "$window" ]] && xdotool key --window "$window" space 2>/dev/null || true
    sleep 2
  done
  sleep 1
  peak_kib="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "?")"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "run $run ostrevel window_ms ${window_ms:-?} first_screen_ms ${splash_ms:-?}" \
       "menu_peak_rss_mib $((${peak_kib:-0} / 1024))"
  sed -n 's/^ostrevel: memory: \(.*\) peak \([0-9]*\) resident \([0-9]*\)$/  \1: peak \2 KiB, resident \3 KiB/p' "$log"
done
