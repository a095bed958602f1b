#include "PipeRendezvous.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>
#include <QWinEventNotifier>

#include <windows.h>

#include <sddl.h>

#include "ShowProtocol.h"
#include "WindowsUser.h"

namespace vov {

namespace {

constexpr DWORD BufferSize = 64;
constexpr DWORD RequestSize = static_cast<DWORD>(ShowRequest.size());
constexpr DWORD AnswerSize = static_cast<DWORD>(ShowAnswerText.size());

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// A security descriptor that lets the user alone open the pipe: neither other users, nor
// the anonymous and Everyone read access that a pipe gets by default.
struct UserOnlySecurity {
    explicit UserOnlySecurity(const std::wstring& userSid)
    {
        const std::wstring sddl = L"D:P(A;;GA;;;" + userSid + L")";
        if (!userSid.empty() &&
            ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &Descriptor, nullptr))
            Attributes = {sizeof Attributes, Descriptor, FALSE};
    }
    ~UserOnlySecurity() { ::LocalFree(Descriptor); }
    UserOnlySecurity(const UserOnlySecurity&) = delete;
    UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

    SECURITY_ATTRIBUTES* Get() { return Descriptor ? &Attributes : nullptr; }

    PSECURITY_DESCRIPTOR Descriptor = nullptr;
    SECURITY_ATTRIBUTES Attributes{};
};

HANDLE CreateInstance(const std::wstring& name, DWORD firstFlag, SECURITY_ATTRIBUTES* security)
{
    return ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | firstFlag,
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                              MaxClients, BufferSize, BufferSize, 0, security);
}

class PipeChannel;

// One instance of the pipe: waits for a client, reads its request, answers it or drops it,
// then waits for the next. Every step is an overlapped operation whose event wakes the GUI
// thread's event loop.
class PipeInstance final : public QObject {
    Q_OBJECT

public:
    PipeInstance(HANDLE pipe, PipeChannel& channel);
    ~PipeInstance() override;

    void Listen();

private:
    enum class Step { Listening, Reading, Answering, Closing };

    void Completed();
    void Begin(Step step, BOOL started);
    void ReadRequest();
    void Restart();
    void Settle();

    UniqueHandle Pipe;
    UniqueHandle Event;
    OVERLAPPED Overlapped{};
    QWinEventNotifier Notifier;
    QTimer Patience;
    PipeChannel& Channel;
    Step Now = Step::Listening;
    bool Pending = false;          // an operation is under way
    bool ConnectedAtOnce = false;  // the client came before the wait began
    char Request[RequestSize]{};
    DWORD Got = 0;
    char Spare = 0;
};

class PipeChannel final : public ShowChannel {
public:
    void Add(HANDLE pipe) { Waiting.emplace_back(pipe); }
    void Release() override
    {
        Instances.clear();
        Waiting.clear();
    }
    ~PipeChannel() override { PipeChannel::Release(); }

    bool MayShow() const { return CanShow(); }
    void Shows() const { Show(); }

private:
    // Clients that came meanwhile are connected already, their requests in the pipe.
    void StartServing() override
    {
        for (UniqueHandle& pipe : Waiting) {
            Instances.push_back(std::make_unique<PipeInstance>(pipe.release(), *this));
            Instances.back()->Listen();
        }
        Waiting.clear();
    }

    std::vector<UniqueHandle> Waiting;  // the instances until the program serves them
    std::vector<std::unique_ptr<PipeInstance>> Instances;
};

PipeInstance::PipeInstance(HANDLE pipe, PipeChannel& channel)
    : Pipe(pipe), Event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), Notifier(Event.get()), Channel(channel)
{
    connect(&Notifier, &QWinEventNotifier::activated, this, &PipeInstance::Completed);
    Patience.setSingleShot(true);
    Patience.setInterval(ClientPatience);
    connect(&Patience, &QTimer::timeout, this, &PipeInstance::Restart);
}

PipeInstance::~PipeInstance()
{
    Notifier.setEnabled(false);
    Settle();
}

