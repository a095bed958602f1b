#include <chrono>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "HostAnswers.h"
#include "LinuxTrayWatch.h"
#include "XEmbedPresence.h"

namespace {

using namespace std::chrono_literals;
using vov::HostAnswer;
using vov::TrayKind;

// The StatusNotifier watcher's answers, as the test gives them.
class FakeHosts final : public vov::HostAnswers {
public:
    explicit FakeHosts(HostAnswer first) : Last(first) {}
    HostAnswer Answer() const override { return Last; }
    void Say(HostAnswer answer)
    {
        Last = answer;
        emit Changed();
    }

private:
    HostAnswer Last;
};

// An XEmbed tray that the test starts and ends.
class FakeXEmbed final : public vov::XEmbedPresence {
public:
    explicit FakeXEmbed(bool there) : There(there) {}
    bool Present() const override { return There; }
    void Come()
    {
        There = true;
        emit Changed();
    }
    void Leave()
    {
        There = false;
        emit Changed();
    }

private:
    bool There;
};

constexpr auto Grace = 20ms;

// What happens on the desktop, one thing at a time, each followed by the tray offered then,
// as words: "comes" (an X11 tray comes), "leaves" (it ends), "nowatcher", "nohost", "host"
// (what the StatusNotifier watcher answers now) and "grace" (the grace passes; nothing
// else runs the event loop, so the rest all happen within the grace), each followed by
// "-" (no tray offered), "X" (the X11 tray) or "H" (the StatusNotifier host).
struct WatchCase {
    const char* Name;
    HostAnswer HostsAtStart;
    bool TrayAtStart;
    const char* Moments;  // "comes - grace X", ...; the first offer, before any news, first
};

void PrintTo(const WatchCase& watchCase, std::ostream* out)
{
    *out << watchCase.Name;
}

TrayKind Offer(const std::string& letter)
{
    if (letter == "X")
        return TrayKind::XEmbed;
    if (letter == "H")
        return TrayKind::StatusNotifier;
    EXPECT_EQ(letter, "-") << "not a tray";
    return TrayKind::None;
}

class LinuxTrayWatchTest : public ::testing::TestWithParam<WatchCase> {};

// The tray offered after each piece of news, and news of it whenever one is offered where
// none was: the tray icon is made on that news only, and never otherwise.
TEST_P(LinuxTrayWatchTest, OffersATrayAsTheDesktopChangesAndSaysSo)
{
    const WatchCase& given = GetParam();
    auto hostsOwned = std::make_unique<FakeHosts>(given.HostsAtStart);
    auto trayOwned = std::make_unique<FakeXEmbed>(given.TrayAtStart);
    FakeHosts& hosts = *hostsOwned;
    FakeXEmbed& tray = *trayOwned;
    vov::LinuxTrayWatch watch(std::move(hostsOwned), std::move(trayOwned), Grace);
    int news = 0;
    QObject::connect(&watch, &vov::TrayAvailability::Appeared, [&news] { ++news; });

    std::istringstream moments(given.Moments);
    std::string what;
    std::string offered;
    ASSERT_TRUE(moments >> offered);
    ASSERT_EQ(watch.Offered(), Offer(offered)) << "at start";
    for (int i = 1; moments >> what >> offered; ++i) {
        const TrayKind before = watch.Offered();
        const int newsBefore = news;
        if (what == "comes")
            tray.Come();
        else if (what == "leaves")
            tray.Leave();
        else if (what == "nowatcher")
            hosts.Say(HostAnswer::NoWatcher);
        else if (what == "nohost")
            hosts.Say(HostAnswer::NoHost);
        else if (what == "host")
            hosts.Say(HostAnswer::Host);
        else if (what == "grace")
            QTest::qWait(static_cast<int>(5 * Grace.count()));
        else
            FAIL() << "no such news: " << what;
        const TrayKind after = watch.Offered();
        EXPECT_EQ(after, Offer(offered)) << "after " << what << ", moment " << i;
        if (before == TrayKind::None && after != TrayKind::None) {
            EXPECT_GT(news, newsBefore) << "no news of the tray offered at moment " << i;
        }
    }
}

constexpr HostAnswer NoWatcher = HostAnswer::NoWatcher;
constexpr HostAnswer NoHost = HostAnswer::NoHost;
constexpr HostAnswer Slow = HostAnswer::Unknown;  // a watcher that has not answered yet

// clang-format off: one desktop a line
INSTANTIATE_TEST_SUITE_P(
    Desktops, LinuxTrayWatchTest,
    ::testing::Values(
        // No session bus: no host can come, yet a tray that comes may bring one along.
        WatchCase{"NoBusTrayAtStart",                                 NoWatcher, true,  "X"},
        WatchCase{"NoBusNoTray",                                      NoWatcher, false, "- grace -"},
        WatchCase{"NoBusTrayComes",                                   NoWatcher, false, "- comes - grace X"},
        WatchCase{"NoBusTrayComesGoesWithinTheGraceAndComesBack",     NoWatcher, false, "- comes - leaves - grace - comes - grace X"},
        WatchCase{"NoBusTrayComesBackWithinTheGrace",                 NoWatcher, false, "- comes - leaves - comes - grace X"},
        WatchCase{"NoBusTrayAtStartRestarts",                         NoWatcher, true,  "X leaves - comes - grace X"},
        WatchCase{"NoBusTrayGoneOnceOffered",                         NoWatcher, false, "- comes - grace X leaves - comes - grace X"},
        // A watcher without host: every X11 tray waits for one.
        WatchCase{"WatcherWithoutHostTrayAtStart",                    NoHost,    true,  "- grace X"},
        WatchCase{"WatcherWithoutHostTrayAtStartGoesWithinTheGraceAndComesBack",
                                                                      NoHost,    true,  "- leaves - grace - comes - grace X"},
        WatchCase{"WatcherWithoutHostTrayComesGoesWithinTheGraceAndComesBack",
                                                                      NoHost,    false, "- comes - leaves - grace - comes - grace X"},
        WatchCase{"HostRegistersWithinTheGrace",                      NoHost,    true,  "- host H grace H"},
        WatchCase{"HostRegistersAfterTheTrayLeftWithinTheGrace",      NoHost,    false, "- comes - leaves - host H"},
        WatchCase{"HostRegistersAfterTheGrace",                       NoHost,    true,  "- grace X host H"},
        WatchCase{"HostLeavesATrayCame",                              HostAnswer::Host, false, "H nohost - comes - grace X"},
        WatchCase{"WatcherEndsWithinTheGrace",                        NoHost,    true,  "- nowatcher X"},
        // A watcher slow to answer: nothing until it has.
        WatchCase{"SlowWatcherTrayAtStart",                           Slow,      true,  "- grace - nohost X"},
        WatchCase{"SlowWatcherNoWatcherAfterAll",                     Slow,      true,  "- nowatcher X"},
        WatchCase{"SlowWatcherTrayGoneBeforeTheAnswerComesBack",      Slow,      true,  "- leaves - grace - nohost - comes - grace X"},
        WatchCase{"SlowWatcherAnswersAfterATrayCameAndWent",          Slow,      false, "- comes - leaves - grace - nowatcher - comes - grace X"},
        WatchCase{"SlowWatcherThenHost",                              Slow,      false, "- host H"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });
// clang-format on

// Whether the icon's tray is there, whichever tray is offered.
TEST(LinuxTrayWatchPresenceTest, TellsEachKindOfTrayAsItIs)
{
    auto hostsOwned = std::make_unique<FakeHosts>(HostAnswer::Host);
    auto trayOwned = std::make_unique<FakeXEmbed>(true);
    FakeHosts& hosts = *hostsOwned;
    FakeXEmbed& tray = *trayOwned;
    vov::LinuxTrayWatch watch(std::move(hostsOwned), std::move(trayOwned), Grace);
    EXPECT_TRUE(watch.Present(TrayKind::StatusNotifier));
    EXPECT_TRUE(watch.Present(TrayKind::XEmbed));

    hosts.Say(HostAnswer::NoHost);
    tray.Leave();

    EXPECT_FALSE(watch.Present(TrayKind::StatusNotifier));
    EXPECT_FALSE(watch.Present(TrayKind::XEmbed));
    EXPECT_FALSE(watch.Present(TrayKind::Desktop));
}

}  // namespace
