; The installer of torvaval for 64-bit Windows (makensis; see
; scripts/package-windows.sh, which gives the defines below).
;   VERSION   the program's version, as its About box shows it
;   STAGE     the folder of the files to install
;   FILES     an include with the File lines of STAGE
;   REMOVE    an include with the Delete and RMDir lines of those files
;   OUTFILE   the installer to write
;   ICON      the program's icon (.ico)
;   SIZE_KB   the installed files' size in KiB
;   SIGN_TOOL a command that signs the file it is given in place (optional):
;             the uninstaller, which the installer writes, is signed with it
; It installs into a folder the operator can write (C:\TORVA unless chosen
; otherwise), where the program keeps usuarios.dat, the profiles' .reg files,
; Respalda and the send and receive folders: the installer writes only its own
; files, and the uninstaller removes only those, by name.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define APP "torvaval"
!define TITLE "TORVA - Centro de Prevalidación"
!define PUBLISHER "TORVA Centro de Prevalidación"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define SETTINGS_KEY "Software\TORVA\${APP}"
!define UNINSTALLER "desinstalar.exe"

Name "${TITLE}"
Caption "${TITLE} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "C:\TORVA"
; An update goes where the last installation went.
InstallDirRegKey HKCU "${SETTINGS_KEY}" "InstallDir"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1034 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1034 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1034 "FileDescription" "Instalación de ${TITLE}"
VIAddVersionKey /LANG=1034 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_DIRECTORYPAGE_TEXT_TOP "Los perfiles (usuarios.dat, los archivos .reg), Respalda y las carpetas de envío y recepción quedan en esta carpeta: elija una en la que usted pueda escribir. Una instalación anterior en la misma carpeta se actualiza y conserva los perfiles."
!define MUI_FINISHPAGE_RUN "$INSTDIR\torvaval.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir ${TITLE}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

!ifdef SIGN_TOOL
!uninstfinalize '"${SIGN_TOOL}" "%1"'
!endif

Section "Programa"
    SetOutPath "$INSTDIR"
    SetOverwrite on
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The Start menu of the one who installs.
    SetShellVarContext current
    CreateDirectory "$SMPROGRAMS\TORVA"
    CreateShortcut "$SMPROGRAMS\TORVA\${TITLE}.lnk" "$INSTDIR\torvaval.exe" "" \
        "$INSTDIR\torvaval.exe" 0 SW_SHOWNORMAL "" "${TITLE}"
    CreateShortcut "$SMPROGRAMS\TORVA\Desinstalar ${APP}.lnk" "$INSTDIR\${UNINSTALLER}"

    ; "Apps & features".
    WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\torvaval.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    ; The installed files by name: the profiles and the folders the
    ; program made stay, and so does the folder that holds them.
    !include "${REMOVE}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    SetShellVarContext current
    Delete "$SMPROGRAMS\TORVA\${TITLE}.lnk"
    Delete "$SMPROGRAMS\TORVA\Desinstalar ${APP}.lnk"
    RMDir "$SMPROGRAMS\TORVA"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\TORVA"
SectionEnd
