/*
 * Presents the grid as a table and hands out its cells. Requests by index, by row and column, by
 * screen point or for the focus end in child(), which makes a cell on first use and then finds it
 * again by its id. Qt's registry holds the cell objects, while this class holds their ids and
 * removes them when it is destroyed.
 */
#include "ReadingGridAccessible.h"

#include "GridGeometry.h"
#include "NoCellAccessible.h"
#include "ReadingCellAccessible.h"
#include "TReadingGrid.h"

namespace vov {

ReadingGridAccessible::ReadingGridAccessible(TReadingGrid* grid) : QAccessibleWidget(grid, QAccessible::Table)
{
}

ReadingGridAccessible::~ReadingGridAccessible()
{
    // An id of 0 means that the interface was never asked for, so there is nothing to remove.
    for (const QAccessible::Id id : CellIds)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    if (NoCellId != 0)
        QAccessible::deleteAccessibleInterface(NoCellId);
}

QAccessibleInterface* ReadingGridAccessible::Factory(const QString& /*className*/, QObject* object)
{
    // Qt asks for every class of the object's ancestry in turn: answer only for the grid.
    auto* grid = qobject_cast<TReadingGrid*>(object);
    return grid ? new ReadingGridAccessible(grid) : nullptr;
}

void* ReadingGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ReadingGridAccessible::childCount() const
{
    return GridColumnCount * GridRowCount;
}

QAccessibleInterface* ReadingGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount() || !Grid())
        return nullptr;
    // A reference into the array, so that the id stored below is found by the next call. Index 7
    // is column 1, row 3.
    QAccessible::Id& id = CellIds[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new ReadingCellAccessible(Grid(), index % GridColumnCount, index / GridColumnCount));
    return QAccessible::accessibleInterface(id);
}

int ReadingGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (std::size_t index = 0; index < CellIds.size(); ++index)
        if (CellIds[index] != 0 && QAccessible::accessibleInterface(CellIds[index]) == child)
            return static_cast<int>(index);
    return -1;
}

QAccessibleInterface* ReadingGridAccessible::childAt(int x, int y) const
{
    if (!Grid())
        return nullptr;
    const int frame = GridGeometry::FrameWidth;
    // From screen to widget coordinates, then less the frame, since CellRect counts from inside
    // it.
    const QPoint inGrid = Grid()->mapFromGlobal(QPoint(x, y)) - QPoint(frame, frame);
    for (int row = 0; row < GridRowCount; ++row)
        for (int column = 0; column < GridColumnCount; ++column)
            if (GridGeometry::CellRect(column, row).contains(inGrid))
                return cellAt(row, column);
    // A point on the frame or on the strip right of column 1 is in no cell; here null is the
    // answer, unlike in cellAt().
    return nullptr;
}

QAccessibleInterface* ReadingGridAccessible::focusChild() const
{
    // UI Automation and macOS ask the focused table for its focused cell.
    if (!Grid() || !Grid()->hasFocus())
        return nullptr;
    return cellAt(Grid()->CurrentRow(), Grid()->CurrentColumn());
}

QAccessibleInterface* ReadingGridAccessible::cellAt(int row, int column) const
{
    const bool inside = row >= 0 && row < GridRowCount && column >= 0 && column < GridColumnCount;
    // child() also gives null once the widget is gone, so that case too falls through to the
    // substitute below.
    QAccessibleInterface* cell = inside ? child(CellIndex(column, row)) : nullptr;
    if (cell)
        return cell;
    // Never null: Qt's AT-SPI bridge would use it as a cell.
    if (NoCellId == 0)
        NoCellId = QAccessible::registerAccessibleInterface(new NoCellAccessible);
    return QAccessible::accessibleInterface(NoCellId);
}

TReadingGrid* ReadingGridAccessible::Grid() const
{
    // The constructor takes only a TReadingGrid, which is why the static cast holds; a null widget
    // stays null, and callers check for it.
    return static_cast<TReadingGrid*>(widget());
}

}  // namespace vov
