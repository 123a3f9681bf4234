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
