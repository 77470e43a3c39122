#!/usr/bin/env bash
# The installed files and the Debian package, checked the way a viewer's system sees them.
#
#   install_checks.sh files   BUILD SOURCE SYNCPLOT   staged file list, desktop entry, metainfo,
#                                                     icons, manual pages
#   install_checks.sh capture BUILD                   the installed capture program draws a frame
#   install_checks.sh deb     BUILD SOURCE SYNCPLOT VERSION
#                                                     the two .debs made from this build by the
#                                                     binary half of debian/rules: file lists,
#                                                     control fields, lintian
#
# SYNCPLOT is 1 when this build has the sync plot tool. Exit 77 skips (no display; no debhelper
# or lintian).
set -euo pipefail

mode=$1
build=$2
source=${3:-}
syncplot=${4:-0}
version=${5:-}
id=io.github.sorrelvane.Sorrelvane

work="$(mktemp -d "${TMPDIR:-/tmp}/install-check-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Staged under usr/ so that appstreamcli validate-tree finds the tree where it looks.
stage() {
  "${CMAKE:-cmake}" --install "$build" --prefix "$work/root/usr" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
}

# Every path outside the data set that an install must hold, nothing more: tests, benchmarks
# and the asset generators stay out.
expected_files() {
  local programs=(sorrelvane sorrelvane-capture)
  local pages=(man6/sorrelvane.6.gz man1/sorrelvane-capture.1.gz)
  if [ "$syncplot" = 1 ]; then
    programs+=(sorrelvane-syncplot)
    pages+=(man1/sorrelvane-syncplot.1.gz)
  fi
  for p in "${programs[@]}"; do echo "usr/games/$p"; done
  for p in "${pages[@]}"; do echo "usr/share/man/$p"; done
  echo "usr/share/applications/$id.desktop"
  echo "usr/share/metainfo/$id.metainfo.xml"
  echo "usr/share/doc/sorrelvane/copyright"
  echo "usr/share/doc/sorrelvane/changelog.gz"
  for s in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${s}x${s}/apps/$id.png"; done
  echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
}

# The data set, file for file as in the source tree.
expected_data() {
  (cd "$source/data" && find . -type f | sed 's|^\./|usr/share/sorrelvane/data/|')
}

compare_lists() { # what, expected file, actual file
  if ! diff -u "$2" "$3" >"$work/diff"; then
    fail "$1 (- missing, + unexpected):"
    sed -n '3,$p' "$work/diff" | grep '^[-+]' >&2 || true
  fi
}

check_files() {
  stage
  local root="$work/root"
  expected_files | sort >"$work/expected"
  (cd "$root" && find . -type f -not -path './usr/share/sorrelvane/data/*' | sed 's|^\./||' | sort) >"$work/actual"
  compare_lists "the installed files" "$work/expected" "$work/actual"
  expected_data | sort >"$work/expected-data"
  (cd "$root" && find usr/share/sorrelvane/data -type f | sort) >"$work/actual-data"
  compare_lists "the installed data set" "$work/expected-data" "$work/actual-data"

  for p in "$root"/usr/games/*; do
    [ -x "$p" ] || fail "$p is not executable"
  done
  # The desktop entry names the icon that is installed at every size.
  local icon
  icon="$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$id.desktop")"
  [ "$icon" = "$id" ] || fail "the desktop entry's Icon is \"$icon\", not $id"
  for s in 16 32 48 64 128 256; do
    local png="$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png"
    [ -f "$png" ] || continue
    file -b "$png" | grep -q "^PNG image data, $s x $s," || fail "$png is not a $s x $s PNG: $(file -b "$png")"
  done

  desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
  # The metainfo file on its own, then with the desktop entry it launches.
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
  appstreamcli validate-tree --no-net "$root" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log" >&2; fail "appstreamcli validate-tree"; }

  # Manual pages: gzipped, and roff that groff reads without a warning.
  for page in "$root"/usr/share/man/man*/*; do
    gzip -t "$page" 2>/dev/null || { fail "$page is not gzipped"; continue; }
    local warnings
    warnings="$(gzip -dc "$page" | groff -man -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  done
  # Every option a program's --help names is in its manual page.
  for program in sorrelvane sorrelvane-capture sorrelvane-syncplot; do
    [ -x "$root/usr/games/$program" ] || continue
    local text options
    text="$(gzip -dc "$root"/usr/share/man/man*/"$program".*.gz | groff -man -Tascii -P-cbou 2>/dev/null)"
    options="$("$root/usr/games/$program" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u)"
    [ -n "$options" ] || fail "$program --help names no options"
    for option in $options; do
      grep -q -- "$option\b" <<<"$text" || fail "the manual page of $program lacks $option"
    done
  done
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$root/usr/share/doc/sorrelvane/copyright" || fail "the copyright file is not in the machine-readable format"
}

