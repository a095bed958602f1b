#include "StartUp.h"

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "ClockChanges.h"
#include "Notifier.h"
#include "ShowChannel.h"
#include "StationWatch.h"
#include "TTrayIcon.h"
#include "VovApplication.h"

namespace vov {

namespace {

// The dialog that waits for the user, if any: an error, or the first-start prompt (which
// blocks no other window, so that the tray icon stays live).
QWidget* OpenDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(window) && window->isVisible())
            return window;
    return nullptr;
}

void BringToFront(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// Holds the station for the run: answers later starts, and lets the station go once the
// program is ending, or at the latest when the run is over.
class StationHeld {
public:
    StationHeld(ShowChannel* channel, VovApplication& app, const std::unique_ptr<TFormMeteo>& form)
        : Channel(channel)
    {
        if (!Channel)
            return;
        Channel->Serve({
            [&app, &form] { return !app.Terminated() && (form || OpenDialog()); },
            [&form] {
                // A dialog blocks the window: it is what the user must see.
                if (QWidget* dialog = OpenDialog())
                    BringToFront(dialog);
                else if (form)
                    form->TrayIconClick();
            },
        });
        QObject::connect(&app, &VovApplication::TerminateRequested, &Guard, [this] { Channel->Release(); });
    }
    ~StationHeld()
    {
        if (!Channel)
            return;
        Channel->Release();
        Channel->Serve({});
    }
    StationHeld(const StationHeld&) = delete;
    StationHeld& operator=(const StationHeld&) = delete;

private:
    ShowChannel* Channel;
    QObject Guard;  // ends the connection with this object
};

}  // namespace

int RunWidget(VovApplication& app, FormServices services, const ErrorDialog& startUpDialog, ShowChannel* channel,
              NoticeServices notices)
{
    WatchServices watched;
    watched.Folder = services.Folder;
    watched.Today = services.Today;
    watched.Grace = notices.Grace;
    std::unique_ptr<TFormMeteo> form;
    const StationHeld station(channel, app, form);
    try {
        form = std::make_unique<TFormMeteo>(std::move(services));
    } catch (...) {
        // The half-built window is gone by now, and its tray icon with it.
        const ErrorChoice choice = startUpDialog(ErrorMessage(std::current_exception()));
        return choice == ErrorChoice::Ignore ? StartUpFailedExitCode : 0;
    }
    std::unique_ptr<Notifier> notifier;
    if (notices.Notices) {
        notifier = notices.Notices(*form->TrayIcon);
        QObject::connect(notifier.get(), &Notifier::Clicked, form.get(), [&form] { form->TrayIconClick(); });
    }
    // Once the event loop runs: the icon shows first, as soon as without the watch.
    std::unique_ptr<StationWatch> watch;
    std::unique_ptr<ClockChanges> clock;
    QTimer::singleShot(0, form.get(), [&] {
        if (notices.ToldStop)
            watched.ToldStop = notices.ToldStop(form->StationId);
        watch = std::make_unique<StationWatch>(std::move(watched), form->StationId, notifier.get());
        QObject::connect(watch.get(), &StationWatch::LogChanged, form.get(), &TFormMeteo::LogChanged);
        if (notices.ClockChanges) {
            clock = std::make_unique<ClockChanges>();
            QObject::connect(clock.get(), &ClockChanges::Changed, watch.get(), &StationWatch::ClockChanged);
        }
    });
    // Ends at once when "Quitter" was chosen while the window was being built.
    return app.RunUntilTerminated();
}

void ShowStationUnanswered()
{
    QMessageBox::warning(nullptr, QStringLiteral("VOV"),
                         QStringLiteral("VOV fonctionne d\u00E9j\u00E0 dans ce dossier mais ne r\u00E9pond pas."));
}

}  // namespace vov
