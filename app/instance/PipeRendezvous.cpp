#include "PipeRendezvous.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QRandomGenerator>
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

// A security descriptor that makes the user the owner, and lets the user alone open the
// object: neither other users, nor the anonymous and Everyone read access that a pipe gets
// by default. The owner is set rather than left to the token's default, which for an
// administrator is the Administrators group.
struct UserOnlySecurity {
    explicit UserOnlySecurity(const std::wstring& userSid)
    {
        const std::wstring sddl = L"O:" + userSid + L"D:P(A;;GA;;;" + userSid + L")";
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

// What "Local\vov-KEY-pipe" holds: the served pipe's name, zero-terminated, and whether its
// VOV answers yet; all zeros while there is no pipe.
constexpr std::size_t PipeNameCapacity = 64;
struct PublishedPipe {
    wchar_t Name[PipeNameCapacity];
    LONG Answering;  // 0 while the VOV starts: later starts wait for it
};

constexpr std::wstring_view PipePrefix = L"\\\\.\\pipe\\vov-";
constexpr std::size_t RandomDigits = 32;

// 128 random bits, which nobody else can guess to create the pipe first.
std::wstring RandomPipeName()
{
    std::wstring name(PipePrefix);
    QRandomGenerator* random = QRandomGenerator::system();
    for (std::size_t digit = 0; digit < RandomDigits; ++digit)
        name += L"0123456789abcdef"[random->bounded(16)];
    return name;
}

bool IsPipeName(std::wstring_view name)
{
    return name.size() == PipePrefix.size() + RandomDigits && name.starts_with(PipePrefix) &&
           name.find_first_not_of(L"0123456789abcdef", PipePrefix.size()) == std::wstring_view::npos;
}

// What the shared memory `shared` says, all zeros when it cannot be read.
PublishedPipe ReadPublished(HANDLE shared)
{
    PublishedPipe copy{};
    const auto* view = static_cast<const PublishedPipe*>(::MapViewOfFile(shared, FILE_MAP_READ, 0, 0, 0));
    if (!view)
        return copy;
    copy = *view;
    ::UnmapViewOfFile(view);
    copy.Name[PipeNameCapacity - 1] = L'\0';
    return copy;
}

// The pipe's name that `published` holds; empty when it holds none.
std::wstring PipeNameIn(const PublishedPipe& published)
{
    const std::wstring name(published.Name);
    return IsPipeName(name) ? name : std::wstring();
}

// The object `handle` is this user's own.
bool OwnedBy(HANDLE handle, const std::wstring& user)
{
    return !user.empty() && ObjectOwnerSid(handle) == user;
}

HANDLE CreateInstance(const std::wstring& name, DWORD firstFlag, SECURITY_ATTRIBUTES* security)
{
    return ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | firstFlag,
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                              MaxClients, BufferSize, BufferSize, 0, security);
}

// The stations this process holds. A mutex is held by a thread, and again by the same thread
// at its asking: a second claim of the same process must find the station held all the same.
class HeldHere {
public:
    static bool Add(const std::wstring& mutex)
    {
        const std::lock_guard lock(Guard);
        return Names().insert(mutex).second;
    }
    static void Remove(const std::wstring& mutex)
    {
        const std::lock_guard lock(Guard);
        Names().erase(mutex);
    }

private:
    static std::set<std::wstring>& Names()
    {
        static std::set<std::wstring> names;
        return names;
    }
    static inline std::mutex Guard;
};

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
    PipeChannel(HANDLE ownedMutex, std::wstring mutexName) : Mutex(ownedMutex), MutexName(std::move(mutexName)) {}
    ~PipeChannel() override { PipeChannel::Release(); }

    void Add(HANDLE pipe) { Waiting.emplace_back(pipe); }

    // Tells later starts which pipe to ask, in the shared memory `name`. Nothing is told when
    // that name is another owner's: later starts then find it foreign and run alone.
    bool Publish(const std::wstring& name, const std::wstring& pipe, SECURITY_ATTRIBUTES* security,
                 const std::wstring& user)
    {
        Shared.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, sizeof(PublishedPipe),
                                          name.c_str()));
        if (!Shared || (::GetLastError() == ERROR_ALREADY_EXISTS && !OwnedBy(Shared.get(), user))) {
            Shared.reset();
            return false;
        }
        View = static_cast<PublishedPipe*>(::MapViewOfFile(Shared.get(), FILE_MAP_WRITE, 0, 0, sizeof(PublishedPipe)));
        if (!View)
            return false;
        PublishedPipe published{};
        pipe.copy(published.Name, PipeNameCapacity - 1);
        *View = published;
        return true;
    }

    void Release() override
    {
        if (View) {
            *View = PublishedPipe{};
            ::UnmapViewOfFile(View);
            View = nullptr;
        }
        Shared.reset();
        Instances.clear();
        Waiting.clear();
        if (Mutex) {
            ::ReleaseMutex(Mutex.get());
            Mutex.reset();
            HeldHere::Remove(MutexName);
        }
    }

    bool MayShow() const { return CanShow(); }
    void Shows() const { Show(); }

