#!/usr/bin/env bash
# Installs what is missing, builds every target and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
# A cache (where ccache is installed) serves any clone of the tree, not only this folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The compiler's own dependency list names the headers, so a miss costs no
# extra preprocessor run.
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
export QT_QPA_PLATFORM=offscreen

# Everything (framework, host, modules, tools) and every test under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOV_FRAMEWORK_ONLY=OFF -DQOV_SANITIZE=ON
cmake --build build-asan -j"$jobs"

# The programs and benchmarks as users run them (./run.sh, build/bench). They
# build at the lowest priority while the suite runs, on the time the tests
# spend waiting; the suite itself is built and run once, above and below, under
# the sanitizers.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOV_TESTS=OFF
nice -n 19 cmake --build build -j"$jobs" >build/release-build.log 2>&1 &
release=$!
trap 'kill "$release" 2>/dev/null || true' EXIT

# Only leaks outside the project (Qt, fontconfig and the like) are suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir build-asan --output-on-failure -j"$jobs" || status=$?

release_status=0
wait "$release" || release_status=$?
trap - EXIT
if [ "$release_status" -ne 0 ]; then
  cat build/release-build.log
  echo "The Release build (build/) failed." >&2
  exit 1
fi
exit "$status"
