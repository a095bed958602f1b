#include <chrono>
#include <memory>
#include <ostream>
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

// What happens on the desktop, one thing at a time. Nothing runs the event loop between
// two of them but GracePasses: the rest all happen within the grace.
enum class News { TrayComes, TrayLeaves, NoWatcher, NoHost, Host, GracePasses };

struct Moment {
    News What;
    TrayKind Offered;  // afterwards
};

struct WatchCase {
    const char* Name;
    HostAnswer HostsAtStart;
    bool TrayAtStart;
    TrayKind OfferedAtStart;
    std::vector<Moment> Moments;
};

void PrintTo(const WatchCase& watchCase, std::ostream* out)
{
    *out << watchCase.Name;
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
    ASSERT_EQ(watch.Offered(), given.OfferedAtStart);

    for (std::size_t i = 0; i < given.Moments.size(); ++i) {
        const Moment& moment = given.Moments[i];
        const TrayKind before = watch.Offered();
        const int newsBefore = news;
        switch (moment.What) {
        case News::TrayComes: tray.Come(); break;
        case News::TrayLeaves: tray.Leave(); break;
        case News::NoWatcher: hosts.Say(HostAnswer::NoWatcher); break;
        case News::NoHost: hosts.Say(HostAnswer::NoHost); break;
        case News::Host: hosts.Say(HostAnswer::Host); break;
        case News::GracePasses: QTest::qWait(static_cast<int>(5 * Grace.count())); break;
        }
        const TrayKind after = watch.Offered();
        EXPECT_EQ(after, moment.Offered) << "after moment " << i;
        if (before == TrayKind::None && after != TrayKind::None) {
            EXPECT_GT(news, newsBefore) << "no news of the tray offered at moment " << i;
        }
    }
}

constexpr TrayKind None = TrayKind::None;
constexpr TrayKind XEmbed = TrayKind::XEmbed;
constexpr TrayKind Host = TrayKind::StatusNotifier;

INSTANTIATE_TEST_SUITE_P(
    Desktops, LinuxTrayWatchTest,
    ::testing::Values(
        // No session bus: no host can come, yet a tray that comes may bring one along.
        WatchCase{"NoBusTrayAtStart", HostAnswer::NoWatcher, true, XEmbed, {}},
        WatchCase{"NoBusNoTray", HostAnswer::NoWatcher, false, None, {{News::GracePasses, None}}},
        WatchCase{"NoBusTrayComes",
                  HostAnswer::NoWatcher,
                  false,
                  None,
                  {{News::TrayComes, None}, {News::GracePasses, XEmbed}}},
        WatchCase{"NoBusTrayComesGoesWithinTheGraceAndComesBack",
                  HostAnswer::NoWatcher,
                  false,
                  None,
                  {{News::TrayComes, None},
                   {News::TrayLeaves, None},
                   {News::GracePasses, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        WatchCase{"NoBusTrayComesBackWithinTheGrace",
                  HostAnswer::NoWatcher,
                  false,
                  None,
                  {{News::TrayComes, None},
                   {News::TrayLeaves, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        WatchCase{"NoBusTrayAtStartRestarts",
                  HostAnswer::NoWatcher,
                  true,
                  XEmbed,
                  {{News::TrayLeaves, None}, {News::TrayComes, None}, {News::GracePasses, XEmbed}}},
        WatchCase{"NoBusTrayGoneOnceOffered",
                  HostAnswer::NoWatcher,
                  false,
                  None,
                  {{News::TrayComes, None},
                   {News::GracePasses, XEmbed},
                   {News::TrayLeaves, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        // A watcher without host: every X11 tray waits for one.
        WatchCase{
            "WatcherWithoutHostTrayAtStart", HostAnswer::NoHost, true, None, {{News::GracePasses, XEmbed}}},
        WatchCase{"WatcherWithoutHostTrayAtStartGoesWithinTheGraceAndComesBack",
                  HostAnswer::NoHost,
                  true,
                  None,
                  {{News::TrayLeaves, None},
                   {News::GracePasses, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        WatchCase{"WatcherWithoutHostTrayComesGoesWithinTheGraceAndComesBack",
                  HostAnswer::NoHost,
                  false,
                  None,
                  {{News::TrayComes, None},
                   {News::TrayLeaves, None},
                   {News::GracePasses, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        WatchCase{"HostRegistersWithinTheGrace",
                  HostAnswer::NoHost,
                  true,
                  None,
                  {{News::Host, Host}, {News::GracePasses, Host}}},
        WatchCase{"HostRegistersAfterTheTrayLeftWithinTheGrace",
                  HostAnswer::NoHost,
                  false,
                  None,
                  {{News::TrayComes, None}, {News::TrayLeaves, None}, {News::Host, Host}}},
        WatchCase{"HostRegistersAfterTheGrace",
                  HostAnswer::NoHost,
                  true,
                  None,
                  {{News::GracePasses, XEmbed}, {News::Host, Host}}},
        WatchCase{"HostLeavesATrayCame",
                  HostAnswer::Host,
                  false,
                  Host,
                  {{News::NoHost, None}, {News::TrayComes, None}, {News::GracePasses, XEmbed}}},
        WatchCase{"WatcherEndsWithinTheGrace", HostAnswer::NoHost, true, None, {{News::NoWatcher, XEmbed}}},
        // A watcher slow to answer: nothing until it has.
        WatchCase{"SlowWatcherTrayAtStart",
                  HostAnswer::Unknown,
                  true,
                  None,
                  {{News::GracePasses, None}, {News::NoHost, XEmbed}}},
        WatchCase{
            "SlowWatcherNoWatcherAfterAll", HostAnswer::Unknown, true, None, {{News::NoWatcher, XEmbed}}},
        WatchCase{"SlowWatcherTrayGoneBeforeTheAnswerComesBack",
                  HostAnswer::Unknown,
                  true,
                  None,
                  {{News::TrayLeaves, None},
                   {News::GracePasses, None},
                   {News::NoHost, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        WatchCase{"SlowWatcherAnswersAfterATrayCameAndWent",
                  HostAnswer::Unknown,
                  false,
                  None,
                  {{News::TrayComes, None},
                   {News::TrayLeaves, None},
                   {News::GracePasses, None},
                   {News::NoWatcher, None},
                   {News::TrayComes, None},
                   {News::GracePasses, XEmbed}}},
        WatchCase{"SlowWatcherThenHost", HostAnswer::Unknown, false, None, {{News::Host, Host}}}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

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
