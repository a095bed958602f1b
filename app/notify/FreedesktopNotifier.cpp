#include "FreedesktopNotifier.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QImage>
#include <QVariantMap>

namespace vov {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: raw RGBA pixels, so that the sun shows also where it is not
// installed in the icon theme.
struct NotificationImage {
    QImage Pixels;
};

QDBusArgument& operator<<(QDBusArgument& out, const NotificationImage& image)
{
    const QImage& pixels = image.Pixels;
    out.beginStructure();
    out << pixels.width() << pixels.height() << static_cast<int>(pixels.bytesPerLine()) << true << 8 << 4
        << QByteArray(reinterpret_cast<const char*>(pixels.constBits()), static_cast<int>(pixels.sizeInBytes()));
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, NotificationImage&)
{
    return in;  // never received
}

QVariant SunImage()
{
    static const QVariant image = [] {
        qDBusRegisterMetaType<NotificationImage>();
        const QImage pixels = QApplication::windowIcon().pixmap(64, 64).toImage().convertToFormat(
            QImage::Format_RGBA8888);
        return QVariant::fromValue(NotificationImage{pixels});
    }();
    return image;
}

QDBusMessage Call(const QString& method)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject* parent) : Notifier(parent), Bus(bus) {}

void FreedesktopNotifier::Notify(const std::vector<Alert>& alerts)
{
    for (const Alert& alert : alerts)
        Pending.Add(alert);
    if (Pending.Empty() || !Bus.isConnected())
        return;
    if (!Servers) {
        Servers = new QDBusServiceWatcher(Service, Bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(Servers, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    ServerIs(newOwner);
                    SendNext();  // what the one that went away did not take
                });
        Bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(ActionInvoked(uint, QString, QDBusMessage)));
        Bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(NotificationClosed(uint, uint, QDBusMessage)));
    }
    SendNext();
}

void FreedesktopNotifier::SendNext()
{
    if (Sending || Pending.Empty())
        return;
    Sending = true;
    // Asked each time: the server may have changed since, and alerts are rare. The answer
    // also says who the server is now.
    auto* capabilities = new QDBusPendingCallWatcher(Bus.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(capabilities, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        if (reply.isError()) {  // no server now: the alerts wait for one
            Sending = false;
            return;
        }
        Send(reply.reply().service(), reply.value().contains(QLatin1String("actions")));
    });
}

void FreedesktopNotifier::Send(const QString& server, bool withActions)
{
    ServerIs(server);
    const Alert alert = Pending.TakeFront();
    const uint replaces = alert.Kind == AlertKind::LogResumed ? StoppedId : 0;
    QStringList actions;
    if (withActions)
        actions << QStringLiteral("default") << QStringLiteral("Afficher");
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{1}));  // normal
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(VOV_APP_ID));
    hints.insert(QStringLiteral("image-data"), SunImage());
    QDBusMessage notify = QDBusMessage::createMethodCall(server, Path, Interface, QStringLiteral("Notify"));
    notify << QStringLiteral("VOV") << replaces << QStringLiteral(VOV_APP_ID) << QString::fromStdString(alert.Title)
           << QString::fromStdString(AlertBody(alert)) << actions << hints << -1;
    // Sent to the server that answered just now, by its unique name: should another have
    // taken its place meanwhile, the call fails rather than replace that one's bubble.
    auto* sent = new QDBusPendingCallWatcher(Bus.asyncCall(notify), this);
    connect(sent, &QDBusPendingCallWatcher::finished, this, [this, server, alert](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        Sending = false;
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            Pending.PutBack(alert);  // for the next server or the next look
            return;
        }
        if (server == Server)
            Shown(alert.Kind, reply.value());
        SendNext();
    });
}

void FreedesktopNotifier::ServerIs(const QString& server)
{
    if (server == Server)
        return;
    Server = server;
    Ours.clear();
    StoppedId = 0;
}

void FreedesktopNotifier::Shown(AlertKind kind, uint id)
{
    Ours.insert(id);
    if (kind == AlertKind::LogStopped)
        StoppedId = id;
    else if (kind == AlertKind::LogResumed)
        StoppedId = 0;  // replaced: a later outage gets a bubble of its own
}

void FreedesktopNotifier::ActionInvoked(uint id, const QString& action, const QDBusMessage& signal)
{
    if (signal.service() == Server && Ours.contains(id) && action == QLatin1String("default"))
        emit Clicked();
}

void FreedesktopNotifier::NotificationClosed(uint id, uint, const QDBusMessage& signal)
{
    if (signal.service() != Server)
        return;
    Ours.remove(id);
    if (id == StoppedId)
        StoppedId = 0;
}

std::unique_ptr<Notifier> DesktopNotifier(TTrayIcon&)
{
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus());
}

}  // namespace vov
