/*
 * Runs a program with fork and execv and returns its exit code and what it printed. The child puts
 * the pipes' write ends in place of its stdout and stderr, while the parent drains the read ends
 * and then collects the status. The parent has to close its own write ends before draining, or the
 * end of the output would never come. The child cannot throw to the caller, so it exits with 126
 * when its setup fails and 127 when execv does.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vov::test {

namespace {

// Call it right after the failure, as another call may overwrite errno.
[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
    int Read = -1;
    int Write = -1;
};

// Close-on-exec keeps these descriptors out of the started program. The copies that dup2 makes do
// not carry the flag, so its stdout and stderr stay open.
Pipe MakePipe()
{
    int ends[2];
    if (::pipe(ends) != 0) {
        ThrowErrno("pipe");
    }
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return {ends[0], ends[1]};
}

// Reads both pipes together, so that a child filling one of them never blocks.
void Drain(int outFd, int errFd, std::string& out, std::string& err)
{
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&out, &err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event leads to a read, also a hang-up without data, for which read returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the slot can stay in the array.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

std::filesystem::path BuiltProgram(const std::filesystem::path& builtPath)
{
    return builtPath;
}

ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder)
{
    // Everything the child needs is prepared before fork.
    const std::string programText = program.string();
    const std::string folderText = workingFolder.string();
    std::vector<std::string> argvText{programText};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of argvText, which must not change from here on.
    std::vector<char*> argv;
    for (std::string& text : argvText) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    const Pipe out = MakePipe();
    const Pipe err = MakePipe();
    const pid_t child = ::fork();
    if (child < 0) {
        ThrowErrno("fork");
    }
    // The child leaves through _exit, which skips the exit handlers and stdio buffers copied from
    // the test program.
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(out.Write, 1) < 0 || ::dup2(err.Write, 2) < 0 ||
            ::chdir(folderText.c_str()) != 0) {
            ::_exit(126);
        }
        ::execv(programText.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out.Write);
    ::close(err.Write);

    ToolResult result;
    Drain(out.Read, err.Read, result.Out, result.Err);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ThrowErrno("waitpid");
        }
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vov::test
