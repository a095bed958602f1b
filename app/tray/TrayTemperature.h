#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QIcon>
#include <QObject>
#include <QString>

#include "KeptChoice.h"
#include "ReadableFile.h"
#include "ReadingsAge.h"
#include "StationReadings.h"
#include "TemperatureIcon.h"

class QAction;
class QMenu;

namespace vov {

class TTrayIcon;
class TaskbarThemeWatch;

// What the temperature on the icon needs from outside; tests hand it their own.
struct TrayTemperatureServices {
    std::function<KeptChoice(const QString& name)> Choices = UserSettingsChoice;
    std::function<TaskbarTheme()> Taskbar;
    // Reads the log's readings and the moment it was last written; throws as LoadReadings.
    std::function<void(StationReadings&, FileTime&)> ReadLog;
    std::function<FileTime()> Now;
};

// The choice "Température sur l'icône" in the tray icon's menu, remembered for the user.
// Chosen, the icon shows the last record's temperature in whole degrees, grey when the
// readings are old, and the sun when the log holds no number; its hint adds the
// temperature, the record's time and how old old readings are. The icon and its hint are
// set again only when what they show changes. Not chosen (at first), the sun and
// "Station météo", and nothing is read or drawn for it.
class TrayTemperature final : public QObject {
    Q_OBJECT

public:
    // The menu item goes above `before`.
    TrayTemperature(TTrayIcon& icon, QMenu& menu, QAction* before, TrayTemperatureServices services,
                    QObject* parent = nullptr);
    ~TrayTemperature() override;

    QAction* MenuItem() const { return Item; }
    bool IsOn() const;

    // Readings the window has just read, shown when chosen.
    void Show(const StationReadings& readings, const ReadingsAge& age);
    // The log changed, or its readings turned old: read it again and show it, when chosen.
    void LogChanged();
    // Windows' taskbar may have changed its theme.
    void TaskbarChanged();

private:
    void Choose(bool on);
    void ShowFace(std::optional<TemperatureFace> face, const QString& hint);

    TTrayIcon& Icon;
    QIcon Sun;
    TrayTemperatureServices Services;
    QAction* Item = nullptr;
    std::unique_ptr<TaskbarThemeWatch> ThemeWatch;  // only while chosen
    TaskbarTheme Theme = TaskbarTheme::Unknown;
    // What the icon shows: none for the sun.
    std::optional<TemperatureFace> Shown;
    TaskbarTheme ShownTheme = TaskbarTheme::Unknown;
};

// The hint as the tray takes it: Windows keeps 127 characters of it.
QString TrayHintText(const std::string& utf8);

}  // namespace vov
