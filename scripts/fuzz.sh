#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (plus
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs each
# for the given time, starting from its corpus in tests/fuzz/corpus/<name>/.
# New inputs go to build-fuzz/corpus/<name>/, failures to build-fuzz/crashes/.
#
#   scripts/fuzz.sh [seconds per target] [target ...]   (default 60, all targets)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${QOV_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(ls "$root/tests/fuzz/corpus"))
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DQOV_FRAMEWORK_ONLY=OFF -DQOV_SANITIZE=ON -DQOV_FUZZ=ON >/dev/null
cmake --build "$build" -j"${QOV_FUZZ_JOBS:-3}" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  echo "== fuzz_$t for ${seconds}s"
  seeds=("$root/tests/fuzz/corpus/$t")
  # The shipped templates are seeds as they stand.
  [ "$t" = template ] && seeds+=("$root/modules/list_frame/html")
  if ! "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" "${seeds[@]}"; then
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]} (inputs in $build/crashes/)" >&2
  exit 1
fi
