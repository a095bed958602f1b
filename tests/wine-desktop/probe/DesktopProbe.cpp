// desktop_probe: what a Windows desktop shows, in Windows' own screen coordinates, for the
// end-to-end test on a Wine desktop and the footprint benchmark. One command a run:
//
//   screen                        "screen W H work L T R B dpi N"
//   window TITLE PROGRAM          the visible top-level window called TITLE of a process
//                                 running PROGRAM (vov.exe): "frame L T R B border N client
//                                 W H at X Y foreground yes|no covered N keyboard yes|no":
//                                 its window rectangle; the width of its resize borders at
//                                 its resolution, which Windows 10 and later leave invisible
//                                 on the left, right and bottom; its client area's size and
//                                 top left; the visible windows above it that overlap it
//                                 (their titles on the next lines); whether its thread's
//                                 keyboard focus is in it; status 1 when there is none
//   menu PROGRAM                  the same for the open popup menu of PROGRAM: its visible
//                                 popup window without a caption
//   close TITLE PROGRAM           closes that window as its title bar's close button does
//                                 (without the keyboard: Alt+F4 is the X window manager's,
//                                 which closes Wine's whole desktop with it); status 1 when
//                                 there is none
//   windows                       every visible top-level window from the top down, one a
//                                 line: "L T R B CLASS \"TITLE\" of PROGRAM"
//   tooltips                      the text of each visible tooltip, one a line (the hints:
//                                 balloons apart)
//   balloons                      each visible balloon of the notification area, one a line:
//                                 "TITLE<TAB>TEXT<TAB>L T R B", the text's line breaks as \n
//   balloon-click PROGRAM         tells PROGRAM's tray icon (a Qt program's) that the user
//                                 clicked its balloon, as Windows does (Wine's shell does not)
//   description FILE              the FileDescription of FILE's version resource, the name
//                                 Windows gives the program in its notifications
//   taskbar                       "taskbar L T R B": the taskbar, whose right end holds the
//                                 notification area's icons
//   broadcast resume|time         tells every top-level window that the computer woke up
//                                 (WM_POWERBROADCAST) or that the clock was set (WM_TIMECHANGE)
//   taskbar-theme light|dark      sets the taskbar's theme as Windows' settings do (the
//                                 current user's SystemUsesLightTheme) and tells every
//                                 top-level window (WM_SETTINGCHANGE "ImmersiveColorSet")
//   wait-pixel X Y TIMEOUT_MS [RRGGBB]
//                                 prints "ready", then waits for the screen's pixel at X,Y to
//                                 change, or to become RRGGBB: "changed UNIX_MS #RRGGBB"
//   wait-painted TITLE PROGRAM DX DY RRGGBB TIMEOUT_MS
//                                 prints "ready", then waits for that window to be visible
//                                 with the colour RRGGBB at DX,DY of its client area:
//                                 "painted UNIX_MS"
//
// UNIX_MS is the wall clock in milliseconds since 1970, which Wine takes from the host, so
// that a script can subtract its own clock from it. Status 2 on a wrong command line, 3 on
// a timeout.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Found {
    HWND Window = nullptr;
    std::wstring Title;
    std::wstring Program;
};

std::wstring TitleOf(HWND window)
{
    wchar_t text[512]{};
    ::GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256]{};
    ::GetClassNameW(window, name, 256);
    return name;
}

// The file name of the program the window's process runs ("vov.exe"), or "" when unknown.
std::wstring ProgramOf(HWND window)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return {};
    wchar_t path[MAX_PATH]{};
    DWORD size = MAX_PATH;
    const BOOL known = ::QueryFullProcessImageNameW(process, 0, path, &size);
    ::CloseHandle(process);
    if (!known)
        return {};
    const std::wstring full(path, size);
    const auto slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

// Top-level windows from the top of the z-order down.
std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindVisible(const std::wstring& title, const std::wstring& program)
{
    for (HWND window : TopLevelWindows()) {
        if (::IsWindowVisible(window) && TitleOf(window) == title &&
            ::_wcsicmp(ProgramOf(window).c_str(), program.c_str()) == 0)
            return window;
    }
    return nullptr;
}

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

