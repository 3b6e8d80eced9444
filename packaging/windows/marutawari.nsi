; The Windows installer: the game in one folder (under Program Files unless
; /D= names another), a Start-menu shortcut and an uninstaller. There is only
; ever one install: a second setup offers the first one's folder and removes
; the first once the new one is complete. /S installs (and uninstall.exe /S
; removes) without a question. Built by scripts/build-windows:
;   makensis -DVERSION=x.y.z -DSTAGE=DIR -DFILES=FILE.nsh -DICON=FILE.ico -DOUTFILE=FILE marutawari.nsi
; FILES names the staged files with their sizes and CRC-32s
; (for_each_game_file).
;
; Beside the game, setup writes a record of what it installed: each file's
; size and CRC-32, and the folders it created. A file is the game's only
; while it still matches the record; anything else in the folder is left
; alone, and a folder holding another program's file of the same name is
; refused.
;
; Exit status: 0 done; 2 the game is running; 3 another setup or uninstaller
; of the game is at work; 4 the folder cannot be taken (a /D= that is no
; folder, too long, or a folder holding another program's files); 5 a file
; could not be written or replaced, or (the game then installed) its
; shortcut or its entry among the installed programs. With /S the reason
; goes to standard error.
Unicode true
; A 64-bit installer: the default 32-bit stub would put the game in the
; 32-bit Program Files and registry view.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "LogicLib.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\marutawari"
!define SHORTCUT "$SMPROGRAMS\marutawari.lnk"
!define RECORD "marutawari-install.ini"
; One setup or uninstaller at a time, in every session.
!define LOCK "Global\marutawari-setup"
; The game's window class, to tell a running game from a file held open.
!define WINDOW_CLASS "marutawari"
; MAX_PATH (260 with the terminating nul) less the longest name inside the
; folder while it is written ("\marutawari-install.ini~new").
!define LONGEST_FOLDER 232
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
RequestExecutionLevel admin
Icon "${ICON}"
UninstallIcon "${ICON}"

PageEx directory
  PageCallbacks "" "" chosen_folder
PageExEnd
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var failure         ; the message of fail
Var failure_status
Var folder_error    ; why a folder cannot be taken, "" when it can
Var old             ; the folder of the install there is, "" when none
Var created         ; the folders setup made, deepest first, each ending in "|"
Var write_error     ; the file that could not be written or replaced
Var lock
Var staging       ; 1 while new files are being put in place
Var expected      ; a file's entry in a record
Var removing_old  ; 1 while setup removes the install it replaced

; Ends with a message (a message box, or with /S one line on standard
; error) and the exit status.
!macro fail MESSAGE STATUS
  StrCpy $failure "${MESSAGE}"
  StrCpy $failure_status ${STATUS}
  Call ${CALL_UN}fail
!macroend

!macro define_shared un
  Function ${un}fail
    ${If} ${Silent}
      System::Call 'kernel32::GetStdHandle(i -12) p .r0'
      !if "${un}" == "un."
        StrCpy $1 "marutawari uninstaller: $failure$\r$\n"
      !else
        StrCpy $1 "marutawari setup: $failure$\r$\n"
      !endif
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r1, i -1, p 0, i 0, p 0, p 0) i .r2'
      System::Alloc $2
      Pop $3
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r1, i -1, p r3, i r2, p 0, p 0)'
      IntOp $2 $2 - 1
      System::Call 'kernel32::WriteFile(p r0, p r3, i r2, *i .r4, p 0)'
      System::Free $3
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$failure"
    ${EndIf}
    SetErrorLevel $failure_status
    Abort
  FunctionEnd

  ; Only one setup or uninstaller runs at a time; the lock is the process's
  ; until it ends.
  Function ${un}take_the_lock
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${LOCK}") p .r0 ?e'
    Pop $1
    StrCpy $lock $0
    ${If} $1 = 183  ; ERROR_ALREADY_EXISTS
      !insertmacro fail "another setup or uninstaller of marutawari is at work: try again once it has finished." 3
    ${EndIf}
  FunctionEnd

  ; $1 = "SIZE:CRC32" of the file $0, or "" when it cannot be read (or is
  ; larger than any file of the game).
  Function ${un}signature
    StrCpy $1 ""
    System::Call 'kernel32::CreateFileW(w r0, i 0x80000000, i 7, p 0, i 3, i 0, p 0) p .r2'
    ${If} $2 != -1
      System::Call 'kernel32::GetFileSize(p r2, p 0) i .r3'
      ${If} $3 >= 0
      ${AndIf} $3 <= 16777216
        IntOp $4 $3 + 1
        System::Alloc $4
        Pop $4
        System::Call 'kernel32::ReadFile(p r2, p r4, i r3, *i .r5, p 0) i .r6'
        ${If} $6 <> 0
        ${AndIf} $5 = $3
          System::Call 'ntdll::RtlComputeCrc32(i 0, p r4, i r3) i .r5'
          IntFmt $5 "%08x" $5
          StrCpy $1 "$3:$5"
        ${EndIf}
        System::Free $4
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
  FunctionEnd

  ; $7 = 1 when the file $9 of the folder $8 is still the one the folder's
  ; record names.
  Function ${un}recorded
    StrCpy $7 0
    ReadINIStr $expected "$8\${RECORD}" files $9
    ${If} $expected != ""
      StrCpy $0 "$8\$9"
      Call ${un}signature
      StrCmp $1 $expected 0 +2
      StrCpy $7 1
    ${EndIf}
  FunctionEnd

  ; $7 = 1 when the folder $8 holds an install of the game: its record, and
  ; the uninstaller the record names.
  Function ${un}is_install
    StrCpy $9 "uninstall.exe"
    Call ${un}recorded
  FunctionEnd

  ; The folder $0 as Windows takes it: absolute, with forward slashes,
  ; quotes, "." and ".." resolved, no trailing backslash. $folder_error says
  ; why it cannot be taken ("" when it can).
  Function ${un}normalise
    StrCpy $folder_error ""
    StrCpy $1 $0 1 1
    StrCpy $2 $0 1 2
    StrCpy $3 $0 2
    ${If} $0 == ""
      StrCpy $folder_error "no folder was given."
    ${ElseIf} $1 != ":"
    ${AndIf} $3 != "\\"
    ${AndIf} $3 != "//"
      StrCpy $folder_error "$0 is not a full path (it must start with a drive, as C:\Games\marutawari)."
    ${ElseIf} $1 == ":"
    ${AndIf} $2 != "\"
    ${AndIf} $2 != "/"
      StrCpy $folder_error "$0 is not a full path (it must start with a drive, as C:\Games\marutawari)."
    ${Else}
      ; No character Windows refuses in a name (a ":" only after the drive).
      StrLen $4 $0
      StrCpy $5 2
      ${DoWhile} $5 < $4
        StrCpy $6 $0 1 $5
        ${If} $6 == ":"
        ${OrIf} $6 == "*"
        ${OrIf} $6 == "?"
        ${OrIf} $6 == '"'
        ${OrIf} $6 == "<"
        ${OrIf} $6 == ">"
        ${OrIf} $6 == "|"
          StrCpy $folder_error "$0 holds $6, which Windows does not allow in a folder's name."
          ${Break}
        ${EndIf}
        IntOp $5 $5 + 1
      ${Loop}
    ${EndIf}
    ${If} $folder_error == ""
      ; Of a path that need not exist yet.
      StrCpy $1 ""
      System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
      ${If} $2 <= 0
      ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
        StrCpy $folder_error "$0 is not a folder Windows can name."
      ${Else}
        StrCpy $0 $1
        ; "C:\" keeps its backslash; "C:\Games\" loses it.
        StrLen $4 $0
        StrCpy $2 $0 1 -1
        ${If} $2 == "\"
        ${AndIf} $4 > 3
          StrCpy $0 $0 -1
          StrLen $4 $0
        ${EndIf}
        ${If} $4 > ${LONGEST_FOLDER}
          StrCpy $folder_error "the folder's name is $4 characters long; Windows takes at most ${LONGEST_FOLDER} for the game's folder."
        ${ElseIf} ${FileExists} "$0"
        ${AndIfNot} ${FileExists} "$0\*.*"
          StrCpy $folder_error "$0 is a file, not a folder."
        ${EndIf}
      ${EndIf}
    ${EndIf}
  FunctionEnd

  ; $1 = 1 when a game started from the folder $0 is running (its window is
  ; up). A file of the game merely held open by another program is not.
  Function ${un}game_runs_in
    StrCpy $1 0
    StrCpy $2 0
    ${Do}
      System::Call 'user32::FindWindowExW(p 0, p r2, w "${WINDOW_CLASS}", p 0) p .r2'
      ${If} $2 == 0
        ${Break}
      ${EndIf}
      System::Call 'user32::GetWindowThreadProcessId(p r2, *i .r3)'
      ; PROCESS_QUERY_LIMITED_INFORMATION
      System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r3) p .r4'
      ${If} $4 != 0
        System::Call 'kernel32::QueryFullProcessImageNameW(p r4, i 0, w .r5, *i ${NSIS_MAX_STRLEN}) i .r6'
        System::Call 'kernel32::CloseHandle(p r4)'
        ${If} $6 <> 0
        ${AndIf} $5 == "$0\marutawari.exe"
          StrCpy $1 1
          ${Break}
        ${EndIf}
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; Refuses, when the player does not close it (silently: at once), while the
  ; game runs from the folder $0.
  Function ${un}not_while_running
    retry:
    Call ${un}game_runs_in
    ${If} $1 = 1
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "marutawari is running from $0.$\r$\nClose the game, then choose Retry." \
        /SD IDCANCEL IDRETRY retry
      !insertmacro fail "marutawari is running from $0: nothing was changed." 2
    ${EndIf}
  FunctionEnd

  ; $1 = 1 when the folder $R0 holds nothing.
  Function ${un}folder_is_empty
    StrCpy $1 1
    FindFirst $2 $3 "$R0\*.*"
    ${DoWhile} $3 != ""
      ${If} $3 != "."
      ${AndIf} $3 != ".."
        StrCpy $1 0
        ${Break}
      ${EndIf}
      FindNext $2 $3
    ${Loop}
    FindClose $2
  FunctionEnd

  ; Removes the install in the folder $R0: only the files that are still
  ; the ones installed, then the folders setup made if they are empty. The
  ; game goes first: while it runs (or another program holds it open) it
  ; cannot be deleted, and then nothing else goes either.
  Function ${un}remove_install
    StrCpy $0 $R0
    Call ${un}not_while_running
    retry:
    StrCpy $8 $R0
    StrCpy $9 "marutawari.exe"
    Call ${un}recorded
    ${If} $7 = 1
      ClearErrors
      Delete "$R0\marutawari.exe"
      StrCpy $1 0
      IfErrors 0 +2
      StrCpy $1 1
      ${If} $1 = 1
      ${AndIf} $removing_old = 1
        ; The new install is complete: the old one stays as it is.
        DetailPrint "$R0\marutawari.exe is in use: the earlier install there was left."
        Return
      ${ElseIf} $1 = 1
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
          "$R0\marutawari.exe is in use by another program.$\r$\nClose it, then choose Retry." \
          /SD IDCANCEL IDRETRY retry
        !insertmacro fail "$R0\marutawari.exe is in use by another program: nothing was changed." 5
      ${EndIf}
    ${EndIf}
    !insertmacro for_each_game_file remove_recorded
    ReadINIStr $R3 "$R0\${RECORD}" folders created
    ${If} $EXEPATH == "$R0\uninstall.exe"
      ; Run in place (_?=), the uninstaller cannot delete itself; it and the
      ; record stay, so the folder is still known as the game's.
    ${Else}
      StrCpy $9 "uninstall.exe"
      Call ${un}recorded
      ${If} $7 = 1
        ; uninstall.exe hands the work to a copy of itself and exits; until
        ; it has, its file cannot be deleted. On a loaded machine that takes
        ; a while, so the copy tries again for up to 10 s.
        StrCpy $R2 0
        ${Do}
          ClearErrors
          Delete "$R0\uninstall.exe"
          ${IfNot} ${Errors}
          ${OrIf} $R2 >= 100
            ${Break}
          ${EndIf}
          IntOp $R2 $R2 + 1
          Sleep 100
        ${Loop}
      ${EndIf}
      Delete "$R0\${RECORD}"
    ${EndIf}
    ; Only when empty: a folder may hold the player's own files. A setup
    ; that has just ended there may hold it a moment longer as its working
    ; folder (wine keeps an ended process about for a second or two), so an
    ; empty folder that will not go is tried again for up to 3 s.
    StrCpy $R2 0
    ${Do}
      RMDir "$R0"
      ${IfNot} ${FileExists} "$R0\*.*"
      ${OrIf} $R2 >= 30
        ${Break}
      ${EndIf}
      Call ${un}folder_is_empty
      ${If} $1 = 0
        ${Break}
      ${EndIf}
      IntOp $R2 $R2 + 1
      Sleep 100
    ${Loop}
    ${Do}
      StrCpy $4 $R3 1024
      ${If} $4 == ""
        ${Break}
      ${EndIf}
      ; The first folder of the list, up to its "|".
      StrCpy $5 0
      ${Do}
        StrCpy $6 $R3 1 $5
        ${If} $6 == "|"
        ${OrIf} $6 == ""
          ${Break}
        ${EndIf}
        IntOp $5 $5 + 1
      ${Loop}
      StrCpy $4 $R3 $5
      IntOp $5 $5 + 1
      StrCpy $R3 $R3 "" $5
      ${If} $4 != ""
        RMDir "$4"
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend

