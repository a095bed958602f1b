; VOV's installer for Windows, in French, for the current user alone: no administrator
; rights. It installs vov.exe and vov-readings.exe with the DLLs they load into a folder of
; VOV's own, asks where the station's logger writes, and starts VOV there from a Start-menu
; shortcut and, unless told not to, from one in the Startup folder at every logon.
;
; It never overwrites a file it did not put there: it installs only into a folder that is
; missing, empty or the earlier installation's, never around the logger's folder, and names
; its shortcuts so as to leave the user's own alone. It records what it put in (the registry
; values Files, Shortcuts and MadeFolder), and only that goes again, when uninstalling or
; when a later installation replaces it. That record is in the user's registry, where any of
; their programs may write: of it, only VOV's own file names go, from a folder that holds
; VOV, and shortcuts that still start that VOV as the installation made them (CheckRecord).
;
; Built by packaging/windows/CMakeLists.txt, which defines VERSION, PUBLISHER, ICON,
; OUTFILE, FILES (the generated list of what goes in, see SetupFiles.cmake), PICTURES (the
; folder of the finish page's pictures, draw-finish-pictures.sh) and PICTURE_SCALES (the
; screen scales they are drawn for, in percent, "|" between them, from 100 up).
;
; Silent use (see README.md):
;     vov-<version>-setup.exe /S /DOSSIER=C:\meteo [/DEMARRAGE=non] [/D=install folder]
; Exit status:
;     0 installed
;     1 cancelled by the user (not in silent mode)
;     2 nothing changed: /DOSSIER missing (and no earlier choice), or a logger's folder that
;       is not absolute, too long or cannot be created; /DEMARRAGE neither oui nor non; an
;       installation folder that is not absolute, too long, cannot be created, holds other
;       files than an earlier installation of VOV, or is, holds or lies in the logger's folder
;     3 nothing changed: a file to replace or remove is still in use after 5 seconds (a
;       program of the earlier installation that cannot be ended, a DLL it loaded, a file
;       held open; an antivirus or Explorer holds one a moment, which is waited for)
;     4 writing failed midway: what this run wrote is removed again; VOV is not installed
; The uninstaller ends with 0, 3 as above (nothing removed), or 4 when a file could not be
; removed after all (its record stays, so that the next installation finishes the work).
; Run in place, uninstall.exe /S _?=FOLDER, it can be waited for; it removes all but itself
; then, which whoever ran it removes with the folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include StrFunc.nsh
${StrRep}
!include /CHARSET=UTF8 "${FILES}"

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\VOV"
!define Description "Les relevés de la station météo, dans la zone de notification"
; What an installation records: the generated files and the uninstaller.
!define RecordedFiles "${VOV_FILES}|uninstall.exe"
; The names that an installation of VOV may have recorded, the only ones an uninstallation or
; a later installation removes: this version's. A version that drops a file keeps its name
; here, so that it goes with the earlier installations that have it.
!define KnownFiles "${RecordedFiles}"
; What makes a folder an installation of VOV: its program and its uninstaller, which are
; removed last (RemoveInstallation).
!define Marks "vov.exe|uninstall.exe"
; A file in use is tried again for 5 seconds, 250 ms apart, before the user is told.
!define InUseTries 20
; Windows' paths stop at MAX_PATH, 259 characters, which VOV and its shortcuts keep to. The
; installation folder leaves room for its longest file; the logger's folder for the longest
; name VOV writes there, the copy of ConfigConsole.txt it writes first and then renames:
; ConfigConsole.txt.PID-N.tmp, 35 characters with a 10-digit process id and N up to 99.
!define /math InstallFolderMax 258 - ${VOV_LONGEST_FILE}
!define LogFolderMax 223

!define Refused 2
!define InUse 3
!define WritingFailed 4

!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"

Name "VOV"
OutFile "${OUTFILE}"
; No InstallDirRegKey: it shows a folder with a "\" at its end. .onInit reads the earlier
; installation's folder itself.
InstallDir "$LOCALAPPDATA\Programs\VOV"
BrandingText "VOV ${VERSION}"
; The files go only where nothing was (checked first); one that cannot be written fails the
; installation, with no question (see Section).
SetOverwrite try

Var LogFolder         ; where the logger writes: the shortcuts' working folder
Var StartAtLogon      ; 1: a shortcut in the Startup folder too
Var MadeFolder        ; the outermost folder the installation made: $INSTDIR or one above it
Var Shortcuts         ; the shortcuts this installation made, "|" between them
Var MenuShortcut      ; the Start menu's, which the finish page starts
; The installation recorded in the registry, which this one replaces; Earlier is "" when
; there is none, or its record could not be one of ours.
Var Earlier
Var EarlierFiles
Var EarlierMade
Var EarlierShortcuts
Var EarlierLogFolder  ; the folder its shortcuts start VOV in
Var Problem           ; why a folder cannot do, "" when it can (see FolderProblem)
Var Folder            ; the installation folder that CheckInstallFolder saw, normalised
Var HoldsOthers       ; 1 when the installation folder's problem is that it holds other files
Var MonthLog          ; this month's log, VOV_AAAA-MM.txt
Var FinishText
Var LogFolderField
Var StartAtLogonBox

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; VOV's sun rather than NSIS's picture; FinishShow puts the one drawn for the screen's scale.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURES}\finish-100.bmp"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE InstallFolderLeave
!insertmacro MUI_PAGE_DIRECTORY
Page custom LogFolderPage LogFolderPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE FinishPre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Démarrer VOV maintenant"
!define MUI_FINISHPAGE_RUN_FUNCTION StartVov
!insertmacro MUI_PAGE_FINISH
; NSIS shows the folder with a "\" at its end.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ConfirmShow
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

; Ends the installation, or the uninstallation, with STATUS (see the top) after saying why.
!macro Fail STATUS TEXT
    SetErrorLevel ${STATUS}
    DetailPrint "${TEXT}"
    MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
    Abort
!macroend

!macro InstallationFunctions un
; Takes the first item off a list of items with "|" between them.
;     Push LIST, Call [un.]NextItem, Pop ITEM, Pop REST       ITEM is "" once LIST is
Function ${un}NextItem
    Exch $0  ; the list, then what follows the first item
    Push $1
    Push $2
    StrCpy $1 0
    ${Do}
        StrCpy $2 $0 1 $1
        ${If} $2 == "|"
        ${OrIf} $2 == ""
            ${ExitDo}
        ${EndIf}
        IntOp $1 $1 + 1
    ${Loop}
    StrCpy $2 $0 $1
    IntOp $1 $1 + 1
    StrCpy $0 $0 "" $1
    ; The stack holds $2, $1 and $0 as they were: give them back, leave ITEM and REST.
    Exch $2
    Exch
    Pop $1
    Exch
    Exch $0
    Exch
FunctionEnd

