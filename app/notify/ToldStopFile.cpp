/*
 * Keeps one log record per station in a small text file: a heading line, then the record and a
 * newline. ToldStopPath derives the file's place from the log folder and the station's identifier,
 * and ToldStopFile loads, replaces or removes it. Load takes only the form that Save writes;
 * otherwise it answers as if nothing were kept.
 */
#include "ToldStopFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include "AtomicWrite.h"
#include "StationError.h"
#include "StationKey.h"

namespace vov {

namespace {

const std::string Heading = "VOV: stop told at record\n";

// A record is a line of the log; a file much longer is not one of ours.
constexpr std::streamsize LongestFile = 1024 * 1024;

QString StateFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Unset, XDG_STATE_HOME reads as an empty string, which is not absolute, so it falls back to
    // the home folder as a relative path does.
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/vov");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VOV");
#endif
}

}  // namespace

std::optional<std::string> ToldStopFile::Load() const
{
    std::ifstream in(File, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(LongestFile), '\0');
    in.read(bytes.data(), LongestFile);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (!bytes.starts_with(Heading) || !bytes.ends_with('\n'))
        return std::nullopt;
    std::string record = bytes.substr(Heading.size(), bytes.size() - Heading.size() - 1);
    if (record.find('\n') != std::string::npos)
        return std::nullopt;
    return record;
}

void ToldStopFile::Save(const std::optional<std::string>& record) const
{
    // With an error code these calls do not throw: forgetting a record that was never kept is no
    // failure, and a folder that cannot be made shows when the write fails.
    std::error_code ignored;
    if (!record) {
        std::filesystem::remove(File, ignored);
        return;
    }
    std::filesystem::create_directories(File.parent_path(), ignored);
    WriteFileAtomically(File, Heading + *record + "\n");
}

std::filesystem::path ToldStopPath(const std::filesystem::path& folder, const std::string& stationId)
{
    const QString identity = FolderIdentity(QString::fromStdU16String(folder.u16string()));
    // The zero character keeps the two parts apart: without it "ab" with "c" and "a" with "bc"
    // would share a key.
    const QByteArray key = QCryptographicHash::hash((identity + QChar(0)).toUtf8() + QByteArray::fromStdString(stationId),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(32);
    const QString file = StateFolder() + QStringLiteral("/stop-") + QString::fromLatin1(key) + QStringLiteral(".txt");
    return std::filesystem::path(file.toStdU16String());
}

}  // namespace vov
