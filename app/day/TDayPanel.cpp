/*
 * Paints one quantity's row: a bold name, the low and high as text, and below them a plot for the
 * rows that have one. ShowDay stores pointers to the day and its lines, updates the accessible
 * name and asks for a repaint; paintEvent then draws the texts and calls DrawLine. DrawLine works
 * from back to front: frame, hour grid, value labels, the line, then the marks, so that later
 * steps lie over earlier ones. PlotArea, sizeHint and minimumSizeHint share one vertical layout
 * and have to change together. Before the first ShowDay both pointers are null, and the panel
 * paints without a day.
 */
#include "TDayPanel.h"

#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include "DayPlot.h"

namespace vov {

namespace {

// Colours that keep their meaning for people who do not see red and green apart: blue for
// the lows, orange for the highs (Okabe and Ito's palette), each with its own mark too.
const QColor Background(0xF0, 0xF0, 0xF0);
const QColor PlotBackground(0xFF, 0xFF, 0xFF);
const QColor GridLine(0xD8, 0xD8, 0xD8);
const QColor Axis(0x80, 0x80, 0x80);
const QColor LineColour(0x33, 0x33, 0x33);
const QColor LowColour(0x00, 0x72, 0xB2);
const QColor HighColour(0xD5, 0x5E, 0x00);
const QColor LowInk(0x00, 0x5A, 0x8C);   // darker: text on the light background
const QColor HighInk(0xA8, 0x4A, 0x00);

constexpr int Margin = 6;
constexpr int MarkSize = 4;

// Rain has no quantity of its own here and falls through to temperature; paintEvent calls
// DrawLine, the one user of this, for drawn rows only.
DayQuantity QuantityOf(DayRow row)
{
    switch (row) {
    case DayRow::Humidity: return DayQuantity::Humidity;
    case DayRow::Pressure: return DayQuantity::Pressure;
    case DayRow::WindSpeed: return DayQuantity::WindSpeed;
    case DayRow::Temperature:
    case DayRow::Rain1h: break;
    }
    return DayQuantity::Temperature;
}

// A triangle under the line pointing down at a low, over it pointing up at a high: the
// shape tells which without its colour.
void DrawMark(QPainter& painter, QPointF at, bool low)
{
    const double away = low ? 1.0 : -1.0;
    // The base stands 2 pixels off the point and the tip 6.4 further: a low at y 100 has its base
    // at 102 and its tip at 108.4, a high at 98 and 91.6.
    const double base = at.y() + away * 2;
    QPainterPath mark;
    mark.moveTo(at.x() - MarkSize, base);
    mark.lineTo(at.x() + MarkSize, base);
    mark.lineTo(at.x(), base + away * MarkSize * 1.6);
    mark.closeSubpath();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(low ? LowColour : HighColour);
    painter.drawPath(mark);
}

// For screen readers a panel is a chart whose name says what it shows.
QAccessibleInterface* PanelAccessible(const QString& /*className*/, QObject* object)
{
    // Qt asks its installed factories about objects of other classes too; null leaves those to the
    // next factory.
    if (auto* panel = qobject_cast<TDayPanel*>(object))
        return new QAccessibleWidget(panel, QAccessible::Chart);
    return nullptr;
}

QString WholeNumber(double value)
{
    // The plot's bounds are whole already. Going through an integer also loses the sign of a
    // negative zero: a highest value of -0.4 is rounded up to -0 and is written "0".
    return QString::number(static_cast<long long>(std::llround(value)));
}

}  // namespace

TDayPanel::TDayPanel(DayRow row, QWidget* parent) : QWidget(parent), Row_(row)
{
    // Before anything asks for the panel's interface, which Qt then keeps.
    QAccessible::installFactory(PanelAccessible);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, Drawn() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // Gives the row a sentence for an empty day, so that it has a name before the first ShowDay.
    setAccessibleName(QString::fromUtf8(DaySentence(DayExtremes{}, Row_)));
}

void TDayPanel::ShowDay(const StationDay& day, const DayLines& lines)
{
    // Addresses, not copies: both objects must stay alive and belong together until the next
    // ShowDay, as later repaints read them again.
    Day = &day;
    Lines = &lines;
    // Compared with the present name first, so that a new reading with the same sentence sends no
    // name change.
    const QString sentence = QString::fromUtf8(DaySentence(day.Extremes, Row_));
    if (sentence != accessibleName()) {
        // Qt tells screen readers of the new name.
        setAccessibleName(sentence);
    }
    update();
}

QSize TDayPanel::sizeHint() const
{
    const int line = fontMetrics().height();
    // Two text lines, the plot with its gaps, and a line for the hours. With a line of 16 that is
    // 118, of which PlotArea leaves 64 to the plot: 70 less the gaps of 4 and 2. The rain's row
    // takes 38.
    return {360, Drawn() ? 2 * line + 70 + line : 2 * line + Margin};
}

QSize TDayPanel::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {220, Drawn() ? 2 * line + 30 + line : 2 * line + Margin};
}

