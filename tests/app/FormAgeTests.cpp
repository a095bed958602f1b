#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "FormHarness.h"
#include "TReadingGrid.h"

namespace {

using namespace std::chrono_literals;

// A window whose clock the test sets, on a log last written at a moment the test chooses.
class FormAgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        WriteLogAt(Written);
    }

    void WriteLogAt(vov::FileTime moment, const LoggedValues& values = {})
    {
        Harness.Folder.WriteLog(values);
        std::filesystem::last_write_time(Harness.Folder.Path() / LogFolder::LogName,
                                         std::chrono::file_clock::from_sys(moment));
    }

    std::unique_ptr<vov::TFormMeteo> Build()
    {
        vov::FormServices services = Harness.Services();
        services.Now = [this] { return Now; };
        return std::make_unique<vov::TFormMeteo>(std::move(services));
    }

    static bool SaysItIsOld(const vov::TFormMeteo& form)
    {
        return form.ReadingGrid->accessibleDescription().startsWith(
            QString::fromUtf8("Dernier relev\u00E9 il y a "));
    }

    FormHarness Harness;
    const vov::FileTime Written = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    vov::FileTime Now = Written + 1h;
};

TEST_F(FormAgeTest, EachReadingJudgesTheLogsAge)
{
    const auto form = Build();
    EXPECT_EQ(form->Age.Age, 1h);
    EXPECT_FALSE(SaysItIsOld(*form));

    // The logger stopped; nothing new was written three hours later.
    Now = Written + 3h + 25min;
    form->TrayIconClick();
    EXPECT_TRUE(form->Age.Stale());
    EXPECT_TRUE(SaysItIsOld(*form));

    // It writes again.
    LoggedValues newer;
    newer.Temperature = "19.5";
    WriteLogAt(Now - 1min, newer);
    form->TrayIconClick();
    EXPECT_EQ(form->Readings.Temperature, "19.5");
    EXPECT_EQ(form->Age.Age, 1min);
    EXPECT_FALSE(SaysItIsOld(*form));
    EXPECT_TRUE(Harness.ErrorsShown.empty());
}

// The age said is the clock's: from the minute of the last write shown to the current
// minute, in whole hours without "0 min"; the time cell reads the time, a comma, then it.
TEST_F(FormAgeTest, OldReadingsSayTheAgeThatTheClockTimesGive)
{
    const vov::FileTime minute = std::chrono::floor<std::chrono::minutes>(Written) - 24h;
    const struct {
        std::chrono::seconds Written;  // after `minute`
        std::chrono::seconds Judged;
        const char* Age;
    } cases[] = {
        {50s, 3h + 24min + 15s + 50s, "3 h 25 min"},  // 09:49:50 to 13:14:05
        {4s, 2h + 5s, "2 h"},                         // just past the limit
        {0s, 27h + 59s, "1 jour 3 h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Age);
        WriteLogAt(minute + c.Written);
        Now = minute + c.Judged;
        const auto form = Build();
        ASSERT_TRUE(form->Age.Stale());
        const std::optional<vov::LocalDateTime> shown = vov::ToLocalDateTime(minute + c.Written);
        ASSERT_TRUE(shown);
        char time[8];
        std::snprintf(time, sizeof time, "%02dh%02d", shown->Hour, shown->Minute);
        const std::string sentence = std::string("Dernier relev\u00E9 il y a ") + c.Age + " (le ";
        EXPECT_EQ(form->ReadingGrid->CellAccessibleText(1, 0).toStdString().rfind("14h35, " + sentence, 0),
                  0u)
            << form->ReadingGrid->CellAccessibleText(1, 0).toStdString();
        const std::string description = form->ReadingGrid->accessibleDescription().toStdString();
        EXPECT_EQ(description.rfind(sentence, 0), 0u) << description;
        EXPECT_TRUE(description.ends_with(std::string(" \u00E0 ") + time + ")")) << description;
    }
}

// Readings that a failed refresh could not renew are as old as the log they came from.
TEST_F(FormAgeTest, FailedRefreshLetsTheShownReadingsGrowOld)
{
    const auto form = Build();
    ASSERT_FALSE(form->Age.Stale());

    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);
    Now = Written + 5h;
    form->TrayIconClick();

    ASSERT_EQ(Harness.ErrorsShown.size(), 1u);
    EXPECT_EQ(form->Readings.Temperature, "21.37");
    EXPECT_EQ(form->Age.Age, 5h);
    EXPECT_TRUE(SaysItIsOld(*form));
}

TEST_F(FormAgeTest, LogWrittenInTheFutureIsFresh)
{
    Now = Written - 24h;  // the clock was set back
    const auto form = Build();
    EXPECT_EQ(form->Age.Age, 0s);
    EXPECT_FALSE(SaysItIsOld(*form));
}

}  // namespace
