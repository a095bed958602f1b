#include "BusRendezvous.h"

#include <algorithm>
#include <functional>

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QObject>
#include <QTimer>

namespace vov {

const QString BusRendezvous::ObjectPath = QStringLiteral("/io/github/vovweather/vov/Station");
const QString BusRendezvous::Interface = QStringLiteral("io.github.vovweather.vov.Station");
const QString BusRendezvous::EndingError = QStringLiteral("io.github.vovweather.vov.Error.Ending");

namespace {

// The object a later start calls; exported alone on the station's connection.
class StationObject final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.vovweather.vov.Station")

public:
    explicit StationObject(std::function<bool()> canShow, std::function<void()> show)
        : CanShow(std::move(canShow)), Show_(std::move(show))
    {
    }

public slots:
    Q_SCRIPTABLE void Show()
    {
        if (!CanShow()) {
            sendErrorReply(BusRendezvous::EndingError, QStringLiteral("VOV is ending"));
            return;
        }
        // Answered before showing: an error dialog that the refresh may open holds no one up.
        setDelayedReply(true);
        connection().send(message().createReply());
        Show_();
    }

private:
    std::function<bool()> CanShow;
    std::function<void()> Show_;
};

class BusChannel final : public ShowChannel {
public:
    BusChannel(QDBusConnection bus, QString service)
        : Bus(std::move(bus)), Service(std::move(service)),
          Object([this] { return CanShow(); }, [this] { Show(); })
    {
    }
    ~BusChannel() override { BusChannel::Release(); }

    StationTake::Result Register()
    {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = Bus.interface()->registerService(
            Service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid())  // the bus refused the name itself
            return StationTake::Unavailable;
        Owned = reply.value() == QDBusConnectionInterface::ServiceRegistered;
        return Owned ? StationTake::Taken : StationTake::Held;
    }

    void Release() override
    {
        if (Owned)
            Bus.unregisterService(Service);
        if (Registered)
            Bus.unregisterObject(BusRendezvous::ObjectPath);
        Owned = Registered = false;
    }

private:
    // The object goes on the bus once the event loop runs: until then the name's owner
    // answers that it has no such object, which tells later starts that it is starting.
    void StartServing() override
    {
        QTimer::singleShot(0, &Object, [this] {
            if (Owned && !Registered)
                Registered = Bus.registerObject(BusRendezvous::ObjectPath, &Object,
                                                QDBusConnection::ExportScriptableSlots);
        });
    }

    QDBusConnection Bus;
    QString Service;
    StationObject Object;
    bool Registered = false;
    bool Owned = false;
};

bool IsOneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

}  // namespace

BusRendezvous::BusRendezvous(QDBusConnection bus, const QString& stationKey)
    : Bus(std::move(bus)), Service(ServiceName(stationKey))
{
}

QString BusRendezvous::ServiceName(const QString& stationKey)
{
    // Each element of a bus name must start with a letter; the key is hexadecimal.
    return QStringLiteral("io.github.vovweather.vov.Station_") + stationKey;
}

StationTake BusRendezvous::TryTake()
{
    if (!Bus.isConnected() || !Bus.interface())
        return {};
    auto channel = std::make_unique<BusChannel>(Bus, Service);
    const StationTake::Result result = channel->Register();
    if (result != StationTake::Taken)
        return {result, nullptr};
    return {StationTake::Taken, std::move(channel)};
}

ShowAnswer BusRendezvous::AskToShow(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    QDBusMessage call = QDBusMessage::createMethodCall(Service, ObjectPath, Interface, QStringLiteral("Show"));
    call.setAutoStartService(false);
    const QDBusMessage reply = Bus.call(call, QDBus::Block, static_cast<int>(std::max<long long>(left, 1)));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return ShowAnswer::Shown;
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
        return ShowAnswer::Starting;  // the name's owner, whose object is not there yet
    // No reply at all: the VOV ended meanwhile (the bus then answers for it), or it is still
    // there and did not answer in time.
    if (IsOneOf(reply.errorName(), {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                                    "org.freedesktop.DBus.Error.TimedOut"})) {
        const QDBusReply<bool> stillThere = Bus.interface()->isServiceRegistered(Service);
        if (stillThere.isValid() && stillThere.value())
            return ShowAnswer::NoAnswer;
    }
    return ShowAnswer::NotNow;
}

}  // namespace vov

#include "BusRendezvous.moc"
