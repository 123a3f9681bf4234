#!/usr/bin/env python3
"""Print server latency benchmark: the time from dropping a report into the queue to its job in CUPS,
with the console idle, while TCP peers trickle and reconnect, while a long report prints, and during a
soak of bursts and TCP deliveries; and the console's memory over the soak.

Run through bench/server_latency_bench.sh, which builds the console and adds the CUPS queue."""
import os, socket, subprocess, sys, threading, time

TYX, LNG, PRINTER, JOBS, WORK = sys.argv[1:6]
LONG_PAGES = int(os.environ.get("TYX_BENCH_LONG_PAGES", "2000"))
SOAK = int(os.environ.get("TYX_BENCH_SOAK", "2000"))
BURST = 100
OVER_TCP = SOAK // 8

queue, home, temp = (os.path.join(WORK, d) for d in ("queue", "home", "temp"))
for folder in (queue, home, temp):
    os.makedirs(folder, exist_ok=True)
with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    PORT = s.getsockname()[1]
with open(os.path.join(home, "TYX.INI"), "w") as ini:
    ini.write(f"QUEUE_PATH={queue}\nPRINT_TYX=Y\nPRINT_TXT=Y\nTYX_PRINTER={PRINTER}\nTXT_PRINTER={PRINTER}\n"
              f"TXT_LENGTH=16840\nTXT_WIDTH=11907\nTCP_PORT={PORT}\nWEB_PORT=0\n")
subprocess.run(["cp", LNG, home], check=True)
console = subprocess.Popen([TYX, f"-P{queue}"], env=dict(os.environ, TEMP=temp, TYX_HOME=home,
                           QT_QPA_PLATFORM="offscreen"), stderr=subprocess.DEVNULL)
time.sleep(2)


def marker(name):
    return f"MARK-{name}-END"


def report(name, lines=0):
    body = "".join(f"{{\\N}}Line {i} of {name}\r\n" for i in range(lines))
    return f"[HEADER]\r\n[DATA]\r\n{{\\N}}{marker(name)}\r\n{body}"


def drop(name, text):
    staged = os.path.join(queue, "." + name + ".staged")
    with open(staged, "w") as f:
        f.write(text)
    os.rename(staged, os.path.join(queue, name))


def jobs():
    return {n for n in os.listdir(JOBS) if not n.endswith(".part")}


def job_of(marker, seen):
    """The new job whose text holds marker (jobs are PDF files with compressed pages)."""
    for name in jobs() - seen:
        text = subprocess.run(["pdftotext", os.path.join(JOBS, name), "-"], capture_output=True).stdout
        if marker.encode() in text:
            return name
        seen.add(name)
    return None


def latency(name, timeout=600):
    """Seconds from dropping report name to a job holding its marker."""
    seen = jobs()
    start = time.time()
    drop(name + ".TYX", report(name))
    while time.time() - start < timeout:
        if job_of(marker(name), seen):
            return time.time() - start
        time.sleep(0.02)
    return float("inf")


def send(name, text, pace=0.0, stop=None):
    with socket.create_connection(("127.0.0.1", PORT), timeout=30) as s:
        s.recv(1)
        data = text.encode()
        for message in [f".RECEIVE_FILE={name}".encode()] + [data[i:i + 900] for i in range(0, len(data), 900)] \
                + [b".END_OF_FILE"]:
            if stop is not None and stop.is_set():
                return
            s.sendall(message)
            s.recv(2)
            time.sleep(pace)


def rss_kib():
    with open(f"/proc/{console.pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS"))


def record(what, seconds):
    print(f"{what}: {seconds:.2f} s from drop to job", flush=True)


try:
    record("idle console", latency("idle"))

    stop = threading.Event()
    peers = [threading.Thread(target=send, args=(f"slow{i}.TYX", report(f"slow{i}", 400), 1.5, stop))
             for i in range(2)]

    def reconnect():
        while not stop.is_set():
            try:
                socket.create_connection(("127.0.0.1", PORT), timeout=5).close()
            except OSError:
                pass
            time.sleep(0.05)
    peers.append(threading.Thread(target=reconnect))
    for peer in peers:
        peer.start()
    time.sleep(2)
    record("two peers trickling a piece every 1.5 s, one reconnecting", latency("trickled"))
    stop.set()
    for peer in peers:
        peer.join()

    long_lines = LONG_PAGES * 60
    with open(os.path.join(queue, ".long.staged"), "w") as f:
        for i in range(long_lines):
            f.write(f"long listing line {i:08d} " + "x" * 50 + "\r\n")
    os.rename(os.path.join(queue, ".long.staged"), os.path.join(queue, "long.TXT"))
    time.sleep(6)  # its pass has begun
    record(f"a {LONG_PAGES}-page listing printing", latency("afterlong", timeout=3600))

    peak = rss_kib()
    start_rss = peak
    probes = []
    tcp = threading.Thread(target=lambda: [send(f"tcp{i}.TYX", report(f"tcp{i}")) for i in range(OVER_TCP)])
    tcp.start()
    start = time.time()
    for burst in range(SOAK // BURST):
        for i in range(BURST):
            drop(f"s{burst}_{i}.TYX", report(f"s{burst}_{i}"))
        probes.append(latency(f"probe{burst}", timeout=900))
        peak = max(peak, rss_kib())
    tcp.join()
    total = SOAK + OVER_TCP + len(probes)
    while len(jobs()) < total and time.time() - start < 1800:
        time.sleep(0.5)
        peak = max(peak, rss_kib())
    probes.sort()
    record(f"soak: {SOAK} reports in bursts of {BURST} and {OVER_TCP} over TCP, a probe after each burst "
           f"(median; worst {probes[-1]:.1f} s)", probes[len(probes) // 2])
    print(f"soak done in {time.time() - start:.0f} s; console memory {start_rss // 1024} MiB before, "
          f"{peak // 1024} MiB at most")
finally:
    console.terminate()
    console.wait()
