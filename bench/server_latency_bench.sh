#!/usr/bin/env bash
# Print server latency benchmark (bench/server_latency_bench.py): the time from dropping a report to its
# CUPS job with the console idle, while TCP peers trickle and reconnect, while a long listing prints
# (TYX_BENCH_LONG_PAGES, default 2000) and during a soak (TYX_BENCH_SOAK reports, default 2000), and the
# console's memory over the soak. Needs root: it adds a CUPS queue (and starts cupsd when it is not running).
# Usage: bench/server_latency_bench.sh [BUILD_DIR]   (default build-bench: a Release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
printer=tyx-latency
backend=/usr/lib/cups/backend/tyxfile
# shellcheck source=bench/bench_common.sh
source "$root/bench/bench_common.sh"
build_targets tyx tyx_language

work=$(mktemp -d)
mkdir -p "$work/jobs"
cupsd_pid=""
cleanup() {
    lpadmin -x "$printer" 2>/dev/null || true
    rm -f "$backend"
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if [ "$(lpstat -r 2>/dev/null)" != "scheduler is running" ]; then
    cupsd -f &
    cupsd_pid=$!
    for _ in $(seq 100); do [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] && break; sleep 0.1; done
fi
install -m 0700 "$root/tests/data/tyxfile-backend.sh" "$backend"
lpadmin -p "$printer" -E -v "tyxfile:$work/jobs" -m raw 2>/dev/null
python3 "$root/bench/server_latency_bench.py" "$build/bin/tyx" "$build/bin/TYX.LNG" "$printer" "$work/jobs" "$work"
