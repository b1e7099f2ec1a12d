; cfs2objects.nsi -- a CFS2 object pack with a mission: the pack's object list is merged into
; GSL\cfs2.gsl (backup GSL\CFS2GSLKELVOBJ.000), a mission is written for one of its blocks, and
; its aircraft are added to the quick combat list. The uninstaller deletes the mission, takes the
; aircraft out of the quick combat list and the pack's blocks out of cfs2.gsl (deleting the
; backups); every other block and option stays.
; BLOCK names the pack's block the mission is made for (a name of 10 characters, "f7e71c.gob").
!define TAG KELVOBJ
Name "Kelvane Airfield Objects"
InstallDir "C:\CFS2"
!include "common.nsh"
!define PACK "$INSTDIR\Addon\Kelvane"

Section
  SetOutPath "${PACK}"
  File "${PAYLOAD}\kelvane.gsl"
  File "${PAYLOAD}\kelvane_planes.txt"
  !insertmacro OstrelAddGSL "$INSTDIR" ${TAG} "${PACK}\kelvane.gsl" $0
  !insertmacro Expect AddGSL $0 2
  CreateDirectory "$INSTDIR\MISSIONS\Kelvane"
  !insertmacro OstrelGSL_Extract_Mission "${BLOCK}" "$INSTDIR\GSL\cfs2.gsl" "$INSTDIR\MISSIONS\Kelvane\Kelvane Strike.msn" "Kelvane Strike" $0
  !insertmacro Expect GSL_Extract_Mission $0 1
  !insertmacro OstrelAddQuickCombat "$INSTDIR" "${PACK}\kelvane_planes.txt" ${TAG} $0
  !insertmacro Expect AddQuickCombat $0 1
  !insertmacro RememberFolder
SectionEnd

Section Uninstall
  Delete "$INSTDIR\MISSIONS\Kelvane\Kelvane Strike.msn"
  RMDir "$INSTDIR\MISSIONS\Kelvane"
  !insertmacro OstrelRemoveQuickCombat "$INSTDIR" ${TAG} $0
  !insertmacro Expect RemoveQuickCombat $0 1
  !insertmacro OstrelRemoveGSL "$INSTDIR" ${TAG} "${PACK}\kelvane.gsl" $0
  !insertmacro Expect RemoveGSL $0 2
  RMDir /r "${PACK}"
  RMDir "$INSTDIR\Addon"
  !insertmacro ForgetFolder
SectionEnd