!macro remove_recorded NAME SIZE CRC
  ${If} "${NAME}" != "marutawari.exe"
    StrCpy $8 $R0
    StrCpy $9 "${NAME}"
    Call ${CALL_UN}recorded
    ${If} $7 = 1
      Delete "$R0\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

; CALL_UN: the prefix of the functions fail and remove_recorded call.
!define CALL_UN ""
!insertmacro define_shared ""
!undef CALL_UN
!define CALL_UN "un."
!insertmacro define_shared "un."
!undef CALL_UN
!define CALL_UN ""

; /D= as written: anywhere after the options, unquoted ("/D=C:\My Games"
; last, as NSIS takes it), or quoted as a whole ("/D=C:\My Games\x", as
; PowerShell passes it) or after the "=". $R1 = 1 when given, $R2 its text.
Function find_folder_option
  StrCpy $R1 0
  System::Call 'kernel32::GetCommandLineW() p .r0'
  System::Call 'kernel32::lstrlenW(p r0) i .r1'
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    !insertmacro fail "the command line is $1 characters long; setup takes at most ${NSIS_MAX_STRLEN}." 4
  ${EndIf}
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  IntOp $2 $1 - 3
  ${DoWhile} $2 > 0
    StrCpy $3 $0 3 $2
    IntOp $4 $2 - 1
    StrCpy $4 $0 1 $4
    StrCpy $5 0
    ${If} $3 == "/D="
      ${If} $4 == " "
      ${OrIf} $4 == '"'
      ${OrIf} $4 == "$\t"
        StrCpy $5 1
      ${EndIf}
    ${EndIf}
    ${If} $5 = 1
      IntOp $2 $2 + 3
      StrCpy $R2 $0 "" $2
      StrCpy $R1 1
      ${If} $4 == '"'
        ; Up to the closing quote.
        StrCpy $5 0
        ${Do}
          StrCpy $6 $R2 1 $5
          ${If} $6 == '"'
          ${OrIf} $6 == ""
            ${Break}
          ${EndIf}
          IntOp $5 $5 + 1
        ${Loop}
        StrCpy $R2 $R2 $5
      ${Else}
        ; The rest of the line, without trailing blanks or quotes round it.
        ${Do}
          StrCpy $6 $R2 1 -1
          ${If} $6 != " "
          ${AndIf} $6 != "$\t"
            ${Break}
          ${EndIf}
          StrCpy $R2 $R2 -1
        ${Loop}
        StrCpy $6 $R2 1
        StrCpy $7 $R2 1 -1
        StrLen $8 $R2
        ${If} $6 == '"'
        ${AndIf} $7 == '"'
        ${AndIf} $8 >= 2
          StrCpy $R2 $R2 -1 1
        ${EndIf}
      ${EndIf}
      ${Break}
    ${EndIf}
    IntOp $2 $2 - 1
  ${Loop}
