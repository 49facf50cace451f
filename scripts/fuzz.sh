#!/usr/bin/env bash
# Builds the readers' fuzzing programs with clang and the sanitizers into ./build-fuzz and, given
# a target name, runs it on a copy of its corpus: scripts/fuzz.sh <target> [seconds] [libFuzzer flags]
# New inputs land in build-fuzz/corpus/<target>; faults in build-fuzz/artifacts/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --fuzz
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
args=(-S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_FUZZ=ON -DVX_BUILD_TESTS=OFF
      -DVX_BUILD_BENCH=OFF)
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake "${args[@]}" >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_all -j "${JOBS:-$(nproc)}"
[ $# -ge 1 ] || exit 0
target="$1"
seconds="${2:-600}"
shift $(( $# >= 2 ? 2 : 1 ))
work="$BUILD_DIR/corpus/$target"
artifacts="$BUILD_DIR/artifacts/$target"
mkdir -p "$work" "$artifacts"
cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$BUILD_DIR/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$work"
