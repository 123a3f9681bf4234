#!/usr/bin/env bash
# Page benchmark: tyxrender draws page 1 and the last page (20,000) of a 1,000,000-line report (50 data
# lines to a page) into PNG files, against `wc -l` reading the same file, in the same run. Each figure is
# the best of three runs; the ratios are those of the page goals.
# Usage: bench/render_vs_wc.sh [BUILD_DIR]   (default build-bench: a Release build without sanitizers)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=3
# shellcheck source=bench/bench_common.sh
. "$root/bench/bench_common.sh"
build_targets tyxrender tyx_language_file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same report as report_bench: the header takes 400 twips, so 50 lines of 200 twips pass a MAXY of
# 10300 on the 50th.
awk 'BEGIN {
    printf "REPORT_TITLE=Benchmark\r\nMAXY=10300\r\nCOMMON={F=arial;S=8}\r\n$AMOUNT=6000\r\n[HEADER]\r\n";
    printf "{F=arial;S=12;B=Y}Customer list{B=N}{\\N}\r\n{XYLINE=0,400,11000,400}{\\N}\r\n[DATA]\r\n";
    for (i = 1; i <= 1000000; ++i)
        printf "{50}Customer %07d{2500}Invoice %06d{A=R;$AMOUNT}%d.%02d{A=L}{\\N}\r\n",
               i, i % 999983, (i * 7919) % 100000, i % 100;
    printf "END_OF_FILE\r\n";
}' > "$work/report.tyx"

render() {
    TEMP="$work" QT_QPA_PLATFORM=offscreen "$build/bin/tyxrender" "$work/report.tyx" "$work/page.png" \
        --page "$1" >/dev/null 2>&1
}

count_lines() { wc -l "$work/report.tyx" >/dev/null; }

wc_seconds=$(best_seconds count_lines)
first_seconds=$(best_seconds render 1)
last_seconds=$(best_seconds render 20000)
printf 'wc -l:                   %6.3f s\n' "$wc_seconds"
printf 'tyxrender --page 1:      %6.3f s = %5.1f x wc -l   (goal 3 x)\n' "$first_seconds" \
    "$(calc "$first_seconds / $wc_seconds")"
printf 'tyxrender --page 20000:  %6.3f s = %5.1f x wc -l   (goal 8 x)\n' "$last_seconds" \
    "$(calc "$last_seconds / $wc_seconds")"
