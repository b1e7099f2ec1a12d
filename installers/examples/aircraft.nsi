; aircraft.nsi -- a livery for an aircraft whose aircraft.cfg is built from fragments: the
; fragment cfg.green and its texture folder are copied, then BuildAircraftCfg rebuilds
; aircraft.cfg from the fragments and core.cfg. The uninstaller deletes both and rebuilds again.
!define TAG KELVAIR
Name "Kelvane Green"
InstallDir "C:\FS9\Aircraft\Builder"
!include "common.nsh"

Section
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}\cfg.green"
  SetOutPath "$INSTDIR\texture.green"
  File "${PAYLOAD}\texture.green\*.*"
  !insertmacro OstrelBuildAircraftCfg "$INSTDIR" $0
  !insertmacro Expect BuildAircraftCfg $0 1
  !insertmacro RememberFolder
SectionEnd

Section Uninstall
  Delete "$INSTDIR\cfg.green"
  RMDir /r "$INSTDIR\texture.green"
  !insertmacro OstrelBuildAircraftCfg "$INSTDIR" $0
  !insertmacro Expect BuildAircraftCfg $0 1
  !insertmacro ForgetFolder
SectionEnd
