#!/usr/bin/env bash
# usage: hostile_data.sh <sorrelvane> <data folder> [case...]
# Runs the real program on damaged copies of the data set, one damage at a time, for a few
# seconds each (the dialog answered through xdotool). Each run must end with status 0, or 1 with
# its reason in the log; the log must end with "demo quitting.."; no sanitizer may report.
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; data="$(cd "$2" && pwd)"; shift 2
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
command -v python3 >/dev/null || { echo "python3 missing"; exit 1; }

all_cases=(track_cut_half track_cut_6000 random_images oversized_images font_is_folder huge_counts
           binary_script broken_shaders bad_obj_indices script_is_folder)
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=("${all_cases[@]}")
fixtures="$(cd "$(dirname "$0")/../resources/fixtures" && pwd)"
# OpenAL Soft's silent output: the music is decoded and played without a sound device.
export ALSOFT_DRIVERS=null

# Deterministic bytes: noise <count> <seed> > file
noise() { python3 -c "import random,sys; r=random.Random($2); sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range($1)))"; }

damage() {
  local d="$1/data"
  case "$2" in
    track_cut_half) local n; n=$(stat -c %s "$d/audio/sorrelvane.ogg")
                    head -c $((n / 2)) "$data/audio/sorrelvane.ogg" > "$d/audio/sorrelvane.ogg" ;;
    track_cut_6000) head -c 6000 "$data/audio/sorrelvane.ogg" > "$d/audio/sorrelvane.ogg" ;;
    random_images) noise 5000 1 > "$d/graphics/cau_001.jpg"; noise 70000 2 > "$d/graphics/flowtest.png"
                   printf '\x89PNG\r\n\x1a\n' > "$d/graphics/smoke1.png"; noise 3000 3 >> "$d/graphics/smoke1.png" ;;
    oversized_images) cp "$fixtures/hostile/huge.jpg" "$d/graphics/cau_001.jpg"
                      cp "$fixtures/hostile/six.jpg" "$d/graphics/cau_002.jpg"
                      cp "$fixtures/hostile/huge.png" "$d/graphics/flowtest.png"
                      cp "$fixtures/hostile/wide.png" "$d/graphics/zoltlogo.png" ;;
    font_is_folder) rm "$d/fonts/testi.fnt"; mkdir "$d/fonts/testi.fnt" ;;
    huge_counts) sed -i 's/int glowsteps = .*/int glowsteps = 2000000000/' "$d/script.txt"
                 { for name in a b c; do printf 'rendertarget huge_%s\n{\nwidth = 16384\nheight = 16384\n}\n' $name; done
                   printf 'trigger many\n{\n'; seq 200000 -1 1 | sed 's/$/ 50/'; printf '}\n'
                   printf 'event far\n{\ntime = 2147483647\nlength = 2147483647\n}\n'
                   printf 'bpm wild\n{\nbpm = 1e38\n}\n'; } >> "$d/script.txt" ;;
    binary_script) noise 20000 4 > "$d/script.txt" ;;
    broken_shaders) noise 4000 5 > "$d/shaders/title.fs"; printf 'void main( {\n' > "$d/shaders/feedback.vs"
                    rm "$d/shaders/postprocess_exp.fs"; mkdir "$d/shaders/postprocess_exp.fs"
                    printf 'void main() { gl_Position = ftransform(); }\n' > "$d/shaders/lonely.vs" ;;
    bad_obj_indices) mkdir -p "$d/meshes"
                     printf 'v 0 0 0\nv 1 0 0\nv nan inf 0\nvt 0 0\nf 1 2 3\nf 0 -1 99999\nf 1/9/9 2/1/1 3//7\nf 1 2\nf a b c\nv 1 2 3 0\n' > "$d/meshes/bad.obj"
                     noise 3000 6 > "$d/meshes/noise.obj" ;;
    script_is_folder) rm "$d/script.txt"; mkdir "$d/script.txt" ;;
    *) echo "unknown case $2"; return 1 ;;
  esac
}

# Runs the program in folder $1 with the dialog accepted; sets status.
run() {
  (cd "$1" && exec "$program" > stdout.txt 2> stderr.txt) &
  local pid=$!
  answer_dialog "$pid" Return
  if ! wait_for_exit "$pid" 1200; then echo "  still running after 2 minutes"; kill -9 "$pid"; fi
  wait "$pid"; status=$?
}

fail=0
for c in "${cases[@]}"; do
  work="$(mktemp -d)"
  cp -r "$data" "$work/data"
  # A few seconds of the demo are enough to load everything and draw the first scene.
  [ -f "$work/data/script.txt" ] && sed -i 's/endtime = [0-9]*/endtime = 3000/' "$work/data/script.txt"
  damage "$work" "$c" || { fail=1; rm -rf "$work"; continue; }
  run "$work"
  last="$(cut -c25- "$work/log.txt" 2>/dev/null | grep -v '^$' | tail -n 1)"
  problems=()
  if [ $status -eq 1 ]; then
    grep -qE 'could not|cannot|ERROR' "$work/log.txt" || problems+=("status 1 without a reason in the log")
  elif [ $status -ne 0 ]; then
    problems+=("status $status")
  fi
  [ "$last" = "demo quitting.." ] || problems+=("log ends with \"$last\"")
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehavior' "$work/stderr.txt"; then
    problems+=("sanitizer report")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok     $c (status $status)"
    # What the damage was met with.
    cut -c25- "$work/log.txt" | grep -E 'cut|damaged|could not|cannot|Cannot|budget|too large|failed|not read|skipped' |
      sort | uniq -c | sort -rn | head -4 | sed 's/^/         /'
  else
    fail=1
    echo "FAILED $c: ${problems[*]}"
    echo "--- log.txt (last lines)"; tail -15 "$work/log.txt" 2>/dev/null
    echo "--- stderr (last lines)"; tail -30 "$work/stderr.txt"
  fi
  rm -rf "$work"
done
exit $fail
