#!/usr/bin/env bash
# The desk's steady frame beside the bunnymark's 1,000 sprites, in one run under Xvfb (Mesa
# llvmpipe, its rasterizer threads as many as cores): bunnymark and desk_frame in turn,
# A B A B ..., REPS rounds, so drift of the machine hits both alike. Prints the machine, the
# load, each result line ("name N frames wall_ms cpu_ms main_thread_cpu_ms"), the '#' lines
# desk_frame splits its frame with, and the medians. Not a test: figures for bench/README.md.
#
#   bench/desk/run.sh BUILD_BENCH_DIR       (e.g. build/bench/bench)
# Environment, all optional: REPS (3), BUNNY_FRAMES (4000), DESK_FRAMES (2000), DESK_MODE
# ("paced" keeps the game's 60 Hz render pacing; default: a render every loop pass).
set -euo pipefail

if [[ -z "${DESK_BENCH_UNDER_XVFB:-}" ]]; then
  exec env DESK_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
dir="$(realpath "${1:-build/bench/bench}")"
reps=${REPS:-3}
bunny_frames=${BUNNY_FRAMES:-4000}
desk_frames=${DESK_FRAMES:-2000}
unset LP_NUM_THREADS
results="$(mktemp)"
errors="$(mktemp)"
trap 'rm -f "$results" "$errors"' EXIT

# One run: its result line with the main thread's CPU appended; desk_frame's '#' lines after.
run_one() {
  local line main
  # The result is the last line on stdout; the game's own lines come before it.
  line=$(cd "$dir" && "$@" 2>"$errors" | tail -n 1) || { cat "$errors" >&2; return 1; }
  main=$(awk '/^# main_thread_cpu_ms_per_frame/ { print $3 }' "$errors")
  echo "$line ${main:--}" | tee -a "$results"
  grep '^# ' "$errors" | grep -v '^# main_thread\|^# GL_RENDERER' | sed 's/^/    /' || true
}

echo "# $(date -u +%FT%TZ) $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "# load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
(cd "$dir" && ./bunnymark 1 1 2>&1 >/dev/null) | grep '^# GL_RENDERER' || true
for _ in $(seq "$reps"); do
  run_one ./bunnymark 1000 "$bunny_frames"
  run_one ./desk_frame "$desk_frames" ${DESK_MODE:-}
done
echo "# load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| program | N | runs | wall ms/frame | cpu ms/frame | main-thread cpu ms/frame | x bunnymark (main thread) |"
echo "|---|---|---|---|---|---|---|"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
base=$(awk '$1 == "bunnymark" { print $6 }' "$results" | median)
for p in bunnymark desk_frame; do
  n=$(awk -v p="$p" '$1 == p { print $2 }' "$results" | tail -n 1)
  runs=$(awk -v p="$p" '$1 == p' "$results" | wc -l)
  wall=$(awk -v p="$p" '$1 == p { print $4 }' "$results" | median)
  cpu=$(awk -v p="$p" '$1 == p { print $5 }' "$results" | median)
  main=$(awk -v p="$p" '$1 == p { print $6 }' "$results" | median)
  ratio=$(awk -v a="$main" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  echo "| $p | $n | $runs | $wall | $cpu | $main | $ratio |"
done
