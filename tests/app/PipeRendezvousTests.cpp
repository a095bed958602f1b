#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "PipeRendezvous.h"
#include "StationClaim.h"
#include "WindowsUser.h"

// A station on Windows: a mutex and a shared memory in the session's own name space, and a
// pipe of a random name in the machine-wide one. What Wine cannot show, for it runs every
// program as one user in one session: a second session of the same user (another "Local\"
// name space), and that the DACLs keep other users out (Wine does not enforce a pipe's DACL;
// the DACLs are checked as written).

namespace {

using namespace std::chrono_literals;

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

class PipeTest : public ::testing::Test {
protected:
    QString Key = QUuid::createUuid().toString(QUuid::Id128).left(24);
    vov::PipeRendezvous Rendezvous{Key};
    vov::PipeRendezvous Later{Key};  // a later start's view
};

std::wstring SingleAllowedSid(HANDLE object)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return L"(no security information)";
    std::wstring result = L"(not a single allowing entry)";
    void* ace = nullptr;
    LPWSTR sid = nullptr;
    if (dacl && dacl->AceCount == 1 && ::GetAce(dacl, 0, &ace) &&
        static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE &&
        ::ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &sid)) {
        result = sid;
        ::LocalFree(sid);
    }
    ::LocalFree(descriptor);
    return result;
}

TEST_F(PipeTest, TheMutexTheSharedMemoryAndThePipeAreTheUsersAlone)
{
    vov::StationTake take = Rendezvous.TryTake();
    ASSERT_EQ(take.Outcome, vov::StationTake::Taken);
    const std::wstring pipe = Later.ServedPipe();
    ASSERT_FALSE(pipe.empty());
    const struct {
        const char* What;
        UniqueHandle Object;
    } objects[] = {
        {"mutex", UniqueHandle(::OpenMutexW(READ_CONTROL, FALSE, Rendezvous.MutexName().c_str()))},
        {"shared memory", UniqueHandle(::OpenFileMappingW(READ_CONTROL, FALSE, Rendezvous.PublishedName().c_str()))},
        {"pipe", UniqueHandle(::CreateFileW(pipe.c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr))},
    };
    for (const auto& object : objects) {
        ASSERT_TRUE(object.Object && object.Object.get() != INVALID_HANDLE_VALUE) << object.What;
        EXPECT_EQ(vov::ObjectOwnerSid(object.Object.get()), vov::CurrentUserSid()) << object.What;
        EXPECT_EQ(SingleAllowedSid(object.Object.get()), vov::CurrentUserSid()) << object.What;
    }
}

TEST_F(PipeTest, ThePipeNameIsRandomAndLetGoWithTheStation)
{
    vov::StationTake first = Rendezvous.TryTake();
    ASSERT_EQ(first.Outcome, vov::StationTake::Taken);
    const std::wstring pipe = Later.ServedPipe();
    EXPECT_EQ(pipe.find(Key.toStdWString()), std::wstring::npos) << "the name says the key: anyone could take it";
    first.Channel->Release();
    EXPECT_EQ(Later.ServedPipe(), L"");
    vov::StationTake again = Later.TryTake();
    ASSERT_EQ(again.Outcome, vov::StationTake::Taken);
    EXPECT_NE(Rendezvous.ServedPipe(), pipe);
}

TEST_F(PipeTest, BusyPipesThatAnotherProgramNamedAfterTheKeyHoldNothingUp)
{
    // What anyone could create knowing the user's SID and the folder: pipes of the names an
    // earlier VOV used, each instance busy with a client of the squatter's own.
    std::vector<UniqueHandle> held;
    for (const std::wstring& name : {L"\\\\.\\pipe\\vov-" + Key.toStdWString(),
                                     L"\\\\.\\pipe\\Local\\vov-" + Key.toStdWString()}) {
        UniqueHandle squatter(
            ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr));
        ASSERT_NE(squatter.get(), INVALID_HANDLE_VALUE);
        UniqueHandle client(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                          nullptr));
        ASSERT_NE(client.get(), INVALID_HANDLE_VALUE);
        held.push_back(std::move(squatter));
        held.push_back(std::move(client));
    }
    // A start held up would end its patience Unanswered.
    vov::StationClaim claim = vov::ClaimStation(Rendezvous, {5s, 5s});
    EXPECT_EQ(claim.Outcome, vov::StationClaim::Runs);
    EXPECT_NE(claim.Channel, nullptr);
}

// Names of the station that another owner made first: a start never waits for them, and runs.
struct ForeignCase {
    const char* Name;
    std::function<HANDLE(const vov::PipeRendezvous&, SECURITY_ATTRIBUTES*)> Make;
    const wchar_t* Security;
};

void PrintTo(const ForeignCase& foreign, std::ostream* out)
{
    *out << foreign.Name;
}

