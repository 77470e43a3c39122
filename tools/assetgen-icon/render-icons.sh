#!/usr/bin/env bash
# Renders the application icon, drawn by hand as SVG, to the PNG sizes of the hicolor theme.
# rsvg-convert (librsvg2-bin) draws through cairo; the same librsvg gives the same bytes.
#
#   tools/assetgen-icon/render-icons.sh [OUT]    OUT defaults to packaging/icons/hicolor
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ID=io.github.sorrelvane.Sorrelvane
SVG="$ROOT/packaging/icons/hicolor/scalable/apps/$ID.svg"
OUT="${1:-$ROOT/packaging/icons/hicolor}"
SIZES="16 32 48 64 128 256"

command -v rsvg-convert >/dev/null || { echo "render-icons: rsvg-convert missing (run scripts/install-deps.sh)" >&2; exit 1; }
for size in $SIZES; do
  mkdir -p "$OUT/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png "$SVG" -o "$OUT/${size}x${size}/apps/$ID.png"
done
