// What the installer's test asks of Windows, through Windows' own interfaces:
//     setup_probe folders         the folders the shortcuts go in, one Name=path a line
//     setup_probe read LNK        what a shortcut starts: Target=, Arguments=,
//                                 WorkingDirectory=, Icon=path,index
//     setup_probe make LNK EXE FOLDER
//                                 makes the shortcut LNK, as a user does in Explorer: it
//                                 starts EXE (a full path) in FOLDER
//     setup_probe open LNK        starts the shortcut as Explorer does (ShellExecuteEx),
//                                 prints Started=PID, waits for the program it started
//                                 and prints ExitCode=N
//     setup_probe follow EXE      the same for the program EXE (a full path) that Windows
//                                 starts by itself, as at logon: waits until it runs
//     setup_probe hold FILE RELEASE
//                                 keeps FILE in use until the file RELEASE exists: a
//                                 program (.exe) runs, suspended, as a program that has not
//                                 ended yet; any other file is held open without sharing.
//                                 Prints Held=FILE once it is, Released=FILE at the end
//     setup_probe window TITLE    the window TITLE (spaces around it left out) that takes
//                                 input (a message box rather than the wizard it stops):
//                                 Window=LEFT,TOP,RIGHT,BOTTOM in screen coordinates,
//                                 then each control, one a line:
//                                 ID<tab>CLASS<tab>STATE<tab>LEFT,TOP,RIGHT,BOTTOM<tab>TEXT,
//                                 STATE being visible or hidden, with +checked for a ticked
//                                 box; line breaks in a text as spaces. Status 1 when no
//                                 such window is there
//     setup_probe click TITLE ID  presses the enabled button ID of that window, as a click
//                                 does, and returns at once (the click may open a message
//                                 box, which waits for an answer)
//     setup_probe type TITLE TEXT puts TEXT into the window's one visible text field
//     setup_probe tick TITLE TEXT 0|1
//                                 unticks (0) or ticks (1) its check box TEXT
//     setup_probe value KEY NAME  the value NAME of the key KEY of HKEY_CURRENT_USER, a
//                                 string or a number; status 1 when there is none
// Output is UTF-8. Exit status: 0 done, 1 refused or not found (why on standard error), 2 usage.
#include <windows.h>

#include <objbase.h>
#include <psapi.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int PathCapacity = 2 * MAX_PATH;

void Write(HANDLE stream, std::wstring_view text)
{
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Unbuffered: the test reads Started= while the program started still runs.
void Print(std::wstring_view name, std::wstring_view value)
{
    Write(GetStdHandle(STD_OUTPUT_HANDLE), std::wstring(name) + L"=" + std::wstring(value) + L"\n");
}

int Refused(const std::wstring& what, HRESULT result)
{
    wchar_t code[16];
    wsprintfW(code, L"0x%08lX", static_cast<unsigned long>(result));
    Write(GetStdHandle(STD_ERROR_HANDLE), L"setup_probe: " + what + L" failed: " + code + L"\n");
    return 1;
}

int PrintFolders()
{
    const struct {
        const wchar_t* Name;
        const KNOWNFOLDERID& Id;
    } folders[] = {
        {L"LocalAppData", FOLDERID_LocalAppData},
        {L"Programs", FOLDERID_Programs},
        {L"Startup", FOLDERID_Startup},
    };
    for (const auto& folder : folders) {
        wchar_t* path = nullptr;
        const HRESULT result = SHGetKnownFolderPath(folder.Id, KF_FLAG_DEFAULT, nullptr, &path);
        if (FAILED(result))
            return Refused(std::wstring(L"SHGetKnownFolderPath ") + folder.Name, result);
        Print(folder.Name, path);
        CoTaskMemFree(path);
    }
    return 0;
}

// The shortcut in `file`, loaded, or null with `result` saying why not.
IShellLinkW* LoadShortcut(const wchar_t* file, HRESULT& result)
{
    IShellLinkW* link = nullptr;
    result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link));
    if (FAILED(result))
        return nullptr;
    IPersistFile* persisted = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted));
    if (SUCCEEDED(result)) {
        result = persisted->Load(file, STGM_READ);
        persisted->Release();
    }
    if (FAILED(result)) {
        link->Release();
        return nullptr;
    }
    return link;
}

