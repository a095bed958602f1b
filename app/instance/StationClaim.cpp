/*
 * Decides whether this start runs the widget or leaves it to a VOV already running. The platform's
 * rendezvous is chosen first, then a loop alternates between trying to take the station and asking
 * its holder to show itself, until one of them settles the outcome or patience runs out. The loop
 * blocks its thread and sleeps between rounds.
 */
#include "StationClaim.h"

#include <algorithm>
#include <thread>

#include "StationKey.h"
#include "StationRendezvous.h"

#if defined(Q_OS_WIN)
#include "PipeRendezvous.h"
#else
#include "SocketRendezvous.h"
#endif
#if VOV_MEET_ON_SESSION_BUS
#include <QDBusConnection>

#include "BusRendezvous.h"
#endif

namespace vov {

namespace {

// Between two tries while the station's VOV is starting or ending.
constexpr std::chrono::milliseconds RetryInterval{25};

// The outcome stays at its default, Runs, and the null Channel is what marks a start that later
// ones cannot find.
StationClaim RunsAlone(std::string note)
{
    StationClaim claim;
    claim.Note = std::move(note);
    return claim;
}

std::unique_ptr<StationRendezvous> PlatformRendezvous(const QString& key)
{
#if VOV_MEET_ON_SESSION_BUS
    // The bus is the user's session's own, gives a name to one owner at a time and frees it
    // when that owner ends: nothing to lock or to clean up.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return std::make_unique<BusRendezvous>(bus, key);
#endif
#if defined(Q_OS_WIN)
    return std::make_unique<PipeRendezvous>(key);
#else
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return nullptr;
    return std::make_unique<SocketRendezvous>(folder, key);
#endif
}

}  // namespace

StationClaim ClaimStation(StationRendezvous& rendezvous, ClaimPatience patience)
{
    using Clock = std::chrono::steady_clock;
    const auto begun = Clock::now();
    const auto startedBy = begun + patience.StartUp;
    auto answerBy = begun + patience.Answer;
    for (;;) {
        // Taking comes first in every round, so a station let go since the last one is claimed
        // here instead of being asked in vain.
        StationTake take = rendezvous.TryTake();
        switch (take.Outcome) {
        case StationTake::Taken: {
            StationClaim claim;
            claim.Channel = std::move(take.Channel);
            return claim;
        }
        case StationTake::Unavailable:
            return RunsAlone("this folder's station cannot be held here: later starts in it will run too");
        case StationTake::Held: break;
        }
        switch (rendezvous.AskToShow(answerBy)) {
        case ShowAnswer::Shown: return {StationClaim::HandedOver, nullptr, {}};
        case ShowAnswer::NoAnswer: return {StationClaim::Unanswered, nullptr, {}};
        case ShowAnswer::Foreign:
            return RunsAlone("another user's program holds this folder's station: running without it");
        case ShowAnswer::Starting:
            if (Clock::now() >= startedBy)
                return {StationClaim::Unanswered, nullptr, {}};
            // Its answer is awaited from the moment it answers at all.
            answerBy = std::max(answerBy, Clock::now() + patience.Answer);
            break;
        case ShowAnswer::NotNow: break;
        }
        // Reached after NotNow as well, which leaves answerBy alone: a holder that stays busy is
        // given up at the deadline already set.
        if (Clock::now() >= answerBy)
            return {StationClaim::Unanswered, nullptr, {}};
        std::this_thread::sleep_for(RetryInterval);
    }
}

StationClaim ClaimStation(const QString& folder, const QString& display, ClaimPatience patience)
{
    const std::unique_ptr<StationRendezvous> rendezvous = PlatformRendezvous(StationKey(folder, display));
    if (!rendezvous)
        return RunsAlone("no private runtime folder: later starts in this folder will run too");
    // The rendezvous is destroyed on return while the claim's Channel lives on, so a channel must
    // not refer back to it.
    return ClaimStation(*rendezvous, patience);
}

}  // namespace vov
