#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only those missing), configures and builds.
#   scripts/setup.sh [release|asan|tsan|bench|libcxx|fuzz]
# libcxx builds everything but the SDL backend with clang++ and libc++, as the Android NDK
# does, against a GoogleTest built from Debian's source for that library.
# fuzz builds the libFuzzer targets (tests/fuzz) with clang++, every library they link
# instrumented for coverage and under address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config nlohmann-json3-dev libgtest-dev libbenchmark-dev
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
          clang libclang-rt-14-dev libc++-dev libc++abi-dev googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

kind="${1:-release}"
jobs="$(nproc)"
case "$kind" in
  release) cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDRESSUP_TESTS=OFF >/dev/null
           cmake --build build/release -j "$jobs" --target dressup ;;
  asan)    cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DDRESSUP_SANITIZER=address -DDRESSUP_WERROR=ON -DDRESSUP_BENCH=OFF >/dev/null
           cmake --build build/asan -j "$jobs" ;;
  tsan)    cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DDRESSUP_SANITIZER=thread -DDRESSUP_WERROR=ON -DDRESSUP_BENCH=OFF >/dev/null
           cmake --build build/tsan -j "$jobs" --target executor_stress_test ads_stress_test raster_stress_test ;;
  libcxx)  cmake -S . -B build/libcxx -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
             -DCMAKE_CXX_FLAGS="-stdlib=libc++ -D_LIBCPP_DEBUG=0" \
             -DDRESSUP_SDL=OFF -DDRESSUP_GTEST_SOURCE=/usr/src/googletest \
             -DDRESSUP_SANITIZER=undefined -DDRESSUP_WERROR=ON -DDRESSUP_BENCH=OFF >/dev/null
           cmake --build build/libcxx -j "$jobs" ;;
  fuzz)    cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON \
             -DDRESSUP_SDL=OFF -DDRESSUP_TESTS=OFF -DDRESSUP_BENCH=OFF -DDRESSUP_WERROR=ON >/dev/null
           cmake --build build/fuzz -j "$jobs" ;;
  bench)   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DDRESSUP_TESTS=OFF -DDRESSUP_BENCH=ON >/dev/null
           cmake --build build/bench -j "$jobs" ;;
  *) echo "setup: unknown build kind '$kind' (release, asan, tsan, bench, libcxx or fuzz)" >&2; exit 2 ;;
esac
