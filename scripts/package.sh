#!/usr/bin/env bash
# Builds the Debian package: a Release build of its own in build-package/, then cpack.
# Prints the path of sorrelvane_<version>_<arch>.deb. Safe to run again: it rebuilds what
# changed and replaces the package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-package"
bash "$root/scripts/install-deps.sh"
# Debian's hardening flags (fortified calls, stack protector, read-only relocations bound at
# start), given on every run so that the cache keeps them and a rerun rebuilds nothing.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { (cd "$root" && dpkg-buildflags --get "$1"); }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
# Only the programs the package holds, not the tests, benchmarks and generators.
cmake --build "$build" -j"$(nproc)" --target sorrelvane-installed-programs
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" ||
  { cat "$build/cpack.log" >&2; exit 1; }
deb="$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$build/cpack.log")"
[ -f "$deb" ] || { echo "package: cpack made no .deb (see $build/cpack.log)" >&2; exit 1; }
echo "$deb"
