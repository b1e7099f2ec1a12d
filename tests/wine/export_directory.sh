#!/usr/bin/env bash
# ostrel.dll's export directory read back from the file: exactly the 58 names below, at ordinals
# 1 to 58 in this order, under the DLL name ostrel.dll; and the command-line front ends (native
# and ostrel.exe through the DLL) list the same 58. The list is kept here on purpose, apart
# from the export table, so that a row lost from the table cannot go unnoticed.
set -uo pipefail
. "$(dirname "$0")/../../tools/env.sh"
WIN=$BUILD/win
want=$(cat <<'NAMES'
_RefreshDesktop
_GetAppDataFolder
_GetCommonAppDataFolder
_GetDocumentsFolder
_GetDocumentsFolderFS9
_ClearFlightsFS9
_ClearFlightsFS9X
_ISCompareDate
_CheckNet2
_CopyRoute
_RemoveRoute
_SetSceneryCfg
_UnSetSceneryCfg
_SetSceneryCfgX
_SetSceneryVis
_UnSetSceneryVis
_AddQuickCombat
_RemoveQuickCombat
_AddTextToFile
_RemoveTextFromFile
_AddFileToFile
_CheckFileText
_DelFileList
_RenameFileList
_GetTimeWithOffset
_GetFutureTime
_ShellFile
_SetFS2000Cfg
_SetCFS2Cfg
_SetFS2002Cfg
_SetCfg
_GSL_AddGob
_GSL_GetGob
_GSL_RemGob
_GSL_Gob2Lay
_GSL_Lay2Gob
_GSL_Lays2Gob
_GSL_Extract_Layout
_GSL_Extract_Mission
_GSL_Extract_Mission_Head
_GSL_Insert_Layout
_GSL_Merge
_GSL_Split
_GSL_Extract_List
_GSL_Merge_Layouts
@GSL_Lay2Mis$qpct1t1
@GSL_Merge_Gobs$qpct1t1
@GSL_Split_List$qpct1
_AddGSL
_RemoveGSL
_BuildAircraftCfg
_RenameExtension
_UpdateAircraftCfg
_SetCFS2Cheat
_SetSectionEntry
_RemoveSection
_SetXML
_GetVer
NAMES
)
want=$(awk '{print NR, $0}' <<<"$want")
status=0
compare() {  # $1: what, $2: "ordinal name" lines
  if [ "$2" = "$want" ]; then
    echo "$1: the 58 exports at their ordinals"
  else
    echo "FAIL: $1 differs from the 58 exports (< expected, > found):"
    diff <(echo "$want") <(echo "$2") | grep '^[<>]'
    status=1
  fi
}
dump=$(i686-w64-mingw32-objdump -p "$WIN/ostrel.dll")
[ "$(awk '$1 == "Name" {print $3; exit}' <<<"$dump")" = ostrel.dll ] || { echo "FAIL: the DLL's own name"; status=1; }
base=$(awk '/^Ordinal Base/ {print $3; exit}' <<<"$dump")
have=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[ *[0-9]+\]' |
       sed 's/^\s*\[\s*\([0-9]*\)\] \(.*\)$/\1 \2/' | awk -v b="$base" '{print $1 + b, $2}' | sort -n)
compare "export directory of ostrel.dll" "$have"
compare "ostrel --list" "$("$BUILD/native/ostrel" --list | awk '{print $1, $2}')"
compare "ostrel.exe --list" "$( cd "$WIN" && wine ostrel.exe --list | tr -d '\r' | awk '{print $1, $2}')"
exit $status
