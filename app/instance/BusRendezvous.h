#pragma once

#include <QDBusConnection>
#include <QString>

#include "StationRendezvous.h"

namespace vov {

// A station on the D-Bus session bus: its VOV owns a well-known name made from the station's
// key, and serves the method Show on it, which answers once the VOV is going to show itself.
// It puts the object with that method on the bus once its event loop runs: until then a call
// is answered at once that there is no such object, and the later start knows that the VOV
// is starting. The bus gives a name to one connection at a time, frees it when that process
// ends, and is reachable by its user only.
class BusRendezvous final : public StationRendezvous {
public:
    BusRendezvous(QDBusConnection bus, const QString& stationKey);

    StationTake TryTake() override;
    ShowAnswer AskToShow(std::chrono::steady_clock::time_point deadline) override;

    // The well-known name of the station `stationKey`.
    static QString ServiceName(const QString& stationKey);

    // Where the station's object lives, and its interface.
    static const QString ObjectPath;
    static const QString Interface;

    // The error that a VOV which is ending answers with.
    static const QString EndingError;

private:
    QDBusConnection Bus;
    QString Service;
};

}  // namespace vov
