# A 64-bit ARM phone's CPU: clang and lld against Debian's cross libstdc++
# (libstdc++-12-dev-arm64-cross); the tests run under qemu-user, no binfmt needed.
#   cmake -S . -B build/aarch64 --toolchain cmake/aarch64-linux-clang.cmake -DDRESSUP_SDL=OFF ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# GoogleTest's project checks a C compiler too.
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
