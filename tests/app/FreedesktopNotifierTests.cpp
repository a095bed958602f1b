// The desktop's notification service as VOV calls it, on a bus of the test's own where a
// stand-in service answers as GNOME's, KDE's or dunst do: it may be away, and it may
// restart and give the ids of VOV's notifications to another program's.
#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTest>

#include "Soon.h"

#include <gtest/gtest.h>

#include "FreedesktopNotifier.h"
#include "PrivateSessionBus.h"

namespace {

using namespace std::chrono_literals;

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// A notification service; its ids start where a freshly started one's do.
class StandInService final : public QDBusVirtualObject {
public:
    struct Shown {
        uint Id;
        uint Replaces;
        QString Summary;
        QString Body;
    };

    explicit StandInService(QDBusConnection bus) : Bus(bus)
    {
        Bus.registerVirtualObject(Path, this);
        EXPECT_TRUE(Bus.registerService(Service));
    }
    ~StandInService() override
    {
        Bus.unregisterService(Service);
        Bus.unregisterObject(Path);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QStringLiteral("GetCapabilities")) {
            connection.send(message.createReply(QStringList{QStringLiteral("actions"), QStringLiteral("body")}));
            return true;
        }
        if (message.member() != QStringLiteral("Notify"))
            return false;
        const QList<QVariant> arguments = message.arguments();
        const uint replaces = arguments.value(1).toUInt();
        const uint id = replaces != 0 ? replaces : NextId++;
        Received.push_back({id, replaces, arguments.value(3).toString(), arguments.value(4).toString()});
        connection.send(message.createReply(QVariant::fromValue(id)));
        return true;
    }

    // Another program's notification, as the service gives it the next id.
    uint ShowAnotherProgramsNotification() { return NextId++; }

    void Emit(const QString& member, const QList<QVariant>& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(Path, Interface, member);
        signal.setArguments(arguments);
        Bus.send(signal);
    }

    std::vector<Shown> Received;

private:
    QDBusConnection Bus;
    uint NextId = 7;
};

vov::Alert Make(vov::AlertKind kind, std::string text)
{
    return {kind, vov::AlertTitle(kind), std::move(text), "Maison"};
}

TEST(FreedesktopNotifier, ForgetsTheIdsOfAServiceThatRestartedAndNeverTouchesAnotherProgramsNotification)
{
    PrivateSessionBus bus;
    auto first = std::make_unique<StandInService>(bus.Connect(1));
    vov::FreedesktopNotifier notifier(bus.Connect(2));
    QSignalSpy clicks(&notifier, &vov::Notifier::Clicked);

    notifier.Notify({Make(vov::AlertKind::LogStopped, "Dernier relev\u00E9 il y a 2 h")});
    ASSERT_SOON_EQ(first->Received.size(), std::size_t{1});
    EXPECT_EQ(first->Received[0].Summary, QStringLiteral("Relev\u00E9s interrompus"));
    EXPECT_EQ(first->Received[0].Body, QStringLiteral("Maison : Dernier relev\u00E9 il y a 2 h"));
    const uint stoppedId = first->Received[0].Id;

    // The service restarts; the new one gives that id to another program's notification.
    first.reset();
    StandInService second(bus.Connect(3));
    ASSERT_EQ(second.ShowAnotherProgramsNotification(), stoppedId);
    second.Emit(QStringLiteral("ActionInvoked"), {stoppedId, QStringLiteral("default")});

    notifier.Notify({Make(vov::AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 16h36")});
    ASSERT_SOON_EQ(second.Received.size(), std::size_t{1});
    EXPECT_EQ(second.Received[0].Replaces, 0u) << "the other program's notification replaced";
    EXPECT_EQ(clicks.count(), 0) << "a click on the other program's notification showed VOV";

    // VOV's own notifications with the new service still answer a click.
    second.Emit(QStringLiteral("ActionInvoked"), {second.Received[0].Id, QStringLiteral("default")});
    ASSERT_SOON_EQ(clicks.count(), 1);
}

TEST(FreedesktopNotifier, ResumeReplacesTheStopOfTheSameService)
{
    PrivateSessionBus bus;
    StandInService service(bus.Connect(1));
    vov::FreedesktopNotifier notifier(bus.Connect(2));
    notifier.Notify({Make(vov::AlertKind::LogStopped, "Dernier relev\u00E9 il y a 2 h")});
    ASSERT_SOON_EQ(service.Received.size(), std::size_t{1});
    notifier.Notify({Make(vov::AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 16h36")});
    ASSERT_SOON_EQ(service.Received.size(), std::size_t{2});
    EXPECT_EQ(service.Received[1].Replaces, service.Received[0].Id);
}

TEST(FreedesktopNotifier, KeepsWhatNoServiceTookAndTellsItWhenOneComes)
{
    PrivateSessionBus bus;
    vov::FreedesktopNotifier notifier(bus.Connect(2));
    notifier.Notify({Make(vov::AlertKind::BatteryLow, "\u00C9metteur 1"),
                     Make(vov::AlertKind::ReceptionLost, "\u00C9metteurs 1 \u00E0 8")});
    QTest::qWait(300);
    // Looks meanwhile find nothing new to tell; what is kept is not told twice.
    notifier.Notify({});
    notifier.Notify({});

    StandInService service(bus.Connect(1));
    ASSERT_SOON_EQ(service.Received.size(), std::size_t{2});
    EXPECT_EQ(service.Received[0].Summary, QStringLiteral("Pile faible"));
    EXPECT_EQ(service.Received[1].Body, QStringLiteral("Maison : \u00C9metteurs 1 \u00E0 8"));
    QTest::qWait(300);
    EXPECT_EQ(service.Received.size(), std::size_t{2});
}

}  // namespace
