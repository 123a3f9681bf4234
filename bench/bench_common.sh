# Shared by the benchmark scripts (sourced): a Release build of the programs and timing helpers.
# Set root, build and runs before sourcing.

# Configures build as a Release build without tests when it is not configured yet, and builds targets.
build_targets() {
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTYX_BUILD_TESTS=OFF \
            -DTYX_BUILD_BENCH=ON >/dev/null
    fi
    ninja -C "$build" "$@" >/dev/null
}

calc() { awk "BEGIN { print $1 }"; }

# The best wall-clock seconds of $runs runs of the command.
best_seconds() {
    local best=""
    for _ in $(seq "$runs"); do
        local start end seconds
        start=$(date +%s.%N)
        "$@"
        end=$(date +%s.%N)
        seconds=$(calc "$end - $start")
        if [ -z "$best" ] || [ "$(calc "$seconds < $best")" -eq 1 ]; then best=$seconds; fi
    done
    echo "$best"
}

# Adds the raw CUPS queue $printer whose backend writes every job into the folder $1, starting cupsd when
# it is not running; remove_cups_queue undoes both. Needs root.
cupsd_pid=""
add_cups_queue() {
    if [ "$(lpstat -r 2>/dev/null)" != "scheduler is running" ]; then
        cupsd -f &
        cupsd_pid=$!
        for _ in $(seq 100); do [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] && break; sleep 0.1; done
    fi
    install -m 0700 "$root/tests/data/tyxfile-backend.sh" /usr/lib/cups/backend/tyxfile
    lpadmin -p "$printer" -E -v "tyxfile:$1" -m raw 2>/dev/null
}
remove_cups_queue() {
    lpadmin -x "$printer" 2>/dev/null || true
    rm -f /usr/lib/cups/backend/tyxfile
    if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null; fi
    return 0
}
