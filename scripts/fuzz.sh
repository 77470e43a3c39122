#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build-fuzz/ and runs each for the given number of seconds, seeded with the
# committed corpus of the last long run (tests/fuzz/corpus/<harness>/), the committed data, the
# test fixtures and the reproducers. Inputs that crash, leak or time out are kept in
# build-fuzz/findings/<harness>/; each one found belongs in an ordinary test as a fixture. The
# corpus a run grows is left in build-fuzz/corpus/<harness>/ until that harness runs again.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     default 120 s each, all of: script document font obj
#                                               image track cues flash scenetext commandline capture
#                                               plot
#   scripts/fuzz.sh --runs N [HARNESS...]       each harness until it has run N inputs
#   scripts/fuzz.sh --merge [HARNESS...]        no run: the committed corpus and the one the last
#                                               run grew merged and minimised into
#                                               tests/fuzz/corpus/<harness>/ (to be committed)
#   FUZZ_JOBS=N                                 run N harnesses side by side (default 1)
# A harness with a dictionary of its format's tokens (tests/fuzz/dict/<harness>.dict) gets it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=""
merge=""
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
  seconds=""
elif [ "${1:-}" = "--runs" ]; then
  runs="${2:?--runs needs a number of inputs}"
  [[ "$runs" =~ ^[0-9]+$ ]] || { echo "fuzz: --runs needs a whole number, got $runs" >&2; exit 2; }
  shift 2
  seconds=""
else
  seconds="${1:-120}"
  shift || true
fi
harnesses=("$@")
all=(script document font obj image track cues flash scenetext commandline capture plot)
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${all[@]}")
build="$root/build-fuzz"

bash "$root/scripts/install-deps.sh" --hardening
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORRELVANE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }

declare -A target=([script]=fuzz_scriptloader [document]=fuzz_scriptdocument [font]=fuzz_fontdescription [obj]=fuzz_objreader
                   [image]=fuzz_imagedecoder [track]=fuzz_trackdecoder [cues]=fuzz_cuesheet
                   [flash]=fuzz_flashreport [scenetext]=fuzz_scenetext [commandline]=fuzz_commandline
                   [capture]=fuzz_captureoptions [plot]=fuzz_plotoptions)
targets=()
for h in "${harnesses[@]}"; do
  [ -n "${target[$h]:-}" ] || { echo "fuzz: unknown harness $h (${all[*]})" >&2; exit 2; }
  targets+=("${target[$h]}")
done
cmake --build "$build" -j2 --target "${targets[@]}"

export LSAN_OPTIONS="suppressions=$root/tests/fuzz/library-leaks.supp:print_suppressions=0"
# A smaller quarantine than AddressSanitizer's 256 MiB: on a virtual machine every fresh page the
# allocator touches costs a fault, which halved the inputs per second of the text harnesses.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"

# Merging: the inputs of the committed corpus and of the last run's that add coverage, the
# smallest of each, as the new committed corpus. Inputs over 64 KiB are left out.
if [ -n "$merge" ]; then
  for h in "${harnesses[@]}"; do
    [ -d "$build/corpus/$h" ] || { echo "fuzz: no corpus of a run of $h in $build/corpus/$h" >&2; exit 1; }
    fresh="$build/merged/$h"
    rm -rf "$fresh"
    mkdir -p "$fresh" "$root/tests/fuzz/corpus/$h"
    "$build/tests/fuzz/${target[$h]}" -merge=1 -max_len=65536 "$fresh" "$root/tests/fuzz/corpus/$h" \
      "$build/corpus/$h" > "$build/$h.merge.log" 2>&1 || { tail -n 20 "$build/$h.merge.log"; exit 1; }
    rm -rf "$root/tests/fuzz/corpus/$h"
    mv "$fresh" "$root/tests/fuzz/corpus/$h"
    echo "fuzz $h: $(find "$root/tests/fuzz/corpus/$h" -type f | wc -l) input(s), $(du -sh --apparent-size "$root/tests/fuzz/corpus/$h" | cut -f1) in tests/fuzz/corpus/$h"
  done
  exit 0
fi

