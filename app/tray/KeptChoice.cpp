/*
 * Builds a choice as a pair of functions over QSettings. Each call opens its own object, which is
 * destroyed at the end of the statement, and that is when a written value is flushed.
 */
#include "KeptChoice.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vov {

KeptChoice SettingsChoice(std::function<std::unique_ptr<QSettings>()> open, const QString& name)
{
    return {[open, name] { return open()->value(name, false).toBool(); },
            [open, name](bool chosen) { open()->setValue(name, chosen); }};
}

KeptChoice UserSettingsChoice(const QString& name)
{
    KeptChoice choice = SettingsChoice(
        [] {
            return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                               QStringLiteral("vov"), QStringLiteral("vov"));
        },
        name);
#ifdef Q_OS_WIN
    // QSettings makes the key it reads from: read the value as QSettings writes a bool.
    choice.Read = [name] {
        wchar_t text[16]{};
        // The size is in bytes, 32 here. A missing value, one of another type or a text over 15
        // characters makes the call fail, which reads as false.
        DWORD size = sizeof text;
        return ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\vov\\vov",
                              reinterpret_cast<const wchar_t*>(name.utf16()), RRF_RT_REG_SZ, nullptr, text,
                              &size) == ERROR_SUCCESS &&
               QString::fromWCharArray(text) == QLatin1String("true");
    };
#endif
    return choice;
}

}  // namespace vov
