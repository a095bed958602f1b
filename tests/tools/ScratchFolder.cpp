/*
 * Gives a test a folder of its own on disk, from construction to destruction. The constructor
 * settles path_, and the other methods resolve their relative paths against it. Failures to
 * create, write or read throw, so that a test stops at the cause, while removal ignores its
 * errors.
 */
#include "ScratchFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vov::test {

ScratchFolder::ScratchFolder()
{
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / ("vov-tools-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        // False means that a folder of this name already exists. It belongs to someone else, so
        // another name is tried.
        if (std::filesystem::create_directory(path_)) {
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder in " + base.string());
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code does not throw on a file that cannot be removed; an
    // exception leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Write(const std::filesystem::path& relative, std::string_view content) const
{
    const auto file = path_ / relative;
    if (!relative.has_filename()) {
        std::filesystem::create_directories(file);  // "name/" stands for a folder
        return;
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string ScratchFolder::Read(const std::filesystem::path& relative) const
{
    std::ifstream in(path_ / relative, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + (path_ / relative).string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> ScratchFolder::Snapshot() const
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
        // Forward slashes keep the keys the same on Windows.
        const std::string name = std::filesystem::relative(entry.path(), path_).generic_string();
        // The marker makes even an empty folder show up.
        files[name] = entry.is_regular_file() ? Read(name) : std::string("<folder>");
    }
    return files;
}

}  // namespace vov::test
