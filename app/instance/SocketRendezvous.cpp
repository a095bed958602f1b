#include "SocketRendezvous.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "ShowProtocol.h"

namespace vov {

namespace {

#ifdef MSG_NOSIGNAL
constexpr int SendFlags = MSG_NOSIGNAL;  // a peer gone away is an error, not a SIGPIPE
#else
constexpr int SendFlags = 0;  // macOS: SO_NOSIGPIPE on the socket instead
#endif

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : Fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(Fd, other.Fd);
        return *this;
    }
    ~FileDescriptor() { Close(); }

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    void Close()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }

private:
    int Fd = -1;
};

bool IsPrivateFolder(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

FileDescriptor StreamSocket()
{
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    if (!fd.Valid())
        return fd;
    ::fcntl(fd.Get(), F_SETFD, FD_CLOEXEC);
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) | O_NONBLOCK);
#ifdef SO_NOSIGPIPE
    int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd;
}

bool SocketAddress(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// Whether the process at the other end of a connected socket is this user's.
bool PeerIsThisUser(int fd)
{
#if defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::getuid();
#endif
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), SendFlags);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;  // a fresh socket always takes these few bytes at once
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

class SocketChannel;

// One later start, connected: read its request, answer it or drop it.
class Client final : public QObject {
    Q_OBJECT

public:
    Client(FileDescriptor fd, SocketChannel& channel, QObject* parent);
    void Drop();
    bool Dropped() const { return !Fd.Valid(); }

private:
    void Read();

    FileDescriptor Fd;
    SocketChannel& Channel;
    QSocketNotifier Readable;
    std::string Request;
};

class SocketChannel final : public ShowChannel {
public:
    SocketChannel(FileDescriptor lock, FileDescriptor listening, QByteArray socketPath)
        : Lock(std::move(lock)), Listening(std::move(listening)), Path(std::move(socketPath))
    {
    }
    ~SocketChannel() override { SocketChannel::Release(); }

    void Release() override
    {
        if (!Lock.Valid())
            return;
        // The socket goes first: a start that then finds the lock free finds no socket of ours.
        Incoming.reset();
        for (Client* client : Clients.findChildren<Client*>(Qt::FindDirectChildrenOnly))
            client->Drop();
        Listening.Close();
        ::unlink(Path.constData());
        Lock.Close();
    }

    // A client sent the request: answer it when the window is going to show, then show it.
    void Requested(Client& client, int fd)
    {
        if (!CanShow() || !SendAll(fd, ShowAnswerText)) {
            client.Drop();
            return;
        }
        client.Drop();
        Show();
    }

private:
    // Listens once the event loop runs: until then later starts are refused, which tells
    // them that this VOV is starting.
    void StartServing() override
    {
        if (Listening.Valid() && !Incoming)
            QTimer::singleShot(0, &Clients, [this] { Listen(); });
    }

    void Listen()
    {
        if (!Listening.Valid() || Incoming || ::listen(Listening.Get(), MaxClients) != 0)
            return;
        Incoming = std::make_unique<QSocketNotifier>(Listening.Get(), QSocketNotifier::Read);
        QObject::connect(Incoming.get(), &QSocketNotifier::activated, &Clients, [this] { Accept(); });
    }

    void Accept()
    {
        for (;;) {
            FileDescriptor fd(::accept(Listening.Get(), nullptr, nullptr));
            if (!fd.Valid())
                return;  // none left (EAGAIN), or a client that left before it was taken
            ::fcntl(fd.Get(), F_SETFD, FD_CLOEXEC);
            ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) | O_NONBLOCK);
            if (!PeerIsThisUser(fd.Get()) || LiveClients() >= MaxClients)
                continue;  // closed: the client asks again
            new Client(std::move(fd), *this, &Clients);
        }
    }

    int LiveClients() const
    {
        const auto clients = Clients.findChildren<Client*>(Qt::FindDirectChildrenOnly);
        return static_cast<int>(std::count_if(clients.begin(), clients.end(), [](Client* c) { return !c->Dropped(); }));
    }

    FileDescriptor Lock;
    FileDescriptor Listening;
    QByteArray Path;
    QObject Clients;  // the parent of the connected clients
    std::unique_ptr<QSocketNotifier> Incoming;
};

