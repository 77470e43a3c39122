#!/usr/bin/env bash
# usage: run_e2e.sh <sorrelvane> <fixtures> accept|cancel
set -u
source "$(dirname "$0")/dialog.sh"
program="$1"; fixtures="$2"; answer="$3"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$fixtures/data" "$work/"
cd "$work"

"$program" > stdout.txt 2> stderr.txt &
pid=$!

if ! answer_dialog "$pid" "$([ "$answer" = accept ] && echo Return || echo Escape)"; then
  echo "the setup dialog never appeared"; kill "$pid"; exit 1
fi

# The script ends the demo after 2 s of demo time; give slow machines room.
if ! wait_for_exit "$pid" 600; then echo "still running"; kill "$pid"; exit 1; fi
wait "$pid"; status=$?

fail=0
check() { if ! eval "$1"; then echo "FAILED: $2"; fail=1; fi; }
# Messages without their 24-character stamps.
cut -c25- log.txt > messages.txt

check "[ $status -eq 0 ]" "exit status $status"
check "[ \"\$(grep -v '^\$' messages.txt | tail -n 1)\" = 'demo quitting..' ]" "last line is demo quitting.."
if [ "$answer" = accept ]; then
  expected=("initializing demo" "loading script data/script.txt" "Parsing done!" "sound loaded, creating window"
            "window created, starting up openGL" "openGL started, starting up GLEW" "loading sound silence.wav"
            "starting up FBO manager" "Parsing mesh data\\meshes\\tri.obj" "  mesh contains 1 triangles"
            "Creating a VBO for mesh data\\meshes\\tri.obj"
            "FontManager::addFont() - name = debugfont descriptionfile = data/fonts/testi.fnt texturename = testi_0.png"
            "added scene \"title\" to the demo"
            "created a timeline entry for scene \"yore\" at [134000,199000]" "uploading textures to OpenGL"
            "loadShaders()" "shader #0: plain" "starting demo now!" "demo stopped!" "TextureManager::dumpUnusedImages()"
            "ShaderManager::dumpUnusedShaders()" "demo quitting..")
  line=0
  for message in "${expected[@]}"; do
    found=$(m="$message" awk -v start="$line" 'NR > start && $0 == ENVIRON["m"] { print NR; exit }' messages.txt)
    if [ -z "$found" ]; then echo "FAILED: \"$message\" missing or out of order"; fail=1; else line=$found; fi
  done
else
  check "! grep -q 'creating window' messages.txt" "no window after turning away"
  check "! grep -q 'starting demo now!' messages.txt" "the demo did not start"
fi
if [ $fail -ne 0 ]; then echo "--- log.txt"; cat log.txt; echo "--- stderr"; tail -20 stderr.txt; fi
exit $fail
