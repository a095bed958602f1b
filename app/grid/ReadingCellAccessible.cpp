/*
 * Answers for one cell by asking the grid at each call, so that its text, place and focus are
 * current without a copy here. The grid is held through a QPointer, which turns null when the
 * widget is destroyed; after that the cell is invalid and its answers are empty or null. Column
 * and row are fixed at construction.
 */
#include "ReadingCellAccessible.h"

#include "GridGeometry.h"
#include "TReadingGrid.h"

namespace vov {

ReadingCellAccessible::ReadingCellAccessible(TReadingGrid* grid, int column, int row)
    : Grid(grid), Column(column), Row(row)
{
}

bool ReadingCellAccessible::isValid() const
{
    return !Grid.isNull();
}

QWindow* ReadingCellAccessible::window() const
{
    const QAccessibleInterface* grid = parent();
    return grid ? grid->window() : nullptr;
}

QAccessibleInterface* ReadingCellAccessible::parent() const
{
    return Grid ? QAccessible::queryAccessibleInterface(Grid.data()) : nullptr;
}

QString ReadingCellAccessible::text(QAccessible::Text type) const
{
    if (!Grid || type != QAccessible::Name)
        return {};
    return Grid->CellAccessibleText(Column, Row);
}

QRect ReadingCellAccessible::rect() const
{
    if (!Grid)
        return {};
    // Cells lie inside the grid's frame; assistive technology wants screen coordinates.
    const int frame = GridGeometry::FrameWidth;
    // Column 1, row 2 lies at (120, 36) inside the frame, so at (121, 37) in the widget.
    const QRect cell = GridGeometry::CellRect(Column, Row).translated(frame, frame);
    return {Grid->mapToGlobal(cell.topLeft()), cell.size()};
}

QAccessible::State ReadingCellAccessible::state() const
{
    QAccessible::State state;
    if (!Grid)
        return state;
    state.readOnly = true;
    state.focusable = Grid->focusPolicy() != Qt::NoFocus;
    state.focused = Grid->hasFocus() && Grid->CurrentColumn() == Column && Grid->CurrentRow() == Row;
    state.invisible = !Grid->isVisible();
    return state;
}

void* ReadingCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void*: the table-cell base lies at another
    // address than this.
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

}  // namespace vov
