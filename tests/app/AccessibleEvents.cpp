/*
 * Stands in for a platform bridge by installing a static update handler and switching
 * accessibility on for its lifetime. Each event then goes from Qt to the handler, which copies it
 * into the live object's list and passes it on to an optional hook. The handler receives nothing
 * but the event, so it finds its object through one file-wide pointer, and only the latest object
 * constructed gets events.
 */
#include "AccessibleEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

AccessibleEvents* Current = nullptr;

void SetAccessibilityActive(bool active)
{
    // Without a screen reader Qt drops every event before the handler sees it.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

}  // namespace

AccessibleEvents::AccessibleEvents()
{
    Current = this;
    QAccessible::installUpdateHandler(&AccessibleEvents::Record);
    SetAccessibilityActive(true);
}

AccessibleEvents::~AccessibleEvents()
{
    SetAccessibilityActive(false);
    QAccessible::installUpdateHandler(nullptr);
    Current = nullptr;
}

std::vector<AccessibleEvents::Event> AccessibleEvents::Of(QAccessible::Event type,
                                                          const QObject* object) const
{
    std::vector<Event> events;
    for (const Event& event : Recorded)
        if (event.Type == type && event.Object == object)
            events.push_back(event);
    return events;
}

void AccessibleEvents::Record(QAccessibleEvent* event)
{
    if (!Current)
        return;
    // Copied because the event need not outlive this call. The object is held by a QPointer, which
    // turns null when the object is destroyed.
    Event recorded{event->type(), event->object(), event->child()};
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        recorded.Change = change->modelChangeType();
        recorded.FirstRow = change->firstRow();
        recorded.LastRow = change->lastRow();
        recorded.FirstColumn = change->firstColumn();
        recorded.LastColumn = change->lastColumn();
    }
    Current->Recorded.push_back(recorded);
    // Stored first, so a hook that calls Of() already finds this event.
    if (Current->WhileTelling)
        Current->WhileTelling(event);
}
