#!/bin/sh
# Cross-compiles the Windows program with mingw-w64 into BUILD_DIR
# (analemma.exe, the fonts and title files beside it, analemma-windows.zip);
# with --probe the tests' windows_probe.exe as well.
#   tests/windows/build.sh SOURCE_DIR BUILD_DIR [--probe]
set -eu
src="${1:?usage: build.sh SOURCE_DIR BUILD_DIR}"
build="${2:?usage: build.sh SOURCE_DIR BUILD_DIR}"
jobs="${ANALEMMA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$jobs"
if [ "${3:-}" = "--probe" ]; then
  cmake --build "$build" -j "$jobs" --target windows_probe
fi
