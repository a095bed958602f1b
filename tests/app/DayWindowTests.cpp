// The day window as a user meets it: reached from the tray's menu, a click in the window or a
// key; its lows and highs as texts and for screen readers; its lines drawn with their gaps;
// following the log while shown, and never a dialog from a reading it makes by itself.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "../station/DayLog.h"
#include "DayPlot.h"
#include "FormHarness.h"
#include "TDayPanel.h"
#include "TDayWindow.h"
#include "TReadingGrid.h"

namespace {

using vov::DayRow;
using vov::test::DayRecord;
using vov::test::DayValues;

const QRgb LineColour = qRgb(0x33, 0x33, 0x33);
// These three are the only colours the crispness test accepts around the frame, compared exactly.
const QRgb PlotBackground = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Background = qRgb(0xF0, 0xF0, 0xF0);
const QRgb Axis = qRgb(0x80, 0x80, 0x80);

// Changes only the temperature; the other fields keep the defaults of DayValues.
DayValues Temperature(std::string text)
{
    DayValues values;
    values.Temperature = std::move(text);
    return values;
}

// Searches the application's top-level windows, so a test needs no access to the form's own
// pointer. A hidden day window is passed over, and null means none is visible.
vov::TDayWindow* ShownDayWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* day = qobject_cast<vov::TDayWindow*>(window); day && day->isVisible())
            return day;
    return nullptr;
}

// Counts hidden windows too, which tells a day window that was never created from one that was
// only hidden.
bool AnyDayWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* window) { return qobject_cast<vov::TDayWindow*>(window) != nullptr; });
}

class DayWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        // The 5.0 of 14/03 is colder than both readings of the 15th, so an expected low of 8.2
        // also proves that the earlier record is left out. On the 15th, each quantity has its low
        // and high at different times, so a swapped time shows up.
        Write(vov::test::DayLogHeader() + DayRecord("14/03/2026 14:30", Temperature("5.0")) +
              DayRecord("15/03/2026 06:10", {"8.2", "93", "3", "E", "0.0", "1004.2"}) +
              DayRecord("15/03/2026 14:35", {"21.4", "56", "25.3", "NNO", "0.4", "998.4"}));
    }

    // Replaces the whole log. Binary mode keeps the line ends as given on every platform.
    void Write(const std::string& log) const
    {
        std::ofstream(Harness.Folder.Path() / LogFolder::LogName, std::ios::binary | std::ios::trunc) << log;
    }

    // Adds to the end and leaves the earlier records in place, so a test can compare the day
    // before and after.
    void Append(const std::string& records) const
    {
        std::ofstream(Harness.Folder.Path() / LogFolder::LogName, std::ios::binary | std::ios::app) << records;
    }

    // The sentence is read from the panel's accessible name, so each check of a text also checks
    // what a screen reader is given.
    static QString Sentence(vov::TDayWindow* day, DayRow row) { return day->Panel(row)->accessibleName(); }

    FormHarness Harness;
};

TEST_F(DayWindowTest, NothingOfTheDayBeforeJourneeIsChosen)
{
    const auto form = Harness.Build();
    form->RefreshWindow();
    form->LogChanged();
    // Asks for any window, not just a visible one: a day window created early but kept hidden
    // would fail here too.
    EXPECT_FALSE(AnyDayWindow());
}

