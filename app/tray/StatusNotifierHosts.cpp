#include "StatusNotifierHosts.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace vov {

namespace {

const QString WatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int StartUpQueryMilliseconds = 2000;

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

bool HostRegisteredAnswer(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

}  // namespace

StatusNotifierHosts::StatusNotifierHosts(QObject* parent)
    : QObject(parent), Bus(QDBusConnection::sessionBus())
{
    if (!Bus.isConnected())
        return;
    auto* watcherService =
        new QDBusServiceWatcher(WatcherName, Bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcherService, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &StatusNotifierHosts::AskWatcher);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        Bus.connect(WatcherName, WatcherPath, WatcherName, QLatin1String(signal), this, SLOT(AskWatcher()));

    HostRegistered =
        HostRegisteredAnswer(Bus.call(HostRegisteredQuery(), QDBus::Block, StartUpQueryMilliseconds));
}

void StatusNotifierHosts::AskWatcher()
{
    auto* pending = new QDBusPendingCallWatcher(Bus.asyncCall(HostRegisteredQuery()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        Update(HostRegisteredAnswer(call->reply()));
    });
}

void StatusNotifierHosts::Update(bool hostRegistered)
{
    const bool appeared = hostRegistered && !HostRegistered;
    HostRegistered = hostRegistered;
    if (appeared)
        emit Appeared();
}

}  // namespace vov
