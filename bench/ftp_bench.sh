#!/bin/sh
# FTP poll benchmark: 200 files of 2 KB on a local pyftpdlib server, fetched and deleted by the poller
# (one logged-in connection, one operation after the other) and then by curl, one command per file
# (a get and a delete each, as a script without the poller would do it).
# Usage: bench/ftp_bench.sh [BUILD_DIR]   (default build-bench, configured with -DTYX_BUILD_BENCH=ON)
set -eu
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
fill
"$build/bench/ftp_bench" "127.0.0.1:$port" user pass /in "$work/queue"

fill
start=$(date +%s.%N)
for name in $(ls "$work/root/in"); do
    curl -s -S -u user:pass -o "$work/curl/$name" "ftp://127.0.0.1:$port/%2Fin/$name"
    curl -s -S -u user:pass -o /dev/null -Q "DELE /in/$name" "ftp://127.0.0.1:$port/%2F"
done
end=$(date +%s.%N)
fetched=$(ls "$work/curl" | wc -l)
echo "curl:   $fetched files in $(echo "$end - $start" | bc -l | cut -c1-6) s, $(echo "$fetched / ($end - $start)" | bc -l | cut -c1-5) files/s"
