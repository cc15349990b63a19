#!/usr/bin/env bash
# The real program under Xvfb starts through the engine's application entry and core, keeps
# running its loop, and on a termination request shuts the engine down and exits with code 0
# and nothing reported by the sanitizers. When the platform opens a real window, it is the
# entry's window: "vesk app", 960x640.
# Usage: engine_start_stop.sh PATH_TO_PROGRAM
set -euo pipefail

E2E_NAME=engine_start_stop
source "$(dirname "$0")/e2e.bash"
e2e_start "$@"

e2e_find_window 300
[[ -n "$window" ]] && e2e_check_title
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"

# A termination request reaches the platform as a quit event.
kill -TERM "$pid"
e2e_expect_clean_exit "the termination request"
echo "engine_start_stop: started through the engine core, stopped cleanly; exit code 0"
