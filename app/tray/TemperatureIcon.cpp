#include "TemperatureIcon.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include "IconDigits.h"

namespace vov {

namespace {

// Narrower digits would lose their upright strokes; wider ones would be smaller.
constexpr double MostCondensed = 0.7;

// The halo's width beyond the digits' outline: a pixel at 16, in step with the size.
double HaloWidth(int pixels, TaskbarTheme theme)
{
    return theme == TaskbarTheme::Unknown ? pixels / 16.0 : 0.0;
}

// The text's outline at that size, condensed to fit `room` when it must; none when it fits
// in no way.
std::optional<QPainterPath> Fitted(const QString& text, int emPixels, double room)
{
    QPainterPath path = IconDigitsPath(text, emPixels);
    const QRectF bounds = path.boundingRect();
    if (bounds.height() > room || bounds.width() * MostCondensed > room)
        return std::nullopt;
    const double condensed = std::min(1.0, room / bounds.width());
    return QTransform::fromScale(condensed, 1.0).map(path);
}

struct Placed {
    QPainterPath Digits;
    double Halo = 0;
    int EmPixels = 0;
};

// The digits at the largest size that fits, centred in the square at (0, 0).
Placed Place(const QString& text, int pixels, TaskbarTheme theme)
{
    Placed placed;
    placed.Halo = HaloWidth(pixels, theme);
    const double room = pixels - 2 * placed.Halo;
    if (text.isEmpty() || room <= 0)
        return placed;
    // Measured once at a large size, the outline's proportions give the size to start from.
    const QRectF large = IconDigitsPath(text, 100).boundingRect();
    const double largest = std::min(room / large.height(), room / (large.width() * MostCondensed));
    int size = static_cast<int>(std::floor(100 * largest)) + 1;
    std::optional<QPainterPath> path;
    for (; size > 0 && !(path = Fitted(text, size, room)); --size) {
    }
    if (!path)
        return placed;
    // One size larger, in case the estimate fell short.
    while (std::optional<QPainterPath> larger = Fitted(text, size + 1, room)) {
        path = larger;
        ++size;
    }
    const QRectF bounds = path->boundingRect();
    // Centred, with the baseline on a pixel's edge where that leaves them whole: the digits'
    // feet stay crisp.
    const double left = (pixels - bounds.width()) / 2 - bounds.left();
    const double baseline = std::clamp(std::round((pixels - bounds.height()) / 2 - bounds.top()),
                                       placed.Halo - bounds.top(), pixels - placed.Halo - bounds.bottom());
    placed.Digits = path->translated(left, baseline);
    placed.EmPixels = size;
    return placed;
}

QPainterPath HaloPath(const QPainterPath& digits, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(digits);
}

}  // namespace

IconInk InkFor(TaskbarTheme theme, bool old)
{
    switch (theme) {
    case TaskbarTheme::Light: return {old ? QColor(0x5A, 0x5A, 0x5A) : QColor(Qt::black), std::nullopt};
    case TaskbarTheme::Dark: return {old ? QColor(0xA0, 0xA0, 0xA0) : QColor(Qt::white), std::nullopt};
    case TaskbarTheme::Unknown: break;
    }
    return {old ? QColor(0xA6, 0xA6, 0xA6) : QColor(Qt::white), QColor(Qt::black)};
}

TemperatureLayout LayOutTemperature(const QString& text, int pixels, TaskbarTheme theme)
{
    const Placed placed = Place(text, pixels, theme);
    if (placed.Digits.isEmpty())
        return {};
    const QRectF ink =
        placed.Halo > 0 ? HaloPath(placed.Digits, placed.Halo).boundingRect() : placed.Digits.boundingRect();
    return {ink, placed.EmPixels};
}

void PaintTemperature(QPainter& painter, const QRect& square, const TemperatureFace& face, TaskbarTheme theme)
{
    const int pixels = std::min(square.width(), square.height());
    const Placed placed = Place(face.Text, pixels, theme);
    if (placed.Digits.isEmpty())
        return;
    const IconInk ink = InkFor(theme, face.Old);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(square.left() + (square.width() - pixels) / 2,
                      square.top() + (square.height() - pixels) / 2);
    if (ink.Halo)
        painter.fillPath(HaloPath(placed.Digits, placed.Halo), *ink.Halo);
    painter.fillPath(placed.Digits, ink.Digits);
    painter.restore();
}

QImage DrawTemperatureIcon(const TemperatureFace& face, int pixels, TaskbarTheme theme)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintTemperature(painter, image.rect(), face, theme);
    return image;
}

}  // namespace vov
