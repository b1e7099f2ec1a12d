#!/usr/bin/env bash
# Libraries load only from where they belong, under Wine: the folder queries take the system's
# own shfolder.dll even where a copy beside the program would be loaded first, a simulator's
# language.dll is read as data and none of its code runs, and ostrel.exe takes ostrel.dll from
# its own folder only. The planted libraries (tests/win/planted_*.c, built in build/win/planted)
# answer markers, and their start-up code leaves a file "planted-*-ran" beside them.
set -uo pipefail
. "$(dirname "$0")/../../tools/env.sh"
WIN=$BUILD/win PLANTED=$BUILD/win/planted
work=$BUILD/libraries-wine
rm -rf "$work"; mkdir -p "$work"
. "$ROOT/tests/support/check.sh"
no_marker() {  # $1: what, $2: the marker file
  n=$((n + 1))
  if [ -e "$2" ]; then echo "FAIL: $1: the planted library's code ran ($2)"; fail=$((fail + 1)); fi
}
# Runs an ostrel.exe in the folder $1; prints the result and any buffer on one line, "|" between.
run() { local dir=$1; shift; (cd "$dir" && wine "$@" 2>/dev/null | tr -d '\r' | paste -sd '|'); }

# --- shfolder.dll beside the program, with Wine told to load a local copy first ----------------
app=$work/app
mkdir -p "$app"
cp "$WIN/ostrel.exe" "$WIN/ostrel.dll" "$PLANTED/shfolder.dll" "$app/"
for q in GetAppDataFolder GetCommonAppDataFolder GetDocumentsFolder; do
  real=$(run "$work" "$WIN/ostrel.exe" _$q shfolder.dll "")
  n=$((n + 1))
  [[ $real == 1\|?:\\* ]] || { echo "FAIL: $q without a planted library gave \"$real\""; fail=$((fail + 1)); }
  check "$q beside a planted shfolder.dll" \
    "$(WINEDLLOVERRIDES="$WINEDLLOVERRIDES;shfolder=n,b" run "$work" "$app/ostrel.exe" _$q shfolder.dll "")" "$real"
done
docs=$(run "$work" "$WIN/ostrel.exe" _GetDocumentsFolder shfolder.dll "")
docs=${docs#1|}
check "GetDocumentsFolderFS9 beside a planted shfolder.dll" \
  "$(WINEDLLOVERRIDES="$WINEDLLOVERRIDES;shfolder=n,b" run "$work" "$app/ostrel.exe" _GetDocumentsFolderFS9 shfolder.dll "" "")" \
  "1|$docs\\Flight Simulator Files"
no_marker "the folder queries" "$app/planted-shfolder-ran"

# --- a simulator language.dll with start-up code -----------------------------------------------
sim=$work/FS9
mkdir -p "$sim"
cp "$PLANTED/language.dll" "$sim/"
wsim=$(winpath "$sim")
check "GetDocumentsFolderFS9 with a language.dll that has code" \
  "$(run "$work" "$WIN/ostrel.exe" _GetDocumentsFolderFS9 shfolder.dll "$wsim" "")" "1|$docs\\Planted Sim Files"
check "ClearFlightsFS9X with a language.dll that has code" \
  "$(run "$work" "$WIN/ostrel.exe" _ClearFlightsFS9X shfolder.dll "$wsim")" 1
no_marker "the language library" "$sim/planted-language-ran"

# --- ostrel.dll: from the program's own folder, never from the current one ---------------------
alone=$work/alone cwd=$work/cwd
mkdir -p "$alone" "$cwd"
cp "$WIN/ostrel.exe" "$alone/"
cp "$PLANTED/ostrel.dll" "$cwd/"
check "ostrel.exe beside ostrel.dll, run where another one lies" \
  "$(run "$cwd" "$WIN/ostrel.exe" _GetFutureTime 1 1 2000)" 730031
no_marker "ostrel.exe beside ostrel.dll" "$cwd/planted-ostrel-ran"
got=$(run "$cwd" "$alone/ostrel.exe" _GetFutureTime 1 1 2000)
check "ostrel.exe without ostrel.dll beside it" "$got" ""
no_marker "ostrel.exe without ostrel.dll beside it" "$cwd/planted-ostrel-ran"
msg=$(cd "$cwd" && wine "$alone/ostrel.exe" _GetFutureTime 1 1 2000 2>&1 >/dev/null | tr -d '\r')
check "what ostrel.exe says without ostrel.dll" "${msg%% (error*}" "ostrel: cannot load $(winpath "$alone")\\ostrel.dll"

rm -rf "$work"
echo "libraries: $((n - fail)) passed, $fail failed"
[ $fail -eq 0 ]
