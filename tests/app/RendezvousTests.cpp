#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include "RendezvousKinds.h"
#include "ShowProtocol.h"
#include "StationClaim.h"
#include "StationKey.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs `ask` on another thread, as a later start does in its own process, while this thread's
// event loop serves the station, as the running VOV's does; or, with `serve` false, while
// this thread is busy (a VOV that does not answer).
template <typename Ask>
auto FromAnotherStart(Ask ask, bool serve = true)
{
    auto result = std::async(std::launch::async, std::move(ask));
    while (result.wait_for(serve ? 0ms : 10s) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// What the running VOV did for later starts.
struct Shows {
    std::atomic<int> Count = 0;
    bool Ending = false;

    vov::ShowHandler Handler()
    {
        return {[this] { return !Ending; }, [this] { ++Count; }};
    }

    // The running VOV shows itself once the later start has its answer: a moment after the
    // answer came, when its event loop has seen its write end (under Wine, often later).
    bool Reached(int count)
    {
        const auto deadline = Clock::now() + 5s;
        while (Count < count && Clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Count == count;
    }
};

template <typename Kind>
class RendezvousTest : public ::testing::Test {
protected:
    // Program `program`'s view of the station `station` (two programs never share one).
    std::unique_ptr<vov::StationRendezvous> Rendezvous(int program, const QString& station = QStringLiteral("a"))
    {
        return Places.Make(program, Key + station);
    }

    vov::ShowAnswer Ask(vov::StationRendezvous& rendezvous, std::chrono::milliseconds patience = 5s,
                        bool serve = true)
    {
        return FromAnotherStart([&] { return rendezvous.AskToShow(Clock::now() + patience); }, serve);
    }

    // The holder serves, and its event loop runs once: it is done starting.
    static void Serve(vov::ShowChannel& channel, vov::ShowHandler handler)
    {
        channel.Serve(std::move(handler));
        QCoreApplication::processEvents();
    }

    Kind Places;
    // A station of this test's own: pipes and bus names are seen machine- or session-wide.
    const QString Key = QUuid::createUuid().toString(QUuid::Id128).left(24);
};

TYPED_TEST_SUITE(RendezvousTest, RendezvousKinds, RendezvousKindNames);

TYPED_TEST(RendezvousTest, OneHolderPerStation)
{
    const auto first = this->Rendezvous(1);
    const auto second = this->Rendezvous(2);
    const auto elsewhere = this->Rendezvous(2, QStringLiteral("b"));
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    ASSERT_NE(held.Channel, nullptr);
    EXPECT_EQ(second->TryTake().Outcome, vov::StationTake::Held);
    EXPECT_EQ(elsewhere->TryTake().Outcome, vov::StationTake::Taken);
}

TYPED_TEST(RendezvousTest, ALaterStartIsAnsweredAndTheHolderShowsItself)
{
    const auto first = this->Rendezvous(1);
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    Shows shows;
    this->Serve(*held.Channel, shows.Handler());

    const auto later = this->Rendezvous(2);
    EXPECT_EQ(this->Ask(*later), vov::ShowAnswer::Shown);
    EXPECT_TRUE(shows.Reached(1));
    EXPECT_EQ(this->Ask(*later), vov::ShowAnswer::Shown);  // and again: it still listens
    EXPECT_TRUE(shows.Reached(2));
}

TYPED_TEST(RendezvousTest, AHolderStillStartingIsWaitedForLongerThanForAnAnswer)
{
    const auto first = this->Rendezvous(1);
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    const auto later = this->Rendezvous(2);
    Shows shows;
    const vov::ClaimPatience patience{300ms, 30s};
    auto claim = std::async(std::launch::async, [&] { return vov::ClaimStation(*later, patience); });
    // As a VOV starts: it serves, then builds its window (its event loop not running yet).
    held.Channel->Serve(shows.Handler());
    std::this_thread::sleep_for(3 * patience.Answer);
    while (claim.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(claim.get().Outcome, vov::StationClaim::HandedOver);
    EXPECT_TRUE(shows.Reached(1));
}

TYPED_TEST(RendezvousTest, AHolderThatNeverGetsToAnswerIsReportedAfterTheStartUpsPatience)
{
    const auto first = this->Rendezvous(1);
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    Shows shows;
    held.Channel->Serve(shows.Handler());  // and hung before its event loop ever ran
    const auto later = this->Rendezvous(2);
    const vov::StationClaim claim =
        FromAnotherStart([&] { return vov::ClaimStation(*later, {200ms, 1s}); }, /*serve=*/false);
    EXPECT_EQ(claim.Outcome, vov::StationClaim::Unanswered);
}

TYPED_TEST(RendezvousTest, AnEndingHolderSaysNoAndShowsNothing)
{
    const auto first = this->Rendezvous(1);
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    Shows shows;
    shows.Ending = true;
    this->Serve(*held.Channel, shows.Handler());
    const auto later = this->Rendezvous(2);
    EXPECT_EQ(this->Ask(*later), vov::ShowAnswer::NotNow);
    EXPECT_EQ(shows.Count, 0);
}

TYPED_TEST(RendezvousTest, AHolderThatServedAndStopsLeavesNoAnswer)
{
    const auto first = this->Rendezvous(1);
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    Shows shows;
    this->Serve(*held.Channel, shows.Handler());
    const auto later = this->Rendezvous(2);
    EXPECT_EQ(this->Ask(*later, 300ms, /*serve=*/false), vov::ShowAnswer::NoAnswer);
}

TYPED_TEST(RendezvousTest, AStationLetGoIsTakenAtOnce)
{
    const auto first = this->Rendezvous(1);
    const auto second = this->Rendezvous(2);
    vov::StationTake held = first->TryTake();
    ASSERT_EQ(held.Outcome, vov::StationTake::Taken);
    this->Serve(*held.Channel, Shows().Handler());
    held.Channel->Release();  // "Quitter": the program is ending
    EXPECT_EQ(this->Ask(*second, 1s), vov::ShowAnswer::NotNow);
    vov::StationTake next = second->TryTake();
    EXPECT_EQ(next.Outcome, vov::StationTake::Taken);

    // The same when the holder is simply gone, as when its process ends.
    next.Channel.reset();
    EXPECT_EQ(first->TryTake().Outcome, vov::StationTake::Taken);
}

TYPED_TEST(RendezvousTest, ClaimsOfTwoStartsInOneFolder)
{
    const auto first = this->Rendezvous(1);
    vov::StationClaim running = vov::ClaimStation(*first, {1s, 1s});
    ASSERT_EQ(running.Outcome, vov::StationClaim::Runs);
    ASSERT_NE(running.Channel, nullptr);
    Shows shows;
    running.Channel->Serve(shows.Handler());

    const auto later = this->Rendezvous(2);
    const vov::StationClaim claim = FromAnotherStart([&] { return vov::ClaimStation(*later, {5s, 5s}); });
    EXPECT_EQ(claim.Outcome, vov::StationClaim::HandedOver);
    EXPECT_TRUE(shows.Reached(1));

    // During the shutdown of the running one, a start takes its place.
    shows.Ending = true;
    auto during = std::async(std::launch::async, [&] { return vov::ClaimStation(*later, {5s, 5s}); });
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    running.Channel.reset();
    while (during.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const vov::StationClaim replacing = during.get();
    EXPECT_EQ(replacing.Outcome, vov::StationClaim::Runs);
    EXPECT_NE(replacing.Channel, nullptr);
    EXPECT_EQ(shows.Count, 1);
}

}  // namespace
