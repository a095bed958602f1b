#pragma once

#include <chrono>

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace vov {

// The one request a later start sends to the station's running VOV: show your window.
inline constexpr char ShowRequest[] = "VOV show\n";

// The running VOV's side: listens on a channel only its user can reach, reads at most the
// request's length from each client, acts on the exact request only and drops everything
// else: garbage, silence (after a few seconds), or too many clients at once.
class ShowRequestServer final : public QObject {
    Q_OBJECT

public:
    explicit ShowRequestServer(QObject* parent = nullptr);

    // Replaces a channel left behind by a VOV that was killed: call it holding the lock.
    bool Listen(const QString& channel);

signals:
    void ShowRequested();

private:
    void Accept();
    void Read(QLocalSocket* client);

    QLocalServer* Server;
};

// A later start's side: sends the request to the VOV listening on `channel`. False when
// nobody listens there.
bool SendShowRequest(const QString& channel, std::chrono::milliseconds timeout);

}  // namespace vov
