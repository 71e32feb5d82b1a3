; The installer of the Windows build (made by windows/package.sh with Debian's makensis).
; A per-user install: no administrator is asked for. The program goes to the user's own
; programs folder, a Start-menu entry and an uninstaller with it. The uninstaller keeps the
; player's settings and hall of fame (%APPDATA%\tq) unless asked: its page has a box for
; them, and a silent run takes /REMOVESETTINGS.
;   makensis -DFILES=FILES.NSH -DICON=TQ.ICO -DOUTFILE=SETUP.EXE windows/tq.nsi
; FILES.NSH, written by package.sh from the folder the zip is made of, holds two macros:
; TQ_INSTALL_FILES (a File line for each) and TQ_REMOVE_FILES (a Delete line for each).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NAME "TORQUAN WORM DIMENSION"
!define VERSION "1.10"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TorquanWormDimension"

Name "${NAME} V${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "1.10.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} V${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The ${NAME} developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "2026 The ${NAME} developers"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "${FILES}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tq.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "${NAME}" SecGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro TQ_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tq.exe" "" "$INSTDIR\tq.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME} V${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The ${NAME} developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tq.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.${NAME}" UnSecGame
  SectionIn RO
  Delete "$SMPROGRAMS\${NAME}.lnk"
  ; Only the files the installer put there: the folder may have been chosen with others in.
  !insertmacro TQ_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Not chosen unless the player ticks it (or a silent run is given /REMOVESETTINGS).
Section /o "un.Settings and hall of fame" UnSecSettings
  Delete "$APPDATA\tq\tq.cfg"
  RMDir "$APPDATA\tq"
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  IfErrors +2
  SectionSetFlags ${UnSecSettings} ${SF_SELECTED}
FunctionEnd
