#pragma once

#include <functional>
#include <vector>

#include <QAccessible>
#include <QPointer>

// What the widgets tell assistive technology, recorded where a platform's bridge (AT-SPI,
// UI Automation) would receive it. While it lives, Qt's accessibility is on, as when a
// screen reader runs; Qt's own accessibility tests turn it on the same way.
class AccessibleEvents {
public:
    struct Event {
        QAccessible::Event Type;
        QPointer<QObject> Object;
        int Child;
        // For a table model change: its kind and the rows and columns it covers.
        QAccessibleTableModelChangeEvent::ModelChangeType Change = {};
        int FirstRow = -1, LastRow = -1, FirstColumn = -1, LastColumn = -1;
    };

    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // The events of one type about `object`, oldest first.
    std::vector<Event> Of(QAccessible::Event type, const QObject* object) const;
    void Clear() { Recorded.clear(); }

    // Called with each event as it comes, as a platform's bridge is: it may ask the event's
    // interface what a screen reader would.
    std::function<void(QAccessibleEvent*)> WhileTelling;

private:
    static void Record(QAccessibleEvent* event);

    std::vector<Event> Recorded;
};
