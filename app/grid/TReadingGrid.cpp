#include "TReadingGrid.h"

#include <algorithm>

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>

#include "AgeText.h"
#include "CellTexts.h"
#include "GridGeometry.h"
#include "ReadingGridAccessible.h"

namespace vov {

namespace {

const QColor Background(0xF0, 0xF0, 0xF0);
const QColor FrameColour(0xA0, 0xA0, 0xA0);
const QColor SquareOutline(0x80, 0x80, 0x80);
const QColor Red(0xFF, 0x00, 0x00);

constexpr int TimeColumn = 1;
constexpr int TimeRow = 0;

QColor SquareFill(StatusColour colour)
{
    switch (colour) {
    case StatusColour::Green: return {0x00, 0x80, 0x00};
    case StatusColour::Orange: return {0xFF, 0xA5, 0x00};
    case StatusColour::Red: break;
    }
    return Red;
}

// A cell's rectangle in the widget's coordinates, frame included.
QRect CellInWidget(int column, int row)
{
    const int frame = GridGeometry::FrameWidth;
    return GridGeometry::CellRect(column, row).translated(frame, frame);
}

// 8 points at 96 dots per inch, the size the layout is made for; Qt scales it with the
// rest of the window. The fallbacks draw the arrows and the degree sign where
// Segoe UI Symbol is not installed.
QFont CellFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI Symbol"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Symbols"),
                      QStringLiteral("Arial Unicode MS")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

void DrawSquares(QPainter& painter, const QRect& cell, const std::vector<StatusColour>& colours)
{
    const QVector<QRect> squares = GridGeometry::SquareRects(cell, static_cast<int>(colours.size()));
    for (qsizetype k = 0; k < squares.size(); ++k) {
        // Filled as two rectangles so the 1-pixel outline and the 6 x 6 interior are exact
        // at every scale.
        painter.fillRect(squares[k], SquareOutline);
        painter.fillRect(squares[k].adjusted(1, 1, -1, -1), SquareFill(colours[static_cast<std::size_t>(k)]));
    }
}

}  // namespace

TReadingGrid::TReadingGrid(QWidget* parent) : QWidget(parent)
{
    // Before anything asks for the grid's interface, which Qt then keeps.
    QAccessible::installFactory(ReadingGridAccessible::Factory);
    // Focused by a click or when shown, never by Tab: the grid is no tab stop.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(CellFont());
    setAccessibleName(QStringLiteral("Relev\u00E9s de la station m\u00E9t\u00E9o"));
    ReadingsChanged();
}

void TReadingGrid::ShowReadings(const StationReadings& readings, const ReadingsAge& age)
{
    Readings = readings;
    Age = age;
    ReadingsChanged();
}

void TReadingGrid::ReadingsChanged()
{
    // Qt's table event, and a name change for each cell whose words changed: the name
    // change is what the platforms' bridges pass on (AT-SPI clients drop their copy).
    QAccessibleTableModelChangeEvent tableChange(this, QAccessibleTableModelChangeEvent::DataChanged);
    tableChange.setFirstRow(0);
    tableChange.setLastRow(GridRowCount - 1);
    tableChange.setFirstColumn(0);
    tableChange.setLastColumn(GridColumnCount - 1);
    QAccessible::updateAccessibility(&tableChange);
    for (int row = 0; row < GridRowCount; ++row) {
        for (int column = 0; column < GridColumnCount; ++column) {
            const int index = ReadingGridAccessible::CellIndex(column, row);
            QString text = CellAccessibleText(column, row);
            if (text == ToldTexts[static_cast<std::size_t>(index)])
                continue;
            ToldTexts[static_cast<std::size_t>(index)] = std::move(text);
            QAccessibleEvent nameChange(this, QAccessible::NameChanged);
            nameChange.setChild(index);
            QAccessible::updateAccessibility(&nameChange);
        }
    }
    // Old readings say so first, before a screen reader reaches any cell.
    setAccessibleDescription(Age.Stale() ? QString::fromUtf8(AgeSentence(Age)) : QString());
    update();
}

