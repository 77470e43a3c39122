#!/usr/bin/env bash
# Builds with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer into build-sanitize/
# and runs tests there. Leaks inside the system libraries listed in scripts/lsan.supp (Mesa,
# fontconfig, GLib, D-Bus) are excused; every other report fails the run.
#
#   scripts/sanitize.sh          the tests that need no display (label unit), the fuzz harnesses'
#                                committed corpora replayed among them; builds only what they need
#   scripts/sanitize.sh --demo   the whole demo, 199 s in real time, under Xvfb without DISPLAY
#   scripts/sanitize.sh --all    every test, GL, dialog and end-to-end ones too, the whole demo among
#                                them; --all --rerun-failed repeats only those that failed last time
# SANITIZE_JOBS=N builds and tests with N jobs (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitize"
mode="${1:-unit}"
jobs="${SANITIZE_JOBS:-$(nproc)}"
bash "$root/scripts/install-deps.sh"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORRELVANE_WERROR=ON -DSORRELVANE_SANITIZE=ON > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
case "$mode" in
  unit) cmake --build "$build" -j"$jobs" --target sorrelvane_unit_tests ;;
  --demo) cmake --build "$build" -j"$jobs" --target sorrelvane ;;
  --all) cmake --build "$build" -j"$jobs" ;;
  *) echo "sanitize: unknown mode $mode (none, --demo or --all)" >&2; exit 2 ;;
esac

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
cd "$build"
runner=(ctest --output-on-failure -j"$jobs" --timeout 900)
if [ "$mode" = unit ]; then
  exec "${runner[@]}" -L unit
fi
# Mesa unloads its driver at exit, before LeakSanitizer looks: its allocations would be reported
# without a name to match the suppressions against. Loading the driver first keeps it mapped.
driver="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)"
if [ -n "$driver" ]; then
  export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
if [ "$mode" = --demo ]; then
  runner+=(-R '^e2e\.whole_demo$')
elif [ "${2:-}" = "--rerun-failed" ]; then
  runner+=(--rerun-failed)
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${runner[@]}"
fi
exec "${runner[@]}"
