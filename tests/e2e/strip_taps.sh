#!/usr/bin/env bash
# usage: strip_taps.sh <sorrelvane> <data> [WIDTHxHEIGHT...]
# Taps on the music in the real program, over the demo's own data (so frames take as long as
# the software renderer makes them): a trigger list armed in the strip, the music playing, the B
# key tapped with Ctrl held (no snapping) at moments read on the host's steady clock as each key
# is sent. Each tap must land within 5 ms of the music's heard time at its key-down; every error
# is printed, with what reading the music at the frame would have given.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; data="$2"; shift 2
sizes=("$@"); [ ${#sizes[@]} -eq 0 ] && sizes=(640x360 1920x1080)
needs xdotool python3
python3 -c "import ctypes; ctypes.CDLL('libXtst.so.6')" 2>/dev/null || { echo "no libXtst: skipped"; exit 77; }
pid=""
work="$(mktemp -d)"
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/data"
for entry in "$data"/*; do ln -s "$(readlink -f "$entry")" "$work/data/"; done
rm "$work/data/script.txt"; cp "$data/script.txt" "$work/data/"
cd "$work" || exit 1
export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0
fail=0
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
for size in "${sizes[@]}"; do
  # The list is armed with the pointer over its row, which must be on the screen.
  if [ "${size%x*}" -gt "$screen_w" ] || [ "${size#*x}" -gt "$screen_h" ]; then
    echo "$size: skipped, the screen is ${screen_w}x${screen_h} (run under a larger Xvfb screen for it)"
    continue
  fi
  rm -f log.txt
  start_developer_window "$program" "${size%x*}" "${size#*x}" || { echo "FAILED: no window at $size"; cat stderr.txt; exit 1; }
  focus() { xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"; }
  sleep 3
  # Polled, not slept: on a loaded machine a frame takes up to half a second.
  focus; xdotool key t
  for _ in $(seq 120); do grep -q 'timeline strip [0-9]*x[0-9]*: ' log.txt && break; sleep 0.5; done
  layout=$(grep -o 'timeline strip [0-9]*x[0-9]*: .*' log.txt | tail -n 1)
  ty=$(python3 -c "import re,sys; m=re.search(r', triggers ([\d.]+)-([\d.]+)', sys.argv[1]); print(round((float(m[1])+float(m[2]))/2))" "$layout")
  left=$(python3 -c "import re,sys; print(round(float(re.search(r'over x ([\d.]+?)\.\.', sys.argv[1])[1]) + 40))" "$layout")
  focus; xdotool mousemove --window "$window" "$left" "$ty"; sleep 2; xdotool key Insert
  for _ in $(seq 120); do grep -q 'taps go to ' log.txt && break; sleep 0.5; done
  list=$(grep -o 'taps go to .*' log.txt | tail -n 1)
  [ -n "$list" ] || { echo "FAILED: no list armed at $size"; fail=1; }
  python3 - "$size" <<'PY' || fail=1
import ctypes, re, sys, time
size = sys.argv[1]
# The keys go through XTEST, the request xdotool sends, but from here: each moment is read on
# the host's steady clock right around its request (XSync waits until the server has taken it).
# A run of xdotool sleeps drifts late on a busy machine, and a program started per tap blurs each
# moment by its start-up.
x11 = ctypes.CDLL('libX11.so.6')
xtst = ctypes.CDLL('libXtst.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
ctrl = x11.XKeysymToKeycode(display, 0xffe3)
b = x11.XKeysymToKeycode(display, 0x62)
def key(code, down):
    xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    x11.XSync(display, 0)
moments = []
start = time.monotonic_ns() + 300_000_000
for i in range(12):
    # Uneven gaps, so a tap cannot line up with a frame by chance.
    target = start + i * 437_000_000 + (i % 3) * 61_000_000
    key(ctrl, True)
    while time.monotonic_ns() < target:
        time.sleep(0.0002)
    before = time.monotonic_ns()
    key(b, True)
    moments.append((before, time.monotonic_ns()))
    time.sleep(0.05)
    key(b, False)
    key(ctrl, False)
# The loop takes one window message a frame: a backlog of key events drains at its own pace.
def taken():
    return [tuple(map(float, m)) for m in re.findall(
        r'tap on \S+ at (-?\d+) ms: heard ([\d.]+) ms at key (\d+) ns, frame heard (\d+) ms', open('log.txt').read())]
for _ in range(600):
    if len(taken()) >= len(moments):
        break
    time.sleep(0.1)
taps = taken()
if len(taps) != len(moments):
    print(f'FAILED: {size}: {len(moments)} taps sent, {len(taps)} taken')
    sys.exit(1)
worst = 0.0
for i, ((at, heard, key_ns, frame), (before, after)) in enumerate(zip(taps, moments)):
    # The music where it was heard at the moment the key was sent, carried along from the tap's
    # own reading at 1 ms a ms (the music plays on meanwhile).
    expected = heard + ((before + after) / 2 - key_ns) / 1e6
    error = at - expected
    worst = max(worst, abs(error) - (after - before) / 2e6)
    print(f'{size} tap {i + 1:2d}: at {at:.0f} ms, heard at the key-down {expected:.1f} ms, error {error:+.1f} ms '
          f'(sent within {(after - before) / 1e6:.2f} ms; the frame that took it read {frame:.0f} ms, '
          f'{frame - at:+.0f} ms off)')
print(f'{size}: worst tap error {worst:.1f} ms')
sys.exit(0 if worst <= 5.0 else 1)
PY
  focus; xdotool key Escape
  wait_for_exit "$pid" 600 || { echo "FAILED: still running after Escape"; exit 1; }
  pid=""
done
exit $fail