; 1 when PATH is FOLDER or lies in it, by whole folder names (C:\a\bc is not in C:\a\b).
;     Push PATH, Push FOLDER, Call [un.]IsIn, Pop 1|0
Function ${un}IsIn
    Exch $1  ; folder
    Exch
    Exch $0  ; path
    Push $2
    StrCpy $2 $1 1 -1
    ${If} $2 != "\"
        StrCpy $1 "$1\"  ; a drive's root keeps its own
    ${EndIf}
    StrLen $2 $1
    StrCpy $2 $0 $2
    ${If} $2 == $1
    ${OrIf} "$0\" == $1
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
    Pop $2
    Exch
    Pop $1
    Exch $0
FunctionEnd

; The VOVs running from a folder, so that its files can be replaced or removed. Each is asked
; to quit as its menu's "Quitter" does: WM_QUIT to the threads that own its windows, which
; Qt's event loop takes as a quit request, so that its sun leaves the notification area.
; Those still running 5 seconds later are ended. VOV holds nothing unsaved: its only write,
; ConfigConsole.txt, happens once at its first start. A VOV that runs with more rights than
; the installer (started as an administrator) can be seen but neither asked nor ended: its
; files are in use then, which the installation reports (FirstFileInUse).
;     Push FOLDER, Push ACTION, Call [un.]ForEachVov, Pop COUNT
; ACTION: count, quit (ask each to quit) or end (end each, waiting for it).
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
        ; PROCESS_QUERY_LIMITED_INFORMATION, which Windows grants on an elevated process too
        System::Call "kernel32::OpenProcess(i 0x1000, i 0, i R5) p .R6"
        ${If} $R6 P<> 0
            System::Call "kernel32::QueryFullProcessImageNameW(p R6, i 0, w .R7, *i ${NSIS_MAX_STRLEN}) i .r0"
            System::Call "kernel32::CloseHandle(p R6)"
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
                    ; PROCESS_TERMINATE | SYNCHRONIZE
                    System::Call "kernel32::OpenProcess(i 0x100001, i 0, i R5) p .R6"
                    ${If} $R6 P<> 0
                        System::Call "kernel32::TerminateProcess(p R6, i 1)"
                        System::Call "kernel32::WaitForSingleObject(p R6, i 5000)"
                        System::Call "kernel32::CloseHandle(p R6)"
                    ${EndIf}
                ${EndIf}
            ${EndIf}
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

; Ends the VOVs running from FOLDER, after telling the user so in TEXT, which says what
; happens to VOV next; stops there, with status 1, when the user would rather keep them.
;     Push FOLDER, Push TEXT, Call [un.]EndRunningVov
Function ${un}EndRunningVov
    Exch $R1  ; text
    Exch
    Exch $R0  ; folder
    Push $R2
    Push $R3
    Push $R0
    Push count
    Call ${un}ForEachVov
    Pop $R2
    ${If} $R2 > 0
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION $R1 /SD IDOK IDOK close
        SetErrorLevel 1
        DetailPrint "VOV reste ouvert : rien n'a été changé."
        Abort
        close:
        DetailPrint "Fermeture de VOV"
        Push $R0
        Push quit
        Call ${un}ForEachVov
        Pop $R2
        StrCpy $R3 0
        ${Do}
            Push $R0
            Push count
            Call ${un}ForEachVov
            Pop $R2
            ${IfThen} $R2 = 0 ${|} ${ExitDo} ${|}
            ${If} $R3 >= 50
                Push $R0
                Push end
                Call ${un}ForEachVov
                Pop $R2
                ${ExitDo}
            ${EndIf}
            Sleep 100
            IntOp $R3 $R3 + 1
        ${Loop}
    ${EndIf}
    Pop $R3
    Pop $R2
    Pop $R0
    Pop $R1
FunctionEnd

; The first of FILES (full paths, "|" between them) that another program holds (a program
; running from it, a DLL it loaded, a file it keeps open without sharing) or that cannot be
; written, "" when none: they could be neither replaced nor removed.
;     Push FILES, Call [un.]FirstFileInUse, Pop FILE
Function ${un}FirstFileInUse
    Exch $0  ; the files yet to try, then the answer
    Push $1
    Push $2
    Push $3
    ${Do}
        Push $0
        Call ${un}NextItem
        Pop $1
        Pop $0
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ; GENERIC_WRITE | DELETE, no sharing, OPEN_EXISTING: what replacing it needs
        System::Call "kernel32::CreateFileW(w r1, i 0x40010000, i 0, p 0, i 3, i 0x80, p 0) p .r2 ?e"
        Pop $3  ; the error
        ${If} $2 P<> -1
            System::Call "kernel32::CloseHandle(p r2)"
        ${ElseIf} $3 <> 2  ; ERROR_FILE_NOT_FOUND
        ${AndIf} $3 <> 3   ; ERROR_PATH_NOT_FOUND
            ${ExitDo}
        ${EndIf}
    ${Loop}
    StrCpy $0 $1
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; The first of FILES (as FirstFileInUse takes them) still in use after 5 seconds of trying
; again, "" when none: an antivirus or Explorer holds a file a moment, to read it.
;     Push FILES, Call [un.]FileStillInUse, Pop FILE
Function ${un}FileStillInUse
    Exch $0  ; the files, then the answer
    Push $1
    Push $2
    StrCpy $2 0
    ${Do}
        Push $0
        Call ${un}FirstFileInUse
        Pop $1
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${IfThen} $2 >= ${InUseTries} ${|} ${ExitDo} ${|}
        ${IfThen} $2 = 0 ${|} DetailPrint "Attente de $1, utilisé par un autre programme" ${|}
        Sleep 250
        IntOp $2 $2 + 1
    ${Loop}
    StrCpy $0 $1
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; The files of an installation in FOLDER (FILES, relative to it) as full paths, followed by
; its SHORTCUTS: what goes when it goes.
;     Push FOLDER, Push FILES, Push SHORTCUTS, Call [un.]InstalledPaths, Pop PATHS
Function ${un}InstalledPaths
    Exch $2  ; shortcuts, then the paths
    Exch
    Exch $1  ; files
    Exch 2
    Exch $0  ; folder
    Push $3
    ${Do}
        Push $1
        Call ${un}NextItem
        Pop $3
        Pop $1
        ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
        ${If} $2 == ""
            StrCpy $2 "$0\$3"
        ${Else}
            StrCpy $2 "$0\$3|$2"
        ${EndIf}
    ${Loop}
    Pop $3
    Pop $0
    Exch
    Pop $1
    Exch $2
FunctionEnd

