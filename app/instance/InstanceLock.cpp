#include "InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vov {

namespace {

QString UserName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    return qEnvironmentVariable("USER");
#endif
}

}  // namespace

InstanceLock::InstanceLock(const QString& folder, const QString& runtimeFolder)
    : Lock(runtimeFolder + QStringLiteral("/vov-") + StationKey(folder) + QStringLiteral(".lock"))
{
    // A running VOV holds its lock for days: only a lock whose process is gone is stale.
    Lock.setStaleLockTime(0);
    const QString name = QStringLiteral("vov-") + StationKey(folder);
#ifdef Q_OS_WIN
    // Named pipes have one name space for the machine; the key holds the user's name.
    Channel = name;
#else
    Channel = runtimeFolder + QLatin1Char('/') + name;
#endif
}

bool InstanceLock::TryLock()
{
    return Lock.tryLock(0) || Lock.error() != QLockFile::LockFailedError;
}

QString InstanceLock::PrivateRuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#else
    return QDir::tempPath();
#endif
}

QString InstanceLock::StationKey(const QString& folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_WIN
    path = path.toCaseFolded();
#endif
    const QByteArray identity = (UserName() + QChar(0) + path).toUtf8();
    // Short enough for a socket path; long enough that two folders never meet.
    return QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace vov
