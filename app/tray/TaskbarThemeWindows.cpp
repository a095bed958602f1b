#include "TaskbarTheme.h"

#include <cwchar>

#include <windows.h>

#include "TopLevelMessages.h"

namespace vov {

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
    explicit Listener(TopLevelMessages::Handler handler) : Messages(std::move(handler)) {}
    TopLevelMessages Messages;
};

TaskbarThemeWatch::TaskbarThemeWatch(QObject* parent)
    : QObject(parent), Listening(std::make_unique<Listener>([this](UINT message, WPARAM, LPARAM lParam) {
          const auto* area = reinterpret_cast<const wchar_t*>(lParam);
          if (message == WM_SETTINGCHANGE && area && std::wcscmp(area, L"ImmersiveColorSet") == 0)
              emit Changed();
      }))
{
}

TaskbarThemeWatch::~TaskbarThemeWatch() = default;

}  // namespace vov
