#!/usr/bin/env bash
# Every export of ostrel.dll with each argument at its limits, under Wine (tests/limits/).
set -euo pipefail
. "$(dirname "$0")/../../tools/env.sh"
work=$BUILD/limits-work-win
mkdir -p "$work"
cd "$BUILD/win"
wine limits_test.exe --work "$(winpath "$work")" | tr -d '\r'
