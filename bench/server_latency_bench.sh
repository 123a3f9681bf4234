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
# shellcheck source=bench/bench_common.sh
source "$root/bench/bench_common.sh"
build_targets tyx tyx_language

work=$(mktemp -d)
mkdir -p "$work/jobs"
cleanup() {
    remove_cups_queue
    rm -rf "$work"
}
trap cleanup EXIT
add_cups_queue "$work/jobs"
python3 "$root/bench/server_latency_bench.py" "$build/bin/tyx" "$build/bin/TYX.LNG" "$printer" "$work/jobs" "$work"
