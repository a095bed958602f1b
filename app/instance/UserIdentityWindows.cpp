#include "StationKey.h"
#include "WindowsUser.h"

namespace vov {

QString CurrentUserIdentity()
{
    // The SID: USERNAME is only what the environment claims, and one name may stand for
    // a local and a domain account.
    return QString::fromStdWString(CurrentUserSid());
}

}  // namespace vov
