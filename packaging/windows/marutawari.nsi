; The Windows installer: the game in one folder (under Program Files unless
; /D= names another), a Start-menu shortcut and an uninstaller. There is only
; ever one install: a second setup offers the first one's folder and removes
; the first before it installs. /S installs (and uninstall.exe /S removes)
; without a question. Built by scripts/build-windows:
;   makensis -DVERSION=x.y.z -DSTAGE=DIR -DFILES=FILE.nsh -DICON=FILE.ico -DOUTFILE=FILE marutawari.nsi
; FILES names the staged files (for_each_game_file); the installer installs
; and the uninstaller removes exactly those, by name.
Unicode true
; A 64-bit installer: the default 32-bit stub would put the game in the
; 32-bit Program Files and registry view.
Target amd64-unicode
SetCompressor /SOLID lzma

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\marutawari"
!define SHORTCUT "$SMPROGRAMS\marutawari.lnk"
!include "${FILES}"

Name "marutawari ${VERSION}"
OutFile "${OUTFILE}"
; The version Explorer shows in the setup's properties.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "marutawari"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "marutawari ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "marutawari developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 the marutawari developers"
InstallDir "$PROGRAMFILES64\marutawari"
; A second setup goes where the first one is.
InstallDirRegKey HKLM "${KEY}" "InstallLocation"
RequestExecutionLevel admin
Icon "${ICON}"
UninstallIcon "${ICON}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!macro install_file NAME
  File "${STAGE}\${NAME}"
!macroend

!macro remove_file NAME
  Delete "$R0\${NAME}"
!macroend

; Removes the install in the folder $R0. The game goes first: while it runs
; its executable cannot be deleted, and then nothing else may go either, or
; the game would be left behind with nothing that could remove it. Aborts,
; with nothing changed, when the player does not close it (silently: at once).
!macro define_remove_install un
  Function ${un}remove_install
    retry:
    ClearErrors
    IfFileExists "$R0\marutawari.exe" 0 game_gone
    Delete "$R0\marutawari.exe"
    IfErrors 0 game_gone
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "marutawari is running from $R0.$\r$\nClose the game, then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort "marutawari is running: nothing was changed."
    game_gone:
    !insertmacro for_each_game_file remove_file
    ; Earlier builds read the font from beside the game.
    Delete "$R0\ipag.ttf"
    ; uninstall.exe hands the work to a copy of itself and exits; until it
    ; has, its file cannot be deleted. On a loaded machine that takes a while,
    ; so the copy tries again for up to 10 s.
    StrCpy $R2 0
    delete_uninstaller:
    ClearErrors
    Delete "$R0\uninstall.exe"
    IfErrors 0 uninstaller_gone
    IntOp $R2 $R2 + 1
    IntCmp $R2 100 uninstaller_gone
    Sleep 100
    Goto delete_uninstaller
    uninstaller_gone:
    ; Only when empty: the folder may hold the player's own files.
    RMDir "$R0"
    ; The shortcut and the key belong to the install they point at.
    ReadRegStr $R1 HKLM "${KEY}" "InstallLocation"
    StrCmp $R1 $R0 0 done
    Delete "${SHORTCUT}"
    DeleteRegKey HKLM "${KEY}"
    done:
  FunctionEnd
!macroend
!insertmacro define_remove_install ""
!insertmacro define_remove_install "un."

Section
  SetShellVarContext all
  ; One install: the one there is goes first, wherever it is.
  ReadRegStr $R0 HKLM "${KEY}" "InstallLocation"
  StrCmp $R0 "" install
  IfFileExists "$R0\uninstall.exe" 0 install
  Call remove_install
  install:
  SetOutPath "$INSTDIR"
  !insertmacro for_each_game_file install_file
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\marutawari.exe"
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
  StrCpy $R0 "$INSTDIR"
  Call un.remove_install
SectionEnd
