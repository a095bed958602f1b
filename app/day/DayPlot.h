#pragma once

#include <optional>

#include <QPointF>
#include <QRectF>
#include <QVector>

#include "RecordStamp.h"
#include "StationDay.h"

namespace vov {

// Where a quantity's values of the last 24 hours lie in a panel's drawing: time from left
// to right up to the last record, values from bottom to top between whole numbers around
// them. Pure geometry, so that tests check it without a screen.
class DayPlot final {
public:
    // The drawing's rectangle, the last record's time, and the values to hold.
    DayPlot(QRectF area, RecordStamp end, double lowest, double highest);

    // The values of one quantity among the day's points, that are numbers; none without any.
    static std::optional<std::pair<double, double>> Range(const StationDay& day, DayQuantity quantity);

    QRectF Area() const { return Area_; }
    RecordStamp Start() const { return End - std::chrono::hours{24}; }
    double Lowest() const { return Low; }
    double Highest() const { return High; }

    QPointF At(RecordStamp at, double value) const;

    // Each whole hour of the 24, from the oldest.
    QVector<RecordStamp> Hours() const;

private:
    static constexpr double Inset = 8;

    QRectF Area_;
    RecordStamp End;
    double Low;
    double High;
};

}  // namespace vov
