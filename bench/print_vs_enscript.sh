#!/usr/bin/env bash
# Print benchmark: a 60,000-line listing (1,000 pages of 60 lines, a form feed between pages) printed to
# PDF by tyxrender (listing conversion, printer renderer and print job, as paper would get it), and the
# same listing by cups-filters' texttopdf and by enscript piped into ps2pdf, in the same run on this
# machine. Reports the pages per second of each (best of three runs), tyxrender's time as a multiple of
# the others' and the sizes of the PDF files.
# Usage: bench/print_vs_enscript.sh [BUILD_DIR]   (default build-bench: a Release build without sanitizers)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=3

# The benchmark's own tools: enscript, ghostscript (ps2pdf) and cups-filters (texttopdf), not needed by
# the project itself.
texttopdf=/usr/lib/cups/filter/texttopdf
missing=()
command -v enscript >/dev/null || missing+=(enscript)
command -v ps2pdf >/dev/null || missing+=(ghostscript)
[ -x "$texttopdf" ] || missing+=(cups-filters)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# shellcheck source=bench/bench_common.sh
. "$root/bench/bench_common.sh"
build_targets tyxrender tyx_language_file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
    for (i = 0; i < 60000; ++i) {
        if (i > 0 && i % 60 == 0) printf "\f";
        printf "ACCT %d  CUSTOMER NAME %d       INVOICE %d   AMOUNT %d.00   DUE 2026-03-14\r\n",
               100000 + i, i % 977, i * 7, (i * 37) % 100000;
    }
}' > "$work/listing.txt"

tyx_print() {
    TEMP="$work" QT_QPA_PLATFORM=offscreen "$build/bin/tyxrender" "$work/listing.txt" "$work/tyx.pdf" 2>/dev/null
}
# Courier 8 on A4 holds the listing's lines (about 80 characters) and its 60-line pages without wrapping.
enscript_print() {
    enscript -q -M A4 -f Courier8 -p - "$work/listing.txt" | ps2pdf - "$work/enscript.pdf"
}

# texttopdf runs as a CUPS filter (job, user, title, copies, options, file); 12 characters to the inch and
# 8 lines to the inch keep the listing's lines and its 60-line pages whole, as Courier 8 does above.
texttopdf_print() {
    "$texttopdf" 1 bench listing 1 "cpi=12 lpi=8" "$work/listing.txt" > "$work/texttopdf.pdf" 2>/dev/null
}

tyx_seconds=$(best_seconds tyx_print)
texttopdf_seconds=$(best_seconds texttopdf_print)
enscript_seconds=$(best_seconds enscript_print)
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

printf '%-20s %6s %9s %10s %12s %14s\n' "" pages seconds "pages/s" "PDF bytes" "tyxrender / it"
row() { # name, seconds, PDF file
    local count
    count=$(pages "$3")
    printf '%-20s %6d %9.2f %10.0f %12d %13.2fx\n' "$1" "$count" "$2" "$(calc "$count / $2")" "$(stat -c %s "$3")" \
        "$(calc "$tyx_seconds / $2")"
}
row tyxrender "$tyx_seconds" "$work/tyx.pdf"
row texttopdf "$texttopdf_seconds" "$work/texttopdf.pdf"
row "enscript | ps2pdf" "$enscript_seconds" "$work/enscript.pdf"