long long UnixMilliseconds()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    constexpr unsigned long long UnixEpoch = 116444736000000000ULL;  // 1970 in 100 ns since 1601
    return static_cast<long long>((ticks.QuadPart - UnixEpoch) / 10000);
}

COLORREF ScreenPixel(int x, int y)
{
    const HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

void PrintColour(COLORREF colour)
{
    std::printf("#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

int Screen()
{
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    std::printf("screen %d %d work %ld %ld %ld %ld dpi %d\n", ::GetSystemMetrics(SM_CXSCREEN),
                ::GetSystemMetrics(SM_CYSCREEN), work.left, work.top, work.right, work.bottom, dpi);
    return 0;
}

HWND FindMenu(const std::wstring& program)
{
    for (HWND window : TopLevelWindows()) {
        const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
        if (::IsWindowVisible(window) && (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION &&
            ::_wcsicmp(ProgramOf(window).c_str(), program.c_str()) == 0)
            return window;
    }
    return nullptr;
}

int Describe(HWND window)
{
    if (!window) {
        std::puts("none");
        return 1;
    }
    RECT frame{};
    ::GetWindowRect(window, &frame);
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // Visible windows above it, from the top of the z-order down to it, that overlap it.
    std::vector<std::wstring> covering;
    for (HWND other : TopLevelWindows()) {
        if (other == window)
            break;
        RECT otherFrame{};
        RECT overlap{};
        if (::IsWindowVisible(other) && ::GetWindowRect(other, &otherFrame) &&
            ::IntersectRect(&overlap, &frame, &otherFrame))
            covering.push_back(ClassOf(other) + L" \"" + TitleOf(other) + L"\" of " + ProgramOf(other));
    }
    const UINT dpi = ::GetDpiForWindow(window);
    const int border = ::GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) + ::GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    // The keyboard: the window's thread's focus is the window or one of its children.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const bool keyboard = ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread) &&
                          thread.hwndFocus && (thread.hwndFocus == window || ::IsChild(window, thread.hwndFocus));
    std::printf("frame %ld %ld %ld %ld border %d client %ld %ld at %ld %ld foreground %s covered %zu keyboard %s\n",
                frame.left, frame.top, frame.right, frame.bottom, border, client.right, client.bottom, origin.x,
                origin.y, ::GetForegroundWindow() == window ? "yes" : "no", covering.size(), keyboard ? "yes" : "no");
    for (const std::wstring& other : covering)
        std::printf("  %s\n", Utf8(other).c_str());
    return 0;
}

int Close(HWND window)
{
    if (!window)
        return 1;
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

int Windows()
{
    for (HWND window : TopLevelWindows()) {
        RECT frame{};
        if (::IsWindowVisible(window) && ::GetWindowRect(window, &frame))
            std::printf("%ld %ld %ld %ld %s \"%s\" of %s\n", frame.left, frame.top, frame.right, frame.bottom,
                        Utf8(ClassOf(window)).c_str(), Utf8(TitleOf(window)).c_str(), Utf8(ProgramOf(window)).c_str());
    }
    return 0;
}

bool IsBalloon(HWND window)
{
    return (::GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) != 0;
}

int Tooltips()
{
    for (HWND window : TopLevelWindows()) {
        if (::IsWindowVisible(window) && ClassOf(window) == L"tooltips_class32" && !IsBalloon(window)) {
            // A tooltip answers WM_GETTEXT with the text it shows, also to another process.
            wchar_t text[512]{};
            ::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                                  nullptr);
            std::printf("%s\n", Utf8(text).c_str());
        }
    }
    return 0;
}

// TTM_GETTITLE takes a pointer in the tooltip's own process: asked there, in memory lent
// by that process. Wine's tooltips leave it unanswered: the title reads empty there.
std::wstring BalloonTitle(HWND balloon)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(balloon, &processId);
    const HANDLE process =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return L"?";
    constexpr UINT Characters = 128;
    std::wstring title = L"?";
    auto* remote = static_cast<char*>(
        ::VirtualAllocEx(process, nullptr, sizeof(TTGETTITLE) + Characters * sizeof(wchar_t), MEM_COMMIT,
                         PAGE_READWRITE));
    if (remote) {
        TTGETTITLE ask{};
        ask.dwSize = sizeof ask;
        ask.cch = Characters;
        ask.pszTitle = reinterpret_cast<wchar_t*>(remote + sizeof ask);
        wchar_t text[Characters]{};
        if (::WriteProcessMemory(process, remote, &ask, sizeof ask, nullptr) &&
            ::SendMessageTimeoutW(balloon, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                                  2000, nullptr) &&
            ::ReadProcessMemory(process, ask.pszTitle, text, sizeof text - sizeof(wchar_t), nullptr))
            title = text;
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return title;
}

int Balloons()
{
    for (HWND window : TopLevelWindows()) {
        if (::IsWindowVisible(window) && ClassOf(window) == L"tooltips_class32" && IsBalloon(window)) {
            wchar_t text[512]{};
            ::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                                  nullptr);
            std::string lines;
            for (char byte : Utf8(text)) {
                if (byte == '\n')
                    lines += "\\n";
                else if (byte != '\r')
                    lines += byte;
            }
            RECT frame{};
            ::GetWindowRect(window, &frame);
            std::printf("%s\t%s\t%ld %ld %ld %ld\n", Utf8(BalloonTitle(window)).c_str(), lines.c_str(),
                        frame.left, frame.top, frame.right, frame.bottom);
        }
    }
    return 0;
}

// Qt's window for its tray icon's messages, and the message its icon was added with.
int BalloonClick(const std::wstring& program)
{
    constexpr UINT QtTrayMessage = WM_APP + 101;
    for (HWND window : TopLevelWindows()) {
        if (TitleOf(window) == L"QTrayIconMessageWindow" && ProgramOf(window) == program) {
            ::PostMessageW(window, QtTrayMessage, 0, MAKELPARAM(NIN_BALLOONUSERCLICK, 0));
            return 0;
        }
    }
    std::puts("none");
    return 1;
}

int Description(const std::wstring& file)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<char> info(size);
    struct Translation {
        WORD Language;
        WORD CodePage;
    }* translations = nullptr;
    UINT length = 0;
    wchar_t* description = nullptr;
    if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, info.data()) ||
        !::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                          &length) ||
        length < sizeof *translations) {
        std::puts("none");
        return 1;
    }
    wchar_t key[64];
    std::swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translations->Language,
                  translations->CodePage);
    if (!::VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&description), &length)) {
        std::puts("none");
        return 1;
    }
    std::printf("%s\n", Utf8(description).c_str());
    return 0;
}

