#include <memory>
#include <string>

#include <QUuid>

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include "PipeRendezvous.h"
#include "WindowsUser.h"

// The station's named pipe on Windows, where pipe names are one name space for the whole
// machine. What Wine cannot show, for it runs every program as one user: that a pipe served
// by another user's process is never asked (ShowAnswer::Foreign), and that its DACL keeps
// other users out (Wine does not enforce DACLs on pipes; the DACL is checked as written).

namespace {

class PipeTest : public ::testing::Test {
protected:
    vov::PipeRendezvous Rendezvous{QUuid::createUuid().toString(QUuid::Id128).left(24)};
};

TEST_F(PipeTest, ANameTakenFirstByAnotherProgramIsNotTaken)
{
    // Any program may create a pipe of that name first; the station is then held, and the
    // later start asks whoever serves it (and finds it is no VOV of this user, or no VOV).
    const HANDLE squatter = ::CreateNamedPipeW(Rendezvous.PipeName().c_str(), PIPE_ACCESS_DUPLEX,
                                               PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 64, 64, 0, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Rendezvous.TryTake().Outcome, vov::StationTake::Held);
    ::CloseHandle(squatter);
    EXPECT_EQ(Rendezvous.TryTake().Outcome, vov::StationTake::Taken);
}

TEST_F(PipeTest, ThePipeAdmitsItsUserAlone)
{
    vov::StationTake take = Rendezvous.TryTake();
    ASSERT_EQ(take.Outcome, vov::StationTake::Taken);
    const HANDLE client = ::CreateFileW(Rendezvous.PipeName().c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                &descriptor),
              ERROR_SUCCESS);
    ASSERT_NE(dacl, nullptr);
    EXPECT_EQ(dacl->AceCount, 1);
    void* ace = nullptr;
    ASSERT_TRUE(::GetAce(dacl, 0, &ace));
    LPWSTR sid = nullptr;
    ASSERT_TRUE(::ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &sid));
    EXPECT_EQ(std::wstring(sid), vov::CurrentUserSid());
    ::LocalFree(sid);
    ::LocalFree(descriptor);
    ::CloseHandle(client);
}

TEST(WindowsUserTest, AProcessRunsAsItsUser)
{
    EXPECT_FALSE(vov::CurrentUserSid().empty());
    EXPECT_EQ(vov::ProcessUserSid(::GetCurrentProcessId()), vov::CurrentUserSid());
    EXPECT_EQ(vov::ProcessUserSid(0xFFFFFFF0u), L"");  // no such process
}

}  // namespace
