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
