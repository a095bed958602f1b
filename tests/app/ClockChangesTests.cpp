// The system telling VOV that the computer woke up or its clock was set: logind's signal
// from a stand-in on a bus of the test's own (Linux), the messages Windows sends every
// top-level window (under Wine), and the watch that then gives the logger its grace anew.
#include <chrono>

#include <QSignalSpy>
#include <QTest>

#include "Soon.h"

#include <gtest/gtest.h>

#include "ClockChanges.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <QDBusConnection>
#include <QDBusMessage>

#include "PrivateSessionBus.h"
#endif

namespace {

#ifdef _WIN32

void Broadcast(UINT message, WPARAM wParam)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

TEST(ClockChanges, TellsOfAResumeAndOfAClockSetAsWindowsBroadcastsThem)
{
    vov::ClockChanges clock;
    QSignalSpy changes(&clock, &vov::ClockChanges::Changed);
    Broadcast(WM_POWERBROADCAST, PBT_APMSUSPEND);
    QTest::qWait(100);
    EXPECT_EQ(changes.count(), 0) << "going to sleep is no wake-up";
    Broadcast(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
    ASSERT_SOON_EQ(changes.count(), 1);
    Broadcast(WM_TIMECHANGE, 0);
    ASSERT_SOON_EQ(changes.count(), 2);
}

#elif defined(__linux__)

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