// Cancels what is under way and waits for it: the system must be done with Overlapped.
void PipeInstance::Settle()
{
    if (!Pending)
        return;
    DWORD ignored = 0;
    ::CancelIoEx(Pipe.get(), &Overlapped);
    ::GetOverlappedResult(Pipe.get(), &Overlapped, &ignored, TRUE);
    Pending = false;
}

void PipeInstance::Begin(Step step, BOOL started)
{
    Now = step;
    if (started || ::GetLastError() == ERROR_IO_PENDING) {
        Pending = true;  // the event tells when it is done
    } else if (step == Step::Listening && ::GetLastError() == ERROR_PIPE_CONNECTED) {
        ConnectedAtOnce = true;
        ::SetEvent(Event.get());
    } else {
        // Failed at once: the client is gone. Start over from the event loop, not from here.
        QTimer::singleShot(0, this, &PipeInstance::Restart);
    }
}

void PipeInstance::Listen()
{
    Got = 0;
    Overlapped = {};
    Overlapped.hEvent = Event.get();
    ::ResetEvent(Event.get());
    Begin(Step::Listening, ::ConnectNamedPipe(Pipe.get(), &Overlapped));
}

void PipeInstance::ReadRequest()
{
    ::ResetEvent(Event.get());
    Begin(Step::Reading, ::ReadFile(Pipe.get(), Request + Got, RequestSize - Got, nullptr, &Overlapped));
}

void PipeInstance::Restart()
{
    Patience.stop();
    Settle();
    ::DisconnectNamedPipe(Pipe.get());
    Listen();
}

void PipeInstance::Completed()
{
    DWORD bytes = 0;
    bool done = true;
    if (ConnectedAtOnce) {
        ConnectedAtOnce = false;
    } else {
        if (!Pending)
            return;  // a wake-up for an operation already settled
        done = ::GetOverlappedResult(Pipe.get(), &Overlapped, &bytes, FALSE);
        if (!done && ::GetLastError() == ERROR_IO_INCOMPLETE)
            return;
        Pending = false;
    }
    switch (Now) {
    case Step::Listening:
        if (!done) {
            Restart();
            return;
        }
        Patience.start();
        ReadRequest();
        return;
    case Step::Reading:
        if (!done || bytes == 0) {
            Restart();
            return;
        }
        Got += bytes;
        if (Got < RequestSize) {
            ReadRequest();
            return;
        }
        if (std::string_view(Request, Got) != ShowRequest || !Channel.MayShow()) {
            Restart();
            return;
        }
        ::ResetEvent(Event.get());
        Begin(Step::Answering, ::WriteFile(Pipe.get(), ShowAnswerText.data(), AnswerSize, nullptr, &Overlapped));
        return;
    case Step::Answering:
        if (!done) {
            Restart();
            return;
        }
        // The answer stays readable until the client closes its end, which this read waits
        // for (disconnecting at once would throw the answer away). Then, last, the window.
        ::ResetEvent(Event.get());
        Begin(Step::Closing, ::ReadFile(Pipe.get(), &Spare, 1, nullptr, &Overlapped));
        Channel.Shows();
        return;
    case Step::Closing: Restart(); return;
    }
}

}  // namespace

PipeRendezvous::PipeRendezvous(const QString& stationKey)
    : Name(L"\\\\.\\pipe\\vov-" + stationKey.toStdWString())
{
}

