; VOV's installer for Windows, in French, for the current user alone: no administrator
; rights. It installs vov.exe and vov-readings.exe with the DLLs they load, asks where the
; station's logger writes, and starts VOV there from a Start-menu shortcut and, unless told
; not to, from one in the Startup folder at every logon. The uninstaller takes away what
; the installer put, never the logger's folder.
;
; Built by packaging/windows/CMakeLists.txt, which defines VERSION, PUBLISHER, ICON,
; OUTFILE and the two generated lists: FILES (what goes in) and UNFILES (what goes out).
;
; Silent use (see README.md):
;     vov-<version>-setup.exe /S /DOSSIER=C:\meteo [/DEMARRAGE=non] [/D=install folder]
; Exit status 2: /DOSSIER missing (and no earlier choice), not absolute, or not creatable;
; /DEMARRAGE neither oui nor non.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include StrFunc.nsh
${StrRep}

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\VOV"
!define Shortcut "VOV.lnk"

Name "VOV"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\VOV"
InstallDirRegKey HKCU "${UninstallKey}" "InstallLocation"
BrandingText "VOV ${VERSION}"

Var LogFolder        ; where the logger writes: the shortcuts' working folder
Var StartAtLogon     ; 1: a shortcut in the Startup folder too
Var MadeFolder       ; the outermost folder the installation makes: $INSTDIR or one above it
Var LogFolderField
Var StartAtLogonBox

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
Page custom LogFolderPage LogFolderPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Démarrer VOV maintenant"
!define MUI_FINISHPAGE_RUN_FUNCTION StartVov
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "VOV"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de VOV"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "© ${PUBLISHER}"  ; a key Windows expects

; The VOVs running from a folder, so that its files can be replaced or removed. Each is asked
; to quit as its menu's "Quitter" does: WM_QUIT to the threads that own its windows, which
; Qt's event loop takes as a quit request, so that its sun leaves the notification area.
; Those still running 5 seconds later are ended. VOV holds nothing unsaved: its only write,
; ConfigConsole.txt, happens once at its first start.
;     Push FOLDER, Push ACTION, Call [un.]ForEachVov, Pop COUNT
; ACTION: count, quit (ask each to quit) or end (end each, waiting for it).
!macro InstallationFunctions un
Function ${un}ForEachVov
    Exch $R1  ; action
    Exch
    Exch $R0  ; folder
    Push $R2
    Push $R3
    Push $R4
    Push $R5
    Push $R6
    Push $R7
    Push $R8
    Push $R9
    Push $0
    Push $1
    StrCpy $R0 "$R0\vov.exe"
    StrCpy $R9 0
    ; 4,096 process identifiers, far more than a desktop runs
    System::Alloc 16384
    Pop $R2
    System::Call "kernel32::K32EnumProcesses(p R2, i 16384, *i .R3) i .r0"
    ${If} $0 = 0
        StrCpy $R3 0
    ${EndIf}
    IntOp $R3 $R3 / 4
    StrCpy $R4 0
    ${DoWhile} $R4 < $R3
        IntOp $0 $R4 * 4
        IntPtrOp $0 $R2 + $0
        System::Call "*$0(i .R5)"
        ; PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE
        System::Call "kernel32::OpenProcess(i 0x101001, i 0, i R5) p .R6"
        ${If} $R6 P<> 0
            System::Call "kernel32::QueryFullProcessImageNameW(p R6, i 0, w .R7, *i ${NSIS_MAX_STRLEN}) i .r0"
            ${If} $0 <> 0
            ${AndIf} $R7 == $R0
                IntOp $R9 $R9 + 1
                ${If} $R1 == "quit"
                    ; Every top-level window of that process: its thread gets WM_QUIT.
                    StrCpy $R7 0
                    ${Do}
                        System::Call "user32::FindWindowExW(p 0, p R7, p 0, p 0) p .R7"
                        ${IfThen} $R7 P= 0 ${|} ${ExitDo} ${|}
                        System::Call "user32::GetWindowThreadProcessId(p R7, *i .R8) i .r1"
                        ${If} $R8 = $R5
                            System::Call "user32::PostThreadMessageW(i r1, i 0x12, p 0, p 0)"
                        ${EndIf}
                    ${Loop}
                ${ElseIf} $R1 == "end"
                    System::Call "kernel32::TerminateProcess(p R6, i 1)"
                    System::Call "kernel32::WaitForSingleObject(p R6, i 5000)"
                ${EndIf}
            ${EndIf}
            System::Call "kernel32::CloseHandle(p R6)"
        ${EndIf}
        IntOp $R4 $R4 + 1
    ${Loop}
    System::Free $R2
    StrCpy $R0 $R9
    Pop $1
    Pop $0
    Pop $R9
    Pop $R8
    Pop $R7
    Pop $R6
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Exch
    Pop $R1
    Exch $R0
