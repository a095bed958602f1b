#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "SocketRendezvous.h"
#include "StationClaim.h"

// Where the VOVs of a folder meet when there is no session bus (macOS, a Linux session
// without one): the user's private runtime folder, and what may be found there.

namespace {

using namespace std::chrono_literals;

// Sets an environment variable for the life of the object (unset with nullopt).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : Name(name), Saved(qgetenv(name)), WasSet(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(Name, *value);
        else
            qunsetenv(Name);
    }
    ~ScopedVariable()
    {
        if (WasSet)
            qputenv(Name, Saved);
        else
            qunsetenv(Name);
    }

private:
    const char* Name;
    QByteArray Saved;
    bool WasSet;
};

QByteArray MakeFolder(const QTemporaryDir& root, const char* name, mode_t mode)
{
    const QByteArray path = QFile::encodeName(root.filePath(QString::fromLatin1(name)));
    ::mkdir(path.constData(), 0700);
    ::chmod(path.constData(), mode);
    return path;
}

class PrivateFolderTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    QByteArray Temporary = MakeFolder(Root, "tmp", 01777);
    QByteArray Own = Temporary + "/vov-" + QByteArray::number(::getuid());
    ScopedVariable TemporaryFolder{"TMPDIR", Temporary};
};

TEST_F(PrivateFolderTest, TheSessionsRuntimeFolderWhenItIsPrivate)
{
    const QByteArray runtime = MakeFolder(Root, "runtime", 0700);
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(vov::PrivateRuntimeFolder(), QFile::decodeName(runtime));
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(Own)));  // nothing made elsewhere
}

TEST_F(PrivateFolderTest, ElseAFolderOfTheUsersOwnInTheTemporaryFolder)
{
    const QByteArray open = MakeFolder(Root, "open", 0755);
    const QByteArray missing = Root.path().toUtf8() + "/missing";
    for (const std::optional<QByteArray>& runtime :
         {std::optional<QByteArray>(), std::optional<QByteArray>(""), std::optional<QByteArray>("relative/run"),
          std::optional(open), std::optional(missing)}) {
        SCOPED_TRACE(runtime ? runtime->toStdString() : "unset");
        ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
        const QString folder = vov::PrivateRuntimeFolder();
        EXPECT_EQ(folder, QFile::decodeName(Own));  // never the root, never a path of nothing
        struct stat info {};
        ASSERT_EQ(::lstat(Own.constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

TEST_F(PrivateFolderTest, NoFolderRatherThanOneOthersCanReach)
{
    ScopedVariable variable("XDG_RUNTIME_DIR", std::nullopt);
    // Someone made it first, open to all.
    ASSERT_EQ(::mkdir(Own.constData(), 0700), 0);
    ASSERT_EQ(::chmod(Own.constData(), 0777), 0);
    EXPECT_EQ(vov::PrivateRuntimeFolder(), QString());
    ASSERT_EQ(::rmdir(Own.constData()), 0);
    // A link to a private folder is a link all the same: who made it, and where does it lead?
    const QByteArray elsewhere = MakeFolder(Root, "elsewhere", 0700);
    ASSERT_EQ(::symlink(elsewhere.constData(), Own.constData()), 0);
    EXPECT_EQ(vov::PrivateRuntimeFolder(), QString());
    ASSERT_EQ(::unlink(Own.constData()), 0);
    if (::getuid() == 0) {  // only root can give a folder away
        ASSERT_EQ(::mkdir(Own.constData(), 0700), 0);
        ASSERT_EQ(::chown(Own.constData(), 65534, 65534), 0);
        EXPECT_EQ(vov::PrivateRuntimeFolder(), QString());
    }
}

// What a lock file may hold, or be, when the VOV that wrote it is gone: none of it holds up
// the next start, whose lock comes from the system, not from the file.
struct LeftoverCase {
    const char* Name;
    std::string Contents;
    mode_t Mode;
};

const LeftoverCase LeftoverCases[] = {
    {"Empty", "", 0600},
    {"ThisProcessesOwnId", std::to_string(::getpid()) + "\nvov\nhost\n", 0600},
    {"AnotherLiveProcess", "1\ninit\nhost\n", 0600},
    {"Garbage", std::string(100000, '\xFF'), 0600},
    {"ReadOnly", "", 0400},
};

TEST(LeftoverTest, NoLockFileHoldsUpAStart)
{
    for (const LeftoverCase& c : LeftoverCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir runtime;
        vov::SocketRendezvous rendezvous(runtime.path(), QStringLiteral("key"));
        std::ofstream(rendezvous.LockPath().toStdString(), std::ios::binary) << c.Contents;
        ::chmod(QFile::encodeName(rendezvous.LockPath()).constData(), c.Mode);
        vov::StationTake take = rendezvous.TryTake();
        EXPECT_EQ(take.Outcome, vov::StationTake::Taken);
        EXPECT_EQ(vov::SocketRendezvous(runtime.path(), QStringLiteral("key")).TryTake().Outcome,
                  vov::StationTake::Held);
    }
}

TEST(LeftoverTest, TheSocketOfAKilledVovIsReplaced)
{
    QTemporaryDir runtime;
    vov::SocketRendezvous rendezvous(runtime.path(), QStringLiteral("key"));
    {  // bound, then its process gone: the file stays, nobody listens
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(rendezvous.SocketPath());
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // The start takes the station at once, and answers from the socket it made.
    vov::StationClaim claim = vov::ClaimStation(rendezvous, {1s, 1s});
    ASSERT_EQ(claim.Outcome, vov::StationClaim::Runs);
    ASSERT_NE(claim.Channel, nullptr);
    int shows = 0;
    claim.Channel->Serve({[] { return true; }, [&] { ++shows; }});
    QCoreApplication::processEvents();  // the event loop runs: done starting
    vov::SocketRendezvous later(runtime.path(), QStringLiteral("key"));
    auto answer = std::async(std::launch::async, [&] { return later.AskToShow(std::chrono::steady_clock::now() + 5s); });
    while (answer.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(answer.get(), vov::ShowAnswer::Shown);
    EXPECT_EQ(shows, 1);
}

}  // namespace
