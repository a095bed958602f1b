#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A D-Bus session bus of the test's own, and one connection to it per program.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                      QStringLiteral("--address=unix:dir=") + Folder.path(), QStringLiteral("--print-address=1")});
        if (!Daemon.waitForStarted(5000) || !Daemon.waitForReadyRead(5000))
            ADD_FAILURE() << "dbus-daemon (package dbus) did not start: " << Daemon.errorString().toStdString();
        Address = QString::fromUtf8(Daemon.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        for (const QString& name : Names)
            QDBusConnection::disconnectFromBus(name);
        Daemon.kill();
        Daemon.waitForFinished();
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    QDBusConnection Connect(int program)
    {
        return ConnectAs(QStringLiteral("program-%1-of-%2").arg(program).arg(reinterpret_cast<quintptr>(this)));
    }

    // A connection under the name that Qt gives it (QDBusConnection(name) finds it).
    QDBusConnection ConnectAs(const QString& name)
    {
        if (!Names.contains(name))
            Names << name;
        QDBusConnection bus = QDBusConnection::connectToBus(Address, name);
        EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        return bus;
    }

private:
    QTemporaryDir Folder;
    QProcess Daemon;
    QString Address;
    QStringList Names;
};