Client::Client(FileDescriptor fd, SocketChannel& channel, QObject* parent)
    : QObject(parent), Fd(std::move(fd)), Channel(channel), Readable(Fd.Get(), QSocketNotifier::Read)
{
    connect(&Readable, &QSocketNotifier::activated, this, &Client::Read);
    QTimer::singleShot(ClientPatience, this, &Client::Drop);
}

void Client::Drop()
{
    if (Dropped())
        return;
    Readable.setEnabled(false);
    Fd.Close();
    deleteLater();
}

void Client::Read()
{
    char bytes[ShowRequest.size()];
    const std::size_t wanted = ShowRequest.size() - Request.size();
    const ssize_t got = ::recv(Fd.Get(), bytes, wanted, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got <= 0) {  // gone, or broken
        Drop();
        return;
    }
    Request.append(bytes, static_cast<std::size_t>(got));
    if (Request.size() < ShowRequest.size())
        return;  // the rest may come, until the client's time is up
    if (Request != ShowRequest) {
        Drop();
        return;
    }
    Channel.Requested(*this, Fd.Get());
}

}  // namespace

SocketRendezvous::SocketRendezvous(const QString& privateFolder, const QString& stationKey)
    : Lock(QFile::encodeName(privateFolder + QStringLiteral("/vov-") + stationKey + QStringLiteral(".lock"))),
      Socket(QFile::encodeName(privateFolder + QStringLiteral("/vov-") + stationKey))
{
}

QString SocketRendezvous::LockPath() const
{
    return QFile::decodeName(Lock);
}

QString SocketRendezvous::SocketPath() const
{
    return QFile::decodeName(Socket);
}

StationTake SocketRendezvous::TryTake()
{
    // Read-only is enough for the lock, and opens a lock file left by a run as another user.
    FileDescriptor lock(::open(Lock.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.Valid())
        return {};
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
        return {errno == EWOULDBLOCK ? StationTake::Held : StationTake::Unavailable, nullptr};

    sockaddr_un address;
    FileDescriptor listening = StreamSocket();
    if (!listening.Valid() || !SocketAddress(Socket, address))
        return {};
    ::unlink(Socket.constData());  // left by a VOV that was killed: the lock is ours now
    if (::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(Socket.constData(), 0600) != 0)
        return {};  // the lock goes with `lock`: a start that cannot be reached holds nothing
    return {StationTake::Taken, std::make_unique<SocketChannel>(std::move(lock), std::move(listening), Socket)};
}

ShowAnswer SocketRendezvous::AskToShow(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    sockaddr_un address;
    FileDescriptor fd = StreamSocket();
    if (!fd.Valid() || !SocketAddress(Socket, address))
        return ShowAnswer::NotNow;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Refused: a socket that nobody listens on yet, the starting VOV's (or a killed one's,
        // which the VOV holding the station is about to replace). No socket, a VOV ending,
        // its backlog full: all pass.
        return errno == ECONNREFUSED ? ShowAnswer::Starting : ShowAnswer::NotNow;
    }
    if (!PeerIsThisUser(fd.Get()))
        return ShowAnswer::Foreign;
    if (!SendAll(fd.Get(), ShowRequest))
        return ShowAnswer::NotNow;

    std::string answer;
    while (answer.size() < ShowAnswerText.size()) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return ShowAnswer::NoAnswer;
        pollfd readable{fd.Get(), POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready <= 0)
            continue;  // time passing, or a signal
        char bytes[ShowAnswerText.size()];
        const ssize_t got = ::recv(fd.Get(), bytes, ShowAnswerText.size() - answer.size(), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            return ShowAnswer::NotNow;  // closed without a word: ending, or too busy
        answer.append(bytes, static_cast<std::size_t>(got));
    }
    return answer == ShowAnswerText ? ShowAnswer::Shown : ShowAnswer::NotNow;
}

QString PrivateRuntimeFolder()
{
    struct stat info {};
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &info) == 0 && IsPrivateFolder(info))
        return QFile::decodeName(runtime);
    // A folder of the user's own in the shared temporary folder; anyone could have made one
    // of that name first, hence the checks (lstat: never a link).
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/vov-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (::lstat(own.constData(), &info) != 0 || !IsPrivateFolder(info))
        return {};
    return QFile::decodeName(own);
}

}  // namespace vov

#include "SocketRendezvous.moc"
