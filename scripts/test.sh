#!/usr/bin/env bash
# Sets everything up and runs every test: the suite under address and undefined-behaviour
# sanitizers (through ctest, and once more as one process in a shuffled order, so that no
# state outlives its World), the executor, advertising and picture-worker stress tests under
# the thread sanitizer, the headless suite built by clang++ against libc++ without SDL, as the
# Android NDK would build it, the fuzz targets briefly, and the headless suite for a 32-bit CPU
# and for a 64-bit ARM CPU (under qemu-user), and the browser build played end to end in
# headless Chromium.
# Each stage says how long it took; each build builds only what its stage runs.
set -euo pipefail
cd "$(dirname "$0")/.."

stage=""
trap 'status=$?; [ $status -eq 0 ] || echo "test: FAILED in: $stage" >&2' EXIT
jobs="$(nproc)"
# The seed of the one-process run; another seed, another order.
shuffle_seed="${DRESSUP_SHUFFLE_SEED:-1}"

started=$SECONDS
run() { # run "what it is" command...
  stage="$1"
  shift
  local t0=$SECONDS
  "$@"
  echo "test: $((SECONDS - t0)) s: ${stage%%$'\n'*}"
}

# A test binary's log (thousands of lines) goes to build/<build>/<test>.log, shown only when
# it fails.
logged() { # logged BUILD TEST [ARGUMENT...]
  local log="build/$1/$2.log" binary="build/$1/tests/$2"
  shift 2
  if "$binary" "$@" >"$log" 2>&1; then
    echo "test: $(basename "$binary") passed ($(grep -c '^\[       OK \]' "$log") tests; its log is $log)"
  else
    cat "$log"
    echo "test: $(basename "$binary") failed; its log is $log" >&2
    return 1
  fi
}

run "g++ build with address and undefined-behaviour sanitizers (scripts/setup.sh asan)" scripts/setup.sh asan
run "the suite under address and undefined-behaviour sanitizers (cd build/asan && ctest --output-on-failure)" \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
run "the whole suite as one process, shuffled (build/asan/tests/dressup_tests --gtest_shuffle --gtest_random_seed=$shuffle_seed);
  a test that passes alone but not here sees what an earlier World left behind" \
  logged asan dressup_tests --gtest_shuffle --gtest_random_seed="$shuffle_seed"

run "the executor, advertising and picture-worker stress tests under the thread sanitizer (scripts/setup.sh tsan)" \
  scripts/setup.sh tsan
stress() {
  for test in executor_stress_test ads_stress_test raster_stress_test; do
    TSAN_OPTIONS="halt_on_error=1" logged tsan "$test" || return 1
  done
}
run "the stress tests under the thread sanitizer (build/tsan/tests/*_stress_test)" stress

# The phone toolchain: clang and libc++ catch missing includes, g++-only extensions and
# library differences that the g++ build lets through.
run "clang++ -stdlib=libc++ build without SDL, warnings as errors (scripts/setup.sh libcxx);
  usually an #include that libstdc++ supplies by chance, code only g++ accepts, or a clang warning" \
  scripts/setup.sh libcxx
run "the headless suite built with clang++ and libc++ (cd build/libcxx && ctest --output-on-failure);
  a test that passes under g++ but not here leans on one library's behaviour" \
  ctest --test-dir build/libcxx --output-on-failure -j "$jobs"

# Every parser on inputs made from its shipped files and mutations of them, with every library
# instrumented; a fixed seed and run count keep it the same on every machine.
run "clang++ fuzz build, every library instrumented (scripts/setup.sh fuzz)" scripts/setup.sh fuzz
run "every fuzz target briefly, seed 1 (scripts/fuzz.sh 2000)" scripts/fuzz.sh 2000

# The phones' and the browser's CPUs: 32-bit size_t and long, and ARM.
run "g++ -m32 build without SDL (scripts/setup.sh m32); usually a width taken for granted" scripts/setup.sh m32
run "the headless suite on a 32-bit CPU (cd build/m32 && ctest --output-on-failure)" \
  ctest --test-dir build/m32 --output-on-failure -j "$jobs"
run "clang++ aarch64 build without SDL against the cross libstdc++ (scripts/setup.sh aarch64)" scripts/setup.sh aarch64
run "the headless suite on aarch64 under qemu-user (cd build/aarch64 && ctest --output-on-failure)" \
  ctest --test-dir build/aarch64 --output-on-failure -j "$jobs"

# The browser: the game built with emscripten, its page served on loopback and played with
# taps in headless Chromium on a phone-sized touch screen; its platform services on a page of
# their own.
run "the browser build with Debian's emscripten (scripts/setup.sh web)" scripts/setup.sh web
run "the page played end to end in headless Chromium (node web/e2e.mjs); its pictures are in build/web/e2e" \
  node web/e2e.mjs build/web/site
run "the browser's services in headless Chromium (node tests/web/services.mjs build/web/platform/backends/web):
  audio resumed by a tap, saved data across a reload, the download's name, clipboard, links, language" \
  node tests/web/services.mjs build/web/platform/backends/web
run "the browser's services in the game's page (node tests/web/game.mjs): the browser's language, music from the first tap,
  the photo as a download named as on the desktop with the success popup; its pictures are in build/web/services" \
  node tests/web/game.mjs build/web/site

stage=""
echo "test: all passed in $((SECONDS - started)) s"
