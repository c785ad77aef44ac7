; The Windows installer: puts the VST3 bundle where hosts look for it and the program with a
; Start-menu entry, for every user of the machine or for the current user only, and registers an
; uninstaller under Add/Remove Programs. Silent with /S, plus /AllUsers or /CurrentUser (without
; either: all users for an administrator, else the current user); /D=FOLDER, last, chooses the
; VST3 folder. makensis gets VERSION, BUNDLE (the built bundle's folder), PROGRAM_DIR and
; PROGRAM_NAME (the built program) and OUTFILE with -D.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUCT "The Grindle"
!define COMPANY "Velmora"
!define BUNDLE_NAME "${PRODUCT}.vst3"
!define UNINSTALLER_NAME "Uninstall ${PRODUCT}.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${COMPANY} ${PRODUCT}"

; A standard account is never asked for administrator rights and installs for itself; an
; administrator's account is asked once and may still choose the current user only.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODEPAGE_SHOWUSERNAME
!define MULTIUSER_INSTALLMODE_FUNCTION SetFolders
!define MULTIUSER_INSTALLMODE_UNFUNCTION un.SetFolders
!define MULTIUSER_INIT_FUNCTIONQUIT NeedsAdministrator
; MultiUser.nsh looks the uninstaller's up under this name.
!define MULTIUSER_INIT_un.FUNCTIONQUIT un.NeedsAdministrator
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "x64.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${COMPANY}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright ${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_DIRECTORYPAGE_TEXT_TOP "The VST3 plug-in will be installed into the folder where hosts look for VST3 plug-ins. Keep it unless your host scans another folder."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ChosenVst3Dir
; Where Programs go for the chosen users; the program and the uninstaller live in a folder of
; their own there, never in the VST3 folder, which hosts scan.
Var ProgramsDir
Var ProgramDir

!macro SET_FOLDERS
    ${If} $MultiUser.InstallMode == "AllUsers"
        StrCpy $ProgramsDir "$PROGRAMFILES64"
    ${Else}
        StrCpy $ProgramsDir "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $ProgramDir "$ProgramsDir\${COMPANY}\${PRODUCT}"
!macroend

Function SetFolders
    !insertmacro SET_FOLDERS
    ${If} $ChosenVst3Dir != ""
        StrCpy $INSTDIR $ChosenVst3Dir
    ${ElseIf} $MultiUser.InstallMode == "AllUsers"
        StrCpy $INSTDIR "$COMMONFILES64\VST3"
    ${Else}
        ; The VST3 folder of the user's own plug-ins.
        StrCpy $INSTDIR "$ProgramsDir\Common\VST3"
    ${EndIf}
FunctionEnd

Function un.SetFolders
    !insertmacro SET_FOLDERS
FunctionEnd

; What an installer started without the rights for /AllUsers returns: ERROR_ELEVATION_REQUIRED.
!macro NEEDS_ADMINISTRATOR
    SetErrorLevel 740
    Quit
!macroend

Function NeedsAdministrator
    !insertmacro NEEDS_ADMINISTRATOR
FunctionEnd

Function un.NeedsAdministrator
    !insertmacro NEEDS_ADMINISTRATOR
FunctionEnd

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    ; Only /D sets it this early.
    StrCpy $ChosenVst3Dir $INSTDIR
    !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Install"
    ; A bundle left by another version would otherwise keep files this one does not have.
    RMDir /r "$INSTDIR\${BUNDLE_NAME}"
    SetOutPath "$INSTDIR\${BUNDLE_NAME}"
    File /r "${BUNDLE}\*.*"

    SetOutPath "$ProgramDir"
    File "${PROGRAM_DIR}\${PROGRAM_NAME}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$ProgramDir\${PROGRAM_NAME}"

    WriteUninstaller "$ProgramDir\${UNINSTALLER_NAME}"
    ; SHCTX is HKLM for all users and HKCU for the current user.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$ProgramDir\${PROGRAM_NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$ProgramDir\${UNINSTALLER_NAME}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$ProgramDir\${UNINSTALLER_NAME}" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Uninstall"
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ; Only the bundle this installer put there, and the VST3 folder if nothing else is left in it.
    ${If} $0 != ""
        RMDir /r "$0\${BUNDLE_NAME}"
        RMDir "$0"
    ${EndIf}
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$ProgramDir\${PROGRAM_NAME}"
    Delete "$ProgramDir\${UNINSTALLER_NAME}"
    RMDir "$ProgramDir"
    RMDir "$ProgramsDir\${COMPANY}"
    ${If} $MultiUser.InstallMode == "CurrentUser"
        ; The installer may have made these for the user's VST3 folder; only when empty.
        RMDir "$ProgramsDir\Common"
        RMDir "$ProgramsDir"
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