int Taskbar()
{
    const HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT frame{};
    if (!taskbar || !::IsWindowVisible(taskbar) || !::GetWindowRect(taskbar, &frame)) {
        std::puts("none");
        return 1;
    }
    std::printf("taskbar %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
    return 0;
}

int TaskbarTheme(bool light)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                          nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::puts("cannot open the key");
        return 1;
    }
    const DWORD value = light ? 1 : 0;
    const LSTATUS set = ::RegSetValueExW(key, L"SystemUsesLightTheme", 0, REG_DWORD,
                                         reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
    if (set != ERROR_SUCCESS) {
        std::puts("cannot set the value");
        return 1;
    }
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                          SMTO_ABORTIFHUNG, 5000, &ignored);
    return 0;
}

// Polls `changed` every 5 ms (fine enough, and light beside the program measured) until it
// holds or TIMEOUT_MS have passed.
template <typename Check> int Poll(long long timeoutMs, Check changed)
{
    std::puts("ready");
    std::fflush(stdout);
    const long long deadline = UnixMilliseconds() + timeoutMs;
    while (!changed()) {
        if (UnixMilliseconds() > deadline) {
            std::puts("timeout");
            return 3;
        }
        ::Sleep(5);
    }
    return 0;
}

int WaitPixel(int x, int y, long long timeoutMs, std::optional<COLORREF> target)
{
    const COLORREF before = ScreenPixel(x, y);
    COLORREF now = before;
    const int status = Poll(timeoutMs, [&] {
        now = ScreenPixel(x, y);
        return target ? now == *target : now != before;
    });
    if (status == 0) {
        std::printf("changed %lld ", UnixMilliseconds());
        PrintColour(now);
        std::puts("");
    }
    return status;
}

