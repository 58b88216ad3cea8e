#!/usr/bin/env bash
# Sets everything up and runs every test: the suite under address and undefined-behaviour
# sanitizers, then the executor and advertising stress tests under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh asan
(cd build/asan && ctest --output-on-failure -j "$(nproc)")
scripts/setup.sh tsan
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/executor_stress_test
TSAN_OPTIONS="halt_on_error=1" build/tsan/tests/ads_stress_test
echo "test: all passed"
