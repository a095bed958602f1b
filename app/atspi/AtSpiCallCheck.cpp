/*
 * Decides whether a D-Bus call matches what the called object declares, in the order interface,
 * member, argument signature; the first mismatch becomes the error's name and text. Calls on the
 * properties interface branch off to CheckProperty, since they name the declared interface and
 * property in their arguments and not in the message's header. An empty optional lets the call
 * pass. No state is kept between calls, so the answer is only as fresh as the declarations handed
 * in.
 */
#include "AtSpiCallCheck.h"

#include <QDBusMessage>
#include <QVariant>

namespace vov {

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

RefusedCall Refused(const char* error, const QString& message)
{
    return {QStringLiteral("org.freedesktop.DBus.Error.") + QLatin1String(error), message};
}

std::optional<RefusedCall> CheckProperty(const Declarations& declared, const QDBusMessage& call)
{
    const QString& member = call.member();
    const QString expected = member == QStringLiteral("Get") ? QStringLiteral("ss")
                             : member == QStringLiteral("Set") ? QStringLiteral("ssv")
                                                               : QString();
    // Empty for a method that is neither Get nor Set, so GetAll ends here too.
    if (expected.isEmpty())
        return Refused("UnknownMethod", QStringLiteral("no property method %1 here").arg(member));
    if (call.signature() != expected)
        return Refused("InvalidArgs", QStringLiteral("%1 takes (%2), not (%3)").arg(member, expected, call.signature()));
    // The signature check has passed, so both arguments exist and are strings; before it, at(0)
    // could run past the list.
    const QString interface = call.arguments().at(0).toString();
    const QString property = call.arguments().at(1).toString();
    const auto found = declared.constFind(interface);
    if (found == declared.constEnd())
        return Refused("UnknownInterface", QStringLiteral("this object does not offer %1").arg(interface));
    const auto writable = found->Properties.constFind(property);
    if (writable == found->Properties.constEnd())
        return Refused("UnknownProperty", QStringLiteral("%1 has no property %2").arg(interface, property));
    // *writable is the declared flag; whether the property exists was settled just above.
    if (member == QStringLiteral("Set") && !*writable)
        return Refused("PropertyReadOnly", QStringLiteral("%1.%2 is read-only").arg(interface, property));
    return std::nullopt;
}

}  // namespace

std::optional<RefusedCall> CheckAccessibilityCall(const Declarations& declared, const QDBusMessage& call)
{
    const QString& interface = call.interface();
    if (interface == QStringLiteral("org.freedesktop.DBus.Introspectable") ||
        interface == QStringLiteral("org.freedesktop.DBus.Peer"))
        return std::nullopt;
    if (interface == PropertiesInterface)
        return CheckProperty(declared, call);
    // D-Bus lets a caller leave the interface out: such a call looks up an empty name here.
    const auto found = declared.constFind(interface);
    if (found == declared.constEnd())
        return Refused("UnknownInterface", QStringLiteral("this object does not offer %1").arg(
                                               interface.isEmpty() ? QStringLiteral("calls without interface") : interface));
    // Asked of every object by AT-SPI's own library, answered by Qt's bridge, and left out
    // of what the bridge declares.
    if (interface == QStringLiteral("org.a11y.atspi.Accessible") && call.member() == QStringLiteral("GetInterfaces"))
        return call.signature().isEmpty() ? std::nullopt
                                          : std::optional(Refused("InvalidArgs", QStringLiteral("GetInterfaces takes ()")));
    const auto method = found->Methods.constFind(call.member());
    if (method == found->Methods.constEnd())
        return Refused("UnknownMethod", QStringLiteral("%1 has no method %2").arg(interface, call.member()));
    // Compared as whole text: a method declared with two int arguments has "ii", so "i", "iii" and
    // "uu" are refused.
    if (call.signature() != *method)
        return Refused("InvalidArgs",
                       QStringLiteral("%1 takes (%2), not (%3)").arg(call.member(), *method, call.signature()));
    return std::nullopt;
}

}  // namespace vov