check_capture() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY; run under xvfb-run" >&2
    exit 77
  fi
  stage
  local program="$work/root/usr/games/sorrelvane-capture"
  # Keeps a run's log out of the user's own state folder.
  export XDG_STATE_HOME="$work/state"
  mkdir -p "$work/elsewhere"
  # Started where no data/ is: it finds the installed data set beside its executable and logs to
  # the state folder.
  cd "$work/elsewhere"
  # Title at 7.5 s shows its logos; 4 frames/s is the fewest the fixed-step simulation allows.
  "$program" --at 7.5 --fps 4 --size 320x180 --frames "$work/frames" 2>"$work/capture.err" ||
    { tail -5 "$work/capture.err" >&2; fail "the installed sorrelvane-capture failed"; return; }
  local frame="$work/frames/at_007500ms.png"
  [ -f "$frame" ] || { fail "no frame at 7.5 s"; return; }
  file -b "$frame" | grep -q "^PNG image data, 320 x 180," || fail "the frame is not a 320 x 180 PNG"
  # Share of pixels brighter than 64 of 255: the logos cover well over 1 % of the frame.
  local bright
  bright="$(ffmpeg -v error -i "$frame" -f rawvideo -pix_fmt gray - |
    od -An -v -tu1 | awk '{ for (i = 1; i <= NF; i++) { n++; if ($i > 64) b++ } }
                          END { printf "%d", n ? 10000 * b / n : 0 }')"
  [ "$bright" -gt 100 ] || fail "the frame at 7.5 s is close to black: $bright / 10000 pixels bright"
  [ -s "$work/state/sorrelvane/log.txt" ] || fail "no log in the state folder"
  [ ! -e "$work/elsewhere/log.txt" ] || fail "a log.txt in the working directory"
}

# The binary packages as dpkg-buildpackage makes them, from this build instead of a build of
# their own: debian/ beside a staged install into debian/tmp, then every step dh takes after
# the build and the install (dh_install ... dh_builddeb, with the overrides of debian/rules).
make_debs() { # folder to make them in
  local pkg="$1/sorrelvane-$version"
  mkdir -p "$pkg"
  cp -r "$source/debian" "$pkg/"
  local steps
  steps="$(cd "$pkg" && dh binary --no-act | sed -n '/create-stamp/,$p' | sed '1d; s/^ *//')"
  [ -n "$steps" ] || { echo "FAIL: dh binary --no-act lists no steps" >&2; exit 1; }
  local step
  while read -r step; do
    if [ "$step" = dh_auto_install ]; then
      DESTDIR="$pkg/debian/tmp" "${CMAKE:-cmake}" --install "$build" --prefix /usr >>"$work/dh.log" 2>&1
    else
      (cd "$pkg" && DEB_BUILD_OPTIONS="noautodbgsym" $step) >>"$work/dh.log" 2>&1
    fi || { tail -20 "$work/dh.log" >&2; echo "FAIL: $step" >&2; exit 1; }
  done <<<"$steps"
}