; PATH as Windows resolves it: through links and junctions, each name as the disk has it,
; without the "\\?\" that Windows puts first; when it cannot be opened (a missing file), as
; its names alone make it ("/", "." and "..").
;     Push PATH, Call [un.]ResolvedPath, Pop RESOLVED
Function ${un}ResolvedPath
    Exch $0
    Push $1
    Push $2
    Push $3
    StrCpy $2 ""
    ; No access and any sharing: a file in use opens too; BACKUP_SEMANTICS: a folder too.
    System::Call "kernel32::CreateFileW(w r0, i 0, i 7, p 0, i 3, i 0x02000000, p 0) p .r1"
    ${If} $1 P<> -1
        System::Call "kernel32::GetFinalPathNameByHandleW(p r1, w .r2, i ${NSIS_MAX_STRLEN}, i 0) i .r3"
        System::Call "kernel32::CloseHandle(p r1)"
        ${If} $3 = 0
        ${OrIf} $3 >= ${NSIS_MAX_STRLEN}
            StrCpy $2 ""
        ${EndIf}
    ${EndIf}
    ${If} $2 == ""
        System::Call "kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r2, p 0) i .r3"
        ${If} $3 = 0
        ${OrIf} $3 >= ${NSIS_MAX_STRLEN}
            StrCpy $2 $0
        ${EndIf}
    ${EndIf}
    StrCpy $3 $2 8
    ${If} $3 == "\\?\UNC\"
        StrCpy $2 $2 "" 8
        StrCpy $2 "\\$2"
    ${Else}
        StrCpy $3 $2 4
        ${IfThen} $3 == "\\?\" ${|} StrCpy $2 $2 "" 4 ${|}
    ${EndIf}
    StrCpy $0 $2
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; Deletes FILE when it is there and lies in the folder RESOLVED (as ResolvedPath gives it): a
; folder on its way that links elsewhere leads out of the installation. The error flag when
; it could not be deleted.
;     Push FILE, Push RESOLVED, Call [un.]RemoveFile
Function ${un}RemoveFile
    Exch $1  ; the folder, resolved
    Exch
    Exch $0  ; the file
    Push $2
    ${If} ${FileExists} $0
        Push $0
        Call ${un}ResolvedPath
        Push $1
        Call ${un}IsIn
        Pop $2
        ClearErrors
        ${IfThen} $2 = 1 ${|} Delete $0 ${|}
    ${Else}
        ClearErrors
    ${EndIf}
    Pop $2
    Pop $0
    Pop $1
FunctionEnd

; Removes an installation: its FILES (relative to FOLDER) and the folders they are in when
; empty, its SHORTCUTS, then FOLDER itself and those above it up to MADE, which it made, when
; empty. Nothing else: FOLDER may hold other files. VOV's program and uninstaller (Marks) go
; last, once everything else went: what stays of an installation is still one of VOV's, for
; the next installation, or this uninstaller run again, to finish. The error flag says when a
; file or a shortcut stayed.
;     Push FOLDER, Push FILES, Push MADE, Push SHORTCUTS, Call [un.]RemoveInstallation
Function ${un}RemoveInstallation
    Exch $3  ; shortcuts
    Exch
    Exch $2  ; made
    Exch 2
    Exch $1  ; files
    Exch 3
    Exch $0  ; folder
    Push $4
    Push $5
    Push $6
    Push $7
    Push $8
    StrCpy $7 0  ; 1 once something stayed
    Push $0
    Call ${un}ResolvedPath
    Pop $8
    StrCpy $4 $1
    ${Do}
        Push $4
        Call ${un}NextItem
        Pop $5
        Pop $4
        ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
        Push "|${Marks}|"
        Push "|$5|"
        Call ${un}Contains
        Pop $6
        ${If} $6 = 0
            Push "$0\$5"
            Push $8
            Call ${un}RemoveFile
            ${IfThen} ${Errors} ${|} StrCpy $7 1 ${|}
        ${EndIf}
    ${Loop}
    StrCpy $4 "${Marks}"
    ${Do}
        Push $4
        Call ${un}NextItem
        Pop $5
        Pop $4
        ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
        Push "|$1|"
        Push "|$5|"
        Call ${un}Contains
        Pop $6
        ${If} $6 = 1
        ${AndIf} $7 = 0
            Push "$0\$5"
            Push $8
            Call ${un}RemoveFile
            ${IfThen} ${Errors} ${|} StrCpy $7 1 ${|}
        ${EndIf}
    ${Loop}
    ; Their folders, from the deepest: RMDir removes only empty ones, and only in FOLDER.
    StrCpy $4 $1
    ${Do}
        Push $4
        Call ${un}NextItem
        Pop $5
        Pop $4
        ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
        ${GetParent} "$0\$5" $5
        ${DoWhile} $5 != $0
            Push $5
            Push $0
            Call ${un}IsIn
            Pop $6
            ${IfThen} $6 = 0 ${|} ${ExitDo} ${|}
            Push $5
            Call ${un}ResolvedPath
            Push $8
            Call ${un}IsIn
            Pop $6
            ${IfThen} $6 = 1 ${|} RMDir $5 ${|}
            ${GetParent} $5 $5
        ${Loop}
    ${Loop}
    StrCpy $4 $3
    ${Do}
        Push $4
        Call ${un}NextItem
        Pop $5
        Pop $4
        ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
        ClearErrors
        Delete $5
        ${IfThen} ${Errors} ${|} StrCpy $7 1 ${|}
    ${Loop}
    ; The folder, and those above it up to MADE, which must be the folder or one above it.
    RMDir $0
    ${If} $2 != ""
        Push $0
        Push $2
        Call ${un}IsIn
        Pop $6
        ${If} $6 = 1
            StrCpy $5 $0
            ${DoUntil} $5 == $2
                ${GetParent} $5 $5
                ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
                RMDir $5
            ${Loop}
        ${EndIf}
    ${EndIf}
    ClearErrors
    ${IfThen} $7 = 1 ${|} SetErrors ${|}
    Pop $8
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $0
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

