#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "TemperatureIcon.h"
#include "TemperatureIconEngine.h"

namespace {

using vov::TaskbarTheme;

// WCAG 2's relative luminance and contrast ratio.
double Luminance(QColor colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* ThemeName(TaskbarTheme theme)
{
    switch (theme) {
    case TaskbarTheme::Light: return "light theme";
    case TaskbarTheme::Dark: return "dark theme";
    case TaskbarTheme::Unknown: break;
    }
    return "no theme";
}

// A taskbar's colour, and the themes whose digits must read on it: Linux's halo on every
// one, Windows' light theme on light ones, its dark theme on dark ones.
struct Taskbar {
    const char* Name;
    QColor Colour;
    bool Light;
};

const Taskbar Taskbars[] = {
    {"white", QColor(0xFF, 0xFF, 0xFF), true},
    {"Windows 10 light", QColor(0xEE, 0xEE, 0xEE), true},
    {"Windows 11 light", QColor(0xF3, 0xF3, 0xF3), true},
    {"black", QColor(0x00, 0x00, 0x00), false},
    {"Windows 10 dark", QColor(0x10, 0x10, 0x10), false},
    {"Windows 11 dark", QColor(0x20, 0x20, 0x20), false},
    {"mid grey panel", QColor(0x80, 0x80, 0x80), false},
};

bool ThemeFor(TaskbarTheme theme, const Taskbar& taskbar)
{
    if (theme == TaskbarTheme::Unknown)
        return true;
    if (taskbar.Colour == QColor(0x80, 0x80, 0x80))
        return false;  // no Windows taskbar is mid grey
    return (theme == TaskbarTheme::Light) == taskbar.Light;
}

QImage OnTaskbar(const QImage& icon, QColor taskbar)
{
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(taskbar);
    QPainter painter(&shown);
    painter.drawImage(0, 0, icon);
    return shown;
}

bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// What a reader sees of the digits on a taskbar: their strokes (the opaque pixels of the
// digits' colour), what surrounds them (their halo: the colour of the icon's other opaque
// pixels; without one, the taskbar), and how many stroke pixels touch the taskbar itself.
struct Seen {
    int Strokes = 0;
    QColor Surround;
    int Touching = 0;
};

Seen Look(const QImage& icon, QColor taskbar, QColor digits)
{
    const QImage shown = OnTaskbar(icon, taskbar);
    const int side = icon.width();
    const auto opaque = [&](int x, int y) { return qAlpha(icon.pixel(x, y)) == 255; };
    const auto transparent = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < side && y < side && qAlpha(icon.pixel(x, y)) == 0;
    };
    Seen seen;
    std::map<QRgb, int> others;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (!opaque(x, y))
                continue;
            if (!Near(shown.pixelColor(x, y), digits, 8)) {
                ++others[shown.pixel(x, y)];
                continue;
            }
            ++seen.Strokes;
            bool touching = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    touching = touching || transparent(x + dx, y + dy);
            seen.Touching += touching ? 1 : 0;
        }
    // The halo is the opaque colour furthest from the digits': antialiased edges blend the
    // two, and lie between them. A colour of a single pixel is no halo.
    seen.Surround = taskbar;
    double furthest = -1;
    for (const auto& [colour, count] : others) {
        const double distance = std::abs(Luminance(QColor::fromRgb(colour)) - Luminance(digits));
        if (count >= 2 && distance > furthest) {
            furthest = distance;
            seen.Surround = QColor::fromRgb(colour);
        }
    }
    return seen;
}

// The pixels drawn outside a square of `pixels` when the digits are painted into it with
// room around: whatever the icon would lose at its edges.
int PixelsOutside(const vov::TemperatureFace& face, int pixels, TaskbarTheme theme)
{
    constexpr int Margin = 6;
    QImage canvas(pixels + 2 * Margin, pixels + 2 * Margin, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        vov::PaintTemperature(painter, QRect(Margin, Margin, pixels, pixels), face, theme);
    }
    const QRect square(Margin, Margin, pixels, pixels);
    int outside = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!square.contains(x, y) && qAlpha(canvas.pixel(x, y)) != 0)
                ++outside;
    return outside;
}

// The tray's sizes, 16 to 32 pixels, at 100, 150 and 200 %: the device pixels drawn.
struct IconCase {
    QString Text;
    bool Old;
    int Size;
    double Scale;
    TaskbarTheme Theme;

    int Pixels() const { return static_cast<int>(std::lround(Size * Scale)); }
};

void PrintTo(const IconCase& tested, std::ostream* out)
{
    *out << '"' << tested.Text.toStdString() << '"' << (tested.Old ? " old" : "") << " at " << tested.Size
         << " px, " << tested.Scale * 100 << " %, " << ThemeName(tested.Theme);
}

std::vector<IconCase> IconCases()
{
    std::vector<IconCase> cases;
    for (const char* text : {"0", "-5", "21", "-40", "102"})
        for (bool old : {false, true})
            for (int size : {16, 20, 24, 32})
                for (double scale : {1.0, 1.5, 2.0})
                    for (TaskbarTheme theme :
                         {TaskbarTheme::Unknown, TaskbarTheme::Light, TaskbarTheme::Dark})
                        cases.push_back({QString::fromLatin1(text), old, size, scale, theme});
    return cases;
}

class TemperatureIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(TemperatureIconTest, TheDigitsFitWholeAtTheLargestSizeAndReadOnEveryTaskbarOfTheirTheme)
{
    const IconCase& c = GetParam();
    const int pixels = c.Pixels();
    const vov::TemperatureFace face{c.Text, c.Old};
    const QImage icon = vov::DrawTemperatureIcon(face, pixels, c.Theme);
    ASSERT_EQ(icon.size(), QSize(pixels, pixels));

