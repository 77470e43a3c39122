#!/usr/bin/env bash
# Builds Sorrelvane and plays it from the repository root, where its data/ folder is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Arguments go to the program (--developer, --windowed WxH, ...; see --help).
bash "$root/scripts/build.sh" --target sorrelvane
cd "$root"
exec "$root/build/src/sorrelvane" "$@"
