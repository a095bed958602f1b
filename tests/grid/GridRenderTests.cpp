/*
 * Renders the reading grid to an image and compares its pixels with the positions GridGeometry
 * gives, so layout, colours and clipping are checked as drawn. Sample readings go into a widget
 * that is painted once, and the tests then query the picture in grid coordinates. Accessible texts
 * and tooltips are asked of a live widget instead. The QApplication made in main has to exist
 * before any of these widgets.
 */
#include <algorithm>
#include <string>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <gtest/gtest.h>

#include "GridGeometry.h"
#include "TReadingGrid.h"

namespace {

namespace Geometry = vov::GridGeometry;

const QRgb Background = qRgb(0xF0, 0xF0, 0xF0);
const QRgb Outline = qRgb(0x80, 0x80, 0x80);
const QRgb Green = qRgb(0x00, 0x80, 0x00);
const QRgb Orange = qRgb(0xFF, 0xA5, 0x00);
const QRgb Red = qRgb(0xFF, 0x00, 0x00);

// Both lists need the same length, no longer than the status arrays: the count comes from
// batteries alone, and std::copy checks no bounds.
vov::StationReadings Readings(std::vector<std::string> batteries, std::vector<std::string> receptions)
{
    vov::StationReadings readings;
    readings.Temperature = "21.37";
    readings.Humidity = "55.5";
    readings.Rain1h = "0.2";
    readings.WindSpeed = "12.4";
    readings.WindDirection = "NNO";
    readings.Pressure = "1013.4";
    readings.PressureTrend = "(\xE2\x86\x97)";
    readings.Time = "14h35";
    readings.TransmitterCount = static_cast<int>(batteries.size());
    std::copy(batteries.begin(), batteries.end(), readings.BatteryStatus.begin());
    std::copy(receptions.begin(), receptions.end(), readings.ReceptionStatus.begin());
    return readings;
}

// The grid as the window shows it, 220 x 92, in grid coordinates (inside the frame).
class Rendering {
public:
    explicit Rendering(const vov::StationReadings& readings, const vov::ReadingsAge& age = {}) : Grid(nullptr)
    {
        Grid.ShowReadings(readings, age);
        Grid.resize(220, 92);
        // grab() paints the widget without it being shown. RGB32 makes pixels opaque, so they
        // compare equal to the qRgb constants.
        Image = Grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Adding the frame makes (0, 0) the first pixel inside it; a coordinate of -1 still reaches
    // the frame.
    QRgb At(int x, int y) const { return Image.pixel(x + Geometry::FrameWidth, y + Geometry::FrameWidth); }

    QImage Region(const QRect& r) const
    {
        return Image.copy(r.translated(Geometry::FrameWidth, Geometry::FrameWidth));
    }

    bool OnlyBackground(const QRect& r) const
    {
        // QRect's right() and bottom() are the last pixels inside, hence <=. An empty rectangle
        // gives true.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (At(x, y) != Background)
                    return false;
        return true;
    }

private:
    vov::TReadingGrid Grid;
    QImage Image;
};

// Checks one square: 8 x 8 from x = right - 8 to right - 1, outline then 6 x 6 interior.
void ExpectSquare(const Rendering& rendering, int right, int top, QRgb fill, const char* what)
{
    SCOPED_TRACE(what);
    for (int y = top; y < top + 8; ++y) {
        for (int x = right - 8; x < right; ++x) {
            const bool edge = x == right - 8 || x == right - 1 || y == top || y == top + 7;
            EXPECT_EQ(rendering.At(x, y), edge ? Outline : fill) << "at " << x << "," << y;
        }
    }
    // Catches a square drawn too wide: squares are 8 wide at a pitch of 12, so 4 empty pixels
    // follow each.
    EXPECT_EQ(rendering.At(right, top + 4), Background) << "right of the square";
}

TEST(GridRenderTest, ThreeTransmittersSquaresSitAtTheirPitchFromTheRightEdge)
{
    const Rendering rendering(Readings({"0", "1", "0"}, {"0", "1", "2"}));
    const QRect battery = Geometry::CellRect(1, 2);
    const QRect reception = Geometry::CellRect(1, 4);
    // The edge just past the cell, 120 + 78 = 198; QRect::right() would give 197.
    const int cellRight = battery.left() + battery.width();
    // An 8 pixel square centred in an 18 pixel row starts (18 - 8) / 2 = 5 pixels down.
    const int batteryTop = battery.top() + 5;
    const int receptionTop = reception.top() + 5;

    // The last transmitter touches the right edge and each earlier one sits 12 further left.
    // Status "1" is red for a battery but orange for reception, where red needs "2".
    const struct {
        int FromRight;
        QRgb Battery;
        QRgb Reception;
    } squares[] = {{24, Green, Green}, {12, Red, Orange}, {0, Green, Red}};
    for (const auto& square : squares) {
        ExpectSquare(rendering, cellRight - square.FromRight, batteryTop, square.Battery, "battery");
        ExpectSquare(rendering, cellRight - square.FromRight, receptionTop, square.Reception, "reception");
    }
    // The leftmost of the three squares starts at x = 198 - 24 - 8 = 166; the area checked, 120 to
    // 157, ends before it.
    EXPECT_TRUE(rendering.OnlyBackground(
        QRect(battery.left(), battery.top(), battery.width() - 36 - 4, battery.height())));
}

TEST(GridRenderTest, NoTransmittersLeaveTheSquareCellsEmpty)
{
    const Rendering rendering(Readings({}, {}));
    EXPECT_TRUE(rendering.OnlyBackground(Geometry::CellRect(1, 2)));
    EXPECT_TRUE(rendering.OnlyBackground(Geometry::CellRect(1, 4)));
}

TEST(GridRenderTest, SquaresThatDoNotFitAreClippedAndColumnZeroStaysUntouched)
{
    const std::vector<std::string> ten(vov::MaxTransmitters, "0");
    const Rendering crowded(Readings(ten, ten));
    const Rendering empty(Readings({}, {}));

    // Squares start at 190, 178 and so on down to 118. That one covers 118 to 125, so it crosses
    // the cell's edge at 120 and must lose its first two pixels.
    for (int row : {2, 4}) {
        const QRect column0 = Geometry::CellRect(0, row);
        // Column 0 holds text, so it cannot be tested for plain background. Both grids have the
        // same texts, and any difference is a square that spilled over.
        EXPECT_EQ(crowded.Region(column0), empty.Region(column0)) << "row " << row;
        // The leftmost square runs past the cell's left edge: its outline shows at x = 120.
        EXPECT_EQ(crowded.At(Geometry::Column0Width, Geometry::CellRect(1, row).top() + 5), Outline);
    }
}

TEST(GridRenderTest, TextsSitAtTheirMarginsAndTheStripRightOfColumnOneIsBackground)
{
    const Rendering rendering(Readings({"0"}, {"0"}));

    // Column 0 starts 5 pixels in; column 1 ends at the cell's right edge.
    const auto inkColumns = [&](const QRect& cell) {
        // Stays -1 when the cell has no dark pixel, which then fails the margin checks below.
        int first = -1;
        int last = -1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(rendering.At(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::pair{first, last};
    };
    const auto [temperatureLeft, temperatureRight] = inkColumns(Geometry::CellRect(0, 0));
    // The 2 pixels of slack leave room for a glyph's own side bearing and for pale edge pixels
    // that the grey threshold skips.
    EXPECT_GE(temperatureLeft, Geometry::TextMargin);
    EXPECT_LE(temperatureLeft, Geometry::TextMargin + 2);
    const QRect batteries = Geometry::CellRect(1, 1);
    const auto [batteriesLeft, batteriesRight] = inkColumns(batteries);
    EXPECT_GE(batteriesRight, batteries.right() - 2);
    EXPECT_GT(batteriesLeft, batteries.left());

    // 120 + 78 = 198, so the strip runs from x = 198 to 217.
    const int stripLeft = Geometry::Column0Width + Geometry::Column1Width;
    EXPECT_TRUE(rendering.OnlyBackground(QRect(stripLeft, 0, 218 - stripLeft, 90)));
}

TEST(GridRenderTest, NonNumericValuesAreDrawnAsLogged)
{
    vov::StationReadings readings = Readings({"0"}, {"0"});
    readings.Humidity = "----";
    readings.WindSpeed = "";
    readings.Pressure = "Inf";
    const Rendering rendering(readings);  // must not throw
    EXPECT_FALSE(rendering.OnlyBackground(Geometry::CellRect(0, 1)));
}

TEST(GridRenderTest, BytesThatAreNotUtf8AreDrawnAsReplacementCharacters)
{
    // The log's bytes reach the grid unchanged; a byte that is no UTF-8 is drawn as U+FFFD.
    vov::StationReadings broken = Readings({"\xC0\xAF"}, {"\xFF"});
    // The literal is split because a hex escape swallows every hex digit after it: "\xFF1" would
    // be one number too large for a char.
    broken.Temperature = "2\xFF"
                         "1";
    vov::StationReadings replaced = broken;
    // These three bytes are U+FFFD in UTF-8: one bad byte must draw exactly like one replacement
    // character.
    replaced.Temperature = "2\xEF\xBF\xBD"
                           "1";
    // Further malformed forms: a lead byte without its continuation, an encoded surrogate, and a
    // three-byte sequence cut after two.
    broken.WindDirection = "N\xC3(";
    broken.Time = "\xED\xA0\x80h5";
    broken.PressureTrend = "(\xE2\x86)";

    const QRect temperature = Geometry::CellRect(0, 0);
    // Guards the comparison that follows, since two blank cells would be equal too.
    ASSERT_FALSE(Rendering(replaced).OnlyBackground(temperature));
    EXPECT_EQ(Rendering(broken).Region(temperature), Rendering(replaced).Region(temperature));
    EXPECT_FALSE(Rendering(broken).OnlyBackground(Geometry::CellRect(0, 3)));

    const vov::ReadingsAge fresh;
    vov::TReadingGrid grid(nullptr);
    grid.ShowReadings(broken, fresh);
    EXPECT_TRUE(grid.CellAccessibleText(0, 0).contains(QChar(0xFFFD)));
}

// Has to agree with OldSentence: 3 h 25 min, and a date without year because LastWriteThisYear
// keeps its default.
vov::ReadingsAge OldAge()
{
    vov::ReadingsAge age;
    age.Age = std::chrono::hours{3} + std::chrono::minutes{25};
    age.ClockAge = std::chrono::hours{3} + std::chrono::minutes{25};
    age.LastWrite = {2026, 12, 15, 14, 35};
    return age;
}

const char* const OldSentence = "Dernier relev\u00E9 il y a 3 h 25 min (le 15/12 \u00E0 14h35)";

TEST(GridRenderTest, OldReadingsDrawTheirTimeInRedAndNothingElseChanges)
{
    const vov::StationReadings readings = Readings({"0", "1"}, {"0", "1"});
    vov::ReadingsAge atTheLimit;
    // An age of exactly StaleAfter still counts as fresh, so this must draw the same picture as
    // the default age.
    atTheLimit.Age = vov::StaleAfter;
    const Rendering fresh(readings, atTheLimit);
    const Rendering old(readings, OldAge());
    EXPECT_EQ(Rendering(readings).Region(QRect(0, 0, 218, 90)), fresh.Region(QRect(0, 0, 218, 90)));

    const QRect time = Geometry::CellRect(1, 0);
    int darkestGreen = 0xFF;
    // Starting at -1 takes in the one-pixel frame, so the whole 220 x 92 image is compared.
    for (int y = -1; y < 91; ++y) {
        for (int x = -1; x < 219; ++x) {
            const QRgb was = fresh.At(x, y);
            const QRgb now = old.At(x, y);
            if (!time.contains(x, y)) {
                ASSERT_EQ(now, was) << "outside the time cell, at " << x << "," << y;
                continue;
            }
            // The same glyphs, in red instead of black.
            ASSERT_EQ(now == Background, was == Background) << "at " << x << "," << y;
            // Red blended into the background at the glyphs' edges.
            if (now != Background) {
                // Mixing pure red into F0F0F0 raises red from F0 towards FF and lowers green and
                // blue equally, whatever the share of ink.
                EXPECT_GE(qRed(now), 0xF0) << "at " << x << "," << y;
                EXPECT_LT(qGreen(now), qRed(now)) << "at " << x << "," << y;
                EXPECT_EQ(qGreen(now), qBlue(now)) << "at " << x << "," << y;
            }
            darkestGreen = std::min(darkestGreen, qGreen(now));
        }
    }
    // Green is lowest where the ink is fullest. Without this check a barely tinted time would
    // pass.
    EXPECT_LT(darkestGreen, 0x60) << "no clearly red ink";
}

TEST(GridRenderTest, OldReadingsSayTheirAgeOverTheTimeCellAndToScreenReaders)
{
    const vov::StationReadings readings = Readings({"0"}, {"0"});
    const vov::ReadingsAge old = OldAge();
    const vov::ReadingsAge fresh;
    const QString sentence = QString::fromUtf8(OldSentence);
    // Tooltips only show, never hide at once: the one case that shows one comes last.
    for (const vov::ReadingsAge* age : {&fresh, &old}) {
        const bool isOld = age == &old;
        vov::TReadingGrid grid(nullptr);
        grid.ShowReadings(readings, *age);
        grid.resize(220, 92);
        grid.show();
        EXPECT_EQ(grid.accessibleDescription().contains(sentence), isOld);
        // The time, a comma, the sentence: no space before the comma.
        EXPECT_EQ(grid.CellAccessibleText(1, 0).toStdString(),
                  "14h35" + (isOld ? ", " + std::string(OldSentence) : std::string()));

        // Mouse positions are in widget coordinates, which include the frame, while CellRect
        // starts inside it.
        const QRect time = Geometry::CellRect(1, 0).translated(Geometry::FrameWidth, Geometry::FrameWidth);
        for (const QPoint& at : {Geometry::CellRect(0, 0).center(), time.center()}) {
            QHelpEvent hover(QEvent::ToolTip, at, grid.mapToGlobal(at));
            // sendEvent delivers at once and without the hover delay, so the tooltip can be
            // checked on the next line.
            QApplication::sendEvent(&grid, &hover);
            const bool shown = QToolTip::isVisible() && QToolTip::text() == sentence;
            EXPECT_EQ(shown, isOld && at == time.center())
                << "old: " << isOld << ", at the time: " << (at == time.center());
        }
    }
}

// Uses literal numbers where the rendering tests take positions from GridGeometry itself, so a
// changed constant shows up here.
TEST(GridGeometryTest, CellsAndSquares)
{
    EXPECT_EQ(Geometry::CellRect(0, 0), QRect(0, 0, 120, 18));
    EXPECT_EQ(Geometry::CellRect(1, 4), QRect(120, 72, 78, 18));
    EXPECT_EQ(Geometry::CentredTop(QRect(0, 18, 78, 18), 8), 23);
    EXPECT_EQ(Geometry::CentredTop(QRect(0, 18, 78, 18), 21), 18 - 1);  // (18 - 21) / 2 rounds toward zero
    // Squares come left to right: the last starts at 198 - 8 = 190, the one before at 178, both at
    // 36 + 5 = 41.
    const QVector<QRect> squares = Geometry::SquareRects(QRect(120, 36, 78, 18), 2);
    ASSERT_EQ(squares.size(), 2);
    EXPECT_EQ(squares[0], QRect(178, 41, 8, 8));
    EXPECT_EQ(squares[1], QRect(190, 41, 8, 8));
    EXPECT_TRUE(Geometry::SquareRects(QRect(120, 36, 78, 18), 0).isEmpty());
}

}  // namespace

int main(int argc, char* argv[])
{
    // Qt reads this variable when the QApplication is constructed, so it must be set before. The
    // offscreen platform needs no display; one already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
