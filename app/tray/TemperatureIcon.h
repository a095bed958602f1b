#pragma once

#include <optional>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace vov {

// What the program knows of the colour behind its tray icon.
enum class TaskbarTheme {
    Unknown,  // Linux and macOS: a program cannot know the panel's colour
    Light,    // Windows' taskbar in its light theme
    Dark,     // Windows' taskbar in its dark theme
};

// What the icon shows: a temperature's text (IconTemperature), of readings old or not.
struct TemperatureFace {
    QString Text;
    bool Old = false;

    bool operator==(const TemperatureFace&) const = default;
};

// The digits' colours. Where the taskbar's colour is unknown they are light with a dark
// halo, which reads on any panel; on Windows, dark on the light theme, light on the dark
// one. Old readings have grey digits: told apart by lightness, whatever colours one sees,
// and still at a contrast of 4.5 or more with what surrounds them.
struct IconInk {
    QColor Digits;
    std::optional<QColor> Halo;
};
IconInk InkFor(TaskbarTheme theme, bool old);

// Where the digits (IconDigitsPath) and their halo lie, drawn into a square of `pixels`
// device pixels at (0, 0), and the digits' em in pixels: the largest at which the text
// fits, condensed sideways no further than to seven tenths.
struct TemperatureLayout {
    QRectF Ink;
    int EmPixels = 0;
};
TemperatureLayout LayOutTemperature(const QString& text, int pixels, TaskbarTheme theme);

// Draws the face into `square`, in the painter's device pixels: drawn for that size, never
// scaled from another.
void PaintTemperature(QPainter& painter, const QRect& square, const TemperatureFace& face,
                      TaskbarTheme theme);

// The icon of `pixels` x `pixels` device pixels, transparent around the digits.
QImage DrawTemperatureIcon(const TemperatureFace& face, int pixels, TaskbarTheme theme);

}  // namespace vov