FunctionEnd

Function .onInit
  SetShellVarContext all
  Call take_the_lock
  Call find_folder_option
  ${If} $R1 = 1
    StrCpy $0 $R2
    Call normalise
    ${If} $folder_error != ""
      !insertmacro fail "cannot install into that folder: $folder_error" 4
    ${EndIf}
    StrCpy $INSTDIR $0
  ${Else}
    ; A second setup goes where the first one is, if that is an install.
    ReadRegStr $0 HKLM "${KEY}" "InstallLocation"
    ${If} $0 != ""
      Call normalise
      StrCpy $8 $0
      ${If} $folder_error == ""
        Call is_install
        ${If} $7 = 1
          StrCpy $INSTDIR $8
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

; $folder_error names a file of the game's in $INSTDIR that is not the one
; the folder's record names (another program's, or one changed since).
!macro check_name NAME SIZE CRC
  ${If} $folder_error == ""
  ${AndIf} ${FileExists} "$INSTDIR\${NAME}"
    StrCpy $8 $INSTDIR
    StrCpy $9 "${NAME}"
    Call recorded
    ${If} $7 <> 1
      StrCpy $folder_error "$INSTDIR holds a file ${NAME} that marutawari did not install; choose another folder."
    ${EndIf}
  ${EndIf}