    // Nothing cut: painted with room around, nothing falls outside the icon's square.
    EXPECT_EQ(PixelsOutside(face, pixels, c.Theme), 0);
    // The largest that fits: the digits and their halo reach two opposite sides (a pixel
    // short at most), and inside the square.
    const vov::TemperatureLayout layout = vov::LayOutTemperature(c.Text, pixels, c.Theme);
    EXPECT_GE(std::max(layout.Ink.width(), layout.Ink.height()), pixels - 1.0)
        << layout.Ink.width() << " x " << layout.Ink.height();
    EXPECT_TRUE(QRectF(0, 0, pixels, pixels).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(layout.Ink))
        << layout.Ink.left() << ", " << layout.Ink.top() << ", " << layout.Ink.right() << ", "
        << layout.Ink.bottom();
    // Digits tall enough to read: at least half the icon, for "-40" at 16 pixels too.
    const double digitsHeight =
        c.Theme == TaskbarTheme::Unknown ? layout.Ink.height() - 2 * pixels / 16.0 : layout.Ink.height();
    EXPECT_GE(digitsHeight, pixels * 0.5);

    const vov::IconInk ink = vov::InkFor(c.Theme, c.Old);
    for (const Taskbar& taskbar : Taskbars) {
        if (!ThemeFor(c.Theme, taskbar))
            continue;
        const Seen seen = Look(icon, taskbar.Colour, ink.Digits);
        // Strokes for each character, not dots.
        EXPECT_GE(seen.Strokes, c.Text.size() * pixels / 4) << "on " << taskbar.Name;
        // Where the taskbar's colour is unknown, the halo keeps every stroke off it.
        if (ink.Halo) {
            EXPECT_EQ(seen.Touching, 0) << "on " << taskbar.Name;
        }
        const double contrast = Contrast(ink.Digits, seen.Surround);
        EXPECT_GE(contrast, 4.5) << "on " << taskbar.Name << ": digits " << ink.Digits.name().toStdString()
                                 << " within " << seen.Surround.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, TemperatureIconTest, ::testing::ValuesIn(IconCases()));

TEST(TemperatureInkTest, OldReadingsAreToldApartByLightnessNotHue)
{
    for (TaskbarTheme theme : {TaskbarTheme::Unknown, TaskbarTheme::Light, TaskbarTheme::Dark}) {
        const QColor fresh = vov::InkFor(theme, false).Digits;
        const QColor old = vov::InkFor(theme, true).Digits;
        // Grey: the same to every eye, whichever colours it tells apart.
        EXPECT_EQ(old.red(), old.green()) << ThemeName(theme);
        EXPECT_EQ(old.green(), old.blue()) << ThemeName(theme);
        EXPECT_GE(Contrast(fresh, old), 2.0) << ThemeName(theme);
    }
}

TEST(TemperatureInkTest, OnlyLinuxsDigitsHaveAHalo)
{
    EXPECT_TRUE(vov::InkFor(TaskbarTheme::Unknown, false).Halo.has_value());
    EXPECT_FALSE(vov::InkFor(TaskbarTheme::Light, false).Halo.has_value());
    EXPECT_FALSE(vov::InkFor(TaskbarTheme::Dark, false).Halo.has_value());
}

TEST(TemperatureIconEngineTest, DrawsEachSizeForItsDevicePixelsNeverScaled)
{
    const vov::TemperatureFace face{QStringLiteral("-40"), false};
    const QIcon icon = vov::TemperatureIconEngine::Icon(face, TaskbarTheme::Unknown);
    for (int size : {16, 20, 24, 32}) {
        for (double scale : {1.0, 1.5, 2.0}) {
            const int pixels = static_cast<int>(std::lround(size * scale));
            const QImage drawn = vov::DrawTemperatureIcon(face, pixels, TaskbarTheme::Unknown);
            const QPixmap asked = icon.pixmap(QSize(size, size), scale);
            EXPECT_EQ(asked.toImage().convertToFormat(drawn.format()), drawn) << size << " px at " << scale;

            // Painted by a tray into its widget at that scale: the same pixels.
            QImage widget(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            widget.setDevicePixelRatio(scale);
            widget.fill(Qt::transparent);
            {
                QPainter painter(&widget);
                icon.paint(&painter, QRect(0, 0, size, size));
            }
            widget.setDevicePixelRatio(1.0);
            EXPECT_EQ(widget, drawn) << size << " px at " << scale << " painted";
        }
    }
    // Not the 16 pixels' drawing enlarged: each size has its own.
    const QImage small = vov::DrawTemperatureIcon(face, 16, TaskbarTheme::Unknown);
    EXPECT_NE(small.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
              vov::DrawTemperatureIcon(face, 32, TaskbarTheme::Unknown));
}

TEST(TemperatureIconEngineTest, OffersTheSizesTraysAskFor)
{
    const QIcon icon = vov::TemperatureIconEngine::Icon({QStringLiteral("21"), false}, TaskbarTheme::Unknown);
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 20, 22, 24, 32, 40, 48, 64})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // A rectangle gets the square drawn for its smaller side, centred.
    const QImage wide = icon.pixmap(QSize(24, 16), 1.0).toImage();
    ASSERT_EQ(wide.size(), QSize(24, 16));
    EXPECT_EQ(wide.copy(4, 0, 16, 16).convertToFormat(QImage::Format_ARGB32_Premultiplied),
              vov::DrawTemperatureIcon({QStringLiteral("21"), false}, 16, TaskbarTheme::Unknown));
}

}  // namespace