FunctionEnd

; Ends the VOVs running from FOLDER, after saying so when someone is watching; aborts when
; the user would rather keep them.     Push FOLDER, Call [un.]EndRunningVov
Function ${un}EndRunningVov
    Exch $R0
    Push $R1
    Push $R2
    Push $R0
    Push count
    Call ${un}ForEachVov
    Pop $R1
    ${If} $R1 > 0
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION \
            "VOV est ouvert. Il va être fermé pour continuer ; il redémarrera à la prochaine ouverture de session, ou depuis le menu Démarrer." \
            /SD IDOK IDOK +2
        Abort
        DetailPrint "Fermeture de VOV"
        Push $R0
        Push quit
        Call ${un}ForEachVov
        Pop $R1
        StrCpy $R1 0
        ${Do}
            Push $R0
            Push count
            Call ${un}ForEachVov
            Pop $R2
            ${IfThen} $R2 = 0 ${|} ${ExitDo} ${|}
            ${If} $R1 >= 50
                Push $R0
                Push end
                Call ${un}ForEachVov
                Pop $R2
                ${ExitDo}
            ${EndIf}
            Sleep 100
            IntOp $R1 $R1 + 1
        ${Loop}
    ${EndIf}
    Pop $R2
    Pop $R1
    Pop $R0
FunctionEnd

; Removes an installation's folder and those above it that the installation made, up to
; MADE (%LOCALAPPDATA%\Programs in a new account), each only when empty.
;     Push FOLDER, Push MADE, Call [un.]RemoveMadeFolders
Function ${un}RemoveMadeFolders
    Exch $R1  ; made
    Exch
    Exch $R0  ; folder
    Push $R2
    RMDir $R0
    ; MADE must be the folder or one above it.
    StrLen $R2 $R1
    StrCpy $R2 $R0 $R2
    ${If} $R1 != ""
    ${AndIf} $R2 == $R1
        ${DoUntil} $R0 == $R1
            ${GetParent} $R0 $R0
            ${IfThen} $R0 == "" ${|} ${ExitDo} ${|}
            RMDir $R0
        ${Loop}
    ${EndIf}
    Pop $R2
    Pop $R0
    Pop $R1
FunctionEnd
!macroend
!insertmacro InstallationFunctions ""
!insertmacro InstallationFunctions "un."

