#!/usr/bin/env bash
# Configure and build into ./build (Release with debug info), using ccache when present.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
args=(-S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
if command -v ccache >/dev/null; then
  # Build folders share one cache: paths below the checkout are hashed relative to it.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  # Lets the cache serve compilations that use the tests' precompiled header.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake "${args[@]}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
