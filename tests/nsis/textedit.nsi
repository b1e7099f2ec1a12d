; textedit.nsi -- a real installer that calls ostrel.dll exports by name, as add-on installers do:
; ANSI strings (m), integer results, the C calling convention (?c). Each result goes to results.txt.
Unicode false
Name "ostrel export test"
OutFile "${OUT}"
SilentInstall silent
RequestExecutionLevel user

Var results

!macro Record label
  FileWrite $results "${label}=$0$\r$\n"
!macroend

Section
  FileOpen $results "$EXEDIR\results.txt" w
  System::Call '$EXEDIR\ostrel.dll::_AddTextToFile(m "$EXEDIR\notes.txt", m "Added by the installer$\n", m "NSIS") i .r0 ?c'
  !insertmacro Record AddTextToFile
  System::Call '$EXEDIR\ostrel.dll::_CheckFileText(m "$EXEDIR\notes.txt", m "added BY") i .r0 ?c'
  !insertmacro Record CheckFileText
  System::Call '$EXEDIR\ostrel.dll::_RemoveTextFromFile(m "$EXEDIR\notes.txt", m "line two$\n", m "NSIS") i .r0 ?c'
  !insertmacro Record RemoveTextFromFile
  System::Call '$EXEDIR\ostrel.dll::_DelFileList(m "$EXEDIR\list.txt", m "$EXEDIR", i 1) i .r0 ?c'
  !insertmacro Record DelFileList
  System::Call '$EXEDIR\ostrel.dll::_CheckFileText(m "$EXEDIR\missing.txt", m "") i .r0 ?c'
  !insertmacro Record CheckFileTextMissing
  FileClose $results
SectionEnd
