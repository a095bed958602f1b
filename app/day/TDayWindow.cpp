/*
 * Shows the day's log as a heading over one panel per row. Open reads the log afresh and brings
 * the window to the front, while LogChanged reads only what was appended, and only while the
 * window is visible. Both pass new data on through DayRead, which joins the lines, sets the
 * heading and hands day and lines to the panels. The panels keep pointers to what they were
 * handed, so a change to the reader's day must be followed by DayRead before they paint again.
 */
#include "TDayWindow.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

#include "StationError.h"
#include "TDayPanel.h"

namespace vov {

namespace {

// At 96 dots per inch; the rows use whatever room the user gives them.
constexpr int Width = 420;
constexpr int Height = 460;

// Hours and minutes of the stamp's own clock, with no change of time zone; seconds are cut, so
// 14:05:59 gives "14h05".
QString ClockOf(RecordStamp stamp)
{
    const auto clock = stamp - std::chrono::floor<std::chrono::days>(stamp);
    const std::chrono::hh_mm_ss time{clock};
    return QStringLiteral("%1h%2")
        .arg(time.hours().count(), 2, 10, QLatin1Char('0'))
        .arg(time.minutes().count(), 2, 10, QLatin1Char('0'));
}

}  // namespace

TDayWindow::TDayWindow(std::filesystem::path folder, std::string stationId,
                       std::function<std::chrono::year_month_day()> today)
    : QWidget(nullptr), Today(std::move(today)), Reader(FolderLogs(std::move(folder)), std::move(stationId))
{
    setWindowTitle(QString::fromUtf8("Journ\u00E9e"));
    resize(Width, Height);
    setAutoFillBackground(true);
    QPalette background = palette();
    // The same grey as the panels' background, so that the gaps between rows do not show.
    background.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    HeadingLabel = new QLabel(this);
    HeadingLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(HeadingLabel);
    for (int row = 0; row < DayRowCount; ++row) {
        auto* panel = new TDayPanel(static_cast<DayRow>(row), this);
        Panels[static_cast<std::size_t>(row)] = panel;
        // The rain's row keeps its fixed height; the others share the remaining room equally.
        layout->addWidget(panel, panel->Row() == DayRow::Rain1h ? 0 : 1);
    }
    // Nothing is read yet: this gives the heading and the panels an empty day to show.
    DayRead();
}

void TDayWindow::Open()
{
    try {
        Reader.ReadAfresh(Today());
        Failure.clear();
    } catch (const StationError& error) {
        // What was shown stays; with nothing shown yet, why.
        Failure = QString::fromUtf8(error.what());
    }
    // Also after a failure, as the heading may have to tell of it.
    DayRead();
    // show() alone would leave a minimized window minimized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    Panels.front()->setFocus(Qt::OtherFocusReason);
}

void TDayWindow::LogChanged()
{
    // A hidden window may miss changes, since Open reads the whole log again.
    if (!isVisible())
        return;
    try {
        // False means nothing to show anew, and spares the panels a repaint.
        if (Reader.ReadAppended(Today())) {
            Failure.clear();
            DayRead();
        }
    } catch (const StationError&) {
        // The log locked for a moment, cut, not there yet: the next change tries again.
    }
}

QString TDayWindow::Heading() const
{
    const StationDay& day = Reader.Day();
    // A failure shows only while there is no day; a day already read keeps its own heading.
    if (day.Date.empty())
        return Failure.isEmpty() ? QString::fromUtf8("Aucun relev\u00E9") : QString::fromUtf8("Journal illisible : ") + Failure;
    QString heading = QString::fromUtf8("Journ\u00E9e du ") + QString::fromUtf8(day.Date);
    if (day.End)
        heading += QString::fromUtf8(", jusqu'\u00E0 ") + ClockOf(*day.End);
    return heading;
}

void TDayWindow::DayRead()
{
    // Joined before the panels are told, since the runs index the points of the day now in the
    // reader.
    Lines = JoinDayLines(Reader.Day());
    HeadingLabel->setText(Heading());
    for (TDayPanel* panel : Panels)
        panel->ShowDay(Reader.Day(), Lines);
}

void TDayWindow::keyPressEvent(QKeyEvent* event)
{
    // When the focus is on none of the panels the index counts as 0, so Down goes to the second
    // row.
    const auto current = std::find(Panels.begin(), Panels.end(), focusWidget());
    const int index = current == Panels.end() ? 0 : static_cast<int>(current - Panels.begin());
    switch (event->key()) {
    // Stops at the first and last rows instead of going round.
    case Qt::Key_Up: Panels[static_cast<std::size_t>(std::max(index - 1, 0))]->setFocus(Qt::OtherFocusReason); break;
    case Qt::Key_Down:
        Panels[static_cast<std::size_t>(std::min(index + 1, DayRowCount - 1))]->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_Escape: close(); break;
    default: QWidget::keyPressEvent(event);
    }
}

}  // namespace vov