check_deb() {
  for tool in dh dpkg-deb lintian; do
    command -v "$tool" >/dev/null || { echo "no $tool; scripts/install-deps.sh installs it" >&2; exit 77; }
  done
  make_debs "$work/out"
  local arch deb data
  arch="$(dpkg-architecture -q DEB_HOST_ARCH)"
  deb="$work/out/sorrelvane_${version}_${arch}.deb"
  data="$work/out/sorrelvane-data_${version}_all.deb"
  for f in "$deb" "$data"; do
    [ -f "$f" ] || { ls "$work/out" >&2; echo "FAIL: no $f" >&2; exit 1; }
  done

  # The programs' package holds everything but the data set; the data package holds the data
  # set alone, beside its own copyright and changelog. Each carries its lintian overrides.
  { expected_files; echo usr/share/lintian/overrides/sorrelvane; } | sort >"$work/expected"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$work/actual"
  compare_lists "the files of sorrelvane" "$work/expected" "$work/actual"
  { expected_data; printf 'usr/share/doc/sorrelvane-data/%s\n' copyright changelog.gz
    echo usr/share/lintian/overrides/sorrelvane-data; } | sort >"$work/expected"
  dpkg-deb -c "$data" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$work/actual"
  compare_lists "the files of sorrelvane-data" "$work/expected" "$work/actual"

  local file field value
  while read -r file field value; do
    [ "$(dpkg-deb -f "$file" "$field")" = "$value" ] ||
      fail "$(basename "$file"): $field is \"$(dpkg-deb -f "$file" "$field")\", not \"$value\""
  done <<FIELDS
$deb Package sorrelvane
$deb Version $version
$deb Architecture $arch
$deb Section games
$data Package sorrelvane-data
$data Version $version
$data Architecture all
$data Section games
$data Multi-Arch foreign
FIELDS
  for field in Maintainer Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
  done
  # Both tools are named in the description, as the package holds them.
  local description
  description="$(dpkg-deb -f "$deb" Description)"
  for tool in sorrelvane-capture sorrelvane-syncplot; do
    [[ "$description" == *"$tool"* ]] || fail "the description does not name $tool"
  done
  # The shared libraries the programs link, as dpkg-shlibdeps names their packages, and the data.
  local depends lib
  depends="$(dpkg-deb -f "$deb" Depends)"
  for lib in "sorrelvane-data (= $version)" libc6 libsdl2-2.0-0 libopenal1 libgtk-3-0 libpng16-16 libturbojpeg0 \
    libsndfile1 libglew libx11-6; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
  done
  if [ "$syncplot" = 1 ] && [[ "$depends" != *libcairo2* ]]; then
    fail "Depends lacks libcairo2 for the sync plot tool: $depends"
  fi

  # Stripped programs: the package is for playing, not debugging.
  dpkg-deb -x "$deb" "$work/x"
  for p in "$work"/x/usr/games/*; do
    file -b "$p" | grep -q ', stripped' || fail "$(basename "$p") in the package is not stripped"
  done
  # The changelog's newest entry is this version, or dpkg and lintian see two different releases.
  local entry
  entry="$(gzip -dc "$work/x/usr/share/doc/sorrelvane/changelog.gz" | head -1)"
  [[ "$entry" == "sorrelvane ($version) "* ]] || fail "debian/changelog starts with \"$entry\", not version $version"

  # lintian as Debian runs it: no error or warning; what it says at the lower levels is shown.
  lintian --pedantic --display-info "$deb" "$data" >"$work/lintian.log" 2>&1 || true
  if grep -q '^[EW]: ' "$work/lintian.log"; then
    fail "lintian: $(grep '^[EW]: ' "$work/lintian.log")"
  fi
  grep -v '^[EW]: ' "$work/lintian.log" >&2 || true
}

case "$mode" in
  files) check_files ;;
  capture) check_capture ;;
  deb) check_deb ;;
  *) echo "install_checks: unknown mode $mode" >&2; exit 2 ;;
esac
[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "install_checks $mode: ok"
