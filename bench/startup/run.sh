#!/usr/bin/env bash
# Start-up figures of the game beside the bare SDL2 + OpenGL + OpenAL program, under Xvfb.
# Not a test: it prints figures to copy into bench/README.md.
#   bench/startup/run.sh OSTREVEL BARE [RUNS]
# Per run, in milliseconds since the process started (both programs take it alike, from the
# kernel's record of the process's start; game/assets/ProcessClock.h):
#   bare:     its first cleared and swapped frame;
#   ostrevel: its first frame (the first its renderer draws, cleared in the game's colour, with
#             the loading screen current) and its first screen frame (the first that shows the
#             splash's pictures), as it reports them under OSTREVEL_MEMORY=1;
# the ratio of each to the bare program's frame of the same run; for ostrevel the peak resident
# memory (VmHWM) once the menu has been built, with the figures the game reports per step; and
# the window becoming visible as seen from outside (polled, so only to the nearest 10 ms or so).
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
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "?"; else printf "%.2f", a / b }'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq 1 "$runs"); do
  "$bare" >"$log" 2>&1
  bare_ms="$(sed -n 's/^bare: first frame //p' "$log")"

  start=$(now_ms)
  (cd "$(dirname "$game")" && OSTREVEL_MEMORY=1 exec "$game") >"$log" 2>&1 &
  pid=$!
  window_ms=""
  for _ in $(seq 1 6000); do
    if [[ -z "$window_ms" ]] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      window_ms=$(($(now_ms) - start))
    fi
    grep -qF "ostrevel: first screen frame" "$log" && break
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
  peak_kib="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
  kill -TERM "$pid" 2>/dev/null || true
  # Now and then the software GL's threads hang the game's exit after a TERM (about one run in
  # ten): a game still there after 5 s is killed, so one hang does not stop the whole series.
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  frame_ms="$(sed -n 's/^ostrevel: first frame //p' "$log")"
  screen_ms="$(sed -n 's/^ostrevel: first screen frame \([0-9.]*\) .*/\1/p' "$log")"
  echo "run $run bare first_frame_ms ${bare_ms:-?}"
  echo "run $run ostrevel first_frame_ms ${frame_ms:-?} ($(ratio "$frame_ms" "$bare_ms")x)" \
       "first_screen_frame_ms ${screen_ms:-?} ($(ratio "$screen_ms" "$bare_ms")x)" \
       "window_visible_ms ${window_ms:-?} menu_peak_rss_mib $([[ "$peak_kib" =~ ^[0-9]+$ ]] && echo $((peak_kib / 1024)) || echo "?")"
  sed -n 's/^ostrevel: memory: \(.*\) peak \([0-9]*\) resident \([0-9]*\) at \([0-9.]*\)$/  \1: peak \2 KiB, resident \3 KiB, at \4 ms/p' "$log"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
