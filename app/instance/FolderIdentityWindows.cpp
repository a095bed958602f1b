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

QString FolderIdentity(const QString& folder)
{
    // A volume without a drive letter has no DOS path; its GUID path names it all the same.
    QString path = FinalPath(folder, VOLUME_NAME_DOS);
    if (path.isEmpty())
        path = FinalPath(folder, VOLUME_NAME_GUID);
    if (path.startsWith(QStringLiteral("\\\\?\\UNC\\")))
        path = QStringLiteral("\\\\") + path.mid(8);
    else if (path.startsWith(QStringLiteral("\\\\?\\")))
        path = path.mid(4);
    if (path.isEmpty())  // a folder that is gone: still one name for it
        path = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    // Windows' folders match in any letter case.
    return path.toCaseFolded();
}

}  // namespace vov