QRectF TDayPanel::PlotArea() const
{
    if (!Drawn())
        return {};
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    // Room for value labels of up to five digits, which DrawLine sets flush right, 3 pixels before
    // the frame.
    const int left = Margin + metrics.horizontalAdvance(QStringLiteral("00000")) + 4;
    const int top = 2 * line + 4;
    const int bottom = height() - line - 2;
    // At least one pixel each way, so that a panel squeezed below its minimum never gives a
    // negative size.
    return QRectF(left, top, std::max(1, width() - left - Margin - MarkSize), std::max(1, bottom - top));
}

void TDayPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(Margin, metrics.ascent() + 1), QString::fromUtf8(DayLabel(Row_)));
    painter.setFont(font());

    const DayExtremes extremes = Day ? Day->Extremes : DayExtremes{};
    const QString low = QString::fromUtf8(LowText(extremes, Row_));
    const QString high = QString::fromUtf8(HighText(extremes, Row_));
    const int textTop = line + metrics.ascent() + 1;
    // The two texts drawn below are then empty and leave this one alone on its line.
    if (low.isEmpty() && high.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QPoint(Margin, textTop), QStringLiteral("aucune valeur"));
    }
    painter.setPen(LowInk);
    painter.drawText(QPoint(Margin, textTop), low);
    painter.setPen(HighInk);
    // The high is set flush right, or takes the low's place at the left when there is none. In a
    // narrow panel the max below keeps its start inside the left margin, even if it then runs into
    // the low.
    const int highLeft = low.isEmpty() ? Margin : width() - Margin - metrics.horizontalAdvance(high);
    painter.drawText(QPoint(std::max(highLeft, Margin), textTop), high);

    if (hasFocus()) {
        // Where the keyboard is: a thin frame, as around a focused control.
        painter.setPen(QPen(LowColour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's width and height; without
        // the -1 its right and bottom sides would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (Drawn())
        DrawLine(painter);
}

void TDayPanel::DrawLine(QPainter& painter) const
{
    const QRectF area = PlotArea();
    painter.fillRect(area, PlotBackground);
    painter.setPen(Axis);
    painter.drawRect(area);
    // With no last record there is no time axis, so the empty frame is all that is drawn. Past
    // this point Lines is set too, since ShowDay sets both.
    if (!Day || !Day->End)
        return;
    const DayQuantity quantity = QuantityOf(Row_);
    const auto range = DayPlot::Range(*Day, quantity);
    // Without any number the bounds 0 and 0 become -1 and 1; they only serve to place the hours,
    // as the method returns before the value labels.
    const DayPlot plot(area, *Day->End, range ? range->first : 0.0, range ? range->second : 0.0);
    const QFontMetrics metrics = fontMetrics();

    // The hours: a tick each, a label and a grid line every few hours as the width allows.
    const QVector<RecordStamp> hours = plot.Hours();
    // With "00h " 28 pixels wide, a plot of 672 or more labels every hour, one of 224 or more
    // every third, a narrower one every sixth.
    const int every = area.width() >= 24 * metrics.horizontalAdvance(QStringLiteral("00h ")) ? 1
                      : area.width() >= 8 * metrics.horizontalAdvance(QStringLiteral("00h ")) ? 3
                                                                                              : 6;
    for (const RecordStamp hour : hours) {
        // Only x is used, so the value passed does not matter. The half puts the one-pixel line on
        // the middle of a pixel column.
        const double x = std::round(plot.At(hour, plot.Lowest()).x()) + 0.5;
        // The hour of the day: the stamp less its own midnight, so 0 to 23.
        const auto clock = std::chrono::duration_cast<std::chrono::hours>(hour - std::chrono::floor<std::chrono::days>(hour));
        painter.setPen(Axis);
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
        // Counted from midnight and not from the plot's start, so labels fall on round hours: at
        // every third, 12 gets one and 13 keeps its tick alone.
        if (clock.count() % every != 0)
            continue;
        painter.setPen(GridLine);
        painter.drawLine(QPointF(x, area.top() + 1), QPointF(x, area.bottom() - 1));
        const QString label = QString::number(clock.count()) + QStringLiteral("h");
        // Centred under its tick; the max below keeps a label from starting left of the panel.
        const int labelLeft = static_cast<int>(x) - metrics.horizontalAdvance(label) / 2;
        painter.setPen(Qt::black);
        painter.drawText(QPoint(std::max(labelLeft, 0), height() - metrics.descent() - 1), label);
    }
    if (!range)
        return;
    painter.setPen(Qt::black);
    const QString top = WholeNumber(plot.Highest());
    const QString bottom = WholeNumber(plot.Lowest());
    painter.drawText(QPoint(static_cast<int>(area.left()) - 3 - metrics.horizontalAdvance(top),
                            static_cast<int>(area.top()) + metrics.ascent()),
                     top);
    painter.drawText(QPoint(static_cast<int>(area.left()) - 3 - metrics.horizontalAdvance(bottom),
                            static_cast<int>(area.bottom())),
                     bottom);

    // The line, broken where the records stop or hold no number.
    painter.save();
    // Keeps the thick line and its round ends from painting over the frame.
    painter.setClipRect(area.adjusted(1, 1, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(LineColour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const std::size_t q = static_cast<std::size_t>(quantity);
    // First and Last are indices into Day->Points, both included, so the runs must have been made
    // from this very day.
    for (const DayRun& run : Lines->Runs[q]) {
        // A polyline of one point has no segment to draw, so a record standing alone gets a dot.
        if (run.First == run.Last) {
            const DayPoint& point = Day->Points[run.First];
            painter.setBrush(LineColour);
            painter.drawEllipse(plot.At(point.At, point.Values[q]), 1.2, 1.2);
            continue;
        }
        QPolygonF polyline;
        polyline.reserve(static_cast<qsizetype>(run.Last - run.First + 1));
        for (std::size_t i = run.First; i <= run.Last; ++i)
            polyline.push_back(plot.At(Day->Points[i].At, Day->Points[i].Values[q]));
        painter.drawPolyline(polyline);
    }
    // Ends the clip, so that marks may reach over the frame; it also drops the antialiasing, which
    // is therefore set again.
    painter.restore();

    // The day's low and high, where they lie in the 24 hours.
    painter.setRenderHint(QPainter::Antialiasing);
    const auto mark = [&](const DayExtreme* extreme, bool low) {
        // An extreme can lack a time or a drawable number, and then has no place in the plot and
        // gets no mark.
        if (extreme && extreme->Found() && extreme->At && !std::isnan(extreme->Drawn))
            DrawMark(painter, plot.At(*extreme->At, extreme->Drawn), low);
    };
    switch (Row_) {
    case DayRow::Temperature:
        mark(&Day->Extremes.TemperatureMin, true);
        mark(&Day->Extremes.TemperatureMax, false);
        break;
    case DayRow::Humidity:
        mark(&Day->Extremes.HumidityMin, true);
        mark(&Day->Extremes.HumidityMax, false);
        break;
    case DayRow::Pressure:
        mark(&Day->Extremes.PressureMin, true);
        mark(&Day->Extremes.PressureMax, false);
        break;
    // Wind speed has a high only.
    case DayRow::WindSpeed: mark(&Day->Extremes.WindSpeedMax, false); break;
    case DayRow::Rain1h: break;
    }
}

}  // namespace vov
