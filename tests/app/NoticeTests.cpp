// The watch that tells the user when the station needs them, on real files: the system's
// change notifications drive it, its one timer stands at the deadline, and what it tells
// reaches a notifier of the test's; a click on a notification shows the window.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "FormHarness.h"
#include "Notifier.h"
#include "StartUp.h"
#include "StationWatch.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FakeNotifier final : public vov::Notifier {
public:
    void Notify(const std::vector<vov::Alert>& alerts) override
    {
        for (const vov::Alert& alert : alerts) {
            Told.push_back(alert.Title + " / " + alert.Text);
            Stations.push_back(alert.Station);
        }
    }
    void Click() { emit Clicked(); }

    std::vector<std::string> Told;
    std::vector<std::string> Stations;
};

const std::string BatteryLow1 = "Pile faible / \u00C9metteur 1";
const std::string ReceptionLost2 = "R\u00E9ception perdue / \u00C9metteur 2";

std::string Headers()
{
    return "Date;Temp;123456 Hum;x;BARO;Trend;r1;trans 1;r2;trans 2\r\nunits\r\n"
           ";;;;;;recep 1;trans 1;recep 2;trans 2\r\n";
}

// RECEP1;TRANS1;RECEP2;TRANS2 as common.sh's tests write them: "0;1;0;0" is transmitter
// 1's battery low.
std::string Record(const std::string& time, const std::string& transmitters)
{
    return "2026-03-15 " + time + ";21.5;87;x;1013.2;0.8;" + transmitters + "\r\n";
}

void Append(const fs::path& log, const std::string& bytes)
{
    std::ofstream(log, std::ios::binary | std::ios::app) << bytes;
}

// As loggers that rewrite their log do: a new file renamed over the old one.
void Replace(const fs::path& log, const std::string& bytes)
{
    const fs::path fresh = log.string() + ".new";
    std::ofstream(fresh, std::ios::binary | std::ios::trunc) << bytes;
    fs::rename(fresh, log);
}

class StationWatchTest : public ::testing::Test {
protected:
    vov::WatchServices Services(std::chrono::year_month_day today = {2026y, std::chrono::March, 15d})
    {
        vov::WatchServices services;
        services.Folder = Folder.Path();
        services.Today = [today] { return today; };
        return services;
    }
    fs::path Log(const char* name = LogFolder::LogName) const { return Folder.Path() / name; }

    LogFolder Folder;
    FakeNotifier Notifier;
};

