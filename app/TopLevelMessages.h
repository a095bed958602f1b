#pragma once

#include <functional>

#include <windows.h>

namespace vov {

// Windows only. Hears what Windows tells top-level windows only (a wake-up, the clock set,
// a setting changed) through a hidden top-level window of plain Win32: Qt's own windows are
// message-only or not made while VOV lives in the tray, and a Qt window would cost the
// first window's setting up (Direct3D's adapter asked; under Wine a software renderer
// loaded). Each message goes to the handler, then to Windows' default handling.
class TopLevelMessages {
public:
    using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit TopLevelMessages(Handler handler);
    ~TopLevelMessages();
    TopLevelMessages(const TopLevelMessages&) = delete;
    TopLevelMessages& operator=(const TopLevelMessages&) = delete;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Handler Handle;
    HWND Window = nullptr;
};

}  // namespace vov
