/*
 * Runs log_writer.exe as a child process and talks to it over two pipes, a line for each request
 * and a line for each reply. The constructor waits for "open" and AppendLine waits for "ok", so
 * the child has done its part when they return. Closing the child's input is the signal to quit,
 * which Stop gives before it waits for the process to end.
 */
#include "LogWriter.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace vov::test {

namespace {

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// log_writer.exe, which the build puts beside this test program.
std::filesystem::path WriterProgram()
{
    std::wstring self(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    // A result equal to the buffer size means the path was cut short, so it is treated as a
    // failure too.
    if (length == 0 || length == self.size()) {
        ThrowLastError("GetModuleFileName");
    }
    self.resize(length);
    return std::filesystem::path(self).parent_path() / L"log_writer.exe";
}

}  // namespace

LogWriter::LogWriter(const std::filesystem::path& file, Sharing sharing)
{
    // The child reads `childInput` and writes `childOutput`; it inherits only those ends.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    // Both ends of each pipe start out inheritable, and this side's ends are taken back below. A
    // child holding the writing end of its own input would never see that input end, and Stop
    // would wait forever.
    if (!::CreatePipe(&childInput, &input_, &inherit, 0)) {
        ThrowLastError("CreatePipe");
    }
    if (!::CreatePipe(&output_, &childOutput, &inherit, 0)) {
        ::CloseHandle(childInput);
        ThrowLastError("CreatePipe");
    }
    ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

    const std::filesystem::path program = WriterProgram();
    // Neither path can hold a quote, nor end in a backslash.
    std::wstring commandLine = L"\"" + program.wstring() + L"\" \"" + file.wstring() + L"\" " +
                               (sharing == Sharing::Read ? L"share-read" : L"exclusive");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    // Error output goes down the same pipe, so a usage message also arrives as a reply.
    startup.hStdError = childOutput;
    PROCESS_INFORMATION started{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer.
    const BOOL created = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    // Saved before the handles are closed, since those calls may replace the last error.
    const DWORD error = ::GetLastError();
    ::CloseHandle(childInput);
    ::CloseHandle(childOutput);
    if (!created) {
        ::CloseHandle(input_);
        ::CloseHandle(output_);
        throw std::system_error(static_cast<int>(error), std::system_category(), "CreateProcess log_writer");
    }
    ::CloseHandle(started.hThread);
    process_ = started.hProcess;

    const std::string reply = ReadReply();
    if (reply != "open") {
        // The destructor does not run for an object whose constructor throws, so the process and
        // pipes are released here.
        Stop();
        throw std::runtime_error(reply);
    }
}

LogWriter::~LogWriter()
{
    Stop();
}

// Does nothing on a second call, as process_ is then null. The output pipe stays open until the
// process has ended, so its last writes still have a reader.
void LogWriter::Stop()
{
    if (process_ == nullptr) {
        return;
    }
    // The end of its input: the writer closes the file and exits.
    ::CloseHandle(input_);
    ::WaitForSingleObject(process_, INFINITE);
    ::CloseHandle(output_);
    ::CloseHandle(process_);
    process_ = nullptr;
}

void LogWriter::AppendLine(std::string_view line)
{
    // The child adds the CR LF itself. The line must hold no LF: it would count as two lines, and
    // the second "ok" would be taken for the next call's reply.
    const std::string text = std::string(line) + "\n";
    DWORD written = 0;
    if (!::WriteFile(input_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        ThrowLastError("WriteFile to log_writer");
    }
    const std::string reply = ReadReply();
    if (reply != "ok") {
        throw std::runtime_error("log_writer: " + reply);
    }
}

// One line of the writer's output, without its break; what it printed so far when it ended.
std::string LogWriter::ReadReply()
{
    std::string reply;
    char c = 0;
    DWORD got = 0;
    // Reads byte by byte so as to take nothing of a later reply. A failed read, as when the child
    // has exited, ends the loop with what came so far.
    while (::ReadFile(output_, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
        if (c != '\r') {
            reply += c;
        }
    }
    return reply;
}

}  // namespace vov::test
