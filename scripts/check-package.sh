#!/usr/bin/env bash
# The clean-system check of the Debian packages, as Debian's piuparts makes it: a minimal Debian 12
# bootstrapped into a scratch folder from the mirror apt is configured with, the packages
# installed there with apt, the programs run by an ordinary user (--version, --help, a short
# capture under Xvfb, a short windowed developer run, the log in the state folder), then both
# packages purged and the system compared with what it was before they came.
#
#   scripts/check-package.sh [DEB...]   default: the two packages scripts/package.sh left in
#                                       build-package/
#
# Needs root (debootstrap, chroot, mounts) and the network; takes several minutes, so it is not
# part of the test suite. The scratch folder and everything mounted in it go on every way out.
# MIRROR=URL overrides the mirror.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
suite=bookworm
user=player

say() { printf '\n== %s\n' "$*"; }
die() { echo "check-package: $*" >&2; exit 1; }

[ "$(id -u)" = 0 ] || die "run as root (debootstrap and chroot need it)"
for tool in debootstrap chroot mount; do
  command -v "$tool" >/dev/null || die "no $tool (scripts/install-deps.sh installs it)"
done

debs=("$@")
if [ ${#debs[@]} -eq 0 ]; then
  debs=("$root"/build-package/sorrelvane_*.deb "$root"/build-package/sorrelvane-data_*.deb)
fi
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || die "no package $deb (scripts/package.sh builds them)"
done

# The first mirror of the configured sources that carries the suite,
# in the deb822 form or the one-line form.
configured_mirror() {
  local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list)
  { cat "${files[@]}" 2>/dev/null || true; } | awk -v suite="$suite" '
    function found(uri) { print uri; done = 1; exit }
    /^deb[ \t]/ { line = $0; gsub(/\[[^]]*\]/, "", line); split(line, f); if (f[3] == suite) found(f[2]) }
    /^URIs:/ { uris = $2 }
    /^Suites:/ { ok = 0; for (i = 2; i <= NF; i++) if ($i == suite) ok = 1 }
    /^[ \t]*$/ { if (ok && uris) found(uris); ok = 0; uris = "" }
    END { if (!done && ok && uris) print uris }'
}
mirror="${MIRROR:-$(configured_mirror)}"
[ -n "$mirror" ] || die "no $suite mirror in /etc/apt/sources.list*; give MIRROR=URL"

scratch="$(mktemp -d /var/tmp/sorrelvane-check-XXXXXX)"
target="$scratch/root"
cleanup() {
  local status=$?
  # Inner mounts first; a busy one is detached lazily rather than left behind.
  local mounts
  mounts="$(awk -v t="$target" 'index($2, t) == 1 { print $2 }' /proc/mounts | sort -r)"
  for m in $mounts; do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
  if awk -v t="$target" 'index($2, t) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    echo "check-package: mounts under $target remain; the folder is left in place" >&2
  else
    rm -rf "$scratch"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

in_root() { chroot "$target" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# A login shell of the ordinary user, whose PATH holds /usr/games as Debian's /etc/profile sets it.
as_user() { in_root runuser -l "$user" -c "$*"; }

say "bootstrapping a minimal $suite from $mirror into $target"
debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
  { tail -20 "$scratch/debootstrap.log" >&2; die "debootstrap failed"; }
mkdir -p "$target/dev/shm"
mount -t proc proc "$target/proc"
mount -t sysfs sysfs "$target/sys"
mount -t tmpfs tmpfs "$target/dev/shm"
mount -t tmpfs tmpfs "$target/tmp"
cp /etc/resolv.conf "$target/etc/resolv.conf"
in_root useradd -m -s /bin/bash "$user"

say "the test's own tools: Xvfb"
in_root apt-get update -q >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; die "apt-get update failed"; }
in_root apt-get install -y -q --no-install-recommends xvfb xauth >>"$scratch/apt.log" 2>&1 ||
  { tail -20 "$scratch/apt.log" >&2; die "installing Xvfb failed"; }

# What the system holds before the packages come, to compare after the purge. Caches, logs, apt
# and dpkg's own bookkeeping and the user's home change by themselves.
snapshot() {
  (cd "$target" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
    -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./home \
    -o -path ./root \) -prune -o -print | sort)
}
snapshot >"$scratch/before"

