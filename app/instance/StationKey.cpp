#include "StationKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace vov {

QString StationKey(const QString& folder)
{
    return StationKey(folder, CurrentUserIdentity());
}

QString StationKey(const QString& folder, const QString& userIdentity)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())  // a folder that is gone: still one name for it
        path = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_WIN
    path = path.toCaseFolded();
#endif
    const QByteArray identity = (userIdentity + QChar(0) + path).toUtf8();
    // Short enough for a socket's path; long enough that two folders never meet.
    return QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace vov
