#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only those missing), configures and builds.
#   scripts/setup.sh [release|asan|tsan|bench|libcxx|fuzz|m32|aarch64|web]
# asan, tsan, libcxx, m32 and aarch64 are the test command's builds: each builds only what its
# stage runs, in batches of sources (CMAKE_UNITY_BUILD) to keep CI short on two cores.
# libcxx builds everything but the SDL backend with clang++ and libc++, as the Android NDK
# does, against a GoogleTest built from Debian's source for that library.
# fuzz builds the libFuzzer targets (tests/fuzz) with clang++, every library they link
# instrumented for coverage and under address and undefined-behaviour sanitizers.
# m32 builds the game without SDL, and its tests, for a 32-bit CPU (g++ -m32, Debian's multilib),
# under the undefined-behaviour sanitizer; aarch64 builds them for a 64-bit ARM CPU with clang
# and lld against Debian's cross libstdc++, its tests run under qemu-user.
# web builds the browser target with Debian's emscripten into build/web/site (the page, the
# game's .js and .wasm and its content), and puts the end-to-end test's playwright-core from
# npm into web/node_modules; the test drives Debian's chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make ninja-build pkg-config nlohmann-json3-dev libgtest-dev libbenchmark-dev
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev
          clang libclang-rt-14-dev libc++-dev libc++abi-dev googletest
          g++-multilib libstdc++-12-dev-arm64-cross lld qemu-user)
kind="${1:-release}"
# The browser's toolchain and the browser its test drives, only for the browser build. npm
# comes with Node.js where that is NodeSource's; Debian's own is a package apart.
if [ "$kind" = web ]; then
  packages+=(emscripten chromium nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
# One query for all of them: a query per package took over a second.
installed=$'\n'"$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)"$'\n'
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *$'\n'"ii  $p"$'\n'* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

jobs="$(nproc)"
# The test command's builds: batches of sources, and line tables rather than full debug
# information (a sanitizer's report still names file and line).
ci=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DDRESSUP_WERROR=ON -DDRESSUP_BENCH=OFF)
headless=(-DDRESSUP_SDL=OFF -DDRESSUP_GTEST_SOURCE=/usr/src/googletest)
case "$kind" in
  # Ninja tells that nothing needs building in a twentieth of a second (make takes half a
  # second), which is what every later start of scripts/run.sh waits for. A build folder
  # made before keeps its generator.
  release) generator=(); [ -f build/release/CMakeCache.txt ] || generator=(-G Ninja)
           cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DDRESSUP_TESTS=OFF >/dev/null
           cmake --build build/release -j "$jobs" --target dressup ;;
  asan)    cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDRESSUP_SANITIZER=address "${ci[@]}" >/dev/null
           cmake --build build/asan -j "$jobs" ;;
  tsan)    cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDRESSUP_SANITIZER=thread "${ci[@]}" >/dev/null
           cmake --build build/tsan -j "$jobs" --target executor_stress_test ads_stress_test raster_stress_test ;;
  libcxx)  cmake -S . -B build/libcxx -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_COMPILER=clang++ \
             -DCMAKE_CXX_FLAGS="-stdlib=libc++ -D_LIBCPP_DEBUG=0" \
             -DDRESSUP_SANITIZER=undefined "${headless[@]}" "${ci[@]}" >/dev/null
           cmake --build build/libcxx -j "$jobs" ;;
  fuzz)    cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
             -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON -DDRESSUP_SDL=OFF -DDRESSUP_TESTS=OFF "${ci[@]}" >/dev/null
           cmake --build build/fuzz -j "$jobs" ;;
  m32)     cmake -S . -B build/m32 --toolchain cmake/i686-linux-gcc.cmake -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 \
             -DDRESSUP_SANITIZER=undefined "${headless[@]}" "${ci[@]}" >/dev/null
           cmake --build build/m32 -j "$jobs" --target dressup dressup_tests executor_stress_test ads_stress_test ;;
  aarch64) cmake -S . -B build/aarch64 --toolchain cmake/aarch64-linux-clang.cmake -DCMAKE_BUILD_TYPE=Debug \
             -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g0" "${headless[@]}" "${ci[@]}" >/dev/null
           cmake --build build/aarch64 -j "$jobs" --target dressup dressup_tests executor_stress_test ads_stress_test ;;
  web)     cmake -S . -B build/web -G Ninja --toolchain cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release -DDRESSUP_WERROR=ON >/dev/null
           cmake --build build/web -j "$jobs" --target dressup_site web_services_probe
           [ -d web/node_modules/playwright-core ] || (cd web && npm ci --no-audit --no-fund --loglevel=error) ;;
  bench)   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDRESSUP_TESTS=OFF -DDRESSUP_BENCH=ON >/dev/null
           cmake --build build/bench -j "$jobs" ;;
  *) echo "setup: unknown build kind '$kind' (release, asan, tsan, bench, libcxx, fuzz, m32, aarch64 or web)" >&2; exit 2 ;;
esac