// The path as written in the shortcut: no search for a moved target.
std::wstring TargetOf(IShellLinkW& link)
{
    wchar_t target[PathCapacity] = L"";
    if (FAILED(link.GetPath(target, PathCapacity, nullptr, SLGP_RAWPATH)))
        target[0] = L'\0';
    return target;
}

int PrintShortcut(const wchar_t* file)
{
    HRESULT result = S_OK;
    IShellLinkW* link = LoadShortcut(file, result);
    if (!link)
        return Refused(std::wstring(L"loading ") + file, result);
    Print(L"Target", TargetOf(*link));
    wchar_t text[PathCapacity] = L"";
    if (SUCCEEDED(link->GetArguments(text, PathCapacity)))
        Print(L"Arguments", text);
    text[0] = L'\0';
    if (SUCCEEDED(link->GetWorkingDirectory(text, PathCapacity)))
        Print(L"WorkingDirectory", text);
    text[0] = L'\0';
    int icon = 0;
    if (SUCCEEDED(link->GetIconLocation(text, PathCapacity, &icon)))
        Print(L"Icon", std::wstring(text) + L"," + std::to_wstring(icon));
    link->Release();
    return 0;
}

int MakeShortcut(const wchar_t* file, const wchar_t* target, const wchar_t* folder)
{
    IShellLinkW* link = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&link));
    if (FAILED(result))
        return Refused(L"CoCreateInstance", result);
    IPersistFile* persisted = nullptr;
    if (SUCCEEDED(result = link->SetPath(target)) && SUCCEEDED(result = link->SetWorkingDirectory(folder)) &&
        SUCCEEDED(result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted)))) {
        result = persisted->Save(file, TRUE);
        persisted->Release();
    }
    link->Release();
    return FAILED(result) ? Refused(std::wstring(L"making ") + file, result) : 0;
}

// The processes whose program is `image`.
std::vector<DWORD> ProcessesOf(const std::wstring& image)
{
    std::vector<DWORD> all(4096);
    DWORD bytes = 0;
    if (!K32EnumProcesses(all.data(), static_cast<DWORD>(all.size() * sizeof(DWORD)), &bytes))
        return {};
    all.resize(bytes / sizeof(DWORD));
    std::vector<DWORD> found;
    for (DWORD id : all) {
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (!process)
            continue;
        wchar_t path[PathCapacity];
        DWORD length = PathCapacity;
        if (QueryFullProcessImageNameW(process, 0, path, &length) && lstrcmpiW(path, image.c_str()) == 0)
            found.push_back(id);
        CloseHandle(process);
    }
    return found;
}

// Waits for a process of `program` that is not in `before` to start (10 s at most), then
// prints Started=PID, waits for it to end and prints ExitCode=N.
int FollowNewProcess(const std::wstring& program, const std::vector<DWORD>& before)
{
    HANDLE started = nullptr;
    for (int attempt = 0; !started && attempt < 200; ++attempt) {
        for (DWORD id : ProcessesOf(program)) {
            if (std::find(before.begin(), before.end(), id) == before.end()) {
                started = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
                break;
            }
        }
        if (!started)
            Sleep(50);
    }
    if (!started)
        return Refused(L"waiting for " + program + L" to start", E_FAIL);
    Print(L"Started", std::to_wstring(GetProcessId(started)));
    WaitForSingleObject(started, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(started, &exitCode);
    CloseHandle(started);
    Print(L"ExitCode", std::to_wstring(exitCode));
    return 0;
}

// The shell starts a shortcut's program through the shortcut's context menu and gives no
// process back, so the program is found by its path: the one process of it that was not
// there before.
int OpenShortcut(const wchar_t* file)
{
    HRESULT result = S_OK;
    IShellLinkW* link = LoadShortcut(file, result);
    if (!link)
        return Refused(std::wstring(L"loading ") + file, result);
    const std::wstring target = TargetOf(*link);
    link->Release();
    const std::vector<DWORD> before = ProcessesOf(target);

    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.lpFile = file;  // no verb, no folder: the shortcut's own
    start.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&start))
        return Refused(std::wstring(L"ShellExecuteEx ") + file, HRESULT_FROM_WIN32(GetLastError()));
    return FollowNewProcess(target, before);
}

