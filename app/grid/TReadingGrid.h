#pragma once

#include <QWidget>

#include "ReadingsAge.h"
#include "StationReadings.h"

class QPainter;

namespace vov {

// The window's only control: five rows of readings and two rows of transmitter squares,
// drawn cell by cell from the readings the window holds. Nothing can be selected. Old
// readings show their time in red, and say how old they are on hovering it.
class TReadingGrid final : public QWidget {
    Q_OBJECT

public:
    TReadingGrid(const StationReadings& readings, const ReadingsAge& age, QWidget* parent);

    // Every cell refuses the selection: the grid never highlights anything.
    static bool GridSelectCell(int column, int row);

    // Repaints, and tells screen readers the five rows as they will show.
    void ReadingsChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void GridDrawCell(QPainter& painter, int column, int row, const QRect& cellRect) const;

    const StationReadings& Readings;
    const ReadingsAge& Age;
};

}  // namespace vov
