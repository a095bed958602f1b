#include "StationKey.h"

#include <QCryptographicHash>

namespace vov {

QString StationKey(const QString& folder, const QString& display)
{
    return StationKey(folder, CurrentUserIdentity(), display);
}

QString StationKey(const QString& folder, const QString& userIdentity, const QString& display)
{
    QByteArray identity = (userIdentity + QChar(0) + FolderIdentity(folder)).toUtf8();
    // Without a display (Windows, macOS), the key is what it always was.
    if (!display.isEmpty())
        identity += (QChar(0) + display).toUtf8();
    // Short enough for a socket's path; long enough that two folders never meet.
    return QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace vov
