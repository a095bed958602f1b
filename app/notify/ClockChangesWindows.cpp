#include "ClockChanges.h"

#include <windows.h>

namespace vov {

namespace {

const wchar_t* const WindowClass = L"VovClockChanges";

LRESULT CALLBACK ClockWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* changes = reinterpret_cast<ClockChanges*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool resumed = message == WM_POWERBROADCAST && (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND);
    if (changes && (resumed || message == WM_TIMECHANGE))
        emit changes->Changed();
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

struct ClockChanges::Sources {
    HWND Window = nullptr;
};

ClockChanges::ClockChanges(QObject* parent) : QObject(parent), Listening(std::make_unique<Sources>())
{
    // Windows sends both messages to top-level windows only: a hidden one of our own, as
    // Qt's windows are message-only or not made while VOV lives in the tray.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ClockWindowProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WindowClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly once registered
    Listening->Window = ::CreateWindowExW(0, WindowClass, L"VOV", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          windowClass.hInstance, nullptr);
    if (Listening->Window)
        ::SetWindowLongPtrW(Listening->Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ClockChanges::~ClockChanges()
{
    if (Listening->Window)
        ::DestroyWindow(Listening->Window);
}

}  // namespace vov
