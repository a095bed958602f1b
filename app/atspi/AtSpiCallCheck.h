#pragma once

#include <optional>

#include <QString>

#include "AtSpiDeclarations.h"

class QDBusMessage;

namespace vov {

// Why a call to an accessible object would be refused, as a D-Bus error.
struct RefusedCall {
    QString ErrorName;  // "org.freedesktop.DBus.Error.UnknownInterface", ...
    QString Message;
};

// Checks a call that a program on the accessibility bus (a screen reader) makes to one of
// this program's accessible objects against what that object declares of itself (read from
// its introspection data): an interface it offers, a method of that interface, and exactly
// the arguments that method takes; for the properties interface, Get and Set of a declared
// property, with their arguments. Calls to the introspection and peer interfaces, which
// D-Bus itself answers, pass. Nothing when the call may go on.
std::optional<RefusedCall> CheckAccessibilityCall(const Declarations& declared, const QDBusMessage& call);

}  // namespace vov