TEST_F(DayWindowTest, JourneeShowsTheLowsAndHighsWithTheirTimes)
{
    const auto form = Harness.Build();
    form->MenuDay->trigger();
    vov::TDayWindow* day = ShownDayWindow();
    ASSERT_NE(day, nullptr);
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and "e" is one. The degree sign before "C" is split for the same reason.
    EXPECT_EQ(day->windowTitle(), QString::fromUtf8("Journ\xC3\xA9" "e"));
    EXPECT_EQ(day->Heading(), QString::fromUtf8("Journ\xC3\xA9" "e du 15/03/2026, jusqu'\xC3\xA0 14h35"));
    EXPECT_EQ(Sentence(day, DayRow::Temperature),
              QString::fromUtf8("Temp\xC3\xA9rature : min 8.2\xC2\xB0" "C \xC3\xA0 06h10, max 21.4\xC2\xB0" "C \xC3\xA0 14h35"));
    EXPECT_EQ(Sentence(day, DayRow::Humidity),
              QString::fromUtf8("Humidit\xC3\xA9 : min 56 % \xC3\xA0 14h35, max 93 % \xC3\xA0 06h10"));
    // Shown without decimals: 998.4 becomes 998 and 1004.2 becomes 1004, while temperature and
    // rain keep their one decimal.
    EXPECT_EQ(Sentence(day, DayRow::Pressure),
              QString::fromUtf8("Pression : min 998 hPa \xC3\xA0 14h35, max 1004 hPa \xC3\xA0 06h10"));
    // Wind has a high but no low, and its direction comes from the same record as the high: 25.3
    // from NNO at 14:35.
    EXPECT_EQ(Sentence(day, DayRow::WindSpeed), QString::fromUtf8("Vent : max 25 km/h (NNO) \xC3\xA0 14h35"));
    EXPECT_EQ(Sentence(day, DayRow::Rain1h), QString::fromUtf8("Pluie 1h : max 0.4 mm \xC3\xA0 14h35"));
    // Screen readers find each row as a chart named by its sentence, the first one focused.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(day->Panel(DayRow::Temperature));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::Chart);
    EXPECT_EQ(panel->text(QAccessible::Name), Sentence(day, DayRow::Temperature));
    // A window's focusWidget() remembers the child that was given the focus, so this holds even
    // when the platform has not made the window active.
    EXPECT_EQ(day->focusWidget(), day->Panel(DayRow::Temperature));
    // ↓ moves to the next row, Escape only hides the window.
    QTest::keyClick(day, Qt::Key_Down);
    EXPECT_EQ(day->focusWidget(), day->Panel(DayRow::Humidity));
    QTest::keyClick(day, Qt::Key_Escape);
    EXPECT_FALSE(day->isVisible());
    EXPECT_TRUE(AnyDayWindow());
}

TEST_F(DayWindowTest, AClickInTheWindowOrJOpensTheDay)
{
    const auto form = Harness.Build();
    form->RefreshWindow();
    QTest::mouseClick(form->ReadingGrid, Qt::LeftButton, {}, QPoint(50, 30));
    vov::TDayWindow* day = ShownDayWindow();
    ASSERT_NE(day, nullptr);
    // Hidden between the ways of opening, so that each one has to show the window again. Getting
    // the same pointer back proves that the window is reused.
    day->hide();
    QTest::keyClick(form->ReadingGrid, Qt::Key_J);
    EXPECT_EQ(ShownDayWindow(), day);
    day->hide();
    QTest::keyClick(form->ReadingGrid, Qt::Key_Return);
    EXPECT_EQ(ShownDayWindow(), day);
    EXPECT_TRUE(Harness.ErrorsShown.empty());
}

TEST_F(DayWindowTest, ARecordAppendedWhileShownMovesTheLineAndTheHigh)
{
    const auto form = Harness.Build();
    form->MenuDay->trigger();
    vov::TDayWindow* day = ShownDayWindow();
    ASSERT_NE(day, nullptr);
    const std::size_t points = day->Day().Points.size();
    Append(DayRecord("15/03/2026 14:40", Temperature("23.0")));
    // Called directly in place of a change notice, so the test has nothing to wait for.
    form->LogChanged();
    // Exactly one more: the new reading must neither repeat the points already held nor lose any
    // of them.
    EXPECT_EQ(day->Day().Points.size(), points + 1);
    EXPECT_EQ(day->Heading(), QString::fromUtf8("Journ\xC3\xA9" "e du 15/03/2026, jusqu'\xC3\xA0 14h40"));
    EXPECT_EQ(Sentence(day, DayRow::Temperature),
              QString::fromUtf8("Temp\xC3\xA9rature : min 8.2\xC2\xB0" "C \xC3\xA0 06h10, max 23.0\xC2\xB0" "C \xC3\xA0 14h40"));
}

TEST_F(DayWindowTest, HiddenItReadsNothing)
{
    const auto form = Harness.Build();
    form->MenuDay->trigger();
    vov::TDayWindow* day = ShownDayWindow();
    ASSERT_NE(day, nullptr);
    day->close();
    // Counted after closing, so the comparison below covers only what LogChanged does while the
    // window is hidden.
    const std::size_t points = day->Day().Points.size();
    Append(DayRecord("15/03/2026 14:40", Temperature("23.0")));
    form->LogChanged();
    EXPECT_EQ(day->Day().Points.size(), points);
    // Opened again, it reads the day afresh.
    form->MenuDay->trigger();
    EXPECT_EQ(day->Day().Points.size(), points + 1);
}

