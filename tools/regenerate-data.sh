#!/usr/bin/env bash
# Rebuilds the data generators and regenerates the generated part of the data set:
# the pictures of data/graphics and the fonts (data/fonts/*.fnt with their pages in data/graphics),
# and the application icon's PNG sizes in packaging/icons/hicolor from its SVG.
# Output is deterministic: running it twice gives byte-identical files.
#
#   tools/regenerate-data.sh                 build (in build-assets/) and write into data/
#   tools/regenerate-data.sh --check         generate into a temporary folder and compare with data/
#   --build-dir DIR                          build folder to use (default: build-assets)
#   --images-bin PATH --fonts-bin PATH       use these generator binaries instead of building
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$ROOT/build-assets"
IMAGES_BIN=""
FONTS_BIN=""
CHECK=0

while [ $# -gt 0 ]; do
  case "$1" in
    --check) CHECK=1 ;;
    --build-dir) BUILD_DIR="$2"; shift ;;
    --images-bin) IMAGES_BIN="$2"; shift ;;
    --fonts-bin) FONTS_BIN="$2"; shift ;;
    *) echo "regenerate-data: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

# Source fonts (OFL, from Debian packages installed by scripts/install-deps.sh).
TEXT_FONT=/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf      # fonts-ebgaramond
SCRIPT_FONT=/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf # fonts-dancingscript
LOGO_FONT="$TEXT_FONT"
for f in "$TEXT_FONT" "$SCRIPT_FONT"; do
  [ -f "$f" ] || { echo "regenerate-data: missing font $f (run scripts/install-deps.sh)" >&2; exit 1; }
done

if [ -z "$IMAGES_BIN" ] || [ -z "$FONTS_BIN" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j2 --target assetgen-images assetgen-fonts
  IMAGES_BIN="$BUILD_DIR/tools/assetgen-images/assetgen-images"
  FONTS_BIN="$BUILD_DIR/tools/assetgen-fonts/assetgen-fonts"
fi

if [ "$CHECK" = 1 ]; then
  OUT="$(mktemp -d)"
  trap 'rm -rf "$OUT"' EXIT
else
  OUT="$ROOT/data"
fi
mkdir -p "$OUT/graphics" "$OUT/fonts"
if [ "$CHECK" = 1 ]; then
  ICONS_OUT="$OUT/icons"
else
  ICONS_OUT="$ROOT/packaging/icons/hicolor"
fi

"$IMAGES_BIN" "$OUT/graphics" "$LOGO_FONT"
# Text face for the debug overlay and every poem line; the script face for the "script" font.
"$FONTS_BIN" "$TEXT_FONT" 48 512 "$OUT/fonts/testi.fnt" "$OUT/graphics/testi_0.png"
"$FONTS_BIN" "$SCRIPT_FONT" 56 512 "$OUT/fonts/script.fnt" "$OUT/graphics/script_0.png"
bash "$ROOT/tools/assetgen-icon/render-icons.sh" "$ICONS_OUT"

if [ "$CHECK" = 1 ]; then
  status=0
  count=0
  # compare GENERATED_DIR COMMITTED_DIR(relative to the root) FILES...
  compare() {
    local generated=$1 committed=$2
    shift 2
    for f in "$@"; do
      rel="${f#"$generated"/}"
      count=$((count + 1))
      if ! cmp -s "$f" "$ROOT/$committed/$rel"; then
        echo "regenerate-data: $committed/$rel differs from what the generators make (run tools/regenerate-data.sh)" >&2
        status=1
      fi
    done
  }
  compare "$OUT" data "$OUT"/graphics/* "$OUT"/fonts/*
  compare "$ICONS_OUT" packaging/icons/hicolor "$ICONS_OUT"/*/apps/*.png
  [ "$status" = 0 ] && echo "regenerate-data: all $count generated files match the committed ones"
  exit "$status"
fi
echo "regenerate-data: data/graphics, data/fonts and the icon's PNGs regenerated"
