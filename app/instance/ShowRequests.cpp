/*
 * Carries a one-way show request over a local socket. On the receiving end, Accept limits how many
 * clients there are and how long each may stay, and Read turns an exact request into the
 * ShowRequested signal. SendShowRequest is the blocking sender and gets no reply.
 */
#include "ShowRequests.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vov {

namespace {

constexpr qsizetype RequestLength = sizeof ShowRequest - 1;
constexpr int MaxClients = 8;
constexpr int ClientPatienceMilliseconds = 3000;

// Aborting can emit disconnected, which Accept connects back to Drop; the nested call finds the
// socket closed, and a second deleteLater() is harmless.
void Drop(QLocalSocket* client)
{
    client->abort();
    client->deleteLater();
}

}  // namespace

ShowRequestServer::ShowRequestServer(QObject* parent) : QObject(parent), Server(new QLocalServer(this))
{
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server, &QLocalServer::newConnection, this, &ShowRequestServer::Accept);
}

bool ShowRequestServer::Listen(const QString& channel)
{
    QLocalServer::removeServer(channel);
    return Server->listen(channel);
}

void ShowRequestServer::Accept()
{
    while (QLocalSocket* client = Server->nextPendingConnection()) {
        client->setParent(this);
        // The new client is already a child here and counts itself: with 8 present, the next makes
        // 9 > 8 and is dropped.
        if (findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() > MaxClients) {
            Drop(client);
            continue;
        }
        // Qt buffers no more than the request: a client that sends more is not read further.
        client->setReadBufferSize(RequestLength);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { Read(client); });
        connect(client, &QLocalSocket::disconnected, client, [client] { Drop(client); });
        QTimer::singleShot(ClientPatienceMilliseconds, client, [client] { Drop(client); });
        // Bytes that came before readyRead was connected may not raise it again, so look once now.
        Read(client);
    }
}

void ShowRequestServer::Read(QLocalSocket* client)
{
    if (client->bytesAvailable() < RequestLength)
        return;  // the rest may come, until the client's time is up
    const QByteArray request = client->read(RequestLength);
    Drop(client);
    if (request == ShowRequest)
        emit ShowRequested();
}

bool SendShowRequest(const QString& channel, std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(static_cast<int>(timeout.count())))
        return false;
#ifdef Q_OS_WIN
    // The user just started this program: let the running one take the foreground.
    ::AllowSetForegroundWindow(ASFW_ANY);
#endif
    socket.write(ShowRequest, RequestLength);
    const bool sent = socket.waitForBytesWritten(static_cast<int>(timeout.count()));
    socket.disconnectFromServer();
    // True means the request was written, not that a window was shown.
    return sent;
}

}  // namespace vov
