// What the installer's test asks of Windows' shell, through the shell's own interfaces:
//     shortcut_probe folders      the folders the shortcuts go in, one Name=path a line
//     shortcut_probe read LNK     what a shortcut starts: Target=, Arguments=,
//                                 WorkingDirectory=, Icon=path,index
//     shortcut_probe open LNK     starts the shortcut as Explorer does (ShellExecuteEx),
//                                 prints Started=PID, waits for the program it started
//                                 and prints ExitCode=N
//     shortcut_probe follow EXE   the same for the program EXE (a full path) that Windows
//                                 starts by itself, as at logon: waits until it runs
// Output is UTF-8. Exit status: 0 done, 1 the shell refused (why on standard error), 2 usage.
#include <windows.h>

#include <objbase.h>
#include <psapi.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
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
    Write(GetStdHandle(STD_ERROR_HANDLE), L"shortcut_probe: " + what + L" failed: " + code + L"\n");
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

}  // namespace

int main()
{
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
    else if (mode == L"open" && count == 3)
        status = OpenShortcut(arguments[2]);
    else if (mode == L"follow" && count == 3)
        status = FollowNewProcess(arguments[2], {});
    else
        Write(GetStdHandle(STD_ERROR_HANDLE), L"usage: shortcut_probe folders | read LNK | open LNK | follow PROGRAM\n");
    CoUninitialize();
    LocalFree(arguments);
    return status;
}
