#!/usr/bin/env bash
# Builds the game and runs it. Extra arguments go to the game, e.g. --headless --seconds 30.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target clinic -j"$(nproc)"
exec ./build/clinic "$@"
