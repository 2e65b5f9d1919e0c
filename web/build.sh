#!/bin/sh
# Builds the browser version with emscripten into BUILD_DIR (the site goes
# into BUILD_DIR/site/).   web/build.sh BUILD_DIR
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: web/build.sh BUILD_DIR}"
# Debian's emscripten runs its JavaScript optimizer with Node, which finds
# the acorn module only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# As many compile jobs as ANALEMMA_JOBS says (./dev's setting), else one a
# processor.
jobs="${ANALEMMA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$here" -B "$build" >/dev/null
fi
cmake --build "$build" -j "$jobs"