int WaitPainted(const std::wstring& title, const std::wstring& program, int dx, int dy, COLORREF colour,
                long long timeoutMs)
{
    const int status = Poll(timeoutMs, [&] {
        const HWND window = FindVisible(title, program);
        POINT at{dx, dy};
        return window && ::ClientToScreen(window, &at) && ScreenPixel(at.x, at.y) == colour;
    });
    if (status == 0)
        std::printf("painted %lld\n", UnixMilliseconds());
    return status;
}

// What Windows tells every top-level window when the computer wakes up, or when its clock
// is set.
int Broadcast(const std::wstring& what)
{
    const bool resume = what == L"resume";
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(HWND_BROADCAST, resume ? WM_POWERBROADCAST : WM_TIMECHANGE,
                                 resume ? PBT_APMRESUMEAUTOMATIC : 0, 0, SMTO_ABORTIFHUNG, 5000, &result)
               ? 0
               : 1;
}

COLORREF ParseColour(const wchar_t* text)
{
    const unsigned long rgb = std::wcstoul(text[0] == L'#' ? text + 1 : text, nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int Usage()
{
    std::fputs("usage: desktop_probe screen | window TITLE PROGRAM | menu PROGRAM | close TITLE PROGRAM | windows |\n"
               "       tooltips | balloons | balloon-click PROGRAM | description FILE | taskbar |\n"
               "       broadcast resume|time |\n"
               "       taskbar-theme light|dark |\n"
               "       wait-pixel X Y TIMEOUT_MS [RRGGBB] | wait-painted TITLE PROGRAM DX DY RRGGBB TIMEOUT_MS\n",
               stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    // Physical pixels at any display resolution, as the test measures them.
    ::SetProcessDPIAware();
    // UTF-8 and LF, as the script reads them.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"screen" && argc == 2)
        return Screen();
    if (command == L"window" && argc == 4)
        return Describe(FindVisible(argv[2], argv[3]));
    if (command == L"menu" && argc == 3)
        return Describe(FindMenu(argv[2]));
    if (command == L"close" && argc == 4)
        return Close(FindVisible(argv[2], argv[3]));
    if (command == L"windows" && argc == 2)
        return Windows();
    if (command == L"tooltips" && argc == 2)
        return Tooltips();
    if (command == L"balloons" && argc == 2)
        return Balloons();
    if (command == L"balloon-click" && argc == 3)
        return BalloonClick(argv[2]);
    if (command == L"description" && argc == 3)
        return Description(argv[2]);
    if (command == L"taskbar" && argc == 2)
        return Taskbar();
    if (command == L"broadcast" && argc == 3 && (argv[2] == std::wstring(L"resume") || argv[2] == std::wstring(L"time")))
        return Broadcast(argv[2]);
    if (command == L"taskbar-theme" && argc == 3 &&
        (argv[2] == std::wstring(L"light") || argv[2] == std::wstring(L"dark")))
        return TaskbarTheme(argv[2] == std::wstring(L"light"));
    if (command == L"wait-pixel" && (argc == 5 || argc == 6))
        return WaitPixel(std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10),
                         std::wcstoll(argv[4], nullptr, 10),
                         argc == 6 ? std::optional<COLORREF>(ParseColour(argv[5])) : std::nullopt);
    if (command == L"wait-painted" && argc == 8)
        return WaitPainted(argv[2], argv[3], std::wcstol(argv[4], nullptr, 10), std::wcstol(argv[5], nullptr, 10),
                           ParseColour(argv[6]), std::wcstoll(argv[7], nullptr, 10));
    return Usage();
}
