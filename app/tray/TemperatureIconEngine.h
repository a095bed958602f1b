#pragma once

#include <map>

#include <QIconEngine>

#include "TemperatureIcon.h"

namespace vov {

// A QIcon that draws the temperature for each size it is asked for, in device pixels:
// the tray's own size and scale, never a pixmap scaled from another size. Each size is
// drawn once; a new face is a new icon.
class TemperatureIconEngine final : public QIconEngine {
public:
    TemperatureIconEngine(TemperatureFace face, TaskbarTheme theme);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    // The sizes trays ask for most (16 to 32 and their 150 % and 200 %): StatusNotifier items
    // send these to the panel, which picks its own.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

    static QIcon Icon(const TemperatureFace& face, TaskbarTheme theme);

private:
    const QImage& Drawn(int pixels);

    TemperatureFace Face;
    TaskbarTheme Theme;
    std::map<int, QImage> BySize;
};

}  // namespace vov