!macroend

Function check_folder
  StrCpy $0 $INSTDIR
  Call normalise
  ${If} $folder_error == ""
    StrCpy $INSTDIR $0
    !insertmacro for_each_game_file check_name
    !insertmacro check_name "uninstall.exe" "" ""
  ${EndIf}
FunctionEnd

Function chosen_folder
  Call check_folder
  ${If} $folder_error != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "Cannot install there: $folder_error"
    Abort
  ${EndIf}
FunctionEnd

; The new files are written beside their places as NAME~new and checked;
; only then do the old ones go aside (NAME~old) and the new ones take
; their names. Any failure puts everything back as it was.
!macro stage NAME SIZE CRC
  ${If} $write_error == ""
    ClearErrors
    File "/oname=${NAME}~new" "${STAGE}\${NAME}"
    ${If} ${Errors}
      StrCpy $write_error "$INSTDIR\${NAME}"
    ${Else}
      StrCpy $0 "$INSTDIR\${NAME}~new"
      Call signature
      StrCmp $1 "${SIZE}:${CRC}" +2
      StrCpy $write_error "$INSTDIR\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

!macro record NAME SIZE CRC
  WriteINIStr "$INSTDIR\${RECORD}~new" files "${NAME}" "${SIZE}:${CRC}"
