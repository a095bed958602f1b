#pragma once

#include <QDBusVirtualObject>
#include <QPointer>

#include "AtSpiDeclarations.h"

namespace vov {

// Stands in front of Qt's AT-SPI bridge on the accessibility bus, where any program of the
// session may call this program's accessible objects. Qt 6.4's bridge trusts every call: a
// method of an interface the object does not offer (a table's, on one of its cells) or a
// call short of an argument makes it read what is not there, and the program dies. Each call
// is checked against what the object declares of itself (CheckAccessibilityCall) and only a
// call that matches reaches the bridge; any other gets a D-Bus error. The bridge is asked for
// the object's introspection at each call; reading it costs once per kind of object.
class AtSpiGuard final : public QDBusVirtualObject {
    Q_OBJECT

public:
    explicit AtSpiGuard(QDBusVirtualObject* bridge);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QPointer<QDBusVirtualObject> Bridge;
    DeclarationCache Declared;
};

// Puts an AtSpiGuard in front of the bridge as soon as accessibility is turned on (a screen
// reader starts, or the desktop's setting), now or later in the run. Call once, with the
// application object built.
void GuardAccessibilityBus();

// Puts an AtSpiGuard in front of the bridge registered on Qt's connection to the
// accessibility bus, if there is one yet; true when the bridge is guarded.
bool GuardAccessibilityBridge();

}  // namespace vov
