#include "FreedesktopNotifier.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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

void FreedesktopNotifier::Notify(const Alert& alert)
{
    if (!Bus.isConnected())
        return;
    // Asked each time: the server may have changed since, and alerts are rare.
    auto* capabilities = new QDBusPendingCallWatcher(Bus.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(capabilities, &QDBusPendingCallWatcher::finished, this, [this, alert](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        if (!reply.isError())  // else no server: nothing to show it on, nothing to say
            Send(alert, reply.value().contains(QLatin1String("actions")));
    });
}

void FreedesktopNotifier::Send(const Alert& alert, bool withActions)
{
    if (!Listening) {
        Bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(ActionInvoked(uint, QString)));
        Bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(NotificationClosed(uint, uint)));
        Listening = true;
    }
    const uint replaces = alert.Kind == AlertKind::LogResumed ? StoppedId : 0;
    QStringList actions;
    if (withActions)
        actions << QStringLiteral("default") << QStringLiteral("Afficher");
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar{1}));  // normal
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(VOV_APP_ID));
    hints.insert(QStringLiteral("image-data"), SunImage());
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    notify << QStringLiteral("VOV") << replaces << QStringLiteral(VOV_APP_ID) << QString::fromStdString(alert.Title)
           << QString::fromStdString(alert.Text) << actions << hints << -1;
    auto* sent = new QDBusPendingCallWatcher(Bus.asyncCall(notify), this);
    const AlertKind kind = alert.Kind;
    connect(sent, &QDBusPendingCallWatcher::finished, this, [this, kind](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (!reply.isError())
            Shown(kind, reply.value());
    });
}

void FreedesktopNotifier::Shown(AlertKind kind, uint id)
{
    Ours.insert(id);
    if (kind == AlertKind::LogStopped)
        StoppedId = id;
    else if (kind == AlertKind::LogResumed)
        StoppedId = 0;  // replaced: a later outage gets a bubble of its own
}

void FreedesktopNotifier::ActionInvoked(uint id, const QString& action)
{
    if (Ours.contains(id) && action == QLatin1String("default"))
        emit Clicked();
}

void FreedesktopNotifier::NotificationClosed(uint id, uint)
{
    Ours.remove(id);
    if (id == StoppedId)
        StoppedId = 0;
}

std::unique_ptr<Notifier> DesktopNotifier(TTrayIcon&)
{
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus());
}

}  // namespace vov
