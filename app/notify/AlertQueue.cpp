/*
 * Holds alerts in order until they are taken, and cancels a waiting stop against a resume,
 * whichever comes second, so that neither is told.
 */
#include "AlertQueue.h"

#include <algorithm>

namespace vov {

void AlertQueue::Add(const Alert& alert)
{
    if (alert.Kind == AlertKind::LogResumed) {
        const auto stop = std::find_if(Alerts.begin(), Alerts.end(),
                                       [](const Alert& kept) { return kept.Kind == AlertKind::LogStopped; });
        if (stop != Alerts.end()) {
            Alerts.erase(stop);
            return;
        }
    }
    Alerts.push_back(alert);
}

}  // namespace vov

namespace vov {

void AlertQueue::PutBack(const Alert& alert)
{
    if (alert.Kind == AlertKind::LogStopped) {
        const auto resume = std::find_if(Alerts.begin(), Alerts.end(),
                                         [](const Alert& kept) { return kept.Kind == AlertKind::LogResumed; });
        if (resume != Alerts.end()) {
            Alerts.erase(resume);
            return;
        }
    }
    Alerts.push_front(alert);
}

Alert AlertQueue::TakeFront()
{
    // The queue must not be empty here: front() on an empty deque is undefined. The alert is moved
    // out before pop_front destroys its slot.
    Alert front = std::move(Alerts.front());
    Alerts.pop_front();
    return front;
}

}  // namespace vov