; $LogFolder as an absolute folder without quotes, spaces or a backslash at the end (but a
; drive's root keeps its own); "" when it is no absolute path.
Function NormaliseLogFolder
    ${StrRep} $LogFolder $LogFolder '"' ''
    ${Do}
        StrCpy $0 $LogFolder 1 -1
        ${If} $0 == " "
        ${OrIf} $0 == "\"
            StrCpy $LogFolder $LogFolder -1
        ${Else}
            ${ExitDo}
        ${EndIf}
    ${Loop}
    ${Do}
        StrCpy $0 $LogFolder 1
        ${IfThen} $0 != " " ${|} ${ExitDo} ${|}
        StrCpy $LogFolder $LogFolder "" 1
    ${Loop}
    StrCpy $0 $LogFolder 2 1
    StrCpy $1 $LogFolder 2
    ${If} $0 == ":"
        StrCpy $LogFolder "$LogFolder\"  ; C: alone is the drive's current folder, not its root
    ${ElseIf} $0 == ":\"
    ${OrIf} $1 == "\\"
        ; a drive's folder or a network share
    ${Else}
        StrCpy $LogFolder ""
    ${EndIf}
FunctionEnd

Function .onInit
    SetShellVarContext current
    ; The choices of an earlier installation are the defaults.
    ReadRegStr $LogFolder HKCU "${UninstallKey}" "LogFolder"
    ReadRegDWORD $StartAtLogon HKCU "${UninstallKey}" "StartAtLogon"
    ${If} $StartAtLogon == ""
        StrCpy $StartAtLogon 1
    ${EndIf}

    ; Quotes anywhere, as a shell leaves them: "/DOSSIER=C:\Mes relevés" or /DOSSIER="...".
    ${GetParameters} $R0
    ${StrRep} $R0 $R0 '"' ''
    ClearErrors
    ${GetOptions} $R0 "/DOSSIER=" $R1
    ${IfNot} ${Errors}
        StrCpy $LogFolder $R1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/DEMARRAGE=" $R1
    ${IfNot} ${Errors}
        ${If} $R1 == "oui"
            StrCpy $StartAtLogon 1
        ${ElseIf} $R1 == "non"
            StrCpy $StartAtLogon 0
        ${Else}
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}

    ${If} ${Silent}
        Call NormaliseLogFolder
        ${If} $LogFolder == ""
            SetErrorLevel 2
            Quit
        ${EndIf}
        ClearErrors
        CreateDirectory $LogFolder
        ${If} ${Errors}
        ${OrIfNot} ${FileExists} "$LogFolder\*.*"
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Function LogFolderPage
    !insertmacro MUI_HEADER_TEXT "Dossier des relevés" \
        "Où le logiciel de votre station météo écrit-il ses relevés ?"
    nsDialogs::Create 1018
    Pop $0
    ${If} $0 == error
        Abort
    ${EndIf}
    ${NSD_CreateLabel} 0 0 100% 34u \
        "VOV lit les relevés du mois (VOV_AAAA-MM.txt) dans ce dossier et y garde l'identifiant de votre station (ConfigConsole.txt). Il n'y écrit rien d'autre, et la désinstallation n'y touchera pas."
    Pop $0
    ${NSD_CreateDirRequest} 0 40u 238u 13u "$LogFolder"
    Pop $LogFolderField
    ${NSD_CreateBrowseButton} 244u 39u 56u 15u "Parcourir..."
    Pop $0
    ${NSD_OnClick} $0 BrowseLogFolder
    ${NSD_CreateCheckBox} 0 70u 100% 12u "Démarrer VOV à chaque ouverture de session"
    Pop $StartAtLogonBox
    ${If} $StartAtLogon = 1
        ${NSD_Check} $StartAtLogonBox
    ${EndIf}
    ${NSD_CreateLabel} 12u 84u -12u 20u \
        "Un raccourci dans le dossier Démarrage de Windows, qui démarre VOV dans le dossier des relevés."
    Pop $0
    ${NSD_SetFocus} $LogFolderField
    nsDialogs::Show
FunctionEnd

Function BrowseLogFolder
    ${NSD_GetText} $LogFolderField $0
    nsDialogs::SelectFolderDialog "Choisissez le dossier où le logiciel de la station écrit ses relevés." $0
    Pop $0
    ${If} $0 != error
        ${NSD_SetText} $LogFolderField $0
    ${EndIf}
FunctionEnd

Function LogFolderPageLeave
    ${NSD_GetState} $StartAtLogonBox $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $StartAtLogon 1
    ${Else}
        StrCpy $StartAtLogon 0
    ${EndIf}
    ${NSD_GetText} $LogFolderField $LogFolder
    Call NormaliseLogFolder
    ${If} $LogFolder == ""
        MessageBox MB_OK|MB_ICONEXCLAMATION "Choisissez un dossier complet, avec sa lettre de lecteur (par exemple C:\Meteo)."
        Abort
    ${EndIf}
    ${NSD_SetText} $LogFolderField $LogFolder
    ${IfNot} ${FileExists} "$LogFolder\*.*"
        MessageBox MB_YESNO|MB_ICONQUESTION "Le dossier $LogFolder n'existe pas. Le créer ?" IDYES +2
        Abort
        ClearErrors
        CreateDirectory $LogFolder
        ${If} ${Errors}
            MessageBox MB_OK|MB_ICONEXCLAMATION "Impossible de créer le dossier $LogFolder."
            Abort
        ${EndIf}
    ${ElseIfNot} ${FileExists} "$LogFolder\VOV_*.txt"
        MessageBox MB_YESNO|MB_ICONQUESTION \
            "Le dossier $LogFolder ne contient encore aucun relevé (VOV_AAAA-MM.txt). Le garder ?" IDYES +2
        Abort
    ${EndIf}
