#pragma once

#include <QString>

namespace vov {

// Names the station whose logs are in `folder`, for the user running this program, on the
// display its windows go to (DisplayOfStart): the same for the same folder however it is
// reached (FolderIdentity), different for another folder, another user or another display.
// 32 hexadecimal digits.
QString StationKey(const QString& folder, const QString& display);

// The same from the user's identity as the system knows it (CurrentUserIdentity).
QString StationKey(const QString& folder, const QString& userIdentity, const QString& display);

// The folder as the system names it, however it is reached: links followed, `.` and `..`
// removed; on Windows also junctions, substituted drives, short (8.3) names and mapped
// network drives resolved, and the letter case the file system keeps for it, so that folders
// whose names differ in case alone, in a case-sensitive folder, stay apart. The cleaned
// absolute path of a folder that cannot be opened (on Windows in one letter case).
QString FolderIdentity(const QString& folder);

#if defined(Q_OS_WIN)
// Windows' FolderIdentity from `finalPath`, the path the system gives the open folder
// (GetFinalPathNameByHandleW: "\\?\C:\...", "\\?\UNC\server\share\...", "\\?\Volume{...}\..."),
// or, when it gives none (empty), from `folder` as written.
QString FolderIdentityFromFinalPath(const QString& finalPath, const QString& folder);
#endif

// Who runs this program, as the system knows it rather than as the environment says: the
// real user id on POSIX systems ("uid:1000"), the user's SID on Windows ("S-1-5-21-...").
QString CurrentUserIdentity();

}  // namespace vov
