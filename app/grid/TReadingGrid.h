#pragma once

#include <QWidget>

#include "StationReadings.h"

class QPainter;

namespace vov {

// The window's only control: five rows of readings and two rows of transmitter squares,
// drawn cell by cell from the readings the window holds. Nothing can be selected.
class TReadingGrid final : public QWidget {
    Q_OBJECT

public:
    TReadingGrid(const StationReadings& readings, QWidget* parent);

    // Every cell refuses the selection: the grid never highlights anything.
    static bool GridSelectCell(int column, int row);

    // Repaints, and tells screen readers the five rows as they will show.
    void ReadingsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void GridDrawCell(QPainter& painter, int column, int row, const QRect& cellRect) const;

    const StationReadings& Readings;
};

}  // namespace vov
