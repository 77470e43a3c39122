#!/usr/bin/env bash
# Installs every Debian 12 package Sorrelvane needs to build, test, capture and regenerate its data.
# Safe to run again: packages already present are skipped by apt.
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # platform: window, dialog, GL
  libsdl2-dev libgtk-3-dev libglew-dev libglu1-mesa-dev libgl-dev
  # developer mode's parameter panel (Dear ImGui with its OpenGL 2 renderer)
  libimgui-dev fonts-dejavu-core
  # resources and sound
  libpng-dev libturbojpeg0-dev libopenal-dev libsndfile1-dev libkissfft-dev libx11-dev
  libfreetype-dev libharfbuzz-dev
  # headless runs and checks
  xvfb xauth xdotool mesa-utils libgl1-mesa-dri glslang-tools
  # a private sound server for the sync and lost-sound tests (null sink, no system config)
  pulseaudio pulseaudio-utils
  ffmpeg sox
  # the sync plot tool, and the checks of the installed files and the package
  libcairo2-dev desktop-file-utils appstream dpkg-dev file
  # the Debian source package (debian/), its lint, and the clean-system check (scripts/check-package.sh)
  debhelper fakeroot lintian debootstrap
  # the icon's PNG sizes drawn from its SVG (tools/assetgen-icon)
  librsvg2-bin
  # the manual pages checked with groff by the install tests
  groff-base
  # fonts the asset generators bake from (OFL)
  fonts-ebgaramond fonts-crosextra-caladea fonts-dancingscript
)

# --hardening adds what the sanitizer and fuzz builds need (scripts/sanitize.sh, scripts/fuzz.sh).
if [ "${1:-}" = "--hardening" ]; then
  PACKAGES+=(clang libclang-rt-dev llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "install-deps: all packages present"; exit 0; }

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
