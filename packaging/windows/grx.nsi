; SPDX-License-Identifier: GPL-3.0-or-later
; The setup program for 64-bit Windows, made by scripts/windows.sh with
;   makensis -DFILES=files.nsh -DOUTFILE=grx-4.0-setup.exe -DLICENCE=LICENSE.txt grx.nsi
; FILES defines the macros GRX_INSTALL_FILES and GRX_REMOVE_FILES, which name
; every file of the program. It installs under Program Files for all users,
; adds a Start-menu entry that starts the program on the e-fed folder in the
; user's documents (the program's own folder is not writable), and an
; uninstaller listed with the system's programs. /S installs and uninstalls
; without asking.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define NAME "GRX"
!define VERSION "4.0"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\GRX"
!include "${FILES}"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
LicenseData "${LICENCE}"
ShowInstDetails show
ShowUninstDetails show

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "GRX"
  !insertmacro GRX_INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Started in the user's documents: --documents makes "GRX e-fed" there with
  ; the sample records on first use.
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\grx.exe" "--documents" "$INSTDIR\grx.exe" 0 \
    SW_SHOWNORMAL "" "Run an e-fed and write its match reports"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The GRX developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\grx.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  ; Only the program's own files: a folder chosen for it that held others
  ; keeps them.
  !insertmacro GRX_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