bool EndsWithExe(std::wstring_view file)
{
    return file.size() > 4 && lstrcmpiW(std::wstring(file.substr(file.size() - 4)).c_str(), L".exe") == 0;
}

int Hold(const wchar_t* file, const wchar_t* release)
{
    PROCESS_INFORMATION process{};
    HANDLE opened = INVALID_HANDLE_VALUE;
    if (EndsWithExe(file)) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = std::wstring(L"\"") + file + L"\"";
        if (!CreateProcessW(file, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                            nullptr, &startup, &process))
            return Refused(std::wstring(L"starting ") + file, HRESULT_FROM_WIN32(GetLastError()));
    } else {
        opened = CreateFileW(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return Refused(std::wstring(L"opening ") + file, HRESULT_FROM_WIN32(GetLastError()));
    }
    Print(L"Held", file);
    while (GetFileAttributesW(release) == INVALID_FILE_ATTRIBUTES)
        Sleep(50);
    if (process.hProcess) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        CloseHandle(opened);
    }
    Print(L"Released", file);
    return 0;
}

// Asked of the window itself, as GetWindowText does not for another program's controls.
std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        return {};
    text.resize(copied);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = L"";
    GetClassNameW(window, name, 128);
    return name;
}

// NSIS's captions end with a space.
std::wstring Trimmed(std::wstring text)
{
    text.erase(0, text.find_first_not_of(L' '));
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

// The visible, enabled top-level window called `title` (spaces around it left out): while a
// message box is open, the window it belongs to is disabled, and both have the installer's title.
HWND WindowTaking(const std::wstring& title)
{
    struct Search {
        const std::wstring& Title;
        HWND Found;
    } search{title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(context);
            if (IsWindowVisible(window) && IsWindowEnabled(window) &&
                Trimmed(TextOf(window)) == wanted.Title) {
                wanted.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::vector<HWND> ControlsOf(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND control, LPARAM context) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(control);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

std::wstring RectText(const RECT& rect)
{
    return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L"," +
           std::to_wstring(rect.right) + L"," + std::to_wstring(rect.bottom);
}

bool IsButton(HWND control)
{
    return lstrcmpiW(ClassOf(control).c_str(), L"Button") == 0;
}

int PrintWindow(const std::wstring& title)
{
    const HWND window = WindowTaking(title);
    if (!window)
        return Refused(L"finding the window " + title, E_FAIL);
    RECT rect{};
    GetWindowRect(window, &rect);
    Print(L"Window", RectText(rect));
    for (HWND control : ControlsOf(window)) {
        std::wstring state = IsWindowVisible(control) ? L"visible" : L"hidden";
        if (IsButton(control) && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
            state += L"+checked";
        // A picture's "text" is the number of its resource.
        const LONG_PTR picture = GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK;
        const bool isPicture = lstrcmpiW(ClassOf(control).c_str(), L"Static") == 0 &&
                               (picture == SS_ICON || picture == SS_BITMAP);
        std::wstring text = isPicture ? std::wstring() : TextOf(control);
        std::replace(text.begin(), text.end(), L'\r', L' ');
        std::replace(text.begin(), text.end(), L'\n', L' ');
        GetWindowRect(control, &rect);
        Write(GetStdHandle(STD_OUTPUT_HANDLE), std::to_wstring(GetDlgCtrlID(control)) + L"\t" +
                                                   ClassOf(control) + L"\t" + state + L"\t" + RectText(rect) +
                                                   L"\t" + text + L"\n");
    }
    return 0;
}

int Click(const std::wstring& title, int id)
{
    const HWND window = WindowTaking(title);
    if (!window)
        return Refused(L"finding the window " + title, E_FAIL);
    for (HWND control : ControlsOf(window)) {
        if (GetDlgCtrlID(control) == id && IsButton(control) && IsWindowVisible(control)) {
            if (!IsWindowEnabled(control))
                return Refused(L"clicking the disabled button " + TextOf(control), E_ACCESSDENIED);
            // Posted, as a click is: the answer may be a message box that waits for the user.
            PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(control));
            return 0;
        }
    }
    return Refused(L"finding the button " + std::to_wstring(id) + L" in " + title, E_FAIL);
}

int Type(const std::wstring& title, const wchar_t* text)
{
    const HWND window = WindowTaking(title);
    if (!window)
        return Refused(L"finding the window " + title, E_FAIL);
    std::vector<HWND> fields;
    for (HWND control : ControlsOf(window)) {
        if (lstrcmpiW(ClassOf(control).c_str(), L"Edit") == 0 && IsWindowVisible(control))
            fields.push_back(control);
    }
    if (fields.size() != 1)
        return Refused(std::to_wstring(fields.size()) + L" visible text fields in " + title, E_FAIL);
    SendMessageW(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return 0;
}

int Tick(const std::wstring& title, const std::wstring& text, bool ticked)
{
    const HWND window = WindowTaking(title);
    if (!window)
        return Refused(L"finding the window " + title, E_FAIL);
    for (HWND control : ControlsOf(window)) {
        if (IsButton(control) && IsWindowVisible(control) && TextOf(control) == text) {
            SendMessageW(control, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
            return 0;
        }
    }
    return Refused(L"finding the check box " + text + L" in " + title, E_FAIL);
}

int PrintValue(const wchar_t* key, const wchar_t* name)
{
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, nullptr, &size);
    if (status != ERROR_SUCCESS)
        return Refused(std::wstring(L"reading ") + key + L"\\" + name, HRESULT_FROM_WIN32(status));
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    status = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, data.data(),
                          &size);
    if (status != ERROR_SUCCESS)
        return Refused(std::wstring(L"reading ") + key + L"\\" + name, HRESULT_FROM_WIN32(status));
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, data.data(), sizeof number);
        Write(GetStdHandle(STD_OUTPUT_HANDLE), std::to_wstring(number) + L"\n");
    } else {
        Write(GetStdHandle(STD_OUTPUT_HANDLE), std::wstring(data.data()) + L"\n");
    }
    return 0;
}

}  // namespace

int main()
{
    using namespace std::string_view_literals;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring_view mode = count >= 2 ? arguments[1] : L"";
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
        return 1;
    int status = 2;
    if (mode == L"folders" && count == 2)
        status = PrintFolders();
    else if (mode == L"read" && count == 3)
        status = PrintShortcut(arguments[2]);
    else if (mode == L"make" && count == 5)
        status = MakeShortcut(arguments[2], arguments[3], arguments[4]);
    else if (mode == L"open" && count == 3)
        status = OpenShortcut(arguments[2]);
    else if (mode == L"follow" && count == 3)
        status = FollowNewProcess(arguments[2], {});
    else if (mode == L"hold" && count == 4)
        status = Hold(arguments[2], arguments[3]);
    else if (mode == L"window" && count == 3)
        status = PrintWindow(arguments[2]);
    else if (mode == L"click" && count == 4)
        status = Click(arguments[2], _wtoi(arguments[3]));
    else if (mode == L"type" && count == 4)
        status = Type(arguments[2], arguments[3]);
    else if (mode == L"tick" && count == 5 && (arguments[4] == L"0"sv || arguments[4] == L"1"sv))
        status = Tick(arguments[2], arguments[3], arguments[4] == L"1"sv);
    else if (mode == L"value" && count == 4)
        status = PrintValue(arguments[2], arguments[3]);
    else
        Write(GetStdHandle(STD_ERROR_HANDLE),
              L"usage: setup_probe folders | read LNK | make LNK EXE FOLDER | open LNK | follow PROGRAM"
              L" | hold FILE RELEASE | window TITLE | click TITLE ID"
              L" | type TITLE TEXT | tick TITLE TEXT 0|1 | value KEY NAME\n");
    CoUninitialize();
    LocalFree(arguments);
    return status;
}
