#include "AtSpiGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include "AtSpiCallCheck.h"

namespace vov {

namespace {

// Where Qt's bridge serves every accessible object, on its connection to the accessibility bus.
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BridgeConnection = QStringLiteral("a11y");

}  // namespace

bool GuardAccessibilityBridge()
{
    QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected())
        return false;
    QObject* registered = bus.objectRegisteredAt(AccessiblePath);
    if (qobject_cast<AtSpiGuard*>(registered))
        return true;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    if (!bridge)
        return false;
    auto* guard = new AtSpiGuard(bridge);
    bus.unregisterObject(AccessiblePath);
    if (!bus.registerVirtualObject(AccessiblePath, guard, QDBusConnection::SubPath)) {
        bus.registerVirtualObject(AccessiblePath, bridge, QDBusConnection::SubPath);  // as it was
        delete guard;
        return false;
    }
    return true;
}

namespace {

class ActivationWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Qt registers its bridge right after telling of the change: guard it from the event
        // loop, as soon as it is there (before a screen reader could have heard of it).
        if (active)
            QTimer::singleShot(0, QCoreApplication::instance(), [] { GuardAccessibilityBridge(); });
    }
};

}  // namespace

AtSpiGuard::AtSpiGuard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), Bridge(bridge) {}

QString AtSpiGuard::introspect(const QString& path) const
{
    return Bridge ? Bridge->introspect(path) : QString();
}

bool AtSpiGuard::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (!Bridge)
        return false;
    // Asked anew at each call: an object's interfaces may change (Qt's bridge makes most
    // objects a component once they have a size), and Qt may give a gone object's path to a
    // new object of another kind.
    const Declarations& declared = Declared.For(Bridge->introspect(message.path()));
    if (const std::optional<RefusedCall> refused = CheckAccessibilityCall(declared, message)) {
        connection.send(message.createErrorReply(refused->ErrorName, refused->Message));
        return true;
    }
    return Bridge->handleMessage(message, connection);
}

void GuardAccessibilityBus()
{
    static ActivationWatch watch;
    QAccessible::installActivationObserver(&watch);
    if (QAccessible::isActive())
        watch.accessibilityActiveChanged(true);
}

}  // namespace vov
