#!/usr/bin/env bash
# Sets up, builds native and Windows outputs, and runs the bundled example through both
# command-line front ends: natively, and as ostrel.exe under Wine against ostrel.dll.
set -euo pipefail
. "$(dirname "$0")/env.sh"
"$ROOT/tools/setup.sh"
"$ROOT/tools/build.sh" native win

run_example() {  # $1: label, $2...: how to start the front end
  local label=$1; shift
  local dir=$BUILD/example-$label
  rm -rf "$dir"; mkdir -p "$dir"
  cp -r "$ROOT/examples/textedit/." "$dir/"
  printf 'Line one\r\nLine two\r\n' > "$dir/notes.txt"
  printf 'gauge\r\n' > "$dir/old_gauge.dll"
  echo "== $label: text edits in $dir"
  ( cd "$dir"
    echo -n "AddTextToFile notes.txt (tag DEMO): "; "$@" _AddTextToFile notes.txt $'Added by the example\n' DEMO
    echo -n "CheckFileText 'added by': "; "$@" _CheckFileText notes.txt "added by"
    echo -n "AddFileToFile readme.txt: "; "$@" _AddFileToFile notes.txt readme.txt DEMO
    echo -n "RemoveTextFromFile 'line two': "; "$@" _RemoveTextFromFile notes.txt $'line two\n' DEMO
    echo -n "DelFileList dellist.txt: "; "$@" _DelFileList dellist.txt . 0
  ) | tr -d '\r'
  echo "-- notes.txt now:"; tr -d '\r' < "$dir/notes.txt"
  echo "-- files: $(cd "$dir" && ls | tr '\n' ' ')"
}

run_example native "$BUILD/native/ostrel"
start_wine
trap stop_wine EXIT
WIN=$BUILD/win
run_example wine wine "$WIN/ostrel.exe"
