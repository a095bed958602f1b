#pragma once

#include <QString>

namespace vov {

// Names the station whose logs are in `folder`, for the user running this program: the same
// for the same folder however it is reached (links resolved, `.` and `..` removed; on Windows
// in any letter case), different for another folder or another user. 32 hexadecimal digits.
QString StationKey(const QString& folder);

// The same from the user's identity as the system knows it (CurrentUserIdentity).
QString StationKey(const QString& folder, const QString& userIdentity);

// Who runs this program, as the system knows it rather than as the environment says: the
// real user id on POSIX systems ("uid:1000"), the user's SID on Windows ("S-1-5-21-...").
QString CurrentUserIdentity();

}  // namespace vov
