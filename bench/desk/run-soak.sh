#!/usr/bin/env bash
# The desk soak under Xvfb: desk_soak's resident-memory samples, its per-round counts of scene
# entities and drawn geometries, its closing line, and every line the program logged once the
# desk was in play (the goal is none). Not a test: figures for bench/README.md.
#
#   bench/desk/run-soak.sh BUILD_BENCH_DIR [FRAMES] [SAMPLE]     (e.g. build/bench/bench)
set -euo pipefail

if [[ -z "${DESK_SOAK_UNDER_XVFB:-}" ]]; then
  exec env DESK_SOAK_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
dir="$(realpath "${1:-build/bench/bench}")"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

echo "# $(date -u +%FT%TZ) $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
(cd "$dir" && ./desk_soak "${2:-10000}" "${3:-250}") >"$log" 2>&1 || status=$?
grep -E '^# (desk in play|rss|round)' "$log" || true
grep '^desk_soak ' "$log" || echo "desk_soak: no closing line (exit code $status)"
echo "# load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
logged="$(sed -n '/^# desk in play/,$p' "$log" | grep -vE '^(# |desk_soak )' || true)"
if [[ -n "$logged" ]]; then
  echo "# logged during the soak ($(wc -l <<<"$logged") lines):"
  sort <<<"$logged" | uniq -c | sort -rn
else
  echo "# logged during the soak: nothing"
fi
exit "$status"
