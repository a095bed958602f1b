#include "StationClaim.h"

#include <thread>

#include "InstanceLock.h"
#include "ShowRequests.h"

namespace vov {

namespace {

constexpr std::chrono::milliseconds RetryInterval{25};
constexpr std::chrono::milliseconds ConnectTimeout{200};

}  // namespace

StationClaim ClaimStation(InstanceLock& lock, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (lock.TryLock())
            return StationClaim::Won;
        if (SendShowRequest(lock.ChannelName(), ConnectTimeout))
            return StationClaim::HandedOver;
        if (std::chrono::steady_clock::now() >= deadline)
            return StationClaim::Unanswered;
        std::this_thread::sleep_for(RetryInterval);
    }
}

}  // namespace vov