TEST_F(DayWindowTest, AFailingReadingShowsNoDialogAndChangesNothing)
{
    const auto form = Harness.Build();
    form->RefreshWindow();
    form->MenuDay->trigger();
    vov::TDayWindow* day = ShownDayWindow();
    ASSERT_NE(day, nullptr);
    // Taken while the log was still readable: this is what must survive the failure.
    const QString before = Sentence(day, DayRow::Temperature);
    const QString heading = day->Heading();
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);
    // A directory under the log's name makes the reading fail although the path exists, unlike the
    // missing file of the next test.
    std::filesystem::create_directory(Harness.Folder.Path() / LogFolder::LogName);  // "Access denied"
    form->LogChanged();
    EXPECT_TRUE(Harness.ErrorsShown.empty());
    EXPECT_EQ(Sentence(day, DayRow::Temperature), before);
    EXPECT_EQ(day->Heading(), heading);
    // Chosen again, the day keeps what it showed and says nothing either.
    form->MenuDay->trigger();
    EXPECT_TRUE(Harness.ErrorsShown.empty());
    EXPECT_EQ(Sentence(day, DayRow::Temperature), before);
}

TEST_F(DayWindowTest, ALogThatCannotBeReadAtFirstIsSaidInTheWindow)
{
    const auto form = Harness.Build();
    // Removed before the first opening, so there is no earlier day to keep and the heading has to
    // carry the error.
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);
    form->MenuDay->trigger();
    vov::TDayWindow* day = ShownDayWindow();
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->Heading(), QString::fromUtf8("Journal illisible : File not found"));
    EXPECT_EQ(Sentence(day, DayRow::Temperature), QString::fromUtf8("Temp\xC3\xA9rature : aucune valeur"));
    EXPECT_TRUE(Harness.ErrorsShown.empty());
}

// A panel drawn alone, for its pixels.
class PanelPicture {
public:
    // Writes the log, opens a day window on it and renders one panel into an image. The date is
    // fixed at 15/03/2026, so the records must be of that day and the picture does not depend on
    // the clock.
    PanelPicture(const std::string& log, DayRow row, QSize size = {400, 140}, double scale = 1.0)
    {
        std::ofstream(Folder.Path() / LogFolder::LogName, std::ios::binary) << log;
        Day.emplace(Folder.Path(), "123456", [] { return std::chrono::year{2026} / std::chrono::March / 15; });
        Day->resize(420, 600);
        Day->Open();
        Panel = Day->Panel(row);
        Panel->resize(size);
        // The image has size times scale pixels, 800 by 280 for the default size at 2.0. The pixel
        // ratio set next lets the panel go on painting in its own 400 by 140 units.
        Image = QImage(size * scale, QImage::Format_RGB32);
        Image.setDevicePixelRatio(scale);
        Panel->render(&Image);
        Image = Image.convertToFormat(QImage::Format_RGB32);
        Scale = scale;
        // Pictures are kept only when this variable names a folder. The counter is shared by all
        // pictures of the run, so none overwrites another.
        if (const QByteArray folder = qgetenv("VOV_TEST_PICTURES"); !folder.isEmpty())
            Image.save(QString::fromUtf8(folder) + QStringLiteral("/panel-%1.png").arg(++Saved));
    }

    // Takes the panel's units, not pixels: at scale 2.0, x = 10.3 gives 20.6 and so pixel column
    // 20.
    QRgb At(double x, double y) const
    {
        return Image.pixel(static_cast<int>(std::floor(x * Scale)), static_cast<int>(std::floor(y * Scale)));
    }

    // Whether the line passes through the column at x: a dark pixel within the drawing.
    bool LineIn(double x) const
    {
        const QRectF area = Panel->PlotArea();
        // Goes down one image pixel at a time, half a unit at scale 2.0, so that a thin line is
        // not stepped over. The margins keep the frame out: its grey of 0x80 is below the 0x90
        // limit and would pass for the line.
        for (double y = area.top() + 2; y < area.bottom() - 1; y += 1.0 / Scale)
            if (qGray(At(x, y)) < 0x90)
                return true;
        return false;
    }

    // Rebuilds the time and value mapping from the panel's area and the day's data, so tests can
    // turn a time into an x. It uses the temperature range, so it suits pictures of that row, and
    // the log must hold at least one temperature that is a number.
    vov::DayPlot Plot() const
    {
        const auto range = vov::DayPlot::Range(Day->Day(), vov::DayQuantity::Temperature);
        return {Panel->PlotArea(), *Day->Day().End, range->first, range->second};
    }

    // Declared before the window so that it is destroyed after it; Panel points into the window
    // that Day holds.
    LogFolder Folder;
    std::optional<vov::TDayWindow> Day;
    vov::TDayPanel* Panel = nullptr;
    QImage Image;
    double Scale = 1.0;
    static inline int Saved = 0;
};

