#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vov::test {

struct ToolResult {
    int ExitCode = -1;  // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

// The program the build made at `builtPath`. On Windows, the one of that name beside this
// test program, where the build puts every program: a cross build's paths are Unix paths.
std::filesystem::path BuiltProgram(const std::filesystem::path& builtPath);

// Runs a built program in `workingFolder` with stdin empty, as a user would from a shell,
// and collects what it printed.
ToolResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder);

}  // namespace vov::test
