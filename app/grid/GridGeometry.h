#pragma once

#include <QRect>
#include <QVector>

namespace vov {

// Where the reading grid's cells and status squares lie, in the grid's client
// coordinates (inside its one-pixel frame), at 96 dots per inch.
namespace GridGeometry {

inline constexpr int FrameWidth = 1;
inline constexpr int RowHeight = 18;
inline constexpr int Column0Width = 120;
// Column 1 is sized once, from the 200-pixel width a new grid has, before the grid is
// stretched to the window: a strip of background stays right of it.
inline constexpr int NewGridWidth = 200;
inline constexpr int Column1Width = NewGridWidth - 2 * FrameWidth - Column0Width;
inline constexpr int TextMargin = 5;
inline constexpr int SquareSize = 8;
inline constexpr int SquarePitch = 12;

QRect CellRect(int column, int row);

// Top offset that centres something `height` tall in the cell, rounded toward zero.
int CentredTop(const QRect& cell, int height);

// The 8 x 8 squares of `count` transmitters, transmitter 1 first; the last one touches
// the cell's right edge. Squares may start left of the cell: drawing clips them.
QVector<QRect> SquareRects(const QRect& cell, int count);

}  // namespace GridGeometry

}  // namespace vov
