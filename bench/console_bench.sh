#!/usr/bin/env bash
# Print server benchmark: 200 one-page reports dropped at once into the queue of a console that runs
# hidden, printed on a raw CUPS queue whose backend writes every job into a folder. Reports the time
# from the start of the pass (the first report leaves the queue) to the last job written, the reports
# per second, and the console's own share of that time (its CPU time, against the wall-clock time in
# which CUPS takes, schedules and writes the jobs). The bound in the same run: a shell loop handing the
# same number of one-page PDF files to the same queue with lp, timed the same way.
# Needs root: it adds a CUPS queue (and starts cupsd when it is not running).
# Usage: bench/console_bench.sh [BUILD_DIR]   (default build-bench: a Release build without sanitizers)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
count=200
printer=tyx-bench

# shellcheck source=bench/bench_common.sh
source "$root/bench/bench_common.sh"
build_targets tyx tyxrender tyx_language

work=$(mktemp -d)
mkdir -p "$work/home" "$work/queue" "$work/staging" "$work/jobs" "$work/temp"
console=""
cleanup() {
    [ -n "$console" ] && kill "$console" 2>/dev/null && wait "$console" 2>/dev/null
    remove_cups_queue
    rm -rf "$work"
}
trap cleanup EXIT
add_cups_queue "$work/jobs"

cp "$build/bin/TYX.LNG" "$work/home/"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'QUEUE_PATH=%s\nPRINT_TYX=Y\nTYX_PRINTER=%s\nTCP_PORT=%s\nWEB_PORT=0\n' "$work/queue" "$printer" "$port" > "$work/home/TYX.INI"
for i in $(seq -w $count); do
    printf 'TM=720\r\nLM=720\r\n[HEADER]\r\n{S=14;B=Y}Invoice %s\r\n[DATA]\r\n' "$i" > "$work/staging/r$i.TYX"
    for line in $(seq 40); do printf 'Item %s of invoice %s{T=6000}%s.00\r\n' "$line" "$i" "$line"; done >> "$work/staging/r$i.TYX"
done

TEMP=$work/temp TYX_HOME=$work/home QT_QPA_PLATFORM=offscreen "$build/bin/tyx" "-P$work/queue" 2>/dev/null &
console=$!
sleep 2 # start-up done; the console waits for its next pass

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$console/stat"; }
reports_waiting() { find "$work/queue" -name '*.TYX' | wc -l; }
jobs_written() { find "$work/jobs" -name 'job-*' ! -name '*.part' | wc -l; }

ticks_before=$(cpu_ticks)
mv "$work"/staging/* "$work/queue/"
while [ "$(reports_waiting)" -eq $count ]; do sleep 0.005; done
start=$(date +%s.%N)
while [ "$(jobs_written)" -lt $count ]; do sleep 0.01; done
end=$(date +%s.%N)
ticks=$(( $(cpu_ticks) - ticks_before ))
hz=$(getconf CLK_TCK)

kill "$console" && wait "$console" 2>/dev/null || true
console=""

# The bound: lp alone, the report's own PDF as the console makes it.
TEMP=$work/temp TYX_HOME=$work/home QT_QPA_PLATFORM=offscreen "$build/bin/tyxrender" \
    "$root/examples/listing.txt" "$work/one.pdf" --pages 1-1 2>/dev/null
rm -f "$work"/jobs/job-*
lp_start=$(date +%s.%N)
for i in $(seq $count); do lp -d "$printer" -t "r$i" -- "$work/one.pdf" >/dev/null; done
while [ "$(jobs_written)" -lt $count ]; do sleep 0.01; done
lp_end=$(date +%s.%N)

awk -v n=$count -v s="$start" -v e="$end" -v t="$ticks" -v hz="$hz" -v ls="$lp_start" -v le="$lp_end" 'BEGIN {
    wall = e - s; cpu = t / hz; lp = le - ls;
    printf "%d one-page reports in %.2f s: %.1f reports/s\n", n, wall, n / wall;
    printf "console CPU time %.2f s: %.1f %% of the time, %.1f ms a report\n", cpu, 100 * cpu / wall, 1000 * cpu / n;
    printf "lp loop of %d one-page PDF files: %.2f s; the console takes %.2fx its time\n", n, lp, wall / lp;
}'