StationTake PipeRendezvous::TryTake()
{
    UserOnlySecurity security(CurrentUserSid());
    if (!security.Get())
        return {};
    // A name that someone serves is held. Windows would refuse the first instance below
    // anyway, but Wine (8.0) ignores FILE_FLAG_FIRST_PIPE_INSTANCE and would make a second
    // VOV there; this look first leaves Wine only the moment between the two calls.
    if (::WaitNamedPipeW(Name.c_str(), 1) || ::GetLastError() != ERROR_FILE_NOT_FOUND)
        return {StationTake::Held, nullptr};
    // The first instance is the claim: it fails while any instance of the name exists.
    const HANDLE first = CreateInstance(Name, FILE_FLAG_FIRST_PIPE_INSTANCE, security.Get());
    if (first == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY;
        return {held ? StationTake::Held : StationTake::Unavailable, nullptr};
    }
    auto channel = std::make_unique<PipeChannel>();
    channel->Add(first);
    for (int more = 1; more < MaxClients; ++more) {
        const HANDLE instance = CreateInstance(Name, 0, security.Get());
        if (instance == INVALID_HANDLE_VALUE)
            break;  // fewer clients at once, that is all
        channel->Add(instance);
    }
    return {StationTake::Taken, std::move(channel)};
}

namespace {

// Waits for an overlapped operation on `pipe` until `deadline`; false when it failed or the
// time ran out (the operation is then cancelled).
bool Finish(HANDLE pipe, OVERLAPPED& overlapped, BOOL started, std::chrono::steady_clock::time_point deadline,
            DWORD& bytes, bool& timedOut)
{
    using namespace std::chrono;
    timedOut = false;
    if (!started && ::GetLastError() != ERROR_IO_PENDING)
        return false;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (::WaitForSingleObject(overlapped.hEvent, static_cast<DWORD>(std::max<long long>(left, 0))) != WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &overlapped);
        timedOut = true;
    }
    return ::GetOverlappedResult(pipe, &overlapped, &bytes, TRUE) && !timedOut;
}

}  // namespace

ShowAnswer PipeRendezvous::AskToShow(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    // SECURITY_IDENTIFICATION: whoever serves the pipe may learn who asks, never act as them.
    const UniqueHandle pipe(::CreateFileW(Name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                          nullptr));
    if (pipe.get() == INVALID_HANDLE_VALUE) {
        switch (::GetLastError()) {
        case ERROR_ACCESS_DENIED: return ShowAnswer::Foreign;  // a pipe for another user
        case ERROR_PIPE_BUSY: {
            // Every instance has a client: wait a little for one to be free, then ask again.
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            ::WaitNamedPipeW(Name.c_str(), static_cast<DWORD>(std::clamp<long long>(left, 1, 250)));
            return ShowAnswer::NotNow;
        }
        default: return ShowAnswer::NotNow;  // nobody serves the name (any more)
        }
    }
    ULONG server = 0;
    if (!::GetNamedPipeServerProcessId(pipe.get(), &server) || server == 0)
        return ShowAnswer::Foreign;
    const std::wstring serverUser = ProcessUserSid(server);
    if (serverUser.empty() || serverUser != CurrentUserSid())
        return ShowAnswer::Foreign;
    // The program the user just started may bring its window to the front; so may the VOV
    // that it asks, and nobody else.
    ::AllowSetForegroundWindow(server);

    const UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    DWORD bytes = 0;
    bool timedOut = false;
    if (!Finish(pipe.get(), overlapped,
                ::WriteFile(pipe.get(), ShowRequest.data(), RequestSize, nullptr, &overlapped), deadline,
                bytes, timedOut))
        return timedOut ? ShowAnswer::NoAnswer : ShowAnswer::NotNow;
    char answer[AnswerSize]{};
    DWORD got = 0;
    while (got < AnswerSize) {
        ::ResetEvent(event.get());
        overlapped = {};
        overlapped.hEvent = event.get();
        if (!Finish(pipe.get(), overlapped,
                    ::ReadFile(pipe.get(), answer + got, AnswerSize - got, nullptr, &overlapped), deadline,
                    bytes, timedOut))
            return timedOut ? ShowAnswer::NoAnswer : ShowAnswer::NotNow;  // closed without a word: ending
        if (bytes == 0)
            return ShowAnswer::NotNow;
        got += bytes;
    }
    return std::string_view(answer, got) == ShowAnswerText ? ShowAnswer::Shown : ShowAnswer::NotNow;
}

}  // namespace vov

#include "PipeRendezvous.moc"
