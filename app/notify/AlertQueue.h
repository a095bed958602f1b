#pragma once

#include <deque>

#include "AlertRules.h"

namespace vov {

// The alerts decided and not yet taken by the desktop, oldest first.
class AlertQueue final {
public:
    // Adds `alert`; a logger that writes again before its stop could be told takes that
    // stop away, and is itself nothing to tell.
    void Add(const Alert& alert);

    // Puts back first an alert taken out (TakeFront) that the desktop did not take, unless
    // the logger wrote again meanwhile: then neither that stop nor its resume are told.
    void PutBack(const Alert& alert);

    bool Empty() const { return Alerts.empty(); }
    Alert TakeFront();
    const std::deque<Alert>& All() const { return Alerts; }
    void Clear() { Alerts.clear(); }

private:
    std::deque<Alert> Alerts;
};

}  // namespace vov