private:
    // Clients that came meanwhile are connected already, their requests in the pipe. Later
    // starts are told that this VOV answers once the event loop runs.
    void StartServing() override
    {
        for (UniqueHandle& pipe : Waiting) {
            Instances.push_back(std::make_unique<PipeInstance>(pipe.release(), *this));
            Instances.back()->Listen();
        }
        Waiting.clear();
        QTimer::singleShot(0, &Context, [this] {
            if (View)
                ::InterlockedExchange(&View->Answering, 1);
        });
    }

    UniqueHandle Mutex;  // owned by this thread while the station is held
    std::wstring MutexName;
    UniqueHandle Shared;
    PublishedPipe* View = nullptr;
    std::vector<UniqueHandle> Waiting;  // the instances until the program serves them
    std::vector<std::unique_ptr<PipeInstance>> Instances;
    QObject Context;  // of what the event loop runs for the channel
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
    : Mutex(L"Local\\vov-" + stationKey.toStdWString()), Published(Mutex + L"-pipe")
{
}

StationTake PipeRendezvous::TryTake()
{
    const std::wstring user = CurrentUserSid();
    UserOnlySecurity security(user);
    if (!security.Get())
        return {};
    UniqueHandle mutex(::CreateMutexW(security.Get(), FALSE, Mutex.c_str()));
    const DWORD created = ::GetLastError();
    // Another owner's mutex of that name (which may keep this user out): not this user's
    // station to take; asking tells it is foreign.
    if (!mutex)
        return {created == ERROR_ACCESS_DENIED ? StationTake::Held : StationTake::Unavailable, nullptr};
    if (created == ERROR_ALREADY_EXISTS && !OwnedBy(mutex.get(), user))
        return {StationTake::Held, nullptr};
    const DWORD waited = ::WaitForSingleObject(mutex.get(), 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)  // abandoned: its VOV died
        return {StationTake::Held, nullptr};
    if (!HeldHere::Add(Mutex)) {
        ::ReleaseMutex(mutex.get());
        return {StationTake::Held, nullptr};
    }

    auto channel = std::make_unique<PipeChannel>(mutex.release(), Mutex);
    const std::wstring pipe = RandomPipeName();
    const HANDLE first = CreateInstance(pipe, FILE_FLAG_FIRST_PIPE_INSTANCE, security.Get());
    if (first == INVALID_HANDLE_VALUE)
        return {};
    channel->Add(first);
    for (int more = 1; more < MaxClients; ++more) {
        const HANDLE instance = CreateInstance(pipe, 0, security.Get());
        if (instance == INVALID_HANDLE_VALUE)
            break;  // fewer clients at once, that is all
        channel->Add(instance);
    }
    // Shared memory of that name that another owner made: later starts could never find
    // this VOV, so none holds the station, and each start runs.
    if (!channel->Publish(Published, pipe, security.Get(), user))
        return {};
    return {StationTake::Taken, std::move(channel)};
}

std::wstring PipeRendezvous::ServedPipe() const
{
    const UniqueHandle shared(::OpenFileMappingW(FILE_MAP_READ, FALSE, Published.c_str()));
    return shared ? PipeNameIn(ReadPublished(shared.get())) : std::wstring();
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
    const std::wstring user = CurrentUserSid();
    // Whatever of the station's names another owner holds is theirs, not this user's VOV.
    const UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE | READ_CONTROL, FALSE, Mutex.c_str()));
    if (!mutex)
        return ::GetLastError() == ERROR_ACCESS_DENIED ? ShowAnswer::Foreign : ShowAnswer::NotNow;
    if (!OwnedBy(mutex.get(), user))
        return ShowAnswer::Foreign;
    const UniqueHandle shared(::OpenFileMappingW(FILE_MAP_READ | READ_CONTROL, FALSE, Published.c_str()));
    if (!shared)
        return ::GetLastError() == ERROR_ACCESS_DENIED ? ShowAnswer::Foreign : ShowAnswer::NotNow;
    if (!OwnedBy(shared.get(), user))
        return ShowAnswer::Foreign;
    const PublishedPipe published = ReadPublished(shared.get());
    const std::wstring name = PipeNameIn(published);
    if (name.empty())
        return ShowAnswer::NotNow;  // its VOV is taking the station, or ending
    if (!published.Answering)
        return ShowAnswer::Starting;

    // SECURITY_IDENTIFICATION: whoever serves the pipe may learn who asks, never act as them.
    const UniqueHandle pipe(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                          nullptr));
    if (pipe.get() == INVALID_HANDLE_VALUE) {
        switch (::GetLastError()) {
        case ERROR_ACCESS_DENIED: return ShowAnswer::Foreign;  // a pipe for another user
        case ERROR_PIPE_BUSY: {
            // Every instance has a client: wait a little for one to be free, then ask again.
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            ::WaitNamedPipeW(name.c_str(), static_cast<DWORD>(std::clamp<long long>(left, 1, 250)));
            return ShowAnswer::NotNow;
        }
        default: return ShowAnswer::NotNow;  // nobody serves the name (any more)
        }
    }
    // The pipe's owner, which its creator set, says whose it is; a process id could be reused.
    if (!OwnedBy(pipe.get(), user))
        return ShowAnswer::Foreign;
    ULONG server = 0;
    ::GetNamedPipeServerProcessId(pipe.get(), &server);
    // The program the user just started may bring its window to the front; so may the VOV
    // that it asks, and nobody else.
    if (server != 0)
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
