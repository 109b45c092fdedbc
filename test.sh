#!/usr/bin/env bash
# Installs what is missing, builds every target and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"

# The file readers again under AddressSanitizer; only the framework is built.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOV_FRAMEWORK_ONLY=ON -DQOV_SANITIZE=ON
cmake --build build-asan -j"$jobs"

ctest --test-dir build --output-on-failure -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
