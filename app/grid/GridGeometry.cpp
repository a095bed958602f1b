/*
 * Works out cell and status-square rectangles by plain arithmetic on the header's constants.
 */
#include "GridGeometry.h"

namespace vov::GridGeometry {

QRect CellRect(int column, int row)
{
    const int left = column == 0 ? 0 : Column0Width;
    const int width = column == 0 ? Column0Width : Column1Width;
    return {left, row * RowHeight, width, RowHeight};
}

int CentredTop(const QRect& cell, int height)
{
    return cell.top() + (cell.height() - height) / 2;  // C++ division rounds toward zero
}

QVector<QRect> SquareRects(const QRect& cell, int count)
{
    QVector<QRect> squares(count > 0 ? count : 0);
    const int top = CentredTop(cell, SquareSize);
    int right = cell.left() + cell.width();  // exclusive
    // Laid from right to left: in column 1 (left 120, width 78) the last square starts at 198 - 8
    // = 190, the one before it at 178.
    for (int k = count - 1; k >= 0; --k) {
        squares[k] = QRect(right - SquareSize, top, SquareSize, SquareSize);
        right -= SquarePitch;
    }
    return squares;
}

}  // namespace vov::GridGeometry
