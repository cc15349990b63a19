#!/usr/bin/env bash
# The game's resident memory at the menu and on the desk, under Xvfb (Mesa llvmpipe): RUNS runs
# of desk_memory (bench/memory/desk_memory.cpp), which plays the game from its start through
# the menu to the desk in play with an article open, with the game's memory
# report on (OSTREVEL_MEMORY=1). Prints the load, every memory line the game printed per run,
# the program's breakdown lines, and a table of the figures at the settled menu and desk.
# Not a test: figures for bench/README.md.
#
#   bench/memory/run.sh BUILD_BENCH_DIR [RUNS]     (e.g. build/bench/bench 3)
set -euo pipefail

if [[ -z "${MEMORY_BENCH_UNDER_XVFB:-}" ]]; then
  exec env MEMORY_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
dir="$(realpath "${1:-build/bench/bench}")"
runs="${2:-3}"
log="$(mktemp)"
table="$(mktemp)"
sound="$(mktemp)"
conf="$(mktemp)"
trap 'rm -f "$log" "$table" "$sound" "$conf"' EXIT
# A sound device on every machine, as a player has one: OpenAL Soft's wave writer. Without a
# device the game makes no OpenAL buffers, and the sounds' memory would not show.
printf '[general]\ndrivers = wave\n\n[wave]\nfile = %s\n' "$sound" >"$conf"

mib() { awk -v k="$1" 'BEGIN { if (k == "") print "?"; else printf "%.1f", k / 1024 }'; }
# The resident KiB of a memory step in the log, or the peak with "peak".
step() { sed -n "s/^ostrevel: memory: $1 peak \([0-9]*\) resident \([0-9]*\) at .*/\\${2}/p" "$log" | tail -n 1; }

echo "# $(date -u +%FT%TZ) $(nproc) cores, load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq 1 "$runs"); do
  status=0
  (cd "$dir" && ALSOFT_CONF="$conf" ALSOFT_DRIVERS=wave OSTREVEL_MEMORY=1 timeout 240 ./desk_memory) >"$log" 2>&1 || status=$?
  echo "run $run (exit $status)"
  sed -n 's/^ostrevel: memory: \(.*\) peak \([0-9]*\) resident \([0-9]*\) at \([0-9.]*\)$/  \1: peak \2 KiB, resident \3 KiB, at \4 ms/p' "$log"
  grep '^# \(menu\|desk\|trimmed\) ' "$log" | sed 's/^/  /' || true
  grep -i 'fatal\|error' "$log" | head -n 5 | sed 's/^/  ! /' || true
  echo "$run $(step 'screen MenuState' 2) $(step 'menu settled' 2) $(step 'screen DeskState' 2) \
$(step 'desk settled' 2) $(step 'desk settled' 1)" >>"$table"
done
echo "# load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| run | menu built MiB | menu settled MiB | desk built MiB | desk settled MiB | peak at desk MiB |"
echo "|---|---|---|---|---|---|"
while read -r run a b c d e; do
  echo "| $run | $(mib "$a") | $(mib "$b") | $(mib "$c") | $(mib "$d") | $(mib "$e") |"
done <"$table"
