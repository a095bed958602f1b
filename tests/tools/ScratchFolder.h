#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vov::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder final {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes the bytes as given, creating the folders on the way; "name/" makes a folder.
    void Write(const std::filesystem::path& relative, std::string_view content) const;
    std::string Read(const std::filesystem::path& relative) const;

    // Every file below the folder with its content, to show that nothing was written.
    std::map<std::string, std::string> Snapshot() const;

private:
    std::filesystem::path path_;
};

}  // namespace vov::test
