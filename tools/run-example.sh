#!/usr/bin/env bash
# Sets up, builds native and Windows outputs, and runs the bundled example simulator folder
# (examples/fs9) through both command-line front ends: natively, and as ostrel.exe under Wine
# against ostrel.dll, as an add-on installer would call it; then the livery merge natively.
set -euo pipefail
. "$(dirname "$0")/env.sh"
"$ROOT/tools/setup.sh"
"$ROOT/tools/build.sh" native win

show() { echo "-- $1:"; tr -d '\r' < "$2" | sed 's/^/   /'; }

run_example() {  # $1: label, $2...: how to start the front end
  local label=$1; shift
  local sim=$BUILD/example-$label/fs9
  rm -rf "$BUILD/example-$label"; mkdir -p "$sim"
  cp -r "$ROOT/examples/fs9/." "$sim/"
  printf 'Line one\r\nLine two\r\n' > "$sim/Addon/notes.txt"
  printf 'gauge\r\n' > "$sim/Addon/old_gauge.dll"
  call() { local what=$1; shift; printf '%-58s %s\n' "$what" "$("$@" | tr -d '\r' | head -1)"; }
  echo "== $label: installing into $sim"
  ( cd "$sim"
    call "SetSceneryCfg: register 'Example Airfield' (tag DEMO)" \
      "$@" _SetSceneryCfg . 'Addon\Scenery' DEMO 'Example Airfield' 1 'Required=FALSE' ''
    call "AddTextToFile Addon\\notes.txt (tag DEMO)" "$@" _AddTextToFile 'Addon\notes.txt' $'Added by the example\n' DEMO
    call "CheckFileText 'added by'" "$@" _CheckFileText 'Addon\notes.txt' 'added by'
    call "AddFileToFile Addon\\readme.txt" "$@" _AddFileToFile 'Addon\notes.txt' 'Addon\readme.txt' DEMO
    call "RemoveTextFromFile 'line two'" "$@" _RemoveTextFromFile 'Addon\notes.txt' $'line two\n' DEMO
    call "DelFileList Addon\\dellist.txt" "$@" _DelFileList 'Addon\dellist.txt' Addon 0
  )
  show "scenery.cfg after the registration (its tail)" <(tail -n 8 "$sim/scenery.cfg")
  show "Addon\\notes.txt" "$sim/Addon/notes.txt"
  ( cd "$sim"
    call "UnSetSceneryCfg: remove 'Example Airfield'" "$@" _UnSetSceneryCfg . 'Addon\Scenery' DEMO 'Example Airfield'
  )
  echo "-- files: $(cd "$sim" && find . -type f | sort | tr '\n' ' ')"
}

run_example native "$BUILD/native/ostrel"
start_wine
trap stop_wine EXIT
run_example wine wine "$BUILD/win/ostrel.exe"

echo "== the livery merge on examples/fs9/Aircraft/Sample (one livery in aircraft.cfg, one new folder)"
air=$BUILD/example-native/fs9/Aircraft/Sample
"$BUILD/native/tolvane/tolvane" "$air"
show "aircraft.cfg rebuilt" "$air/aircraft.cfg"
