#!/usr/bin/env bash
# Soak: the real program in developer mode for an hour (or N minutes) on a scratch copy of the
# data set, in a 640x360 window on an Xvfb of its own, the music on OpenAL Soft's null device.
# Meanwhile bench/soak.py saves the script and a shader in turn, broken and mended alternately,
# presses the developer keys at random moments (keeping the clock short of the end time), and
# samples the resident memory, the live GL objects and the log every 10 s (with --pulse the music
# goes through a private PulseAudio server with a null sink instead). At the end Escape
# closes the program and the run passes when it was alive all along and closed cleanly, memory
# and GL objects stayed flat after the warm-up, every broken save was shown in the error panel
# and cleared by the next good one, every Enter press left its mark and the log holds only the
# lines expected. The work folder (log, samples.csv, summary.txt) is kept and printed.
#   bench/soak.sh [--minutes N] [--smoke] [--seed S] [--pulse]   (default 60 minutes; --smoke: 5)
# Needs build/src/sorrelvane (scripts/build.sh, or cmake --build build --target sorrelvane),
# Xvfb, xdotool, ffmpeg (the window is read with x11grab) and python3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes=60
seed="$(date +%s)"
pulse=0
while [ $# -gt 0 ]; do
    case "$1" in
        --minutes) minutes="${2:?--minutes needs a number}"; shift 2 ;;
        --smoke) minutes=5; shift ;;
        --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
        --pulse) pulse=1; shift ;;
        *) echo "usage: bench/soak.sh [--minutes N] [--smoke] [--seed S] [--pulse]" >&2; exit 2 ;;
    esac
done
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -ge 1 ]] || { echo "--minutes needs a whole number from 1" >&2; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "--seed needs a whole number" >&2; exit 2; }
program="${SORRELVANE:-$root/build/src/sorrelvane}"
[ -x "$program" ] || { echo "build it first: scripts/build.sh (or cmake --build build --target sorrelvane)" >&2; exit 2; }
for tool in Xvfb xdotool ffmpeg python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/sorrelvane-soak.XXXXXX")"
cp -r "$root/data" "$work/data"
sound="OpenAL Soft's null device"
[ "$pulse" = 1 ] && sound="a private PulseAudio server"
echo "soak: $minutes min, seed $seed, music through $sound, work folder $work"
# shellcheck source=../scripts/private-pulse.sh
. "$root/scripts/private-pulse.sh"

# A closed child stays a zombie until it is waited for: that is not alive.
alive() {
    local state
    state="$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)"
    [ -n "$state" ] && [ "$state" != Z ]
}

xvfb=""
demo=""
cleanup() {
    # Only what this script started, by process id.
    if [ -n "$demo" ] && kill -0 "$demo" 2>/dev/null; then kill "$demo" 2>/dev/null || true; wait "$demo" 2>/dev/null || true; fi
    if [ -n "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    pulse_stop
    echo "soak: work folder kept: $work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The window fills the screen at 0,0, so a grab of the screen is a grab of the window.
Xvfb -displayfd 3 -screen 0 640x360x24 -nolisten tcp 3>"$work/xvfb.display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.1; done
[ -s "$work/xvfb.display" ] || { echo "Xvfb did not start (see $work/xvfb.log)" >&2; exit 2; }
display=":$(tr -d '[:space:]' < "$work/xvfb.display")"

if [ "$pulse" = 1 ]; then
    pulse_start "$work/pulse" || exit 2
else
    export ALSOFT_DRIVERS=null
fi
(
    cd "$work"
    export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_LOGLEVEL=0
    export SORRELVANE_GL_STATS="$work/gl-stats.txt"
    exec "$program" --developer --windowed 640x360 > "$work/stdout.txt" 2> "$work/stderr.txt"
) &
demo=$!

driven=0
python3 "$root/bench/soak.py" drive --work "$work" --pid "$demo" --display "$display" \
    --minutes "$minutes" --seed "$seed" || driven=$?

# Escape ends the run as a developer would; a closed program gives its status.
status=""
if alive "$demo"; then
    DISPLAY="$display" xdotool key Escape || true
    for _ in $(seq 1 3000); do alive "$demo" || break; sleep 0.1; done
fi
if alive "$demo"; then
    status="still running 300 s after Escape"
else
    set +e; wait "$demo"; status=$?; set -e
fi
demo=""

verdict=0
python3 "$root/bench/soak.py" report --work "$work" --exit-status "$status" --drive-status "$driven" || verdict=$?
exit "$verdict"
