#!/usr/bin/env bash
# The environment queries and the saved-flight clean-up under Wine, through ostrel.dll: the
# prefix's real folders (and the same answers from the native build), a simulator language
# library, the registry value CheckNet2 reads, and the product version of ostrel.dll itself.
set -uo pipefail
. "$(dirname "$0")/../../tools/env.sh"
WIN=$BUILD/win NATIVE=$BUILD/native/ostrel
work=$BUILD/environ-wine
rm -rf "$work"; mkdir -p "$work"
. "$ROOT/tests/support/check.sh"
# Calls an export through ostrel.dll; prints the result and any buffer on one line, "|" between.
dll() { wine "$WIN/ostrel.exe" "$@" 2>/dev/null | tr -d '\r' | paste -sd '|'; }
native() { "$NATIVE" "$@" | paste -sd '|'; }
unix_path() { winepath -u "$1" 2>/dev/null | sed 's:/$::'; }

# The three folders: real folders of the prefix, and what the native build finds there too.
declare -A folder
for q in GetAppDataFolder GetCommonAppDataFolder GetDocumentsFolder; do
  got=$(dll _$q shfolder.dll "")
  folder[$q]=${got#1|}
  u=$(unix_path "${folder[$q]}")
  n=$((n + 1))
  if [[ $got != 1\|?:\\* ]] || [ ! -d "$u" ] || [[ $u != "$WINEPREFIX"/* ]]; then
    echo "FAIL: $q gave \"$got\" ($u), no folder of the prefix"; fail=$((fail + 1))
  fi
  check "$q natively on the prefix" "$(native $q shfolder.dll "")" "$got"
done
docs=${folder[GetDocumentsFolder]}
check "three different folders" "$(printf '%s\n' "${folder[@]}" | sort -u | wc -l)" 3

# The simulator's documents folder: the usual name, and the name a language library gives.
sim=$work/FS9 nolang=$work/FS9-nolang
mkdir -p "$sim" "$nolang"
cp "$WIN/testsim/language.dll" "$sim/"
wsim=$(winpath "$sim") wnolang=$(winpath "$nolang")
check "FS9 folder, no simulator folder" "$(dll _GetDocumentsFolderFS9 shfolder.dll "" "")" \
  "1|$docs\\Flight Simulator Files"
check "FS9 folder, no language library" "$(dll _GetDocumentsFolderFS9 shfolder.dll "$wnolang" "")" \
  "1|$docs\\Flight Simulator Files"
check "FS9 folder from language.dll" "$(dll _GetDocumentsFolderFS9 shfolder.dll "$wsim" "")" \
  "1|$docs\\Ostrel Test Sim Files"
check "FS9 folder from language.dll, trailing backslash" \
  "$(dll _GetDocumentsFolderFS9 shfolder.dll "$wsim\\" "")" "1|$docs\\Ostrel Test Sim Files"
check "FS9 folder natively" "$(native GetDocumentsFolderFS9 shfolder.dll "" "")" \
  "1|$docs\\Flight Simulator Files"

# Clearing the six flight files, in both simulator folder names.
flights=("Previous Flight.flt" "Previous Flight.wx" "UI Generated Flight.flt" "UI Generated Flight.wx"
         "UI Generated Temporary Flight.flt" "UI Generated Temporary Flight.wx")
clear_in() {  # $1: folder name, then the call
  local name=$1; shift
  local d
  d=$(unix_path "$docs")/$name
  # The prefix's documents folder may be the user's own: never touch a folder that was there.
  if [ -e "$d" ]; then echo "note: $d exists, $* not checked"; return; fi
  mkdir -p "$d"
  for f in "${flights[@]}" "My Flight.flt"; do echo x > "$d/$f"; done
  check "$* result" "$(dll "$@")" 1
  check "$* leaves" "$(ls "$d" | paste -sd '|')" "My Flight.flt"
  rm -f "$d/My Flight.flt"
  rmdir "$d"
}
clear_in "Ostrel Test Sim Files" _ClearFlightsFS9X shfolder.dll "$wsim"
clear_in "Flight Simulator Files" _ClearFlightsFS9 shfolder.dll
clear_in "Flight Simulator Files" _ClearFlightsFS9X shfolder.dll "$wnolang"
check "ClearFlightsFS9X with nothing to clear" "$(dll _ClearFlightsFS9X shfolder.dll "")" 1

# CheckNet2 with the registry value set and unset.
key='HKLM\Software\Microsoft\NET Framework Setup\NDP\v2.0.50727'
net() {  # $1: type, $2: data
  wine reg add "$key" /v Install /t "$1" /d "$2" /f >/dev/null 2>&1
  dll _CheckNet2
}
wine reg delete "$key" /f >/dev/null 2>&1
check "CheckNet2 without the key" "$(dll _CheckNet2)" 0
check "CheckNet2 with Install 1" "$(net REG_DWORD 1)" 1
check "CheckNet2 with Install 2" "$(net REG_DWORD 2)" 0
check "CheckNet2 with Install \"1\"" "$(net REG_SZ 1)" 0
check "CheckNet2 with an 8-byte Install" "$(net REG_QWORD 1)" 0
wine reg delete "$key" /v Install /f >/dev/null 2>&1
check "CheckNet2 with the key but no value" "$(dll _CheckNet2)" 0
wine reg delete "$key" /f >/dev/null 2>&1

# The product version of ostrel.dll by selector, through the DLL and read natively.
wdll=$(winpath "$WIN/ostrel.dll")
for pair in 0:4 1:0 2:0 3:35 4:4 -1:4; do
  sel=${pair%%:*} want=${pair#*:}
  check "GetVer ostrel.dll $sel" "$(dll _GetVer "$wdll" "$sel")" "$want"
  check "GetVer ostrel.dll $sel natively" "$(native GetVer "$WIN/ostrel.dll" "$sel")" "$want"
done
check "GetVer without a version resource" "$(dll _GetVer "$(winpath "$sim/language.dll")" 0)" 0
check "GetVer without a version resource natively" "$(native GetVer "$sim/language.dll" 0)" 0
check "RefreshDesktop" "$(dll _RefreshDesktop)" 0

rm -rf "$work"
echo "environ: $((n - fail)) passed, $fail failed"
[ $fail -eq 0 ]