!macroend

!macro set_aside NAME SIZE CRC
  ${If} $write_error == ""
  ${AndIf} ${FileExists} "$INSTDIR\${NAME}"
    Delete "$INSTDIR\${NAME}~old"
    ClearErrors
    Rename "$INSTDIR\${NAME}" "$INSTDIR\${NAME}~old"
    ${If} ${Errors}
      StrCpy $write_error "$INSTDIR\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

!macro put_in_place NAME SIZE CRC
  ${If} $write_error == ""
    ClearErrors
    Rename "$INSTDIR\${NAME}~new" "$INSTDIR\${NAME}"
    ${If} ${Errors}
      StrCpy $write_error "$INSTDIR\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

!macro put_back NAME SIZE CRC
  Delete "$INSTDIR\${NAME}~new"
  ${If} ${FileExists} "$INSTDIR\${NAME}~old"
    ${IfNot} ${FileExists} "$INSTDIR\${NAME}"
      Rename "$INSTDIR\${NAME}~old" "$INSTDIR\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

!macro drop_old NAME SIZE CRC
  Delete "$INSTDIR\${NAME}~old"
!macroend

!macro for_each_installed_file DO
  !insertmacro for_each_game_file ${DO}
  !insertmacro ${DO} "uninstall.exe" "" ""
  !insertmacro ${DO} "${RECORD}" "" ""
!macroend

; Undoes a setup that failed: the files as they were, no folder it made.
Function put_everything_back
  !insertmacro for_each_installed_file put_back
  StrCpy $R0 $created
  ${Do}
    StrCpy $5 0
    ${Do}
      StrCpy $6 $R0 1 $5
      ${If} $6 == "|"
      ${OrIf} $6 == ""
        ${Break}
      ${EndIf}
      IntOp $5 $5 + 1
    ${Loop}
    ${If} $5 = 0
      ${Break}
    ${EndIf}
    StrCpy $4 $R0 $5
    IntOp $5 $5 + 1
    StrCpy $R0 $R0 "" $5
    RMDir "$4"
  ${Loop}
FunctionEnd

Function .onInstFailed
  ${If} $staging = 1
    Call put_everything_back
  ${EndIf}
FunctionEnd

