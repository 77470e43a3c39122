#!/usr/bin/env bash
# Builds the Debian source package and its binary packages (sorrelvane, sorrelvane-data) with
# dpkg-buildpackage, from a clean copy of the tree in build-package/ (the files git tracks or
# would track, as they stand now, so no build folder or log slips into the source package),
# then runs lintian over the result. Prints the paths of the two .deb files.
#
#   scripts/package.sh            build, tests that need no display included
#   scripts/package.sh --nocheck  build only what the packages hold, no tests
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-package"
bash "$root/scripts/install-deps.sh" >&2

options="parallel=$(nproc)"
[ "${1:-}" = "--nocheck" ] && options="nocheck $options"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
arch="$(dpkg-architecture -q DEB_HOST_ARCH)"
tree="$out/sorrelvane-$version"

rm -rf "$out"
mkdir -p "$tree"
# A file deleted but not yet committed is left out.
(cd "$root" && git ls-files -z --cached --others --exclude-standard --deduplicate |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$tree"

# The whole build's output goes to a log; on failure its end is shown.
(cd "$tree" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 ||
  { tail -40 "$out/build.log" >&2; echo "package: dpkg-buildpackage failed (see $out/build.log)" >&2; exit 1; }
changes="$out/sorrelvane_${version}_${arch}.changes"
lintian --info --display-info --pedantic "$changes" >"$out/lintian.log" 2>&1 || true
# Errors and warnings fail the build; the rest is kept in the log to read.
if grep -q '^[EW]: ' "$out/lintian.log"; then
  grep '^[EW]: ' "$out/lintian.log" >&2
  echo "package: lintian reports errors or warnings (see $out/lintian.log)" >&2
  exit 1
fi
echo "$out/sorrelvane_${version}_${arch}.deb"
echo "$out/sorrelvane-data_${version}_all.deb"
