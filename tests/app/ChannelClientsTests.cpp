#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include "RawClient.h"
#include "ShowProtocol.h"

#ifdef Q_OS_WIN
#include "PipeRendezvous.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include "SocketRendezvous.h"
#endif

// Programs other than VOV on a station's socket (its named pipe on Windows): whatever they
// send, only the request shows the window; they cannot hold a later start up.

namespace {

using namespace std::chrono_literals;

class ChannelClientsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString key = QUuid::createUuid().toString(QUuid::Id128).left(24);
#ifdef Q_OS_WIN
        auto pipe = std::make_unique<vov::PipeRendezvous>(key);
        vov::PipeRendezvous& served = *pipe;
        Rendezvous = std::move(pipe);
#else
        auto socket = std::make_unique<vov::SocketRendezvous>(Runtime.path(), key);
        Channel = socket->SocketPath().toStdString();
        Rendezvous = std::move(socket);
#endif
        vov::StationTake take = Rendezvous->TryTake();
        ASSERT_EQ(take.Outcome, vov::StationTake::Taken);
        Held = std::move(take.Channel);
#ifdef Q_OS_WIN
        Channel = QString::fromStdWString(served.ServedPipe()).toStdString();  // random, known once taken
        ASSERT_FALSE(Channel.empty());
#endif
        Held->Serve({[] { return true; }, [this] { ++Shows; }});
        QCoreApplication::processEvents();  // the event loop runs: done starting
    }

    // What a client that sends `bytes` gets back, while this thread serves the station.
    std::string Exchange(const std::string& bytes, bool* connected = nullptr)
    {
        auto answer = std::async(std::launch::async, [&] { return RawExchange(Channel, bytes, 1s, connected); });
        while (answer.wait_for(0ms) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer.get();
    }

    QTemporaryDir Runtime;
    std::unique_ptr<vov::StationRendezvous> Rendezvous;
    std::unique_ptr<vov::ShowChannel> Held;
    std::string Channel;
    int Shows = 0;
};

struct ClientCase {
    const char* Name;
    std::string Bytes;
    bool Shows;
};

const std::string Request(vov::ShowRequest);

// The request is the first bytes a client sends; what comes after them is never read.
const ClientCase ClientCases[] = {
    {"TheRequest", Request, true},
    {"NothingAtAll", "", false},
    {"PartOfTheRequest", "VOV sh", false},
    {"OtherLetterCase", "VOV SHOW\n", false},
    {"WithoutItsLineEnd", "VOV show", false},
    {"SomethingInFront", "xVOV show\n", false},
    {"Binary", std::string(100000, '\0'), false},
    {"RequestThenMore", std::string(Request).append(Request).append(std::string(5000, 'x')), true},
};

TEST_F(ChannelClientsTest, OnlyTheRequestShowsTheWindowAndIsAnswered)
{
    for (const ClientCase& c : ClientCases) {
        SCOPED_TRACE(c.Name);
        Shows = 0;
        bool connected = false;
        const std::string answer = Exchange(c.Bytes, &connected);
        ASSERT_TRUE(connected);
        EXPECT_EQ(Shows, c.Shows ? 1 : 0);
        if (c.Bytes == Request) {
            EXPECT_EQ(answer, vov::ShowAnswerText);
        } else if (!c.Shows) {
            EXPECT_EQ(answer, "");  // dropped without a word
        }
    }
    Shows = 0;
    EXPECT_EQ(Exchange(Request), vov::ShowAnswerText);  // still there after all that
    EXPECT_EQ(Shows, 1);
}

TEST_F(ChannelClientsTest, SilentClientsHoldNoStartUp)
{
    std::vector<std::unique_ptr<SilentClient>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<SilentClient>(Channel));
        EXPECT_TRUE(silent.back()->Connected());
    }
    EXPECT_EQ(Exchange(Request), vov::ShowAnswerText);
    EXPECT_EQ(Shows, 1);
}

#ifndef Q_OS_WIN

TEST_F(ChannelClientsTest, TheSocketIsTheUsersAlone)
{
    struct stat info {};
    ASSERT_EQ(::stat(Channel.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, ::getuid());
}

#endif

}  // namespace