Section
  SetShellVarContext all
  Call check_folder
  ${If} $folder_error != ""
    !insertmacro fail "cannot install into that folder: $folder_error" 4
  ${EndIf}

  ; The install there is: only a folder that really holds one.
  StrCpy $old ""
  ReadRegStr $0 HKLM "${KEY}" "InstallLocation"
  ${If} $0 != ""
    Call normalise
    StrCpy $8 $0
    ${If} $folder_error == ""
      Call is_install
      ${If} $7 = 1
        StrCpy $old $8
      ${EndIf}
    ${EndIf}
  ${EndIf}
  StrCpy $0 $INSTDIR
  Call not_while_running
  ${If} $old != ""
    StrCpy $0 $old
    Call not_while_running
  ${EndIf}

  ; The folders to make, deepest first; those setup made before are kept
  ; in the record as well.
  StrCpy $created ""
  StrCpy $0 $INSTDIR
  ${Do}
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $created "$created$0|"
    StrLen $1 $0
    ${Do}
      IntOp $1 $1 - 1
      StrCpy $2 $0 1 $1
      ${If} $2 == "\"
      ${OrIf} $1 <= 0
        ${Break}
      ${EndIf}
    ${Loop}
    ${If} $1 <= 2
      ${Break}
    ${EndIf}
    StrCpy $0 $0 $1
  ${Loop}
  ReadINIStr $0 "$INSTDIR\${RECORD}" folders created
  StrCpy $created "$created$0"

  StrCpy $write_error ""
  StrCpy $staging 1
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $write_error "$INSTDIR"
  ${Else}
    SetOutPath "$INSTDIR"
  ${EndIf}
  !insertmacro for_each_game_file stage
  ${If} $write_error == ""
    ClearErrors
    WriteUninstaller "$INSTDIR\uninstall.exe~new"
    StrCpy $0 "$INSTDIR\uninstall.exe~new"
    Call signature
    ${If} $1 == ""
      StrCpy $write_error "$INSTDIR\uninstall.exe"
    ${Else}
      Delete "$INSTDIR\${RECORD}~new"
      !insertmacro for_each_game_file record
      WriteINIStr "$INSTDIR\${RECORD}~new" files "uninstall.exe" $1
      WriteINIStr "$INSTDIR\${RECORD}~new" folders created $created
      FlushINI "$INSTDIR\${RECORD}~new"
      ReadINIStr $2 "$INSTDIR\${RECORD}~new" files "uninstall.exe"
      ${If} $2 != $1
        StrCpy $write_error "$INSTDIR\${RECORD}"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  !insertmacro for_each_installed_file set_aside
  !insertmacro for_each_installed_file put_in_place
  ${If} $write_error != ""
    Call put_everything_back
    StrCpy $staging 0
    !insertmacro fail "could not write $write_error (the folder or drive may not be writable, or a file is in use); the game was left as it was." 5
  ${EndIf}
  !insertmacro for_each_installed_file drop_old
  StrCpy $staging 0

  ; Complete: now the install there was goes, if it was elsewhere.
  ${If} $old != ""
  ${AndIf} $old != $INSTDIR
    StrCpy $R0 $old
    StrCpy $removing_old 1
    Call remove_install
    StrCpy $removing_old 0
  ${EndIf}
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${KEY}"
  ; NSIS only flags a shortcut or a registry value it could not write.
  ClearErrors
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
  ${If} ${Errors}
    !insertmacro fail "the game is installed in $INSTDIR, but its Start-menu shortcut or its entry among the installed programs could not be written; $INSTDIR\uninstall.exe removes it." 5
  ${EndIf}
SectionEnd

Function un.onInit
  SetShellVarContext all
  Call un.take_the_lock
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  StrCpy $0 $INSTDIR
  Call un.normalise
  StrCpy $R0 $0
  Call un.remove_install
  ; The entry and the shortcut are this install's when the entry names this
  ; folder (however written), or a folder that holds no install (moved or
  ; renamed away). Another install's stay.
  ReadRegStr $0 HKLM "${KEY}" "InstallLocation"
  StrCpy $7 0
  ${If} $0 != ""
    Call un.normalise
    ${If} $folder_error == ""
    ${AndIf} $0 != $R0
      StrCpy $8 $0
      Call un.is_install
    ${EndIf}
  ${EndIf}
  ${If} $7 <> 1
    Delete "${SHORTCUT}"
    DeleteRegKey HKLM "${KEY}"
  ${EndIf}
SectionEnd
