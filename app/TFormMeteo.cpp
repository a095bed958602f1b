#include "TFormMeteo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "ErrorBoundary.h"
#include "LoadReadings.h"
#include "TDayWindow.h"
#include "TReadingGrid.h"
#include "TTrayIcon.h"
#include "TrayAvailability.h"

namespace vov {

namespace {

constexpr int ClientWidth = 220;
constexpr int ClientHeight = 92;
constexpr int RightGap = 15;  // between the window's right side and the screen's right edge
constexpr int Top = 5;

}  // namespace

TFormMeteo::TFormMeteo(FormServices services) : QWidget(nullptr), Services(std::move(services))
{
    // Sizes are device-independent pixels: Qt scales them to the display density.
    resize(ClientWidth, ClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move(desktop.x() + desktop.width() - width() - RightGap, desktop.y() + Top);
    }
    setWindowTitle(QStringLiteral("VOV"));

    ReadingGrid = new TReadingGrid(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ReadingGrid);

    TrayMenu = new QMenu(this);
    MenuShow = TrayMenu->addAction(QStringLiteral("Afficher"));
    connect(MenuShow, &QAction::triggered, this, &TFormMeteo::MenuShowClick);
    MenuDay = TrayMenu->addAction(QString::fromUtf8("Journ\u00E9e"));
    connect(MenuDay, &QAction::triggered, this, &TFormMeteo::MenuDayClick);
    MenuQuit = TrayMenu->addAction(QStringLiteral("Quitter"));
    connect(MenuQuit, &QAction::triggered, this, &TFormMeteo::MenuQuitClick);

    if (!Services.Tray)
        Services.Tray = WatchDesktopTray();
    TrayIcon = new TTrayIcon(QApplication::windowIcon(), Services.Tray, this);
    TrayIcon->setToolTip(QStringLiteral("Station m\u00E9t\u00E9o"));
    TrayIcon->setContextMenu(TrayMenu);
    connect(TrayIcon, &TTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Each click of a double click counts; the right button only opens the menu.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            TrayIconClick();
    });
    setWindowIcon(QApplication::windowIcon());
    // The whole window opens the day: the hand says it can be clicked.
    setCursor(Qt::PointingHandCursor);
    TrayIcon->show();
    Temperature = new TrayTemperature(*TrayIcon, *TrayMenu, MenuQuit, TemperatureServices(), this);

    StationId = ReadStationId(Services.Folder, Services.AskStationId);
    LoadLog();
    JudgeReadings();
    // The temperature on the icon once the event loop runs: the tray takes the sun at once,
    // and drawing the digits before would hold back the icon's docking.
    QTimer::singleShot(0, this, [this] { Temperature->Show(Readings, Age); });
    hide();

    QTimer::singleShot(Services.NoTrayDelay, this, &TFormMeteo::ShowIfNoTray);
}

TFormMeteo::~TFormMeteo() = default;

void TFormMeteo::RefreshWindow()
{
    // Shown again, the window starts on the temperature; open or minimised, it stays
    // where its user left it. (The desktop restoring it shows it too: that keeps the cell.)
    if (!isVisible())
        ReadingGrid->StartOnFirstCell();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    try {
        LoadLog();
    } catch (...) {
        // The window paints whatever the reader replaced before it failed: describe that.
        ReadingsRead();
        throw;
    }
    ReadingsRead();
}

void TFormMeteo::LoadLog()
{
    LoadReadings(Services.Folder, Services.Today(), StationId, Readings, LogLastWrite);
}

void TFormMeteo::LogChanged()
{
    try {
        if (isVisible())
            FollowLog();  // the icon shows what the window reads
        else
            Temperature->LogChanged();
        if (DayWindow)
            DayWindow->LogChanged();
    } catch (...) {
        // A check in the background never reaches the user as an error.
    }
}

void TFormMeteo::FollowLog()
{
    StationReadings fresh = Readings;
    FileTime written = LogLastWrite;
    try {
        LoadReadings(Services.Folder, Services.Today(), StationId, fresh, written);
    } catch (...) {
        // The log locked for a moment, cut, not there yet: the next change tries again.
        // The readings shown keep their age, which goes on growing.
        ReadingsRead();
        return;
    }
    Readings = std::move(fresh);
    LogLastWrite = written;
    ReadingsRead();
}

void TFormMeteo::ReadingsRead()
{
    JudgeReadings();
    Temperature->Show(Readings, Age);
}

void TFormMeteo::JudgeReadings()
{
    // Also after a failed reading: readings that could not be renewed grow old all the same.
    Age = JudgeAge(LogLastWrite, Services.Now());
    ReadingGrid->ShowReadings(Readings, Age);
}

TrayTemperatureServices TFormMeteo::TemperatureServices()
{
    TrayTemperatureServices temperature;
    temperature.Choices = Services.Choices;
    temperature.Taskbar = Services.Taskbar;
    temperature.ReadLog = [this](StationReadings& readings, FileTime& lastWrite) {
        LoadReadings(Services.Folder, Services.Today(), StationId, readings, lastWrite);
    };
    temperature.Now = Services.Now;
    return temperature;
}

void TFormMeteo::TrayIconClick()
{
    HandleClick();
}

void TFormMeteo::MenuShowClick()
{
    HandleClick();
}

void TFormMeteo::MenuQuitClick()
{
    TrayIcon->hide();
    Services.RequestTerminate();
}

void TFormMeteo::MenuDayClick()
{
    if (Services.Errors->DialogOpen())
        return;
    Services.Errors->Run([this] {
        if (!DayWindow) {
            DayWindow = std::make_unique<TDayWindow>(Services.Folder, StationId, Services.Today);
            DayWindow->setWindowIcon(windowIcon());
            // At the screen's right edge as the window is, below it.
            DayWindow->move(x() + width() - DayWindow->width(), frameGeometry().bottom() + 1 + 10);
        }
        DayWindow->Open();
    });
}

void TFormMeteo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        MenuDayClick();
    else
        QWidget::mouseReleaseEvent(event);
}

void TFormMeteo::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
    if (!TrayIcon->IsShown())
        MenuQuitClick();
}

void TFormMeteo::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))  // Escape; on macOS also Command + period
        close();
    else if (event->key() == Qt::Key_J || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        MenuDayClick();
    else
        QWidget::keyPressEvent(event);
}

void TFormMeteo::HandleClick()
{
    // While an error is on screen its own loop still delivers clicks: a refresh now could
    // only stack a second error on the first.
    if (Services.Errors->DialogOpen())
        return;
    Services.Errors->Run([this] { RefreshWindow(); });
}

void TFormMeteo::ShowIfNoTray()
{
    // Running with no way to reach the program would look like not running at all.
    if (TrayIcon->isVisible() && !TrayIcon->IsShown())
        HandleClick();
}

}  // namespace vov
