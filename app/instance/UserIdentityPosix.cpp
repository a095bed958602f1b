#include "StationKey.h"

#include <unistd.h>

namespace vov {

QString CurrentUserIdentity()
{
    // The real user: USER, LOGNAME and HOME are only what the environment claims.
    return QStringLiteral("uid:%1").arg(static_cast<qulonglong>(::getuid()));
}

}  // namespace vov
