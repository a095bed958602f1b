#pragma once

#include <functional>
#include <memory>

#include <QSettings>
#include <QString>

namespace vov {

// A yes-or-no choice of the user's, kept for the next runs; tests hand their own.
struct KeptChoice {
    std::function<bool()> Read;  // false when never made
    std::function<void(bool)> Write;
};

// The choice `name` in the user's own settings: the registry on Windows
// (HKEY_CURRENT_USER\Software\vov\vov), the user's configuration folder elsewhere
// (vov/vov.conf); never the logger's folder. Reading it makes nothing: only a choice
// written makes the key or the file.
KeptChoice UserSettingsChoice(const QString& name);

// The choice `name` in the settings that `open` gives (a file of the tests' own).
KeptChoice SettingsChoice(std::function<std::unique_ptr<QSettings>()> open, const QString& name);

}  // namespace vov
