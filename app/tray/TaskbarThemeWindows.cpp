#include "TaskbarTheme.h"

#include <cwchar>

#include <windows.h>

namespace vov {

namespace {

const wchar_t* const WindowClass = L"VovTaskbarTheme";

LRESULT CALLBACK ThemeWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* watch = reinterpret_cast<TaskbarThemeWatch*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* area = reinterpret_cast<const wchar_t*>(lParam);
    if (watch && message == WM_SETTINGCHANGE && area && std::wcscmp(area, L"ImmersiveColorSet") == 0)
        emit watch->Changed();
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TaskbarTheme CurrentTaskbarTheme()
{
    // Before Windows 10's light theme, and without the value, the taskbar is dark. (Read as
    // it is: QSettings would make the key it reads from.)
    DWORD light = 0;
    DWORD size = sizeof light;
    const LSTATUS read = ::RegGetValueW(HKEY_CURRENT_USER,
                                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"SystemUsesLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    return read == ERROR_SUCCESS && light != 0 ? TaskbarTheme::Light : TaskbarTheme::Dark;
}

struct TaskbarThemeWatch::Listener {
    HWND Window = nullptr;
};

TaskbarThemeWatch::TaskbarThemeWatch(QObject* parent)
    : QObject(parent), Listening(std::make_unique<Listener>())
{
    // Windows tells top-level windows only: a hidden one of our own, plain Win32, as a Qt
    // window would cost its first window's setting up (Direct3D's adapter asked, under Wine
    // a software renderer loaded) while VOV lives in the tray.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ThemeWindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WindowClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly once registered
    Listening->Window = ::CreateWindowExW(0, WindowClass, L"VOV", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          windowClass.hInstance, nullptr);
    if (Listening->Window)
        ::SetWindowLongPtrW(Listening->Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TaskbarThemeWatch::~TaskbarThemeWatch()
{
    if (Listening->Window)
        ::DestroyWindow(Listening->Window);
}

}  // namespace vov
