#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "ReadingsAge.h"
#include "StationId.h"
#include "StationReadings.h"
#include "TaskbarTheme.h"
#include "TrayTemperature.h"

class QAction;
class QMenu;

namespace vov {

class ErrorBoundary;
class TDayWindow;
class TReadingGrid;
class TTrayIcon;
class TrayAvailability;

// What the window needs from outside; tests hand it fakes.
struct FormServices {
    std::filesystem::path Folder;  // where the logs are
    std::function<std::chrono::year_month_day()> Today;
    std::function<FileTime()> Now = [] { return std::chrono::system_clock::now(); };
    StationIdPrompt AskStationId;            // the first-start prompt
    ErrorBoundary* Errors = nullptr;         // reports what a click's handler throws
    std::function<void()> RequestTerminate;  // ends the program's event loop
    std::shared_ptr<TrayAvailability> Tray;  // the desktop's tray; null: watch the real one
    // How long after start-up a desktop without a tray gets the window shown instead.
    std::chrono::milliseconds NoTrayDelay{10000};
    // Where the user's choices are kept, and the taskbar's theme (TrayTemperature).
    std::function<KeptChoice(const QString& name)> Choices = UserSettingsChoice;
    std::function<TaskbarTheme()> Taskbar = CurrentTaskbarTheme;
};

// The weather window and its tray icon. Built hidden; a click on the tray icon or
// "Afficher" shows it with fresh readings, closing it only hides it, "Quitter" ends
// the program. The constructor throws what reading the station data throws.
// On a desktop without a tray the window shows itself after a while, and closing it
// ends the program, for nothing else could show it again or end it.
class TFormMeteo final : public QWidget {
    Q_OBJECT

public:
    explicit TFormMeteo(FormServices services);
    ~TFormMeteo() override;

    void RefreshWindow();
    void TrayIconClick();
    void MenuShowClick();
    void MenuQuitClick();
    // "Journée", also a click in the window or J: the day window, read afresh.
    void MenuDayClick();

    // The station's log changed, or the readings it holds just turned old: a shown window
    // follows it. Nothing is read for the window while it is hidden, and a reading that
    // fails shows no error (the user's own refresh does) and leaves the readings as they
    // were. The temperature on the icon, when chosen, follows it too, shown or hidden.
    void LogChanged();

    TReadingGrid* ReadingGrid = nullptr;
    TTrayIcon* TrayIcon = nullptr;
    QMenu* TrayMenu = nullptr;
    QAction* MenuShow = nullptr;
    QAction* MenuDay = nullptr;
    QAction* MenuQuit = nullptr;
    TrayTemperature* Temperature = nullptr;  // "Température sur l'icône", above Quitter
    std::string StationId;
    StationReadings Readings;
    // How old the readings are, judged at each reading of the log.
    ReadingsAge Age;

protected:
    void closeEvent(QCloseEvent* event) override;  // FormClose: hide, never close
    // Escape closes the window, as its title bar's button does.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void HandleClick();
    void ShowIfNoTray();
    void LoadLog();
    void FollowLog();
    void ReadingsRead();
    // The age of the readings judged and the window's grid given them.
    void JudgeReadings();
    TrayTemperatureServices TemperatureServices();

    FormServices Services;
    // Made when "Journée" is first chosen: nothing of the day is read or built before.
    std::unique_ptr<TDayWindow> DayWindow;
    FileTime LogLastWrite;
};

}  // namespace vov
