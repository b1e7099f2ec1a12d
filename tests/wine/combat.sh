#!/usr/bin/env bash
# ostrel.exe under Wine: layouts and missions in bulk, through ostrel.dll; drive C is the
# private prefix's.
set -euo pipefail
. "$(dirname "$0")/../../tools/env.sh"
work=$BUILD/combat-work-win
rm -rf "$work"; mkdir -p "$work"; cd "$work"
DRIVE_C=$WINEPREFIX/drive_c bash "$ROOT/tests/combat.sh" wine "$BUILD/win/ostrel.exe"
# The same layouts, object files and missions as the native run, byte for byte.
native=$BUILD/native/combat-work
if [ -d "$native" ]; then
  for f in back.lay both.lay merged.lay l600.mis l600.gob both.gob; do
    cmp -s "$f" "$native/$f" || { echo "FAIL: $f differs from the native build's"; exit 1; }
  done
  echo "combat: layouts, object files and missions byte for byte as natively"
fi
