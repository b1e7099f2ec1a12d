; common.nsh -- what the example installers share: silent, per user, ostrel.dll in $PLUGINSDIR,
; and a check of every result. Defines expected from the makensis command line:
;   OUT      the installer to write
;   DLL      ostrel.dll on the machine that builds the installer
;   PAYLOAD  the folder holding the add-on's files
;   UNINSTALLER (optional) where the installer writes its uninstaller; default $INSTDIR
!include "ostrel.nsh"

OutFile "${OUT}"
RequestExecutionLevel user
SilentInstall silent
SilentUnInstall silent
!ifndef UNINSTALLER
!define UNINSTALLER "$INSTDIR\uninstall-${TAG}.exe"
!endif

Function .onInit
  !insertmacro OstrelExtract "${DLL}"
FunctionEnd

; The simulator folder the installer used, read back by the uninstaller.
Function un.onInit
  !insertmacro OstrelExtract "${DLL}"
  ReadRegStr $INSTDIR HKCU "Software\Kelvane\${TAG}" "Folder"
  StrCmp $INSTDIR "" 0 +3
    SetErrorLevel 3
    Quit
FunctionEnd

; A call that did not give `want` makes the installer end with exit code 2, after the rest of
; its work (a silent installer has no one to ask).
!macro Expect call result want
  StrCmp ${result} ${want} +3
    DetailPrint "${call} gave ${result}, expected ${want}"
    SetErrorLevel 2
!macroend

!macro RememberFolder
  WriteRegStr HKCU "Software\Kelvane\${TAG}" "Folder" "$INSTDIR"
  WriteUninstaller "${UNINSTALLER}"
!macroend

!macro ForgetFolder
  DeleteRegKey HKCU "Software\Kelvane\${TAG}"
  DeleteRegKey /ifempty HKCU "Software\Kelvane"
!macroend
