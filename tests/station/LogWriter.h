#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vov::test {

// A second program, log_writer, holding a file open for appending as a logger does on
// Windows, with the sharing the logger chose. (Windows only.)
class LogWriter final {
public:
    enum class Sharing {
        Read,  // others may read the file while it is held
        None,  // others may not even open it
    };

    // Starts the program and returns once it holds the file. Throws std::runtime_error
    // with its reply ("error 32") when it cannot open the file.
    LogWriter(const std::filesystem::path& file, Sharing sharing);
    // Ends the program, which closes the file.
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Appends `line` and CR LF to the file, and returns once they are written.
    void AppendLine(std::string_view line);

private:
    std::string ReadReply();
    void Stop();

    void* process_ = nullptr;  // HANDLEs
    void* input_ = nullptr;
    void* output_ = nullptr;
};

}  // namespace vov::test
