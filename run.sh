#!/usr/bin/env bash
# Builds the suite and starts the host program on its bundled default database.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOV_TESTS=OFF
cmake --build build -j"$(nproc)"
cd build/program
exec ./QOV "$@"
