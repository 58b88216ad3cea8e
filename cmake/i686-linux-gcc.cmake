# A 32-bit CPU (size_t and long of 32 bits, as on WebAssembly and Android's armeabi-v7a and
# x86): g++ -m32 with Debian's multilib (g++-multilib). The x86_64 machine runs the tests itself.
#   cmake -S . -B build/m32 --toolchain cmake/i686-linux-gcc.cmake -DDRESSUP_SDL=OFF ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER g++)
# Floats in SSE registers, as the 32-bit targets compute them (WebAssembly, Android x86 with
# SSE, ARM with VFP): the old x87 unit keeps 80-bit values between steps and compares them so.
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
# GoogleTest's project checks a C compiler too.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_C_FLAGS_INIT -m32)
