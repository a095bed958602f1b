/*
 * Tests that one program instance at a time holds a station folder, and that a later start passes
 * its request to the one running. A lock made from a station folder and a runtime folder also
 * yields the channel name, on which the holder's server listens and later starts send. Servers and
 * clients share the test's single thread, so a request is signalled only while the event loop
 * runs, which is why the tests wait on a spy after sending.
 */
#include <chrono>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "InstanceLock.h"
#include "ShowRequests.h"
#include "StationClaim.h"

namespace {

using namespace std::chrono_literals;

// Station folders and a runtime folder of the test's own.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString Station(const QString& name) const
    {
        // mkpath also succeeds on an existing folder, so asking twice for one name gives the same
        // station.
        QDir(Folders.path()).mkpath(name);
        return Folders.filePath(name);
    }
    QString Runtime() const
    {
        QDir(Folders.path()).mkpath(QStringLiteral("runtime"));
        return Folders.filePath(QStringLiteral("runtime"));
    }

    // Outlives the locks and servers, which are locals of the test bodies, and removes the folders
    // afterwards.
    QTemporaryDir Folders;
};

TEST_F(SingleInstanceTest, AFolderHasOneKeyHoweverItIsNamed)
{
    const QString station = Station(QStringLiteral("meteo"));
    ASSERT_TRUE(QFile::link(station, Folders.filePath(QStringLiteral("link"))));
    const QString key = vov::InstanceLock::StationKey(station);
    EXPECT_EQ(vov::InstanceLock::StationKey(Folders.filePath(QStringLiteral("link"))), key);
    EXPECT_EQ(vov::InstanceLock::StationKey(station + QStringLiteral("/../meteo/.")), key);
    EXPECT_NE(vov::InstanceLock::StationKey(Station(QStringLiteral("other"))), key);
}

TEST_F(SingleInstanceTest, OneLockPerStation)
{
    vov::InstanceLock first(Station(QStringLiteral("a")), Runtime());
    vov::InstanceLock again(Station(QStringLiteral("a")), Runtime());
    vov::InstanceLock other(Station(QStringLiteral("b")), Runtime());
    ASSERT_TRUE(first.TryLock());
    // Refused although both locks belong to one process: the holder is the object, not the
    // process.
    EXPECT_FALSE(again.TryLock());
    EXPECT_TRUE(other.TryLock());
    // The name is known without holding the lock, so a refused start can still find the holder.
    EXPECT_EQ(again.ChannelName(), first.ChannelName());
    EXPECT_NE(other.ChannelName(), first.ChannelName());
    // Nothing in the station folder.
    EXPECT_TRUE(QDir(Station(QStringLiteral("a"))).isEmpty());
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderEveryStartRuns)
{
    const QString notAFolder = Folders.filePath(QStringLiteral("file"));
    // The temporary QFile creates an empty file and closes it at once; no lock file can be made
    // beneath a regular file.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    vov::InstanceLock lock(Station(QStringLiteral("a")), notAFolder);
    EXPECT_TRUE(lock.TryLock());
}

// What a client sends on the channel, and whether that shows the window.
struct ClientCase {
    const char* Name;
    QByteArray Bytes;
    bool Shows;
};

// A thousand requests on one connection must count as one: the loop expects exactly 1 signal, not
// 1000.
const ClientCase ClientCases[] = {
    {"TheRequest", vov::ShowRequest, true},
    {"NothingAtAll", "", false},
    {"PartOfTheRequest", "VOV sh", false},
    {"OtherLetterCase", "VOV SHOW\n", false},
    {"SomethingInFront", "xVOV show\n", false},
    {"Binary", QByteArray(100000, '\0'), false},
    {"RequestThenMore", QByteArray(vov::ShowRequest).repeated(1000), true},
};

TEST_F(SingleInstanceTest, ServerActsOnTheExactRequestOnly)
{
    vov::InstanceLock lock(Station(QStringLiteral("a")), Runtime());
    vov::ShowRequestServer server;
    ASSERT_TRUE(server.Listen(lock.ChannelName()));
    QSignalSpy shown(&server, &vov::ShowRequestServer::ShowRequested);
    for (const ClientCase& c : ClientCases) {
        SCOPED_TRACE(c.Name);
        QLocalSocket client;
        client.connectToServer(lock.ChannelName());
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(c.Bytes);
        // Result ignored: with empty bytes there is nothing to write, and it returns false.
        client.waitForBytesWritten(100);
        client.disconnectFromServer();
        // A fixed wait, since the cases that show nothing give no signal to wait for.
        QTest::qWait(200);
        EXPECT_EQ(shown.count(), c.Shows ? 1 : 0);
        // Without this, the first case's signal would be counted in the second, which expects 0.
        shown.clear();
    }
    // Still listening, and clients that say nothing hold nobody up.
    QLocalSocket silent;
    silent.connectToServer(lock.ChannelName());
    ASSERT_TRUE(silent.waitForConnected(1000));
    EXPECT_TRUE(vov::SendShowRequest(lock.ChannelName(), 1000ms));
    // The spy's wait counts only signals arriving after it begins, so the request must still be
    // pending here.
    EXPECT_TRUE(shown.wait(1000));
}

TEST_F(SingleInstanceTest, LaterStartHandsOverToTheRunningOne)
{
    vov::InstanceLock running(Station(QStringLiteral("a")), Runtime());
    ASSERT_EQ(vov::ClaimStation(running, 1s), vov::StationClaim::Won);
    vov::ShowRequestServer server;
    ASSERT_TRUE(server.Listen(running.ChannelName()));
    QSignalSpy shown(&server, &vov::ShowRequestServer::ShowRequested);

    vov::InstanceLock later(Station(QStringLiteral("a")), Runtime());
    EXPECT_EQ(vov::ClaimStation(later, 1s), vov::StationClaim::HandedOver);
    EXPECT_TRUE(shown.wait(1000));
}

TEST_F(SingleInstanceTest, LockHolderThatNeverListensIsReported)
{
    vov::InstanceLock running(Station(QStringLiteral("a")), Runtime());
    ASSERT_TRUE(running.TryLock());
    vov::InstanceLock later(Station(QStringLiteral("a")), Runtime());
    // The lock is held but no server listens, so the short patience runs out.
    EXPECT_EQ(vov::ClaimStation(later, 100ms), vov::StationClaim::Unanswered);
}

}  // namespace
