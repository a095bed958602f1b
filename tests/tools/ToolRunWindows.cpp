/*
 * Starts a program with CreateProcessW and returns its exit code and what it printed. RunTool
 * joins the arguments into one command line, lends the child two pipes and the NUL device as its
 * standard handles, then reads both pipes to their end before it waits for the process. Handle
 * closes what was opened when an exception leaves early, and a failed Windows call is thrown as a
 * std::system_error.
 */
#include "ToolRun.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "CommandLine.h"

namespace vov::test {

namespace {

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// Closes a handle when it goes out of scope.
class Handle final {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    // For calls that fill in a handle. One already held would be overwritten without being closed,
    // so use it only while empty.
    HANDLE* Out() { return &handle_; }
    void Close()
    {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE, other calls with null, and
        // neither may be closed.
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
        // Makes a second Close harmless, such as the destructor's after an explicit one.
        handle_ = nullptr;
    }

private:
    HANDLE handle_;
};

// A pipe whose write end the child inherits.
void MakePipe(Handle& read, Handle& write)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Both ends are created inheritable, then the read end is withdrawn, so that it stays with the
    // parent.
    if (!::CreatePipe(read.Out(), write.Out(), &inherit, 0) ||
        !::SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0)) {
        ThrowLastError("CreatePipe");
    }
}

void ReadAll(HANDLE pipe, std::string& sink)
{
    char buffer[4096];
    DWORD got = 0;
    // ReadFile fails once the last write end is closed, which is the normal end of the output.
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        sink.append(buffer, got);
    }
}

}  // namespace

std::filesystem::path BuiltProgram(const std::filesystem::path& builtPath)
{
    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    // A path that does not fit is cut and the buffer's size returned, so the buffer doubles from
    // 260 to 520 and on until the result is shorter.
    while ((length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
           self.size()) {
        self.resize(self.size() * 2);
    }
    if (length == 0) {
        ThrowLastError("GetModuleFileName");
    }
    self.resize(length);
    return std::filesystem::path(self).parent_path() / builtPath.filename();
}

ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder)
{
    std::vector<std::string> line{program.string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    // Not const, because CreateProcessW may write to this buffer.
    std::wstring commandLine = Wide(WindowsCommandLine(line));

    Handle outRead, outWrite, errRead, errWrite;
    MakePipe(outRead, outWrite);
    MakePipe(errRead, errWrite);
    // The child must inherit this handle as its stdin, where it meets the end of the file at once.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle nothing(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (nothing.Get() == INVALID_HANDLE_VALUE) {
        ThrowLastError("CreateFile NUL");
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                          nullptr, workingFolder.c_str(), &startup, &started)) {
        ThrowLastError("CreateProcess");
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    // Only the child holds the write ends now, so the reads end when it exits.
    outWrite.Close();
    errWrite.Close();
    nothing.Close();

    ToolResult result;
    // Both pipes at once, so that a child filling one of them never blocks.
    std::thread errReader([&] { ReadAll(errRead.Get(), result.Err); });
    ReadAll(outRead.Get(), result.Out);
    errReader.join();

    DWORD exitCode = 0;
    // Waiting before the pipes are drained could last for ever, with the child blocked on a full
    // pipe.
    if (::WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.Get(), &exitCode)) {
        ThrowLastError("WaitForSingleObject");
    }
    result.ExitCode = static_cast<int>(exitCode);
    return result;
}

}  // namespace vov::test