QString TReadingGrid::CellAccessibleText(int column, int row) const
{
    std::string words = CellWords(Readings, column, row);
    if (column == TimeColumn && row == TimeRow && Age.Stale())
        words += ", " + AgeSentence(Age);
    return QString::fromUtf8(words);
}

bool TReadingGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QRect timeCell = CellInWidget(TimeColumn, TimeRow);
    if (Age.Stale() && timeCell.contains(help->pos()))
        QToolTip::showText(help->globalPos(), QString::fromUtf8(AgeSentence(Age)), this, timeCell);
    else
        QToolTip::hideText();
    return true;
}

void TReadingGrid::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(FrameColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int frame = GridGeometry::FrameWidth;
    const QRect client = rect().adjusted(frame, frame, -frame, -frame);
    painter.fillRect(client, Background);
    painter.setClipRect(client);
    painter.translate(frame, frame);
    for (int row = 0; row < GridRowCount; ++row) {
        for (int column = 0; column < GridColumnCount; ++column) {
            const QRect cell = GridGeometry::CellRect(column, row);
            painter.save();
            painter.setClipRect(cell, Qt::IntersectClip);
            GridDrawCell(painter, column, row, cell);
            painter.restore();
        }
    }
}

void TReadingGrid::StartOnFirstCell()
{
    MoveCurrentCell(0, 0);
}

void TReadingGrid::showEvent(QShowEvent* /*event*/)
{
    // The window's keys come to the grid.
    setFocus(Qt::OtherFocusReason);
}

void TReadingGrid::focusInEvent(QFocusEvent* /*event*/)
{
    // Qt tells of the grid's own focus after this handler: the current cell's focus comes
    // after it, so that screen readers land on the cell, not on the table. Nothing is
    // drawn for the focus.
    QMetaObject::invokeMethod(this, &TReadingGrid::AnnounceCurrentCell, Qt::QueuedConnection);
}

void TReadingGrid::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    int column = CurrentColumn_;
    int row = CurrentRow_;
    switch (event->key()) {
    case Qt::Key_Up: row = std::max(row - 1, 0); break;
    case Qt::Key_Down: row = std::min(row + 1, GridRowCount - 1); break;
    case Qt::Key_Left: column = std::max(column - 1, 0); break;
    case Qt::Key_Right: column = std::min(column + 1, GridColumnCount - 1); break;
    // As in tables and spreadsheets: the row's ends, with Control the table's.
    case Qt::Key_Home:
        column = 0;
        row = control ? 0 : row;
        break;
    case Qt::Key_End:
        column = GridColumnCount - 1;
        row = control ? GridRowCount - 1 : row;
        break;
    default: QWidget::keyPressEvent(event); return;  // Escape and the rest go to the window
    }
    MoveCurrentCell(column, row);
}

void TReadingGrid::MoveCurrentCell(int column, int row)
{
    if (column == CurrentColumn_ && row == CurrentRow_)
        return;
    CurrentColumn_ = column;
    CurrentRow_ = row;
    AnnounceCurrentCell();
}

void TReadingGrid::AnnounceCurrentCell()
{
    if (!hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(ReadingGridAccessible::CellIndex(CurrentColumn_, CurrentRow_));
    QAccessible::updateAccessibility(&focus);
}

void TReadingGrid::GridDrawCell(QPainter& painter, int column, int row, const QRect& cellRect) const
{
    painter.fillRect(cellRect, Background);
    if (IsSquaresCell(column, row)) {
        DrawSquares(painter, cellRect, SquareColours(Readings, row));
        return;
    }
    const QString text = QString::fromUtf8(CellText(Readings, column, row));
    const QFontMetrics metrics = painter.fontMetrics();
    const int top = GridGeometry::CentredTop(cellRect, metrics.height());
    const int left = column == 0 ? cellRect.left() + GridGeometry::TextMargin
                                 : cellRect.left() + cellRect.width() - metrics.horizontalAdvance(text);
    const bool oldTime = column == TimeColumn && row == TimeRow && Age.Stale();
    painter.setPen(oldTime ? Red : Qt::black);
    painter.drawText(QPoint(left, top + metrics.ascent()), text);
}

}  // namespace vov