; Sets $Problem to why FOLDER (normalised) cannot be one of VOV's folders, "" when it can.
; It must be absolute (C:\... or \\server\share\...), at most MAX characters long, and
; named as Windows keeps it: no "/" (Windows reads it as "\"), no ":" but the drive's, nor
; * ? " < > |, and no name that is empty, "." or "..", or ends with a dot or a space
; (Windows drops those): otherwise VOV would land in another folder than the one named.
;     Push FOLDER, Push MAX, Call [un.]FolderProblem
Function ${un}FolderProblem
    Exch $1  ; max
    Exch
    Exch $0  ; folder
    Push $2  ; where the names begin, then the character's index
    Push $3  ; a character
    Push $4  ; the name so far
    Push $5  ; names needed: 0 after a drive, 2 after \\ (a server and its share)
    Push $6
    StrCpy $Problem ""
    StrCpy $2 $0 1
    StrCpy $3 $0 2 1
    StrCpy $4 $0 2
    ${If} $3 == ":\"
        ; A drive letter, case aside.
        StrCpy $6 "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        ${Do}
            StrCpy $3 $6 1
            ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
            ${IfThen} $3 == $2 ${|} ${ExitDo} ${|}
            StrCpy $6 $6 "" 1
        ${Loop}
        ${IfThen} $3 == "" ${|} StrCpy $Problem "incomplete" ${|}
        StrCpy $2 3
        StrCpy $5 0
    ${ElseIf} $4 == "\\"
        StrCpy $2 2
        StrCpy $5 2
    ${Else}
        StrCpy $Problem "incomplete"
    ${EndIf}
    ; Name by name.
    StrCpy $4 ""
    ${DoWhile} $Problem == ""
        StrCpy $3 $0 1 $2
        ${If} $3 == ""
        ${AndIf} $2 = 3
        ${AndIf} $5 = 0
            ${ExitDo}  ; a drive's root
        ${ElseIf} $3 == "\"
        ${OrIf} $3 == ""
            StrCpy $6 $4 1 -1
            ${If} $4 == ""
            ${OrIf} $4 == "."
            ${OrIf} $4 == ".."
            ${OrIf} $6 == "."
            ${OrIf} $6 == " "
                StrCpy $Problem "name"
            ${EndIf}
            ${IfThen} $5 > 0 ${|} IntOp $5 $5 - 1 ${|}
            ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
            StrCpy $4 ""
        ${ElseIf} $3 == "/"
        ${OrIf} $3 == ":"
        ${OrIf} $3 == "*"
        ${OrIf} $3 == "?"
        ${OrIf} $3 == '"'
        ${OrIf} $3 == "<"
        ${OrIf} $3 == ">"
        ${OrIf} $3 == "|"
            StrCpy $Problem "character"
        ${Else}
            StrCpy $4 "$4$3"
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
    ${If} $Problem == ""
    ${AndIf} $5 > 0
        StrCpy $Problem "incomplete"  ; a server without its share
    ${EndIf}
    StrLen $2 $0
    ${If} $Problem == "incomplete"
        StrCpy $Problem "« $0 » n'est pas un dossier complet. Écrivez-le en entier, avec la lettre de son lecteur et des barres obliques inverses (\), par exemple C:\Meteo."
    ${ElseIf} $Problem == "character"
        StrCpy $Problem "« $0 » contient un caractère qu'un nom de dossier ne peut pas avoir : / : * ? $\" < > |"
    ${ElseIf} $Problem == "name"
        StrCpy $Problem "« $0 » contient un nom de dossier que Windows ne garderait pas tel quel : vide, « . », « .. », ou finissant par un point ou une espace."
    ${ElseIf} $2 > $1
        StrCpy $Problem "Le chemin de ce dossier est trop long pour Windows : $2 caractères, pour $1 au plus. Choisissez un dossier au chemin plus court."
    ${EndIf}
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $0
    Pop $1
FunctionEnd

; 1 when TEXT contains PART, case aside.     Push TEXT, Push PART, Call [un.]Contains, Pop 1|0
Function ${un}Contains
    Exch $1  ; part
    Exch
    Exch $0  ; text
    Push $2
    Push $3
    StrLen $2 $1
    ${Do}
        StrCpy $3 $0 $2
        ${If} $3 == $1
            StrCpy $0 1
            ${ExitDo}
        ${ElseIf} $0 == ""
            StrCpy $0 0
            ${ExitDo}
        ${EndIf}
        StrCpy $0 $0 "" 1
    ${Loop}
    Pop $3
    Pop $2
    Exch
    Pop $1
    Exch $0
FunctionEnd

; 1 when the shortcut LNK starts PROGRAM, without arguments, in FOLDER, as the installation
; made it; 0 when it is another (a user's own, put in its place) or cannot be read.
;     Push LNK, Push PROGRAM, Push FOLDER, Call [un.]ShortcutStarts, Pop 1|0
Function ${un}ShortcutStarts
    Exch $2  ; folder, then the answer
    Exch
    Exch $1  ; program
    Exch 2
    Exch $0  ; the shortcut
    Push $3  ; COM's initialisation
    Push $4  ; the shortcut's IShellLinkW
    Push $5  ; its IPersistFile
    Push $6
    Push $7
    StrCpy $7 0
    System::Call "ole32::CoInitialize(p 0) i .r3"
    System::Call "ole32::CoCreateInstance(g '${CLSID_ShellLink}', p 0, i 1, g '${IID_IShellLinkW}', *p .r4) i .r6"
    ${If} $6 = 0
        System::Call "$4->0(g '${IID_IPersistFile}', *p .r5) i .r6"
        ${If} $6 = 0
            System::Call "$5->5(w r0, i 0) i .r6"  ; Load, STGM_READ
            ${If} $6 = 0
                System::Call "$4->3(w .r6, i ${NSIS_MAX_STRLEN}, p 0, i 4)"  ; GetPath, SLGP_RAWPATH
                ${If} $6 == $1
                    System::Call "$4->10(w .r6, i ${NSIS_MAX_STRLEN})"  ; GetArguments
                    ${If} $6 == ""
                        System::Call "$4->8(w .r6, i ${NSIS_MAX_STRLEN})"  ; GetWorkingDirectory
                        ${IfThen} $6 == $2 ${|} StrCpy $7 1 ${|}
                    ${EndIf}
                ${EndIf}
            ${EndIf}
            System::Call "$5->2()"
        ${EndIf}
        System::Call "$4->2()"
    ${EndIf}
    ${IfThen} $3 >= 0 ${|} System::Call "ole32::CoUninitialize()" ${|}
    StrCpy $2 $7
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $0
    Exch
    Pop $1
    Exch $2
FunctionEnd

; Keeps of the record read into $Earlier, $EarlierFiles, $EarlierShortcuts and
; $EarlierLogFolder only what an installation of VOV in $Earlier wrote and still owns. The
; files: the names this setup knows (KnownFiles); any other name, one that reaches out of the
; folder ("..\x", "../x", "sub/../../x") or another program's file, is left alone. The
; shortcuts: full paths of .lnk files that still start $Earlier\vov.exe as the installation
; made them. $Earlier is cleared when it is no absolute folder or none of the names is VOV's,
; and nothing of the record is removed then.
Function ${un}CheckRecord
    Push $0
    Push $1
    Push $2
    Push $Earlier
    Push ${NSIS_MAX_STRLEN}
    Call ${un}FolderProblem
    ${IfThen} $Problem != "" ${|} StrCpy $Earlier "" ${|}
    StrCpy $0 $EarlierFiles
    StrCpy $EarlierFiles ""
    ${Do}
        Push $0
        Call ${un}NextItem
        Pop $1
        Pop $0
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        Push "|${KnownFiles}|"
        Push "|$1|"
        Call ${un}Contains
        Pop $2
        ${If} $2 = 1
            ${If} $EarlierFiles == ""
                StrCpy $EarlierFiles $1
            ${Else}
                StrCpy $EarlierFiles "$EarlierFiles|$1"
            ${EndIf}
        ${EndIf}
    ${Loop}
    ${IfThen} $EarlierFiles == "" ${|} StrCpy $Earlier "" ${|}
    StrCpy $0 $EarlierShortcuts
    StrCpy $EarlierShortcuts ""
    ${DoWhile} $Earlier != ""
        Push $0
        Call ${un}NextItem
        Pop $1
        Pop $0
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        StrCpy $2 $1 4 -4
        Push $1
        Push 32767
        Call ${un}FolderProblem
        ${If} $2 == ".lnk"
        ${AndIf} $Problem == ""
            Push $1
            Push "$Earlier\vov.exe"
            Push $EarlierLogFolder
            Call ${un}ShortcutStarts
            Pop $2
            ${If} $2 = 1
                ${If} $EarlierShortcuts == ""
                    StrCpy $EarlierShortcuts $1
                ${Else}
                    StrCpy $EarlierShortcuts "$EarlierShortcuts|$1"
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${Loop}
    ${If} $Earlier == ""
        StrCpy $EarlierFiles ""
        StrCpy $EarlierMade ""
        StrCpy $EarlierShortcuts ""
    ${EndIf}
    StrCpy $Problem ""
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro InstallationFunctions ""
!insertmacro InstallationFunctions "un."

; FOLDER without quotes, spaces around it or backslashes at its end (but a drive's root keeps
; its own, and C: becomes C:\, its root, rather than the drive's current folder).
;     Push FOLDER, Call NormaliseFolder, Pop FOLDER
Function NormaliseFolder
    Exch $0
    Push $1
    Push $2
    Push $3
    StrCpy $2 ""
    StrCpy $1 0
    ${Do}  ; without quotes
        StrCpy $3 $0 1 $1
        ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
        ${IfThen} $3 != '"' ${|} StrCpy $2 "$2$3" ${|}
        IntOp $1 $1 + 1
    ${Loop}
    StrCpy $0 $2
    ${Do}
        StrCpy $1 $0 1 -1
        ${If} $1 == " "
        ${OrIf} $1 == "\"
            StrCpy $0 $0 -1
        ${Else}
            ${ExitDo}
        ${EndIf}
    ${Loop}
    ${Do}
        StrCpy $1 $0 1
        ${IfThen} $1 != " " ${|} ${ExitDo} ${|}
        StrCpy $0 $0 "" 1
    ${Loop}
    StrCpy $1 $0 "" 1
    ${If} $1 == ":"
        StrCpy $0 "$0\"
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; Sets $Problem for FOLDER as the installation folder, which it normalises into $Folder: it
; must be usable (FolderProblem), a folder of VOV's own (missing, empty, or the earlier
; installation's folder holding none of VOV's files that it did not record: $HoldsOthers is
; 1 when it is not), and neither the logger's folder nor in it nor around it. NSIS quietly
; drops from $INSTDIR what a path cannot hold (C:\VOV* becomes C:\VOV): what the user gave
; is checked, before it is $INSTDIR.
;     Push FOLDER, Call CheckInstallFolder
Function CheckInstallFolder
    Exch $0
    Push $1
    Push $2
    StrCpy $HoldsOthers 0
    Push $0
    Call NormaliseFolder
    Pop $Folder
    Push $Folder
    Push ${InstallFolderMax}
    Call FolderProblem
    ${If} $Problem == ""
    ${AndIf} $LogFolder != ""
        Push $Folder
        Push $LogFolder
        Call IsIn
        Pop $0
        Push $LogFolder
        Push $Folder
        Call IsIn
        Pop $1
        ${If} $0 = 1
        ${OrIf} $1 = 1
            StrCpy $Problem "VOV s'installe dans un dossier à lui, à part du dossier des relevés ($LogFolder) : choisissez un autre dossier d'installation."
        ${EndIf}
    ${EndIf}
    ${If} $Problem == ""
        ${If} ${FileExists} "$Folder\*.*"
            ${If} $Folder == $Earlier
                ; VOV's files that the record does not name are someone else's.
                StrCpy $0 "${RecordedFiles}"
                ${Do}
                    Push $0
                    Call NextItem
                    Pop $1
                    Pop $0
                    ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
                    ${If} ${FileExists} "$Folder\$1"
                        StrCpy $HoldsOthers 1
                        StrCpy $2 "|$EarlierFiles|"
                        Push $2
                        Push "|$1|"
                        Call Contains
                        Pop $2
                        ${IfThen} $2 = 1 ${|} StrCpy $HoldsOthers 0 ${|}
                        ${IfThen} $HoldsOthers = 1 ${|} ${ExitDo} ${|}
                    ${EndIf}
                ${Loop}
            ${Else}
                FindFirst $0 $1 "$Folder\*.*"
                ${DoWhile} $1 != ""
                    ${If} $1 != "."
                    ${AndIf} $1 != ".."
                        StrCpy $HoldsOthers 1
                        ${ExitDo}
                    ${EndIf}
                    FindNext $0 $1
                ${Loop}
                FindClose $0
            ${EndIf}
            ${If} $HoldsOthers = 1
                StrCpy $Problem "Le dossier $Folder contient déjà d'autres fichiers, auxquels l'installation ne doit pas toucher : choisissez un dossier vide, ou un nouveau dossier."
            ${EndIf}
        ${ElseIf} ${FileExists} $Folder
            StrCpy $Problem "$Folder est un fichier, pas un dossier : choisissez un autre dossier d'installation."
        ${EndIf}
    ${EndIf}
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Sets $Problem for the logger's folder, $LogFolder (normalised here): usable (FolderProblem,
; with room for VOV's files there), and not where VOV is installed, nor in it, nor around it.
Function CheckLogFolder
    Push $0
    Push $LogFolder
    Call NormaliseFolder
    Pop $LogFolder
    Push $LogFolder
    Push ${LogFolderMax}
    Call FolderProblem
    ${If} $LogFolder == ""
        StrCpy $Problem "Choisissez le dossier où le logiciel de votre station écrit ses relevés, par exemple C:\Meteo."
    ${ElseIf} $Problem == ""
        Push $LogFolder
        Push $INSTDIR
        Call IsIn
        Pop $0
        ${If} $0 = 0
            Push $INSTDIR
            Push $LogFolder
            Call IsIn
            Pop $0
        ${EndIf}
        ${If} $0 = 1
            StrCpy $Problem "Le dossier des relevés ne peut pas être celui où VOV s'installe ($INSTDIR), ni s'y trouver, ni le contenir : choisissez-en un autre, ou revenez à la page précédente pour changer le dossier d'installation."
        ${EndIf}
    ${EndIf}
    Pop $0
FunctionEnd

; The installation recorded in the registry, and its choices as this one's defaults. Of the
; record, only what CheckRecord keeps is ever removed, and nothing when its folder does not
; hold VOV's program and uninstaller (Marks): another program's folder may hold files named
; as VOV's (Qt's DLLs, an uninstall.exe).
Function ReadEarlier
    Push $0
    Push $1
    ReadRegStr $LogFolder HKCU "${UninstallKey}" "LogFolder"
    ReadRegDWORD $StartAtLogon HKCU "${UninstallKey}" "StartAtLogon"
    ${If} $StartAtLogon != 0
        StrCpy $StartAtLogon 1
    ${EndIf}
    ReadRegStr $Earlier HKCU "${UninstallKey}" "InstallLocation"
    ReadRegStr $EarlierFiles HKCU "${UninstallKey}" "Files"
    ReadRegStr $EarlierMade HKCU "${UninstallKey}" "MadeFolder"
    ReadRegStr $EarlierShortcuts HKCU "${UninstallKey}" "Shortcuts"
    StrCpy $EarlierLogFolder $LogFolder
    Call CheckRecord
    StrCpy $0 "${Marks}"
    ${DoWhile} $Earlier != ""
        Push $0
        Call NextItem
        Pop $1
        Pop $0
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
        ${IfNot} ${FileExists} "$Earlier\$1"
        ${OrIf} ${FileExists} "$Earlier\$1\*.*"
            StrCpy $Earlier ""
            StrCpy $EarlierFiles ""
            StrCpy $EarlierMade ""
            StrCpy $EarlierShortcuts ""
        ${EndIf}
    ${Loop}
    Pop $1
    Pop $0
FunctionEnd

Function .onInit
    SetShellVarContext current
    Call ReadEarlier

    ; The installation folder: /D= as given, else the earlier installation's. NSIS drops a
    ; /D= that it finds wrong (C:/Outils, Outils\VOV, C:\), and one within quotes, for its
    ; default folder: the command line itself says what was asked for.
    System::Call "kernel32::GetCommandLineW() p .r0"
    System::Call "kernel32::lstrlenW(p r0) i .r1"
    ${If} $1 >= ${NSIS_MAX_STRLEN}
        MessageBox MB_OK|MB_ICONSTOP "La ligne de commande est trop longue ($1 caractères)." /SD IDOK
        SetErrorLevel ${Refused}
        Quit
    ${EndIf}
    System::Call "kernel32::GetCommandLineW() w .r0"
    StrCpy $1 0
    ${Do}
        StrCpy $2 $0 4 $1
        ${If} $2 == ""
            ${IfThen} $Earlier != "" ${|} StrCpy $INSTDIR $Earlier ${|}
            ${ExitDo}
        ${ElseIf} $2 S== " /D="
        ${OrIf} $2 S== '"/D='
            IntOp $1 $1 + 4
            StrCpy $0 $0 "" $1
            Push $0
            Call NormaliseFolder
            Pop $0
            Push $0
            Push ${InstallFolderMax}
            Call FolderProblem
            ${If} $Problem != ""
                MessageBox MB_OK|MB_ICONSTOP $Problem /SD IDOK
                SetErrorLevel ${Refused}
                Quit
            ${EndIf}
            StrCpy $INSTDIR $0
            ${ExitDo}
        ${EndIf}
        IntOp $1 $1 + 1
    ${Loop}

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
            SetErrorLevel ${Refused}
            Quit
        ${EndIf}
    ${EndIf}

    ${If} ${Silent}
        Call CheckLogFolder
        ${If} $Problem == ""
            Push $INSTDIR
            Call CheckInstallFolder
        ${EndIf}
        ${If} $Problem != ""
            SetErrorLevel ${Refused}
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; Leaving the installation folder's page: a folder that holds other files gets a folder of
; VOV's own in it, when the user agrees.
Function InstallFolderLeave
    ${NSD_GetText} $mui.DirectoryPage.Directory $0
    Push $0
    Call CheckInstallFolder
    ${If} $HoldsOthers = 1
        StrCpy $0 $Folder 1 -1
        ${If} $0 == "\"
            StrCpy $0 "$FolderVOV"
        ${Else}
            StrCpy $0 "$Folder\VOV"
        ${EndIf}
        MessageBox MB_YESNO|MB_ICONQUESTION \
            "Le dossier $Folder contient déjà d'autres fichiers, auxquels l'installation ne doit pas toucher. Installer VOV dans un dossier à lui, $0 ?" \
            IDYES own
        SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$Folder"
        Abort
        own:
        Push $0
        Call CheckInstallFolder
    ${EndIf}
    SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$Folder"
    ${If} $Problem != ""
        MessageBox MB_OK|MB_ICONEXCLAMATION $Problem
        Abort
    ${EndIf}
    StrCpy $INSTDIR $Folder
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
    ${NSD_CreateDirRequest} 0 38u 238u 13u "$LogFolder"
    Pop $LogFolderField
    ${NSD_CreateBrowseButton} 244u 37u 56u 15u "Parcourir..."
    Pop $0
    ${NSD_OnClick} $0 BrowseLogFolder
    ${NSD_CreateLabel} 0 54u 100% 10u \
        "Par exemple C:\Meteo : le dossier que les réglages du logiciel de la station indiquent."
    Pop $0
    ${NSD_CreateCheckBox} 0 72u 100% 12u "Démarrer VOV à chaque ouverture de session"
    Pop $StartAtLogonBox
    ${If} $StartAtLogon = 1
        ${NSD_Check} $StartAtLogonBox
    ${EndIf}
    ${NSD_CreateLabel} 12u 86u -12u 20u \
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
    Call CheckLogFolder
    ${NSD_SetText} $LogFolderField $LogFolder
    ${If} $Problem != ""
        MessageBox MB_OK|MB_ICONEXCLAMATION $Problem
        Abort
    ${EndIf}
    ${IfNot} ${FileExists} "$LogFolder\*.*"
        MessageBox MB_YESNO|MB_ICONQUESTION "Le dossier $LogFolder n'existe pas. Le créer ?" IDYES +2
        Abort
        Call MakeLogFolder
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

; The last page offers to start VOV only when the month's log is there: without it, VOV
; would show an error, and end.
Function FinishPre
    ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
    StrCpy $MonthLog "VOV_$2-$1.txt"
    ${If} ${FileExists} "$LogFolder\$MonthLog"
        StrCpy $FinishText "VOV est installé. Son soleil, dans la zone de notification, montre les relevés de $LogFolder."
        ${If} $StartAtLogon = 1
            StrCpy $FinishText "$FinishText$\r$\n$\r$\nIl démarrera à chaque ouverture de session ; le menu Démarrer le démarre aussi."
        ${Else}
            StrCpy $FinishText "$FinishText$\r$\n$\r$\nLe menu Démarrer le démarre."
        ${EndIf}
    ${Else}
        StrCpy $FinishText "VOV est installé, mais le dossier $LogFolder ne contient pas encore les relevés de ce mois ($MonthLog). VOV les montrera quand le logiciel de votre station les y aura écrits :"
        ${If} $StartAtLogon = 1
            StrCpy $FinishText "$FinishText il démarrera à la prochaine ouverture de session, ou démarrez-le alors depuis le menu Démarrer."
        ${Else}
            StrCpy $FinishText "$FinishText démarrez-le alors depuis le menu Démarrer."
        ${EndIf}
    ${EndIf}
    ; Every picture, for FinishShow to choose from.
    InitPluginsDir
    SetOutPath $PLUGINSDIR
    File "${PICTURES}\finish-*.bmp"
    SetOutPath $INSTDIR
FunctionEnd

Function FinishShow
    ${IfNot} ${FileExists} "$LogFolder\$MonthLog"
        ${NSD_Uncheck} $mui.FinishPage.Run
        ShowWindow $mui.FinishPage.Run ${SW_HIDE}
    ${EndIf}
    ; The picture drawn for the screen's scale, the smallest that covers the frame, shown at
    ; its own size (stretched, it would blur) and centred; the largest on larger screens.
    System::Call "*(i, i, i, i) p .r0"
    System::Call "user32::GetClientRect(p $mui.FinishPage.Image, p r0)"
    System::Call "*$0(i, i, i .r1, i .r2)"
    System::Free $0
    StrCpy $3 "${PICTURE_SCALES}"
    ${Do}
        Push $3
        Call NextItem
        Pop $4
        Pop $3
        ; The pictures' sizes: 164 × 314 at 100 %, rounded up (draw-finish-pictures.sh).
        IntOp $5 $4 * 164
        IntOp $5 $5 + 99
        IntOp $5 $5 / 100
        IntOp $6 $4 * 314
        IntOp $6 $6 + 99
        IntOp $6 $6 / 100
        ${If} $5 >= $1
        ${AndIf} $6 >= $2
            ${ExitDo}
        ${EndIf}
        ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
    ${Loop}
    ${NSD_FreeImage} $mui.FinishPage.Image.Bitmap
    ${NSD_AddStyle} $mui.FinishPage.Image ${SS_CENTERIMAGE}
    ${NSD_SetImage} $mui.FinishPage.Image "$PLUGINSDIR\finish-$4.bmp" $mui.FinishPage.Image.Bitmap
FunctionEnd

Function StartVov
    ExecShell "open" $MenuShortcut
FunctionEnd

; Makes FOLDER and the folders above it that are missing. The outermost it made, "" when
; FOLDER was there already; the error flag when FOLDER is not there after all.
;     Push FOLDER, Call MakeFolders, Pop MADE
Function MakeFolders
    Exch $0
    Push $1
    Push $2
    StrCpy $1 $0
    StrCpy $2 ""
    ${DoUntil} ${FileExists} "$1\*.*"
        StrCpy $2 $1
        ${GetParent} $1 $1
        ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
    ${Loop}
    CreateDirectory $0
    StrCpy $1 0
    ${IfNot} ${FileExists} "$0\*.*"
        StrCpy $1 1
    ${EndIf}
    StrCpy $0 $2
    ClearErrors
    ${IfThen} $1 = 1 ${|} SetErrors ${|}
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; Makes $LogFolder and the folders above it that are missing, or, when it cannot be made,
; none of them: the error flag says so.
Function MakeLogFolder
    Push $0
    Push $LogFolder
    Call MakeFolders
    Pop $0
    ${If} ${Errors}
        Push $LogFolder
        Push ""
        Push $0
        Push ""
        Call RemoveInstallation
        SetErrors
    ${EndIf}
    Pop $0
FunctionEnd

; Records FOLDER as the outermost folder this installation made, when it is the installation
; folder or holds it, and lies outside the one recorded so far.
;     Push FOLDER, Call ClaimMadeFolder
Function ClaimMadeFolder
    Exch $0
    Push $1
    ${If} $0 != ""
        Push $INSTDIR
        Push $0
        Call IsIn
        Pop $1
        ${If} $1 = 1
        ${AndIf} $MadeFolder != ""
            Push $MadeFolder
            Push $0
            Call IsIn
            Pop $1
        ${EndIf}
        ${IfThen} $1 = 1 ${|} StrCpy $MadeFolder $0 ${|}
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd

; Makes a shortcut to vov.exe in FOLDER, starting in the logger's folder: VOV.lnk, or when
; the user has a VOV.lnk of their own there, VOV (2).lnk, and so on. Adds it to $Shortcuts.
;     Push FOLDER, Call MakeShortcut, Pop SHORTCUT     "" when it could not be made
Function MakeShortcut
    Exch $0
    Push $1
    Push $2
    StrCpy $1 "$0\VOV.lnk"
    StrCpy $2 2
    ${DoWhile} ${FileExists} $1
        StrCpy $1 "$0\VOV ($2).lnk"
        IntOp $2 $2 + 1
        ${IfThen} $2 > 10 ${|} ${ExitDo} ${|}
    ${Loop}
    ClearErrors
    ${If} ${FileExists} $1
        StrCpy $1 ""
    ${Else}
        ; A shortcut starts its program in the folder that is the output folder when it is made.
        SetOutPath $LogFolder
        CreateShortcut $1 "$INSTDIR\vov.exe" "" "$INSTDIR\vov.exe" 0 SW_SHOWNORMAL "" "${Description}"
        SetOutPath $INSTDIR
        ${If} ${Errors}
        ${OrIfNot} ${FileExists} $1
            StrCpy $1 ""
        ${ElseIf} $Shortcuts == ""
            StrCpy $Shortcuts $1
        ${Else}
            StrCpy $Shortcuts "$Shortcuts|$1"
        ${EndIf}
    ${EndIf}
    StrCpy $0 $1
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; Takes away what this run put in, after a failure: its files, its uninstaller, its shortcuts
; and the folders it made. The earlier installation is gone by then: so is its record.
!macro FailWriting TEXT
    SetOutPath $TEMP  ; out of the folders to remove
    Push $INSTDIR
    Push "${RecordedFiles}"
    Push $MadeFolder
    Push $Shortcuts
    Call RemoveInstallation
    DeleteRegKey HKCU "${UninstallKey}"
    !insertmacro Fail ${WritingFailed} "${TEXT}"
!macroend

Section
    SetShellVarContext current
    ; Checked again: the folders may have changed since the pages (or .onInit) saw them.
    Call CheckLogFolder
    ${If} $Problem == ""
        Push $INSTDIR
        Call CheckInstallFolder
    ${EndIf}
    ${If} $Problem != ""
        !insertmacro Fail ${Refused} $Problem
    ${EndIf}

    ; The VOVs of this folder, and of the earlier installation's.
    ${If} $StartAtLogon = 1
        StrCpy $0 "VOV est ouvert. Il va être fermé pour continuer l'installation. Une fois celle-ci finie, le menu Démarrer le redémarre ; il démarrera aussi à chaque ouverture de session."
    ${Else}
        StrCpy $0 "VOV est ouvert. Il va être fermé pour continuer l'installation. Une fois celle-ci finie, le menu Démarrer le redémarre ; il ne démarrera pas à l'ouverture de session."
    ${EndIf}
    Push $INSTDIR
    Push $0
    Call EndRunningVov
    ${If} $Earlier != ""
    ${AndIf} $Earlier != $INSTDIR
        Push $Earlier
        Push $0
        Call EndRunningVov
    ${EndIf}

    ; Whatever goes must be free to go before anything changes: the earlier installation's
    ; files and shortcuts (this folder holds nothing else of VOV's, see CheckInstallFolder).
    Push $Earlier
    Push $EarlierFiles
    Push $EarlierShortcuts
    Call InstalledPaths
    Pop $1
    ${Do}
        Push $1
        Call FileStillInUse
        Pop $0
        ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "$0 est utilisé par un autre programme : vov-readings.exe lancé par un script, par exemple, ou VOV démarré en tant qu'administrateur. Fermez-le, puis réessayez." \
            /SD IDCANCEL IDRETRY retry
        !insertmacro Fail ${InUse} "L'installation n'a rien changé : $0 est utilisé par un autre programme."
        retry:
    ${Loop}

    ; The logger's folder, when a silent installation names a new one (the page made it).
    Call MakeLogFolder
    ${If} ${Errors}
        !insertmacro Fail ${Refused} "Impossible de créer le dossier des relevés, $LogFolder."
    ${EndIf}

    ; The installation folder, and the folders above it that it needs: made first, so that a
    ; folder that cannot be made changes nothing.
    Push $INSTDIR
    Call MakeFolders
    Pop $MadeFolder
    ${If} ${Errors}
        Push $INSTDIR
        Push ""
        Push $MadeFolder
        Push ""
        Call RemoveInstallation
        !insertmacro Fail ${Refused} "Impossible de créer le dossier d'installation, $INSTDIR."
    ${EndIf}

    ; The earlier installation goes, wherever it was: exactly what it recorded.
    ${If} $Earlier != ""
        DetailPrint "Désinstallation de la version précédente"
        Push $Earlier
        Push $EarlierFiles
        Push $EarlierMade
        Push $EarlierShortcuts
        Call RemoveInstallation
        ${If} ${Errors}
            ; Its record stays, to finish the work next time.
            !insertmacro Fail ${WritingFailed} "L'installation précédente n'a pu être retirée qu'en partie : installez VOV de nouveau."
        ${EndIf}
        ; The folders it made that hold this one (its own folder, when this one is the same)
        ; are this installation's now: made again when they went with it.
        Push $INSTDIR
        Call MakeFolders
        Pop $0
        ${If} ${Errors}
            !insertmacro FailWriting "L'installation a échoué : impossible de créer le dossier d'installation, $INSTDIR. Rien de VOV n'est resté installé."
        ${EndIf}
        Push $0
        Call ClaimMadeFolder
        Push $EarlierMade
        Call ClaimMadeFolder
    ${EndIf}

    ClearErrors
    !insertmacro InstallFiles
    SetOutPath $INSTDIR
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ${If} ${Errors}
    ${OrIfNot} ${FileExists} "$INSTDIR\uninstall.exe"
        !insertmacro FailWriting "L'installation a échoué : un fichier de VOV n'a pas pu être écrit dans $INSTDIR. Rien de VOV n'est resté installé."
    ${EndIf}

    StrCpy $Shortcuts ""
    Push $SMPROGRAMS
    Call MakeShortcut
    Pop $MenuShortcut
    ${If} $MenuShortcut == ""
        !insertmacro FailWriting "L'installation a échoué : le raccourci de VOV n'a pas pu être créé dans $SMPROGRAMS. Rien de VOV n'est resté installé."
    ${EndIf}
    ${If} $StartAtLogon = 1
        Push $SMSTARTUP
        Call MakeShortcut
        Pop $0
        ${If} $0 == ""
            !insertmacro FailWriting "L'installation a échoué : le raccourci de VOV n'a pas pu être créé dans $SMSTARTUP. Rien de VOV n'est resté installé."
        ${EndIf}
    ${EndIf}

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
    ; What it put in, which the uninstaller and the next installation remove, and nothing else.
    WriteRegStr HKCU "${UninstallKey}" "Files" "${RecordedFiles}"
    WriteRegStr HKCU "${UninstallKey}" "Shortcuts" $Shortcuts
    WriteRegStr HKCU "${UninstallKey}" "MadeFolder" $MadeFolder
    ; The choices, for the next installation.
    WriteRegStr HKCU "${UninstallKey}" "LogFolder" $LogFolder
    WriteRegDWORD HKCU "${UninstallKey}" "StartAtLogon" $StartAtLogon
SectionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Function un.ConfirmShow
    SendMessage $mui.UnConfirmPage.Directory ${WM_SETTEXT} 0 "STR:$INSTDIR"
FunctionEnd

; FILES (relative to FOLDER) but the uninstaller that runs: run in place (_?=), to be waited
; for, it is one of them, which Windows keeps while it runs. It stays, to go with the folder
; afterwards.
;     Push FOLDER, Push FILES, Call un.WithoutRunning, Pop FILES
Function un.WithoutRunning
    Exch $1  ; the files, then those that can go
    Exch
    Exch $0  ; folder
    Push $2  ; the uninstaller that runs, resolved
    Push $3  ; the files yet to see
    Push $4
    Push $5
    Push $EXEPATH
    Call un.ResolvedPath
    Pop $2
    StrCpy $3 $1
    StrCpy $1 ""
    ${Do}
        Push $3
        Call un.NextItem
        Pop $4
        Pop $3
        ${IfThen} $4 == "" ${|} ${ExitDo} ${|}
        Push "$0\$4"
        Call un.ResolvedPath
        Pop $5
        ${If} $5 != $2
            ${If} $1 == ""
                StrCpy $1 $4
            ${Else}
                StrCpy $1 "$1|$4"
            ${EndIf}
        ${EndIf}
    ${Loop}
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $0
    Exch $1
FunctionEnd

Section Uninstall
    ; What this folder's installation recorded; when the record is another installation's
    ; (this uninstaller was left behind), its own files.
    ReadRegStr $Earlier HKCU "${UninstallKey}" "InstallLocation"
    ReadRegStr $EarlierFiles HKCU "${UninstallKey}" "Files"
    ReadRegStr $EarlierMade HKCU "${UninstallKey}" "MadeFolder"
    ReadRegStr $EarlierShortcuts HKCU "${UninstallKey}" "Shortcuts"
    ReadRegStr $EarlierLogFolder HKCU "${UninstallKey}" "LogFolder"
    Call un.CheckRecord
    ${If} $Earlier != $INSTDIR
        StrCpy $Earlier ""
        StrCpy $EarlierFiles "${RecordedFiles}"
        StrCpy $EarlierMade ""
        StrCpy $EarlierShortcuts ""
    ${EndIf}
    Push $INSTDIR
    Push $EarlierFiles
    Call un.WithoutRunning
    Pop $EarlierFiles

    Push $INSTDIR
    Push "VOV est ouvert. Il va être fermé pour être désinstallé."
    Call un.EndRunningVov

    Push $INSTDIR
    Push $EarlierFiles
    Push $EarlierShortcuts
    Call un.InstalledPaths
    Pop $1
    ${Do}
        Push $1
        Call un.FileStillInUse
        Pop $0
        ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "$0 est utilisé par un autre programme : vov-readings.exe lancé par un script, par exemple, ou VOV démarré en tant qu'administrateur. Fermez-le, puis réessayez." \
            /SD IDCANCEL IDRETRY retry
        !insertmacro Fail ${InUse} "La désinstallation n'a rien changé : $0 est utilisé par un autre programme."
        retry:
    ${Loop}

    ; Exactly what the installation recorded: the folder may hold something that is not ours.
    Push $INSTDIR
    Push $EarlierFiles
    Push $EarlierMade
    Push $EarlierShortcuts
    Call un.RemoveInstallation
    ${If} ${Errors}
        !insertmacro Fail ${WritingFailed} "Des fichiers de VOV n'ont pas pu être retirés de $INSTDIR. Ils restent inscrits : la prochaine installation de VOV les retirera."
    ${EndIf}
    ${If} $Earlier != ""
        DeleteRegKey HKCU "${UninstallKey}"
        ; Made by the installer when it was missing, as in a new account.
        DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
    ${EndIf}
SectionEnd
