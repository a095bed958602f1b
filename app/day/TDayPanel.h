#pragma once

#include <QRectF>
#include <QWidget>

#include "DayLines.h"
#include "DayTexts.h"
#include "StationDay.h"

namespace vov {

// One row of the day window: a quantity's name, its low and high of the day with their
// times, and for the four quantities drawn, its line over the last 24 hours with the hours
// marked, the low and the high marked on it, and a gap where the records stop or are no
// numbers. For screen readers the row is its sentence (DaySentence): the drawing says
// nothing more. Focused by Tab or the arrow keys.
class TDayPanel final : public QWidget {
    Q_OBJECT

public:
    TDayPanel(DayRow row, QWidget* parent);

    // Draws this day, joined into these lines.
    void ShowDay(const StationDay& day, const DayLines& lines);

    DayRow Row() const { return Row_; }
    // Where the line is drawn, in the panel's coordinates; empty for the rain's row.
    QRectF PlotArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Drawn() const { return Row_ != DayRow::Rain1h; }
    void DrawLine(QPainter& painter) const;

    DayRow Row_;
    const StationDay* Day = nullptr;
    const DayLines* Lines = nullptr;
};

}  // namespace vov
