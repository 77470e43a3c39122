#!/usr/bin/env bash
# Installs the packages, configures and builds everything into build/ (shared by run and test).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORRELVANE_WERROR=ON
cmake --build "$root/build" -j"$(nproc)" "$@"
