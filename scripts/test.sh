#!/usr/bin/env bash
# Sets everything up and runs every test: the suite under address and undefined-behaviour
# sanitizers, the executor, advertising and picture-worker stress tests under the thread sanitizer, then the headless suite
# again built by clang++ against libc++ without SDL, as the Android NDK would build it, and
# the fuzz targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

stage=""
trap 'status=$?; [ $status -eq 0 ] || echo "test: FAILED in: $stage" >&2' EXIT

stage="g++ build with address and undefined-behaviour sanitizers (scripts/setup.sh asan)"
scripts/setup.sh asan
stage="the suite under address and undefined-behaviour sanitizers (cd build/asan && ctest --output-on-failure)"
(cd build/asan && ctest --output-on-failure -j "$(nproc)")

stage="the executor, advertising and picture-worker stress tests under the thread sanitizer (scripts/setup.sh tsan)"
scripts/setup.sh tsan
# A stress test's log (thousands of lines) goes to build/tsan/<test>.log, shown only when it fails.
stress() {
  local log="build/tsan/$1.log"
  if TSAN_OPTIONS="halt_on_error=1" "build/tsan/tests/$1" >"$log" 2>&1; then
    echo "test: $1 passed ($(grep -c '^\[       OK \]' "$log") tests; its log is $log)"
  else
    cat "$log"
    echo "test: $1 failed; its log is $log" >&2
    return 1
  fi
}
stress executor_stress_test
stress ads_stress_test
stress raster_stress_test

# The phone toolchain: clang and libc++ catch missing includes, g++-only extensions and
# library differences that the g++ build lets through.
stage="clang++ -stdlib=libc++ build without SDL, warnings as errors (scripts/setup.sh libcxx);
  usually an #include that libstdc++ supplies by chance, code only g++ accepts, or a clang warning"
scripts/setup.sh libcxx
stage="the headless suite built with clang++ and libc++ (cd build/libcxx && ctest --output-on-failure);
  a test that passes under g++ but not here leans on one library's behaviour"
(cd build/libcxx && ctest --output-on-failure -j "$(nproc)")

# Every parser on inputs made from its shipped files and mutations of them, with every library
# instrumented; a fixed seed and run count keep it the same on every machine.
stage="clang++ fuzz build, every library instrumented (scripts/setup.sh fuzz)"
scripts/setup.sh fuzz
stage="every fuzz target briefly, seed 1 (scripts/fuzz.sh 2000)"
scripts/fuzz.sh 2000

stage=""
echo "test: all passed"
