#!/usr/bin/env bash
# Sync under load: the real program (sorrelvane-sync-bench: the demo's Application at the
# default window size, music on OpenAL Soft's null device) for SECONDS of real time, three times:
# on an idle machine, beside 4 busy processes, and beside 8 CPU- and memory-heavy ones (xz
# compressors). The script starts the load itself and stops it by process id, also when it is
# interrupted. Each run prints the resyncs after the first second, the largest |clock - music|
# with its 50th and 99th percentiles, and every backward step of the demo clock.
# Goal: no resync after the first second and no backward step in all three, 99th under 10 ms.
#   bench/sync-under-load.sh [SECONDS]     (default 60; needs a display or xvfb-run)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
bench="${SYNC_BENCH:-$root/build/bench/sorrelvane-sync-bench}"
[ -x "$bench" ] || { echo "build it first: cmake --build build --target sorrelvane-sync-bench" >&2; exit 2; }
command -v xz >/dev/null || { echo "xz is needed for the heavy load" >&2; exit 2; }

load=()
stop_load() {
    for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
    load=()
}
trap stop_load EXIT INT TERM

busy() { while :; do :; done; }
# A compressor at a high level holds a large dictionary: CPU and memory traffic both.
heavy() { exec xz -7 -T1 -c </dev/urandom >/dev/null; }

run() {
    echo "== $1 (load average before: $(cut -d' ' -f1 /proc/loadavg))"
    "$bench" "$seconds"
    echo "   load average after: $(cut -d' ' -f1 /proc/loadavg)"
}

run "idle"
for _ in 1 2 3 4; do busy & load+=($!); done
run "beside 4 busy processes"
stop_load
for _ in 1 2 3 4 5 6 7 8; do heavy & load+=($!); done
run "beside 8 heavy processes (xz -7)"
stop_load