# Seeds: small committed files of each kind, copied into a fresh corpus folder per harness, after
# the committed corpus and the harness's own seeds.
seed() {
  local dir="$1"; shift
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 65536 ] && cp "$f" "$dir/$(basename "$(dirname "$f")")_$(basename "$f")"
  done
  return 0
}
corpus="$build/corpus"
for h in "${harnesses[@]}"; do
  rm -rf "${corpus:?}/$h"
  mkdir -p "$corpus/$h"
  for from in corpus seeds; do
    if [ -d "$root/tests/fuzz/$from/$h" ]; then cp -r "$root/tests/fuzz/$from/$h/." "$corpus/$h/"; fi
  done
done
seed "$corpus/script" "$root"/data/script.txt "$root"/tests/fixtures/*.txt \
  "$root"/tests/e2e/fixtures/data/script.txt
# The document harness edits scripts: the same seeds, and the script corpus until it has its own.
seed "$corpus/document" "$root"/data/script.txt "$root"/tests/fixtures/*.txt \
  "$root"/tests/e2e/fixtures/data/script.txt
[ -d "$root/tests/fuzz/corpus/document" ] || cp -r "$root/tests/fuzz/corpus/script/." "$corpus/document/"
seed "$corpus/font" "$root"/data/fonts/*.fnt "$root"/tests/resources/fonts/fixtures/*.fnt
seed "$corpus/obj" "$root"/tests/resources/meshes/fixtures/*.obj "$root"/tests/e2e/fixtures/data/meshes/*.obj
seed "$corpus/image" "$root"/tests/resources/fixtures/graphics/* "$root"/tests/resources/fixtures/hostile/* \
  "$root"/data/graphics/*.png "$root"/tests/e2e/fixtures/data/graphics/*
seed "$corpus/track" "$root"/tests/e2e/fixtures/data/audio/*
seed "$corpus/cues" "$root"/data/cues.txt
seed "$corpus/flash" "$root"/tests/tools/flashcheck/fixtures/*.txt
seed "$corpus/scenetext" "$root"/data/text/*.txt
# The soundtrack cut short, as the damaged-track reproducer was, and small files of other formats.
head -c 6000 "$root/data/audio/sorrelvane.ogg" > "$corpus/track/cut_6000.ogg"
head -c 40000 "$root/data/audio/sorrelvane.ogg" > "$corpus/track/cut_40000.ogg"
for kind in ogg flac wav; do
  sox -q -n -r 8000 -c 2 "$corpus/track/tone.$kind" synth 0.25 sine 440 2>/dev/null || true
done

run() {
  local h="$1" bin="$build/tests/fuzz/${target[$1]}"
  local findings="$build/findings/$h" work="$build/work/$h"
  mkdir -p "$findings" "$work"
  local limit=(-max_total_time="$seconds") dict=()
  [ -z "$runs" ] || limit=(-runs="$runs")
  # The document harness reads scripts: the script's words.
  local words="$h"
  [ "$h" = document ] && words=script
  [ -f "$root/tests/fuzz/dict/$words.dict" ] && dict=(-dict="$root/tests/fuzz/dict/$words.dict")
  # Each harness in its own folder: nothing it leaves behind lands in the tree.
  (cd "$work" && "$bin" "$corpus/$h" "${limit[@]}" "${dict[@]}" -timeout=10 -rss_limit_mb=2048 \
     -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 > "$build/$h.log" 2>&1) || true
  local execs cov ft
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$h.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+' "$build/$h.log" | tail -1 | grep -o '[0-9]*' || echo "?")
  ft=$(grep -oE 'ft: [0-9]+' "$build/$h.log" | tail -1 | grep -o '[0-9]*' || echo "?")
  local found
  found=$(find "$findings" -type f | wc -l)
  echo "fuzz $h: ${seconds:+${seconds}s, }$execs execs, cov $cov, ft $ft, $found finding(s) in $findings (log: $build/$h.log)"
}

jobs_max="${FUZZ_JOBS:-1}"
for h in "${harnesses[@]}"; do
  run "$h" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
done
wait
status=0
for h in "${harnesses[@]}"; do
  [ -z "$(find "$build/findings/$h" -type f 2>/dev/null)" ] || status=1
done
exit $status