TEST_F(StationWatchTest, TellsOfATroubleOnceAsTheLoggerWritesIt)
{
    Append(Log(), Headers() + Record("14:30", "0;1;0;0") + Record("14:31", "0;1;0;0"));
    vov::StationWatch watch(Services(), "123456", &Notifier);
    EXPECT_TRUE(Notifier.Told.empty());

    Append(Log(), Record("14:32", "0;1;0;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{1}, 10000);
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);

    // More of the same tells nothing; the next trouble is told as it comes.
    Append(Log(), Record("14:33", "2;1;0;0"));
    Append(Log(), Record("14:34", "2;1;0;0"));
    Append(Log(), Record("14:35", "2;1;2;0"));
    Append(Log(), Record("14:36", "0;1;2;0"));
    Append(Log(), Record("14:37", "0;1;2;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{2}, 10000);
    EXPECT_EQ(Notifier.Told[1], ReceptionLost2);
}

TEST_F(StationWatchTest, FollowsTheLogIntoTheNewMonthAndThroughItsReplacements)
{
    // The first minutes of March: February's log only.
    Append(Log("VOV_2026-02.txt"), Headers() + Record("23:58", "0;1;0;0") + Record("23:59", "0;1;0;0") +
                                        Record("23:59", "0;1;0;0"));
    vov::StationWatch watch(Services({2026y, std::chrono::March, 1d}), "123456", &Notifier);
    EXPECT_TRUE(Notifier.Told.empty()) << "last month's records told of";

    Replace(Log("VOV_2026-03.txt"),
            Headers() + Record("00:05", "0;1;0;0") + Record("00:06", "0;1;0;0") + Record("00:07", "0;1;0;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{1}, 10000);
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);

    Replace(Log("VOV_2026-03.txt"), Headers() + Record("00:08", "0;0;2;0") + Record("00:09", "0;0;2;0") +
                                        Record("00:10", "0;0;2;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{2}, 10000);
    EXPECT_EQ(Notifier.Told[1], ReceptionLost2);

    // The replaced log is still watched: records appended to it count.
    Append(Log("VOV_2026-03.txt"), Record("00:11", "0;0;0;0") + Record("00:12", "0;0;0;0") +
                                       Record("00:13", "0;0;0;0"));
    Append(Log("VOV_2026-03.txt"), Record("00:14", "0;1;0;0"));
    Append(Log("VOV_2026-03.txt"), Record("00:15", "0;1;0;0"));
    Append(Log("VOV_2026-03.txt"), Record("00:16", "0;1;0;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{3}, 10000);
    EXPECT_EQ(Notifier.Told[2], BatteryLow1);
}

TEST_F(StationWatchTest, LooksAtTheDeadlineWithoutAnyChangeAndTellsTheStopOnce)
{
    Append(Log(), Headers() + Record("14:30", "0;0;0;0"));
    vov::WatchServices services = Services();
    // The readings turn old a second after the start, as far as the watch can tell.
    const auto ahead = vov::StaleAfter - 1s;
    services.Now = [ahead] {
        return vov::Moment{std::chrono::system_clock::now() + ahead, std::chrono::steady_clock::now()};
    };
    services.Grace = 0s;
    vov::StationWatch watch(std::move(services), "123456", &Notifier);
    EXPECT_TRUE(Notifier.Told.empty());
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{1}, 10000);
    EXPECT_TRUE(Notifier.Told[0].starts_with("Relev\u00E9s interrompus / Dernier relev\u00E9 il y a 2 h"))
        << Notifier.Told[0];

    Append(Log(), Record("16:31", "0;0;0;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{2}, 10000);
    EXPECT_EQ(Notifier.Told[1], "Relev\u00E9s repris / Nouveau relev\u00E9 \u00E0 16h31");
}

TEST_F(StationWatchTest, ALogThatCannotBeReadTellsNothingAndShowsNoError)
{
    FormHarness harness;
    Append(Log(), Headers() + Record("14:30", "0;1;0;0") + Record("14:31", "0;1;0;0"));
    vov::StationWatch watch(Services(), "123456", &Notifier);
    fs::remove(Log());
    fs::create_directory(Log());  // a folder in the log's place
    fs::remove(Log());
    Append(Log(), std::string(100, '\0'));
    Replace(Log(), Headers() + Record("14:32", "0;1;0;0") + Record("14:33", "0;1;0;0") + Record("14:34", "0;1;0;0"));
    QTRY_COMPARE_WITH_TIMEOUT(Notifier.Told.size(), std::size_t{1}, 10000);
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);
    EXPECT_TRUE(harness.ErrorsShown.empty());
}

TEST(NoticeClick, ShowsTheWindowWithFreshReadingsAsAClickOnTheSunDoes)
{
    FormHarness harness;
    harness.Folder.WriteStationId("123456");
    harness.Folder.WriteLog(LoggedValues{});
    FakeNotifier* notifier = nullptr;
    vov::NoticeServices notices;
    notices.Notices = [&notifier](vov::TTrayIcon&) {
        auto made = std::make_unique<FakeNotifier>();
        notifier = made.get();
        return made;
    };
    bool shown = false;
    QString temperature;
    QTimer::singleShot(0, [&] {
        vov::TFormMeteo* form = FormBeingBuilt();
        if (!form || !notifier) {
            ADD_FAILURE() << "no window or no notifier";
            App().RequestTerminate();
            return;
        }
        EXPECT_FALSE(form->isVisible());
        LoggedValues later;
        later.Temperature = "-3.5";
        harness.Folder.WriteLog(later);
        notifier->Click();
        shown = form->isVisible();
        temperature = QString::fromStdString(form->Readings.Temperature);
        form->MenuQuit->trigger();
    });
    vov::FormServices services = harness.Services();
    services.RequestTerminate = [] { App().RequestTerminate(); };
    EXPECT_EQ(vov::RunWidget(App(), std::move(services), [](const QString&) { return vov::ErrorChoice::Ignore; },
                             nullptr, std::move(notices)),
              0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(temperature, QStringLiteral("-3.5"));
    EXPECT_TRUE(harness.ErrorsShown.empty());
}

}  // namespace
