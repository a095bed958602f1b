// A window left open follows the log: the station's watch says when it changed, and the
// window reads it as a click would, but shows no error; a hidden window reads nothing.
#include <chrono>
#include <filesystem>
#include <functional>

#include <QTest>

#include <gtest/gtest.h>

#include "FormHarness.h"
#include "Soon.h"
#include "StationWatch.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window on the harness's folder, told of the log's changes by the station's watch as
// at run time.
void RunWithWatch(FormHarness& harness, const std::function<void(vov::TFormMeteo&)>& script)
{
    const std::unique_ptr<vov::TFormMeteo> form = harness.Build();
    vov::WatchServices services;
    services.Folder = harness.Folder.Path();
    services.Today = harness.Services().Today;
    vov::StationWatch watch(std::move(services), form->StationId, nullptr);
    QObject::connect(&watch, &vov::StationWatch::LogChanged, form.get(), &vov::TFormMeteo::LogChanged);
    script(*form);
}

TEST(LiveWindow, FollowsEachNewRecordWhileShownAndReadsNothingWhileHidden)
{
    FormHarness harness;
    harness.Folder.WriteStationId("123456");
    harness.Folder.WriteLog(LoggedValues{});
    RunWithWatch(harness, [&](vov::TFormMeteo& form) {
        form.TrayIconClick();
        LoggedValues later;
        later.Temperature = "-3.5";
        later.Time = "14:45";
        harness.Folder.WriteLog(later);
        EXPECT_SOON_EQ(form.Readings.Temperature, "-3.5");
        EXPECT_EQ(form.Readings.Time, "14h45");

        form.close();
        LoggedValues hidden;
        hidden.Temperature = "30.1";
        harness.Folder.WriteLog(hidden);
        QTest::qWait(500);
        EXPECT_EQ(form.Readings.Temperature, "-3.5") << "read for a hidden window";
        form.TrayIconClick();
        EXPECT_EQ(form.Readings.Temperature, "30.1");
    });
    EXPECT_TRUE(harness.ErrorsShown.empty());
}

TEST(LiveWindow, AReadingThatFailsShowsNoErrorAndChangesNothing)
{
    FormHarness harness;
    harness.Folder.WriteStationId("123456");
    harness.Folder.WriteLog(LoggedValues{});
    const fs::path log = harness.Folder.Path() / LogFolder::LogName;
    RunWithWatch(harness, [&](vov::TFormMeteo& form) {
        form.TrayIconClick();
        // The log cut to its headers (a bad trend now): a reading would fail halfway.
        LoggedValues broken;
        broken.Temperature = "99.9";
        broken.Trend = "1,5";
        harness.Folder.WriteLog(broken);
        QTest::qWait(700);
        EXPECT_EQ(form.Readings.Temperature, "21.37") << "a failed reading changed what shows";
        EXPECT_EQ(form.Readings.PressureTrend, "(\u2197)");
        // Gone, as in a month's first minutes.
        fs::remove(log);
        QTest::qWait(700);
        EXPECT_EQ(form.Readings.Temperature, "21.37");
        EXPECT_TRUE(harness.ErrorsShown.empty());

        // The next record is shown again.
        LoggedValues back;
        back.Temperature = "4.2";
        harness.Folder.WriteLog(back);
        EXPECT_SOON_EQ(form.Readings.Temperature, "4.2");
    });
    EXPECT_TRUE(harness.ErrorsShown.empty());
}

TEST(LiveWindow, TurnsTheTimeRedWhenTheReadingsGrowOldWhileItIsShown)
{
    FormHarness harness;
    harness.Folder.WriteStationId("123456");
    harness.Folder.WriteLog(LoggedValues{});
    // Old in two seconds.
    fs::last_write_time(harness.Folder.Path() / LogFolder::LogName,
                        fs::file_time_type::clock::now() - vov::StaleAfter + 2s);
    RunWithWatch(harness, [&](vov::TFormMeteo& form) {
        form.TrayIconClick();
        EXPECT_FALSE(form.Age.Stale());
        EXPECT_SOON_EQ(form.Age.Stale(), true);
    });
}

}  // namespace
