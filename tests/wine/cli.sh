#!/usr/bin/env bash
# ostrel.exe under Wine: the same front-end checks, through ostrel.dll.
set -euo pipefail
. "$(dirname "$0")/../../tools/env.sh"
work=$BUILD/cli-work-win
rm -rf "$work"; mkdir -p "$work"; cd "$work"
bash "$ROOT/tests/cli.sh" wine "$BUILD/win/ostrel.exe"
