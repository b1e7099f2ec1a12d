#!/usr/bin/env bash
# Builds the native library, tools and tests, and the 32-bit Windows programs.
# usage: build.sh [native] [asan] [win] [release]   (default: native asan win; release is
# the optimised native tree the benchmark times)
set -euo pipefail
. "$(dirname "$0")/env.sh"
what=("$@")
[ ${#what[@]} -gt 0 ] || what=(native asan win)
for w in "${what[@]}"; do
  case $w in
    native) cmake -S "$ROOT" -B "$BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null ;;
    release) cmake -S "$ROOT" -B "$BUILD/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
    asan) cmake -S "$ROOT" -B "$BUILD/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON >/dev/null ;;
    win) cmake -S "$ROOT" -B "$BUILD/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null ;;
    *) echo "build.sh: unknown build $w" >&2; exit 2 ;;
  esac
  cmake --build "$BUILD/$w" -j "$JOBS"
done
