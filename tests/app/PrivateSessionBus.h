#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A D-Bus session bus of the test's own, and one connection to it per program.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        // A bus like a session's, but that starts no service of the machine's on demand
        // (dunst for the notifications, say): what runs on it is the test's.
        const QString config = Folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)") < 0)
            ADD_FAILURE() << "cannot write " << config.toStdString();
        file.close();
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--nopidfile"), QStringLiteral("--address=unix:dir=") + Folder.path(),
                      QStringLiteral("--print-address=1")});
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

    // Where programs reach it, as DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS say.
    QString BusAddress() const { return Address; }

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