HANDLE MakeMutex(const vov::PipeRendezvous& station, SECURITY_ATTRIBUTES* security)
{
    return ::CreateMutexW(security, TRUE, station.MutexName().c_str());
}

HANDLE MakeSharedMemory(const vov::PipeRendezvous& station, SECURITY_ATTRIBUTES* security)
{
    return ::CreateFileMappingW(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, 256,
                                station.PublishedName().c_str());
}

class ForeignNameTest : public PipeTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignNameTest, NeverHoldsAStartUp)
{
    // Owned by the Administrators group, which a token may set as owner only when it has it.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(GetParam().Security, SDDL_REVISION_1,
                                                                        &descriptor, nullptr));
    SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
    const UniqueHandle foreign(GetParam().Make(Rendezvous, &security));
    ::LocalFree(descriptor);
    if (!foreign && ::GetLastError() == ERROR_INVALID_OWNER)
        GTEST_SKIP() << "this user may not make an object owned by the Administrators group";
    ASSERT_TRUE(foreign);

    // It runs alone: never Unanswered, never handed over.
    vov::StationClaim claim = vov::ClaimStation(Later, {5s, 5s});
    EXPECT_EQ(claim.Outcome, vov::StationClaim::Runs);
    EXPECT_FALSE(claim.Note.empty());
}

INSTANTIATE_TEST_SUITE_P(
    OwnedByOthers, ForeignNameTest,
    ::testing::Values(ForeignCase{"Mutex", MakeMutex, L"O:BAD:P(A;;GA;;;WD)"},
                      ForeignCase{"SharedMemory", MakeSharedMemory, L"O:BAD:P(A;;GA;;;WD)"},
                      ForeignCase{"MutexClosedToAll", MakeMutex, L"O:BAD:P"},
                      ForeignCase{"SharedMemoryClosedToAll", MakeSharedMemory, L"O:BAD:P"}),
    [](const ::testing::TestParamInfo<ForeignCase>& tested) { return std::string(tested.param.Name); });

TEST_F(PipeTest, AStationWhoseVovWasKilledIsFreeAtOnce)
{
    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/station_holder.exe"), {Key});
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.errorString().toStdString();
    ASSERT_EQ(holder.readAll().trimmed(), "held");
    EXPECT_EQ(Later.TryTake().Outcome, vov::StationTake::Held);
    holder.kill();  // TerminateProcess: nothing let go but what the system lets go
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(Later.TryTake().Outcome, vov::StationTake::Taken);
}

// A VOV in a process of its own, held up at its start (a logon's antivirus, a network drive)
// longer than a later start waits for an answer: that start waits for it, and is answered.
TEST_F(PipeTest, AVovStillStartingAfterTheAnswersPatienceIsWaitedFor)
{
    const vov::ClaimPatience patience;  // VOV's own
    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/station_holder.exe"),
                 {Key, QString::number((patience.Answer + 1s).count())});
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.errorString().toStdString();
    ASSERT_EQ(holder.readLine().trimmed(), "held");
    EXPECT_EQ(vov::ClaimStation(Later, patience).Outcome, vov::StationClaim::HandedOver);
    EXPECT_TRUE(holder.canReadLine() || holder.waitForReadyRead(30000));
    EXPECT_EQ(holder.readLine().trimmed(), "shown");
    holder.kill();
    holder.waitForFinished(30000);
}

// One that never gets to answer (hung at its start) is reported once the start-up's patience
// is over.
TEST_F(PipeTest, AVovThatNeverAnswersIsReportedAfterTheStartUpsPatience)
{
    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/station_holder.exe"), {Key});
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.errorString().toStdString();
    ASSERT_EQ(holder.readLine().trimmed(), "held");
    EXPECT_EQ(vov::ClaimStation(Later, {200ms, 1s}).Outcome, vov::StationClaim::Unanswered);
    holder.kill();
    holder.waitForFinished(30000);
}

TEST(WindowsUserTest, AnObjectsOwnerIsTheOneItsCreatorSet)
{
    const std::wstring user = vov::CurrentUserSid();
    ASSERT_FALSE(user.empty());
    for (const std::wstring& owner : {user, std::wstring(L"S-1-5-32-544")}) {  // the user, Administrators
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW((L"O:" + owner + L"D:P(A;;GA;;;WD)").c_str(),
                                                                            SDDL_REVISION_1, &descriptor, nullptr));
        SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
        const UniqueHandle event(::CreateEventW(&security, TRUE, FALSE, nullptr));
        ::LocalFree(descriptor);
        if (!event && ::GetLastError() == ERROR_INVALID_OWNER)
            continue;  // not this user's to set
        ASSERT_TRUE(event);
        EXPECT_EQ(vov::ObjectOwnerSid(event.get()), owner);
    }
    EXPECT_EQ(vov::ObjectOwnerSid(nullptr), L"");
}

}  // namespace
