/*
 * Reads user and owner SIDs from Windows and returns them as text. Both lookups end in SidText,
 * and a failure at any step gives an empty string, so callers must not take two empty results for
 * the same user.
 */
#include "WindowsUser.h"

#include <memory>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace vov {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

std::wstring SidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!sid || !::ConvertSidToStringSidW(sid, &text))
        return {};
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

}  // namespace

std::wstring CurrentUserSid()
{
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken))
        return {};
    const UniqueHandle token(rawToken);
    // This first call has no buffer and is expected to fail; it only reports the size needed.
    DWORD size = 0;
    ::GetTokenInformation(rawToken, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<unsigned char> buffer(size);
    if (!::GetTokenInformation(rawToken, TokenUser, buffer.data(), size, &size))
        return {};
    // The SID lies inside buffer, so its text is made before buffer goes.
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

std::wstring ObjectOwnerSid(void* handle)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return {};
    // owner points into descriptor, which may be freed only after this copy.
    std::wstring sid = SidText(owner);
    ::LocalFree(descriptor);
    return sid;
}

}  // namespace vov
