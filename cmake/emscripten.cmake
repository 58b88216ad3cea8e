# The browser build: Debian's emscripten, its libc++ 13 patched up by two headers of our own,
# single-threaded (the page needs no cross-origin isolation), no SDL (the browser draws).
#   cmake -S . -B build/web --toolchain cmake/emscripten.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(DRESSUP_WEB ON CACHE BOOL "" FORCE)
set(DRESSUP_SDL OFF CACHE BOOL "" FORCE)
set(DRESSUP_TESTS OFF CACHE BOOL "" FORCE)
set(DRESSUP_BENCH OFF CACHE BOOL "" FORCE)
# The content is packed into the page's file system at /content.
set(DRESSUP_CONTENT_DIR /content CACHE STRING "" FORCE)
# Seen by the compiler only in this build: <coroutine> and float to_chars for libc++ 13.
# clang 14 finds the coroutine types under std::experimental and warns of it at each co_await.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${CMAKE_CURRENT_LIST_DIR}/emscripten-compat -Wno-deprecated-experimental-coroutine")
# The linker's JavaScript step needs Debian's acorn.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# nlohmann-json is headers only: the host's, without the host's /usr/include.
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/emscripten-deps.cmake)
