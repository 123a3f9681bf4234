#!/usr/bin/env bash
# FTP poll benchmark: 200 files of 2 KB on a local pyftpdlib server, fetched and deleted by the poller
# (one logged-in connection, one operation after the other), then fetched by one curl command in one
# session (active mode, no deletes: the goal's yardstick), then fetched and deleted by one curl command.
# Prints each time and the poller's ratio to the first curl command.
# Usage: bench/ftp_bench.sh [BUILD_DIR]   (default build-bench, configured with -DTYX_BUILD_BENCH=ON)
set -euo pipefail
build=${1:-build-bench}
count=200
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/root/in" "$work/queue" "$work/curl"
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -u user -P pass -d "$work/root" -w >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done

fill() {
    for i in $(seq -w $count); do head -c 2048 /dev/zero | tr '\0' 'x' > "$work/root/in/r$i.TYX"; done
}

ninja -C "$build" ftp_bench >/dev/null

# One curl command, one session: a url and output pair per file (and, with deletes, a DELE after each
# transfer); --next keeps the connection for the next file.
curl_session() {
    config="$work/curl.conf"
    : > "$config"
    for name in $(ls "$work/root/in"); do
        [ -s "$config" ] && printf 'next\n' >> "$config"
        printf 'url = "ftp://127.0.0.1:%s/in/%s"\noutput = "%s/curl/%s"\nuser = "user:pass"\nftp-port = "-"\nftp-method = "nocwd"\n' \
            "$port" "$name" "$work" "$name" >> "$config"
        if [ "$1" = delete ]; then printf 'quote = "-DELE /in/%s"\n' "$name" >> "$config"; fi
    done
    rm -f "$work"/curl/*
    start=$(date +%s.%N)
    curl -s -S -K "$config"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

fill
poller=$("$build/bench/ftp_bench" "127.0.0.1:$port" user pass /in "$work/queue" | tee /dev/stderr |
    sed -n 's/.* in \([0-9.]*\) s.*/\1/p')
fill
fetch=$(curl_session keep)
echo "curl, one session, fetch only:     $(ls "$work/curl" | wc -l) files in $(printf %.3f "$fetch") s"
fill
both=$(curl_session delete)
echo "curl, one session, fetch + delete: $(ls "$work/curl" | wc -l) files in $(printf %.3f "$both") s," \
    "$(ls "$work/root/in" | wc -l) left on the server"
echo "poller / curl fetch only: $(printf %.2f "$(echo "$poller / $fetch" | bc -l)") x   (goal 2.5 x)"
