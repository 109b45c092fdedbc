#!/usr/bin/env bash
# Installs what is missing, builds every target and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
# A cache (where ccache is installed) serves any clone of the tree, not only this folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export QT_QPA_PLATFORM=offscreen

# The programs and benchmarks as users run them (./run.sh, build/bench). The
# suite itself is built and run once, below, under the sanitizers.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOV_TESTS=OFF
cmake --build build -j"$jobs"

# Everything (framework, host, modules, tools) and every test under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOV_FRAMEWORK_ONLY=OFF -DQOV_SANITIZE=ON
cmake --build build-asan -j"$jobs"

# Only leaks outside the project (Qt, fontconfig and the like) are suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"$jobs"
