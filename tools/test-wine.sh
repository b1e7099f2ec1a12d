#!/usr/bin/env bash
# Runs the Windows side: the export table of ostrel.dll, and the behaviour cases against the
# real DLL, all in one Wine process. Expects tools/build.sh win to have run.
set -euo pipefail
. "$(dirname "$0")/env.sh"
WIN=$BUILD/win
status=0
"$ROOT/tools/check-dll.sh" "$WIN/ostrel.dll" "$BUILD/native/ostrel" || status=1
start_wine
trap stop_wine EXIT
work=$BUILD/case-work-win
rm -rf "$work"
mkdir -p "$work"
( cd "$WIN" && wine case_runner.exe --work "$(winpath "$work")" "$(winpath "$ROOT/tests/cases")" ) | tr -d '\r' || status=1
for t in "$ROOT"/tests/wine/*.sh; do
  [ -e "$t" ] || continue
  echo "-- $(basename "$t")"
  bash "$t" || status=1
done
exit $status
