// The watch that tells the user when the station needs them, on real files: the system's
// change notifications drive it, its one timer stands at the deadline, and what it tells
// reaches a notifier of the test's; a click on a notification shows the window.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include "Soon.h"
#include <QTimer>

#include <gtest/gtest.h>

#include "FormHarness.h"
#include "Notifier.h"
#include "StartUp.h"
#include "StationWatch.h"
#include "ToldStopFile.h"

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
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);
    // Two stations' alerts are told apart by their folders' names.
    EXPECT_EQ(Notifier.Stations[0], Folder.Path().filename().string());

    // More of the same tells nothing; the next trouble is told as it comes.
    Append(Log(), Record("14:33", "2;1;0;0"));
    Append(Log(), Record("14:34", "2;1;0;0"));
    Append(Log(), Record("14:35", "2;1;2;0"));
    Append(Log(), Record("14:36", "0;1;2;0"));
    Append(Log(), Record("14:37", "0;1;2;0"));
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{2});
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
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);

    Replace(Log("VOV_2026-03.txt"), Headers() + Record("00:08", "0;0;2;0") + Record("00:09", "0;0;2;0") +
                                        Record("00:10", "0;0;2;0"));
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{2});
    EXPECT_EQ(Notifier.Told[1], ReceptionLost2);

    // The replaced log is still watched: records appended to it count.
    Append(Log("VOV_2026-03.txt"), Record("00:11", "0;0;0;0") + Record("00:12", "0;0;0;0") +
                                       Record("00:13", "0;0;0;0"));
    Append(Log("VOV_2026-03.txt"), Record("00:14", "0;1;0;0"));
    Append(Log("VOV_2026-03.txt"), Record("00:15", "0;1;0;0"));
    Append(Log("VOV_2026-03.txt"), Record("00:16", "0;1;0;0"));
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{3});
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
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
    EXPECT_TRUE(Notifier.Told[0].starts_with("Relev\u00E9s interrompus / Dernier relev\u00E9 il y a 2 h"))
        << Notifier.Told[0];

    Append(Log(), Record("16:31", "0;0;0;0"));
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{2});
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
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);
    EXPECT_TRUE(harness.ErrorsShown.empty());
}

TEST_F(StationWatchTest, OtherFilesChangingInTheFolderDoNotMakeItReadTheLog)
{
    Append(Log(), Headers() + Record("14:30", "0;0;0;0"));
    vov::StationWatch watch(Services(), "123456", &Notifier);
    int changes = 0;
    QObject::connect(&watch, &vov::StationWatch::LogChanged, [&changes] { ++changes; });

    // Another last record of the same size, the log's time put back: only reading the log
    // can tell, and the watch has no reason to.
    const fs::file_time_type written = fs::last_write_time(Log());
    std::ofstream(Log(), std::ios::binary | std::ios::trunc) << Headers() + Record("14:39", "0;0;0;0");
    fs::last_write_time(Log(), written);
    // What loggers do beside their log: a realtime file rewritten, lock files come and go.
    for (int i = 0; i < 20; ++i) {
        Replace(Folder.Path() / "realtime.txt", "temperature " + std::to_string(i));
        Append(Folder.Path() / "upload.lock", "");
        fs::remove(Folder.Path() / "upload.lock");
        QTest::qWait(20);
    }
    QTest::qWait(300);
    EXPECT_EQ(changes, 0) << "the log was read again for changes that were not its own";

    Append(Log(), Record("14:40", "0;0;0;0"));
    ASSERT_SOON_EQ(changes, 1);
}

// The calendar's clock as the watch sees it: the real one moved by `offset`, which the test
// sets as the computer sleeps or its clock is set; the steady clock goes on as it is.
std::function<vov::Moment()> ClockMovedBy(const std::chrono::system_clock::duration& offset)
{
    return [&offset] {
        return vov::Moment{std::chrono::system_clock::now() + offset, std::chrono::steady_clock::now()};
    };
}

TEST_F(StationWatchTest, OnAShareThatReportsNoChangeTheStopsEndIsToldAllTheSame)
{
    Append(Log(), Headers() + Record("14:30", "0;0;0;0"));
    std::chrono::system_clock::duration offset = vov::StaleAfter + 1min;
    vov::WatchServices services = Services();
    services.Now = ClockMovedBy(offset);
    services.Grace = 0s;
    services.ListenToReports = false;  // the system says it reports, but the share does not
    services.ChangesReported = true;
    services.Recheck = 200ms;
    vov::StationWatch watch(std::move(services), "123456", &Notifier);
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});

    offset = {};
    Append(Log(), Record("16:32", "0;0;0;0"));
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{2});
    EXPECT_EQ(Notifier.Told[1], "Relevés repris / Nouveau relevé à 16h32");
}

