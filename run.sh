#!/usr/bin/env bash
# Builds the suite and starts the host program on its bundled default database.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ ! -x build/program/QOV ]; then
  echo "The host program is not part of this build yet; nothing to start." >&2
  exit 1
fi
cd build/program
exec ./QOV "$@"
