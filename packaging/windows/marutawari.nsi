; The Windows installer: the game under Program Files, a Start-menu
; shortcut and an uninstaller. /S installs (and uninstall.exe /S removes)
; without a question. Built by scripts/build-windows:
;   makensis -DVERSION=x.y.z -DSTAGE=DIR -DICON=FILE.ico -DOUTFILE=FILE marutawari.nsi
Unicode true
; A 64-bit installer: the default 32-bit stub would put the game in the
; 32-bit Program Files and registry view.
Target amd64-unicode
SetCompressor /SOLID lzma

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\marutawari"

Name "marutawari ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\marutawari"
RequestExecutionLevel admin
Icon "${ICON}"
UninstallIcon "${ICON}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}/marutawari.exe"
  File "${STAGE}/tobaru-hit.wav"
  File "${STAGE}/tobaru-suka.wav"
  File "${STAGE}/*.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\marutawari.lnk" "$INSTDIR\marutawari.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "marutawari"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "Publisher" "marutawari developers"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\marutawari.exe"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\marutawari.lnk"
  Delete "$INSTDIR\marutawari.exe"
  Delete "$INSTDIR\tobaru-hit.wav"
  Delete "$INSTDIR\tobaru-suka.wav"
  ; Earlier builds read the font from beside the game.
  Delete "$INSTDIR\ipag.ttf"
  Delete "$INSTDIR\*.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