say "installing ${debs[*]##*/} with apt"
mkdir -p "$target/tmp/debs"
cp "${debs[@]}" "$target/tmp/debs/"
names=()
for deb in "${debs[@]}"; do names+=("/tmp/debs/${deb##*/}"); done
in_root apt-get install -y -q --no-install-recommends "${names[@]}" >"$scratch/install.log" 2>&1 ||
  { tail -30 "$scratch/install.log" >&2; die "apt could not install the packages"; }
grep -E '^(Setting up|Unpacking) sorrelvane' "$scratch/install.log" || true
echo "$(grep -c '^Setting up' "$scratch/install.log") packages set up, dependencies included"
in_root dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' sorrelvane sorrelvane-data

failures=0
check() { # what, command as the user
  local what=$1
  shift
  if as_user "$@" >"$scratch/out" 2>&1; then
    echo "ok: $what"
  else
    echo "FAIL: $what" >&2
    tail -15 "$scratch/out" >&2
    failures=$((failures + 1))
  fi
}

say "running the programs as $user"
check "the programs are in /usr/games, on the user's PATH" \
  'test "$(command -v sorrelvane)" = /usr/games/sorrelvane && command -v sorrelvane-capture sorrelvane-syncplot'
check "sorrelvane --version: $(as_user sorrelvane --version 2>&1)" 'sorrelvane --version | grep -qx "sorrelvane [0-9.]*"'
check "--help of the three programs" \
  'sorrelvane --help | grep -q "usage: sorrelvane" && sorrelvane-capture --help | grep -q "sorrelvane-capture" && sorrelvane-syncplot --help | grep -q "Usage: sorrelvane-syncplot"'
check "manual pages" 'for p in sorrelvane.6 sorrelvane-capture.1 sorrelvane-syncplot.1; do test -f /usr/share/man/man${p##*.}/$p.gz || exit 1; done'
# Title at 7.5 s, the fewest frames the simulation allows before it.
check "a short capture under Xvfb" \
  'cd ~ && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" sorrelvane-capture --at 7.5 --fps 4 --size 320x180 --frames shots &&
   test "$(head -c 4 shots/at_007500ms.png | tail -c 3)" = PNG'
# The script ends at 199 s: started at 196 the demo plays its last three seconds and quits.
check "a short windowed developer run" \
  'cd ~ && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" sorrelvane --developer --windowed 320x240 --start 196'
check "the log is in the state folder, ended normally" \
  'grep -q "demo quitting.." ~/.local/state/sorrelvane/log.txt && test ! -e ~/log.txt'
check "no sound card here: the log says so" 'grep -q "running on the timer, no sound" ~/.local/state/sorrelvane/log.txt'
check "the sync plot of the installed data set" 'cd ~ && sorrelvane-syncplot --png plot.png >/dev/null && test -s plot.png'
head -12 "$target/home/$user/.local/state/sorrelvane/log.txt" | sed 's/^/  log: /' || true

say "purging"
in_root apt-get purge -y -q sorrelvane sorrelvane-data >"$scratch/purge.log" 2>&1 ||
  { tail -20 "$scratch/purge.log" >&2; die "purge failed"; }
in_root apt-get autoremove --purge -y -q >>"$scratch/purge.log" 2>&1 || die "autoremove failed"
echo "$(grep -c '^Removing ' "$scratch/purge.log") packages removed, the two and the dependencies no longer needed"
if in_root dpkg-query -W sorrelvane sorrelvane-data >/dev/null 2>&1; then
  echo "FAIL: dpkg still knows the packages" >&2
  failures=$((failures + 1))
fi
snapshot >"$scratch/after"
# systemd, which some dependencies pull in, leaves these behind when it is purged in turn (piuparts
# passes over them as well); they are none of the packages' doing.
systemd_leftovers='^> \./(etc/machine-id|etc/mtab|var/lib/private|var/lib/systemd(/.*)?)$'
diff "$scratch/before" "$scratch/after" | grep '^[<>]' | grep -Ev "$systemd_leftovers" >"$scratch/left" || true
if [ -s "$scratch/left" ]; then
  echo "FAIL: the system differs from before the install (< gone, > left behind):" >&2
  head -40 "$scratch/left" >&2
  failures=$((failures + 1))
else
  echo "ok: nothing left behind ($(wc -l <"$scratch/after") paths as before)"
fi

[ "$failures" = 0 ] || die "$failures check(s) failed"
say "check-package: all checks passed"
