#include <memory>
#include <string>
#include <vector>

#include <QDir>

#include <windows.h>

#include "StationKey.h"

namespace vov {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// The path the system gives the open folder: every junction, link and substituted drive
// followed, long names, and for a mapped network drive its \\server\share path. Qt's
// canonical path only follows symbolic links.
QString FinalPath(const QString& folder, DWORD volumeName)
{
    const std::wstring path = QDir::toNativeSeparators(QDir(folder).absolutePath()).toStdWString();
    const HANDLE opened = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return {};
    const std::unique_ptr<void, HandleCloser> handle(opened);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(opened, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | volumeName);
        if (length == 0)
            return {};
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), static_cast<int>(length));
        buffer.resize(length + 1);
    }
}

}  // namespace

QString FolderIdentityFromFinalPath(const QString& finalPath, const QString& folder)
{
    // Without the system's word, the folder as written, in one letter case: Windows' folders
    // match in any letter case, but for those made case-sensitive.
    if (finalPath.isEmpty())
        return QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath())).toCaseFolded();
    const QString unc = QStringLiteral("\\\\?\\UNC\\");
    QString path = finalPath;
    qsizetype volumeEnd = 0;  // the drive, the volume's GUID, or the server and its share
    if (path.startsWith(unc)) {
        path = QStringLiteral("\\\\") + path.mid(unc.size());
        volumeEnd = path.indexOf(QLatin1Char('\\'), path.indexOf(QLatin1Char('\\'), 2) + 1);
    } else {
        if (path.startsWith(QStringLiteral("\\\\?\\")))
            path = path.mid(4);
        volumeEnd = path.indexOf(QLatin1Char('\\'));
    }
    if (volumeEnd < 0)
        volumeEnd = path.size();
    // The volume matches in any letter case; the folders on it as the file system spells
    // them, one spelling per folder.
    return path.left(volumeEnd).toCaseFolded() + path.mid(volumeEnd);
}

QString FolderIdentity(const QString& folder)
{
    // A volume without a drive letter has no DOS path; its GUID path names it all the same.
    QString path = FinalPath(folder, VOLUME_NAME_DOS);
    if (path.isEmpty())
        path = FinalPath(folder, VOLUME_NAME_GUID);
    return FolderIdentityFromFinalPath(path, folder);
}

}  // namespace vov