FunctionEnd

Function StartVov
    ExecShell "open" "$SMPROGRAMS\${Shortcut}"
FunctionEnd

Section
    SetShellVarContext current
    ; The VOVs of this folder, and of an earlier installation's.
    ReadRegStr $0 HKCU "${UninstallKey}" "InstallLocation"
    ReadRegStr $1 HKCU "${UninstallKey}" "MadeFolder"
    Push $INSTDIR
    Call EndRunningVov
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
        Push $0
        Call EndRunningVov
    ${EndIf}

    ; An earlier installation goes first, through its own uninstaller, so that nothing it
    ; had and this one has not stays behind, wherever it was installed.
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        DetailPrint "Désinstallation de la version précédente"
        ; _?= keeps it in its folder, so that ExecWait waits for it; it cannot remove
        ; itself, nor the folders then.
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        Push $0
        Push $1
        Call RemoveMadeFolders
    ${EndIf}

    ; The folders that this installation makes, which the uninstaller removes when empty.
    StrCpy $0 $INSTDIR
    StrCpy $MadeFolder ""
    ${DoUntil} ${FileExists} "$0\*.*"
        StrCpy $MadeFolder $0
        ${GetParent} $0 $0
        ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
    ${Loop}

    SetOutPath $INSTDIR
    !include /CHARSET=UTF8 "${FILES}"
    SetOutPath $INSTDIR
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; A shortcut starts its program in the folder that is the output folder when it is made.
    SetOutPath $LogFolder
    CreateShortcut "$SMPROGRAMS\${Shortcut}" "$INSTDIR\vov.exe" "" "$INSTDIR\vov.exe" 0 SW_SHOWNORMAL "" \
        "Les relevés de la station météo, dans la zone de notification"
    ${If} $StartAtLogon = 1
        CreateShortcut "$SMSTARTUP\${Shortcut}" "$INSTDIR\vov.exe" "" "$INSTDIR\vov.exe" 0 SW_SHOWNORMAL "" \
            "Les relevés de la station météo, dans la zone de notification"
    ${Else}
        Delete "$SMSTARTUP\${Shortcut}"
    ${EndIf}
    SetOutPath $INSTDIR

    ; Windows' list of installed programs, for this user.
    WriteRegStr HKCU "${UninstallKey}" "DisplayName" "VOV"
    WriteRegStr HKCU "${UninstallKey}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UninstallKey}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UninstallKey}" "DisplayIcon" "$INSTDIR\vov.exe,0"
    WriteRegStr HKCU "${UninstallKey}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UninstallKey}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UninstallKey}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UninstallKey}" "NoModify" 1
    WriteRegDWORD HKCU "${UninstallKey}" "NoRepair" 1
    ${GetSize} $INSTDIR "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UninstallKey}" "EstimatedSize" $0
    WriteRegStr HKCU "${UninstallKey}" "MadeFolder" $MadeFolder
    ; The choices, for the next installation.
    WriteRegStr HKCU "${UninstallKey}" "LogFolder" $LogFolder
    WriteRegDWORD HKCU "${UninstallKey}" "StartAtLogon" $StartAtLogon
SectionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section Uninstall
    Push $INSTDIR
    Call un.EndRunningVov

    ; File by file: the folder may hold something that is not ours.
    !include /CHARSET=UTF8 "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    ReadRegStr $0 HKCU "${UninstallKey}" "MadeFolder"
    Push $INSTDIR
    Push $0
    Call un.RemoveMadeFolders

    Delete "$SMPROGRAMS\${Shortcut}"
    Delete "$SMSTARTUP\${Shortcut}"
    DeleteRegKey HKCU "${UninstallKey}"
    ; Made by the installer when it was missing, as in a new account.
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
