#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QSettings>
#include <QTemporaryDir>

#include "ErrorBoundary.h"
#include "LogFixture.h"
#include "TFormMeteo.h"
#include "TrayAvailability.h"
#include "VovApplication.h"

inline vov::VovApplication& App()
{
    return *static_cast<vov::VovApplication*>(QCoreApplication::instance());
}

// A desktop whose trays the test brings and takes away. It offers the trays as Qt picks
// them: a StatusNotifier host over an XEmbed tray.
class FakeTray final : public vov::TrayAvailability {
public:
    vov::TrayKind Offered() const override
    {
        for (vov::TrayKind kind :
             {vov::TrayKind::StatusNotifier, vov::TrayKind::XEmbed, vov::TrayKind::Desktop})
            if (Present(kind))
                return kind;
        return vov::TrayKind::None;
    }
    bool Present(vov::TrayKind kind) const override { return Trays.contains(kind); }
    void Arrive(vov::TrayKind kind = vov::TrayKind::StatusNotifier)
    {
        Trays.insert(kind);
        emit Appeared();
    }
    void Leave(vov::TrayKind kind = vov::TrayKind::StatusNotifier) { Trays.erase(kind); }

private:
    std::set<vov::TrayKind> Trays;
};

// A window's surroundings on a fixture folder: scripted dialogs that record what they
// were asked, and a terminate request and an abort that only count.
struct FormHarness {
    LogFolder Folder;
    std::vector<QString> ErrorsShown;
    vov::ErrorChoice ErrorAnswer = vov::ErrorChoice::Ignore;
    std::function<void()> WhileErrorShown = [] {};
    int Aborts = 0;
    int TerminateRequests = 0;
    int Prompts = 0;
    std::string PromptAnswer = "123456";
    std::function<void()> WhilePrompting = [] {};
    std::shared_ptr<vov::TrayAvailability> Tray;  // null: the platform's, always there offscreen
    std::chrono::milliseconds NoTrayDelay{10000};
    // The user's settings, in a folder of the test's own: never the real ones.
    QTemporaryDir SettingsFolder;
    vov::TaskbarTheme Taskbar = vov::TaskbarTheme::Unknown;

    std::unique_ptr<QSettings> Settings() const
    {
        return std::make_unique<QSettings>(SettingsFolder.filePath(QStringLiteral("vov.conf")),
                                           QSettings::IniFormat);
    }

    vov::ErrorBoundary Errors{[this](const QString& message) {
                                  ErrorsShown.push_back(message);
                                  WhileErrorShown();
                                  return ErrorAnswer;
                              },
                              [this] { ++Aborts; }};

    vov::FormServices Services()
    {
        vov::FormServices services;
        services.Folder = Folder.Path();
        services.Today = [] {
            return std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::March,
                                               std::chrono::day{15}};
        };
        services.AskStationId = [this] {
            ++Prompts;
            WhilePrompting();
            return PromptAnswer;
        };
        services.Errors = &Errors;
        services.RequestTerminate = [this] { ++TerminateRequests; };
        services.Tray = Tray;
        services.NoTrayDelay = NoTrayDelay;
        services.Choices = [this](const QString& name) {
            return vov::SettingsChoice([this] { return Settings(); }, name);
        };
        services.Taskbar = [this] { return Taskbar; };
        return services;
    }

    std::unique_ptr<vov::TFormMeteo> Build() { return std::make_unique<vov::TFormMeteo>(Services()); }
};

// The window under construction, for scripted dialogs that click the tray meanwhile.
inline vov::TFormMeteo* FormBeingBuilt()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<vov::TFormMeteo*>(window))
            return form;
    return nullptr;
}
