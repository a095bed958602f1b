#include <chrono>
#include <filesystem>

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
