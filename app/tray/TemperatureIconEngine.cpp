/*
 * Serves a QIcon's requests by drawing the face at the wanted number of device pixels and keeping
 * each result in BySize. Both paint() and pixmap() go through Drawn(), on the largest square that
 * fits, centred in what was asked for. Face and Theme stay as constructed, so a kept image does
 * not go out of date.
 */
#include "TemperatureIconEngine.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPixmap>

namespace vov {

TemperatureIconEngine::TemperatureIconEngine(TemperatureFace face, TaskbarTheme theme)
    : Face(std::move(face)), Theme(theme)
{
}

QIcon TemperatureIconEngine::Icon(const TemperatureFace& face, TaskbarTheme theme)
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new TemperatureIconEngine(face, theme));
}

const QImage& TemperatureIconEngine::Drawn(int pixels)
{
    auto found = BySize.find(pixels);
    if (found == BySize.end())
        found = BySize.emplace(pixels, DrawTemperatureIcon(Face, pixels, Theme)).first;
    // The reference outlasts later insertions, since a std::map does not move its elements.
    return found->second;
}

void TemperatureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    // Drawn for the device's pixels under the rectangle, at the painter's scale.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = std::min(rect.width(), rect.height());
    // A side of 22 at scale 1.5 gives 33 pixels; with its ratio set to 1.5, that image covers 22
    // units again.
    const int pixels = static_cast<int>(std::lround(side * scale));
    if (pixels <= 0)
        return;
    // A copy, so that the ratio set next does not reach the image in BySize, which pixmap() uses
    // as well.
    QImage image = Drawn(pixels);
    image.setDevicePixelRatio(scale);
    const QRect square(rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2, side,
                       side);
    painter->drawImage(square, image);
}

QSize TemperatureIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int side = std::min(size.width(), size.height());
    return {side, side};
}

QPixmap TemperatureIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    if (size.isEmpty())
        return {};
    const int side = std::min(size.width(), size.height());
    if (size.width() == size.height())
        return QPixmap::fromImage(Drawn(side));
    // For 32 x 24 the side is 24, drawn at (4, 0) with transparent margins left and right.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawImage((size.width() - side) / 2, (size.height() - side) / 2, Drawn(side));
    return pixmap;
}

QList<QSize> TemperatureIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (int side : {16, 20, 22, 24, 32, 40, 44, 48, 64})
        sizes.append(QSize(side, side));
    return sizes;
}

QIconEngine* TemperatureIconEngine::clone() const
{
    // The clone starts with an empty BySize and draws its sizes anew.
    return new TemperatureIconEngine(Face, Theme);
}

QString TemperatureIconEngine::key() const
{
    return QStringLiteral("vov-temperature");
}

}  // namespace vov