// A time on the fixed day of the pictures, taken as the log writes it, with no time zone
// conversion.
vov::RecordStamp At(int hour, int minute)
{
    return std::chrono::sys_days{std::chrono::year{2026} / std::chrono::March / 15} + std::chrono::hours{hour} +
           std::chrono::minutes{minute};
}

TEST(DayPanelPictureTest, AGapInTheRecordsIsDrawnAsAGap)
{
    std::string log = vov::test::DayLogHeader();
    // Seven records from 10:00 to 10:30, alternating 10 and 12 so that the range has some height.
    // The second run starts at 14:00, which leaves three and a half hours without a record.
    for (int minute = 0; minute <= 30; minute += 5)
        log += DayRecord("15/03/2026 10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute),
                         Temperature(minute % 10 == 0 ? "10" : "12"));
    for (int minute = 0; minute <= 30; minute += 5)
        log += DayRecord("15/03/2026 14:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute),
                         Temperature(minute % 10 == 0 ? "10" : "12"));
    const PanelPicture picture(log, DayRow::Temperature);
    const vov::DayPlot plot = picture.Plot();
    const double before = plot.At(At(10, 30), 0).x();
    const double after = plot.At(At(14, 0), 0).x();
    // Guards the loop below: with 3 units left off at each side, more than 14 remain to be
    // scanned, so it cannot pass by checking nothing.
    ASSERT_GT(after - before, 20);
    // Two units inside each run the line must be there; without this, an empty drawing would pass
    // as one with a gap.
    EXPECT_TRUE(picture.LineIn(before - 2));
    EXPECT_TRUE(picture.LineIn(after + 2));
    for (double x = before + 3; x < after - 3; x += 1)
        ASSERT_FALSE(picture.LineIn(x)) << "a line across the gap at x = " << x;
}

TEST(DayPanelPictureTest, ValuesThatAreNoNumbersAreGapsNotZero)
{
    std::string log = vov::test::DayLogHeader();
    // One value an hour from 10:00, so "---" falls at 13:00 and the empty text at 14:00. The -10
    // puts zero inside the range, where a text wrongly read as zero would draw a visible line.
    const char* values[] = {"-10", "10", "10", "---", "", "10", "10"};
    for (int i = 0; i < 7; ++i)
        log += DayRecord("15/03/2026 1" + std::to_string(i) + ":00", Temperature(values[i]));
    const PanelPicture picture(log, DayRow::Temperature);
    const vov::DayPlot plot = picture.Plot();
    // Between 12h and 15h the records hold no number: no line, at zero or anywhere.
    const double from = plot.At(At(12, 0), 0).x();
    // The first number after the two texts is that of 15:00, where the line must start again.
    const double to = plot.At(At(15, 0), 0).x();
    EXPECT_TRUE(picture.LineIn(from - 2));
    EXPECT_TRUE(picture.LineIn(to + 2));
    for (double x = from + 3; x < to - 3; x += 1)
        ASSERT_FALSE(picture.LineIn(x)) << "a line where there is no number, at x = " << x;
}

// At 100 % and 200 % the drawing's frame falls on whole pixels: nothing but its colour
// and the colours on either side of it, no blur.
TEST(DayPanelPictureTest, TheDrawingsFrameIsCrispAtEachScale)
{
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const PanelPicture picture(vov::test::DayLogHeader() + DayRecord("15/03/2026 10:00") +
                                       DayRecord("15/03/2026 10:05"),
                                   DayRow::Temperature, {400, 140}, scale);
        const QRectF area = picture.Panel->PlotArea();
        // A row a third of the way down crosses the left side of the frame well away from its
        // corners.
        const int y = static_cast<int>((area.top() + area.height() / 3) * scale);
        std::set<QRgb> colours;
        // Covers 2 units on each side of the edge: 5 pixels at scale 1.0 and 9 at 2.0. Alpha is
        // forced to opaque to match the qRgb constants.
        for (int x = static_cast<int>((area.left() - 2) * scale); x <= static_cast<int>((area.left() + 2) * scale); ++x)
            colours.insert(picture.Image.pixel(x, y) | 0xFF000000);
        // Equality works both ways: a blurred edge would add a blended colour, and a missing frame
        // would leave the axis colour out.
        EXPECT_EQ(colours, (std::set<QRgb>{Background, Axis, PlotBackground}));
    }
}

}  // namespace
