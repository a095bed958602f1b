/*
 * Maps times and values to points in a rectangle. Range finds the bounds of a day's numbers, the
 * constructor widens them to whole numbers, and At places a point by its share of the 24 hours and
 * of those bounds. Nothing is clamped: a time or value outside the bounds can land outside the
 * area.
 */
#include "DayPlot.h"

#include <algorithm>
#include <cmath>

namespace vov {

DayPlot::DayPlot(QRectF area, RecordStamp end, double lowest, double highest) : Area_(area), End(end)
{
    // Whole numbers around the values; a flat line sits in the middle.
    Low = std::floor(lowest);
    High = std::ceil(highest);
    // 12.3 to 14.8 has become 12 to 15; 5 to 5 becomes 4 to 6 here, which keeps At from dividing
    // by zero.
    if (High - Low < 1.0) {
        Low -= 1.0;
        High += 1.0;
    }
}

std::optional<std::pair<double, double>> DayPlot::Range(const StationDay& day, DayQuantity quantity)
{
    std::optional<std::pair<double, double>> range;
    for (const DayPoint& point : day.Points) {
        const float value = point.Values[static_cast<std::size_t>(quantity)];
        if (std::isnan(value))
            continue;
        if (!range)
            range.emplace(value, value);
        range->first = std::min<double>(range->first, value);
        range->second = std::max<double>(range->second, value);
    }
    return range;
}

QPointF DayPlot::At(RecordStamp at, double value) const
{
    const double minutes = std::chrono::duration<double, std::chrono::minutes::period>(at - Start()).count();
    const double x = Area_.left() + Area_.width() * minutes / (24.0 * 60.0);
    // The lowest and highest values stay off the frame, with room for their marks.
    const double inset = std::min(Inset, Area_.height() / 4);
    // y grows downwards: in a height of 100 the lowest value lies 8 above the bottom and the
    // highest 8 below the top.
    const double y = Area_.bottom() - inset - (Area_.height() - 2 * inset) * (value - Low) / (High - Low);
    return {x, y};
}

QVector<RecordStamp> DayPlot::Hours() const
{
    QVector<RecordStamp> hours;
    // Rounded up: a start at 10:20 gives 11:00 first and 24 hours in all; a start at 10:00 gives
    // 25, both ends counted.
    RecordStamp hour = std::chrono::ceil<std::chrono::hours>(Start());
    for (; hour <= End; hour += std::chrono::hours{1})
        hours.push_back(hour);
    return hours;
}

}  // namespace vov
