// The system telling VOV that the computer woke up: logind's signal from a stand-in on a
// bus of the test's own. (Windows' messages need a desktop, which Wine has only in
// tests/wine-desktop: they are tried there.)
#include <chrono>

#include <QSignalSpy>
#include <QTest>

#include "Soon.h"

#include <gtest/gtest.h>

#include "ClockChanges.h"

#if defined(__linux__)
#include <QDBusConnection>
#include <QDBusMessage>

#include "PrivateSessionBus.h"
#endif

namespace {

#if defined(__linux__)

TEST(ClockChanges, TellsOfAResumeAsLogindSaysIt)
{
    PrivateSessionBus bus;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.BusAddress().toUtf8());
    QDBusConnection logind = bus.Connect(1);
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    vov::ClockChanges clock;
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    QSignalSpy changes(&clock, &vov::ClockChanges::Changed);
    const auto prepareForSleep = [&logind](bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        logind.send(signal);
    };
    prepareForSleep(true);
    QTest::qWait(200);
    EXPECT_EQ(changes.count(), 0) << "going to sleep is no wake-up";
    prepareForSleep(false);
    ASSERT_SOON_EQ(changes.count(), 1);
}

#endif

}  // namespace
