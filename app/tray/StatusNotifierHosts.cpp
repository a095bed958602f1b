#include "StatusNotifierHosts.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace vov {

namespace {

const QString WatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

// A question waits 2 s for its answer, the next ones 4, 8 and 16 s, each after a pause of
// 1, 2 and 4 s; a watcher that answers none of them serves no host that Qt could use.
constexpr int Attempts = 4;
constexpr int FirstTimeoutMilliseconds = 2000;
constexpr int FirstPauseMilliseconds = 1000;

QDBusMessage HostRegisteredQuery()
{
    QDBusMessage query = QDBusMessage::createMethodCall(
        WatcherName, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    query << WatcherName << QStringLiteral("IsStatusNotifierHostRegistered");
    // Asking must not start a watcher that a desktop file could activate: the question is
    // whether a tray runs.
    query.setAutoStartService(false);
    return query;
}

// The bus's answer to a question for a name that nobody owns.
bool NoWatcher(const QDBusMessage& reply)
{
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

StatusNotifierHosts::StatusNotifierHosts(QObject* parent)
    : HostAnswers(parent), Bus(QDBusConnection::sessionBus())
{
    if (!Bus.isConnected()) {
        Last = HostAnswer::NoWatcher;  // and none can come
        return;
    }
    Retry.setSingleShot(true);
    connect(&Retry, &QTimer::timeout, this, &StatusNotifierHosts::Ask);
    auto* watcherService =
        new QDBusServiceWatcher(WatcherName, Bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcherService, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    delete Pending;
                    Pending = nullptr;
                    Retry.stop();
                    Update(HostAnswer::NoWatcher);
                } else {
                    Last = HostAnswer::Unknown;
                    AskWatcher();
                }
            });
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        Bus.connect(WatcherName, WatcherPath, WatcherName, QLatin1String(signal), this, SLOT(AskWatcher()));
    AskWatcher();
}

void StatusNotifierHosts::AskWatcher()
{
    Failures = 0;
    Ask();
}

void StatusNotifierHosts::Ask()
{
    Retry.stop();
    delete Pending;  // its answer is out of date: the question is asked anew
    Pending = new QDBusPendingCallWatcher(
        Bus.asyncCall(HostRegisteredQuery(), FirstTimeoutMilliseconds << Failures), this);
    connect(Pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        Pending = nullptr;
        call->deleteLater();
        Answered(call->reply());
    });
}

void StatusNotifierHosts::Answered(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const bool registered = reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
        Update(registered ? HostAnswer::Host : HostAnswer::NoHost);
    } else if (NoWatcher(reply)) {
        Update(HostAnswer::NoWatcher);
    } else if (++Failures < Attempts) {
        Retry.start(FirstPauseMilliseconds << (Failures - 1));
    } else {
        Update(HostAnswer::NoHost);
    }
}

void StatusNotifierHosts::Update(HostAnswer answer)
{
    Failures = 0;
    const bool changed = answer != Last;
    Last = answer;
    if (changed)
        emit Changed();
}

}  // namespace vov
