#include "TaskbarTheme.h"

#include <QCoreApplication>
#include <QWindow>

#ifdef Q_OS_WIN
#include <cwchar>

#include <windows.h>
#endif

namespace vov {

TaskbarTheme CurrentTaskbarTheme()
{
#ifdef Q_OS_WIN
    // Before Windows 10's light theme, and without the value, the taskbar is dark. (Read as
    // it is: QSettings would make the key it reads from.)
    DWORD light = 0;
    DWORD size = sizeof light;
    const LSTATUS read =
        ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                       L"SystemUsesLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    return read == ERROR_SUCCESS && light != 0 ? TaskbarTheme::Light : TaskbarTheme::Dark;
#else
    return TaskbarTheme::Unknown;
#endif
}

TaskbarThemeWatch::TaskbarThemeWatch(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_WIN
    // Broadcasts reach top-level windows only, hidden ones too; the tray's own is not Qt's.
    Receiver = std::make_unique<QWindow>();
    Receiver->create();
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

TaskbarThemeWatch::~TaskbarThemeWatch()
{
#ifdef Q_OS_WIN
    QCoreApplication::instance()->removeNativeEventFilter(this);
#endif
}

bool TaskbarThemeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef Q_OS_WIN
    const MSG* msg = static_cast<const MSG*>(message);
    if (eventType == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE && msg->lParam &&
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"ImmersiveColorSet") == 0)
        emit Changed();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;  // Qt and the other windows get it too
}

}  // namespace vov
