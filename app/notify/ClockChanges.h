#pragma once

#include <memory>

#include <QObject>

namespace vov {

// Tells the moment the computer wakes up or its clock is set, as the system says it: so
// that a logger that does not come back after a resume is told at the end of its grace,
// not when a timer that slept with the computer falls due.
// - Linux: a timer on the calendar's clock that the kernel cancels whenever that clock
//   jumps, which a resume is; and logind's PrepareForSleep(false) on the system bus
//   ($DBUS_SYSTEM_BUS_ADDRESS when set).
// - Windows: the resume and time-change messages sent to every top-level window.
// - Elsewhere nothing: the watch's own timer, late, tells it then.
class ClockChanges final : public QObject {
    Q_OBJECT

public:
    explicit ClockChanges(QObject* parent = nullptr);
    ~ClockChanges() override;

signals:
    void Changed();

private:
    struct Sources;
    std::unique_ptr<Sources> Listening;
};

}  // namespace vov