TEST_F(StationWatchTest, FindsOutThatChangesGoUnreportedAndThenLooksWhileTheLoggerWrites)
{
    // All on one calendar, the logs' times set by the test.
    const auto base = std::chrono::system_clock::now();
    const auto started = std::chrono::steady_clock::now();
    const auto setTime = [this](std::chrono::system_clock::time_point at) {
        const auto fromNow = std::chrono::duration_cast<fs::file_time_type::duration>(at - std::chrono::system_clock::now());
        fs::last_write_time(Log(), fs::file_time_type::clock::now() + fromNow);
    };
    Append(Log(), Headers() + Record("14:30", "0;0;0;0"));
    setTime(base - vov::StaleAfter + 2s);  // old in two seconds: the watch's deadline
    vov::WatchServices services = Services();
    services.Now = [base, started] {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        return vov::Moment{base + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed),
                           started + elapsed};
    };
    services.ListenToReports = false;  // a share: nothing is reported
    services.Recheck = 200ms;
    vov::StationWatch watch(std::move(services), "123456", &Notifier);

    Append(Log(), Record("14:31", "0;1;0;0") + Record("14:32", "0;1;0;0") + Record("14:33", "0;1;0;0"));
    setTime(base - 1h);
    // The deadline's look finds the log changed long ago without a word from the system.
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
    EXPECT_EQ(Notifier.Told[0], BatteryLow1);

    // From then on, the logger's records are looked at as they come, not at the next deadline
    // (an hour away).
    Append(Log(), Record("14:34", "0;0;2;0") + Record("14:35", "0;0;2;0") + Record("14:36", "0;0;2;0"));
    setTime(base - 59min);
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{2});
    EXPECT_EQ(Notifier.Told[1], ReceptionLost2);
}

TEST_F(StationWatchTest, AWakeUpTheSystemTellsOfStartsTheGraceThen)
{
    Append(Log(), Headers() + Record("14:30", "0;0;0;0"));
    std::chrono::system_clock::duration offset{};
    vov::WatchServices services = Services();
    services.Now = ClockMovedBy(offset);
    services.Grace = 1s;
    vov::StationWatch watch(std::move(services), "123456", &Notifier);
    QTest::qWait(1500);
    EXPECT_TRUE(Notifier.Told.empty());

    // Eight hours asleep: the calendar's clock moved on, the steady one did not, and the
    // watch's timer still waits for the deadline two hours of steady time away.
    offset = 8h;
    watch.ClockChanged();
    EXPECT_TRUE(Notifier.Told.empty()) << "told at once after waking: the logger gets its grace";
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
    EXPECT_TRUE(Notifier.Told[0].starts_with("Relevés interrompus / Dernier relevé il y a 8 h"))
        << Notifier.Told[0];
}

TEST_F(StationWatchTest, AStopToldIsNotToldAgainAfterARestartAndItsEndIsTold)
{
    QTemporaryDir state;
    const fs::path kept = fs::path(state.path().toStdString()) / "vov" / "stop.txt";
    Append(Log(), Headers() + Record("14:30", "0;0;0;0"));
    fs::last_write_time(Log(), fs::file_time_type::clock::now() - 3h);
    const auto services = [&] {
        vov::WatchServices made = Services();
        made.Grace = 0s;
        made.ToldStop = kept;
        return made;
    };
    {
        vov::StationWatch first(services(), "123456", &Notifier);
        ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{1});
        EXPECT_TRUE(fs::exists(kept));
    }
    {
        vov::StationWatch second(services(), "123456", &Notifier);
        QTest::qWait(300);
        EXPECT_EQ(Notifier.Told.size(), std::size_t{1}) << "the same stop told again";
    }
    // The logger wrote again while no VOV ran: the next run says so at once.
    Append(Log(), Record("16:32", "0;0;0;0"));
    vov::StationWatch third(services(), "123456", &Notifier);
    ASSERT_SOON_EQ(Notifier.Told.size(), std::size_t{2});
    EXPECT_EQ(Notifier.Told[1], "Relevés repris / Nouveau relevé à 16h32");
    EXPECT_FALSE(fs::exists(kept));
}

TEST(ToldStopPath, IsTheUsersOwnAndOnePerStation)
{
    QTemporaryDir state, folder, other;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    const fs::path path = vov::ToldStopPath(folder.path().toStdString(), "123456");
    qunsetenv("XDG_STATE_HOME");
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    EXPECT_EQ(path.parent_path(), fs::path(state.path().toStdString()) / "vov");
#endif
    EXPECT_NE(path.parent_path(), fs::path(folder.path().toStdString())) << "written in the logger's folder";
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    EXPECT_NE(vov::ToldStopPath(other.path().toStdString(), "123456"), path);
    EXPECT_NE(vov::ToldStopPath(folder.path().toStdString(), "654321"), path);
    EXPECT_EQ(vov::ToldStopPath(folder.path().toStdString(), "123456"), path);
    qunsetenv("XDG_STATE_HOME");

    // What is kept survives as it was written, and anything else reads as nothing.
    const vov::ToldStopFile file(path);
    EXPECT_FALSE(file.Load());
    file.Save("2026-03-15 14:30;21.5;ÿ");
    EXPECT_EQ(file.Load(), "2026-03-15 14:30;21.5;ÿ");
    file.Save(std::nullopt);
    EXPECT_FALSE(fs::exists(path));
    std::ofstream(path, std::ios::binary) << "anything\nelse\n";
    EXPECT_FALSE(file.Load());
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
