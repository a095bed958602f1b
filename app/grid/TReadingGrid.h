#pragma once

#include <array>

#include <QString>
#include <QWidget>

#include "CellTexts.h"
#include "ReadingsAge.h"
#include "StationReadings.h"

class QPainter;

namespace vov {

// The window's only control: five rows of readings and two rows of transmitter squares,
// drawn cell by cell from its own copy of the readings it was last given, so that it
// depends on nothing of the window around it, also while the window is destroyed.
// Nothing can be selected. Old readings show their time in red, and say how old they are
// on hovering it.
// For screen readers it is a table of cells (ReadingGridAccessible) with a current cell
// that the arrow keys, Home and End move; the current cell is never drawn.
class TReadingGrid final : public QWidget {
    Q_OBJECT

public:
    explicit TReadingGrid(QWidget* parent);

    // Shows these readings, of this age: repaints, and tells screen readers that the cells
    // changed, and which.
    void ShowReadings(const StationReadings& readings, const ReadingsAge& age);

    // Makes the temperature the current cell, for a window shown again. Showing the grid
    // leaves the current cell alone: a desktop shows it also when it restores the
    // minimised window.
    void StartOnFirstCell();

    // What a screen reader says for a cell (CellWords).
    QString CellAccessibleText(int column, int row) const;

    int CurrentColumn() const { return CurrentColumn_; }
    int CurrentRow() const { return CurrentRow_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GridDrawCell(QPainter& painter, int column, int row, const QRect& cellRect) const;
    void MoveCurrentCell(int column, int row);
    void AnnounceCurrentCell();
    void ReadingsChanged();

    StationReadings Readings;
    ReadingsAge Age;
    int CurrentColumn_ = 0;
    int CurrentRow_ = 0;
    // The cells' texts as screen readers were last told them.
    std::array<QString, GridColumnCount * GridRowCount> ToldTexts;
};

}  // namespace vov
