#!/usr/bin/env bash
# Sets up, builds and runs every test: native, native under ASan and UBSan, and the Windows
# programs under Wine against the real ostrel.dll.
set -euo pipefail
. "$(dirname "$0")/env.sh"
"$ROOT/tools/setup.sh"
"$ROOT/tools/build.sh" native asan win

status=0
echo "== native tests"
ctest --test-dir "$BUILD/native" --output-on-failure || status=1
echo "== native tests under AddressSanitizer and UBSan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$BUILD/asan" --output-on-failure -E native_exports || status=1
echo "== Windows programs under Wine"
"$ROOT/tools/test-wine.sh" || status=1
if [ $status -eq 0 ]; then echo "all tests passed"; else echo "some tests FAILED"; fi
exit $status
