#pragma once

#include <QByteArray>
#include <QString>

#include "StationRendezvous.h"

namespace vov {

// A station in the user's private runtime folder: its VOV holds an advisory lock on the file
// "vov-KEY.lock", which the system lets go with the process whatever its end (so the file's
// presence and contents mean nothing), and binds the Unix socket "vov-KEY" beside it, where
// it answers the show request (ShowProtocol.h). It listens there once its event loop runs:
// until then the socket refuses later starts, which so learn that it is starting (on macOS
// and the BSDs a full backlog refuses too: those starts just wait longer). Only the user
// reaches that folder; the two ends check each other's user all the same.
class SocketRendezvous final : public StationRendezvous {
public:
    SocketRendezvous(const QString& privateFolder, const QString& stationKey);

    StationTake TryTake() override;
    ShowAnswer AskToShow(std::chrono::steady_clock::time_point deadline) override;

    QString LockPath() const;
    QString SocketPath() const;

private:
    QByteArray Lock;    // native paths
    QByteArray Socket;
};

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is the user's own and closed to
// everyone else, else "vov-UID" in the temporary folder, made so when missing. Empty when
// neither can be had (such a folder that is another user's, or open to others, or a link).
QString PrivateRuntimeFolder();

}  // namespace vov
