#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <QWidget>

#include "DayLines.h"
#include "DayReader.h"
#include "DayTexts.h"

class QLabel;

namespace vov {

class TDayPanel;

// "Journée": the station's day. The lows and highs of the last record's day with their
// times, and the last 24 hours of temperature, humidity, pressure and wind drawn. Opening it
// reads the last 24 hours backwards from the log's end; while it is shown, each change of
// the log takes only what the logger appended. A log that cannot be read shows no dialog:
// the window says so when it has nothing else to show, and otherwise keeps what it shows.
// Closing it only hides it. Sizeable; its rows share the room.
class TDayWindow final : public QWidget {
    Q_OBJECT

public:
    TDayWindow(std::filesystem::path folder, std::string stationId,
               std::function<std::chrono::year_month_day()> today);

    // Reads the day afresh and shows the window in front, the keyboard on its first row.
    void Open();

    // The log changed: a shown window takes what the logger appended.
    void LogChanged();

    const StationDay& Day() const { return Reader.Day(); }
    TDayPanel* Panel(DayRow row) const { return Panels[static_cast<std::size_t>(row)]; }
    // What the line above the rows says: the day, or why there is none.
    QString Heading() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DayRead();

    std::function<std::chrono::year_month_day()> Today;
    DayReader Reader;
    DayLines Lines;
    QString Failure;  // why the log could not be read, while nothing has been
    QLabel* HeadingLabel = nullptr;
    std::array<TDayPanel*, DayRowCount> Panels{};
};

}  // namespace vov
