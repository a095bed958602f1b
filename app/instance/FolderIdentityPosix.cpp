#include <QDir>
#include <QFileInfo>

#include "StationKey.h"

namespace vov {

QString FolderIdentity(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that is gone: still one name for it.
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

}  // namespace vov
