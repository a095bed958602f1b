#include "ClockChanges.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QDBusConnection>
#include <QSocketNotifier>

namespace vov {

namespace {

const QString Logind = QStringLiteral("org.freedesktop.login1");

QString SystemBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? QStringLiteral("unix:path=/var/run/dbus/system_bus_socket") : address;
}

// Arms `timer` a century ahead on the calendar's clock, to be cancelled when that clock
// jumps.
bool Arm(int timer)
{
    constexpr std::time_t Century = 100LL * 365 * 24 * 60 * 60;
    itimerspec far{};
    far.it_value.tv_sec = std::time(nullptr) + Century;
    return ::timerfd_settime(timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
}

// logind says that the computer goes to sleep, then that it woke up.
class LogindSleep final : public QObject {
    Q_OBJECT

public:
    explicit LogindSleep(ClockChanges& changes) : QObject(&changes), Changes(changes) {}

public slots:
    void PrepareForSleep(bool goingToSleep)
    {
        if (!goingToSleep)
            emit Changes.Changed();
    }

private:
    ClockChanges& Changes;
};

}  // namespace

struct ClockChanges::Sources {
    int Timer = -1;
    QSocketNotifier* TimerReady = nullptr;
    QString BusName;
};

ClockChanges::ClockChanges(QObject* parent) : QObject(parent), Listening(std::make_unique<Sources>())
{
    Listening->Timer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (Listening->Timer >= 0 && Arm(Listening->Timer)) {
        Listening->TimerReady = new QSocketNotifier(Listening->Timer, QSocketNotifier::Read, this);
        connect(Listening->TimerReady, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            const bool cancelled = ::read(Listening->Timer, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
            if (!Arm(Listening->Timer))
                Listening->TimerReady->setEnabled(false);  // never a loop on a timer that cannot be armed
            if (cancelled)
                emit Changed();
        });
    }
    // A connection of its own: the bus named by the environment now, whatever Qt's shared
    // system bus connection was made with.
    static QAtomicInt made;
    Listening->BusName = QStringLiteral("vov-clock-%1").arg(made.fetchAndAddRelaxed(1));
    QDBusConnection bus = QDBusConnection::connectToBus(SystemBusAddress(), Listening->BusName);
    if (bus.isConnected()) {
        bus.connect(Logind, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), new LogindSleep(*this), SLOT(PrepareForSleep(bool)));
    }
}

ClockChanges::~ClockChanges()
{
    QDBusConnection::disconnectFromBus(Listening->BusName);
    if (Listening->Timer >= 0)
        ::close(Listening->Timer);
}

}  // namespace vov

#include "ClockChangesLinux.moc"
