// ConfigConsole.txt and any file the station library writes: all the new bytes or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif

#include "AtomicWrite.h"
#include "StationError.h"
#include "StationId.h"
#include "CaseName.h"
#include "TempFolder.h"

namespace vov {
namespace {

namespace fs = std::filesystem;

struct ReplaceCase {
    std::string name;
    std::optional<std::string> existing;  // the file before, if any
    std::string bytes;
};

void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class AtomicWriteTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(AtomicWriteTest, LeavesExactlyTheNewBytesAndNoOtherFile)
{
    const ReplaceCase& c = GetParam();
    test::TempFolder folder;
    if (c.existing) {
        folder.Write(StationIdFileName, *c.existing);
    }

    WriteFileAtomically(folder.Path() / StationIdFileName, c.bytes);

    EXPECT_EQ(folder.Read(StationIdFileName), c.bytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{StationIdFileName});
}

INSTANTIATE_TEST_SUITE_P(Files, AtomicWriteTest,
                         testing::Values(ReplaceCase{"NewFile", std::nullopt, "123456\r\n"},
                                         ReplaceCase{"OverALongerFile", "1234567890\r\nmore\r\n", "42\r\n"},
                                         ReplaceCase{"OverAShorterFile", "1", "123456\r\n"},
                                         ReplaceCase{"OverAnEmptyFile", "", "123456\r\n"},
                                         ReplaceCase{"EmptyOverAFile", "123456\r\n", ""},
                                         // No translation of line breaks or bytes on any system.
                                         ReplaceCase{"BytesAsGiven", "old",
                                                     std::string("a\nb\r\n\x1A\0\xFF", 8)},
                                         ReplaceCase{"LargerThanABlock", "old", std::string(100000, '7')}),
                         test::CaseName());

// A symbolic link, `name` pointing at `to`: a path relative to the link's folder as
// written, or when `absolute` the same path made absolute under the test's folder.
struct Link {
    std::string name;
    std::string to;
    bool absolute = false;
};

// ConfigConsole.txt in meteo/ as a link, written through to where the links end; both
// folders meteo/ and synced/ always exist.
struct LinkCase {
    std::string name;
    std::vector<Link> links;
    std::vector<std::string> folders;     // besides meteo/ and synced/
    std::optional<std::string> existing;  // the final target before, if any
    std::string written;                  // where the bytes land; empty when the write fails
    std::string error;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every name under `root`, links listed but not followed, relative to it.
std::vector<std::string> Tree(const fs::path& root)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        names.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicWriteThroughLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(AtomicWriteThroughLinkTest, WritesTheFinalTargetAndKeepsTheLinks)
{
    const LinkCase& c = GetParam();
    test::TempFolder folder;
    std::vector<std::string> names = {"meteo", "synced"};
    for (const std::string& name : names) {
        fs::create_directory(folder.Path() / name);
    }
    for (const std::string& name : c.folders) {
        fs::create_directory(folder.Path() / name);
        names.push_back(name);
    }
    if (c.existing) {
        folder.Write(c.written, *c.existing);
    }
    for (const Link& link : c.links) {
        const fs::path to = link.absolute ? folder.Path() / link.to : fs::path(link.to);
        std::error_code error;
        fs::create_symlink(to, folder.Path() / link.name, error);
        if (error) {
            GTEST_SKIP() << "cannot create links here: " << error.message();
        }
        names.push_back(link.name);
    }

    std::string error;
    try {
        WriteFileAtomically(folder.Path() / "meteo" / StationIdFileName, "123456\r\n");
    } catch (const StationError& caught) {
        error = caught.what();
    }

    EXPECT_EQ(error, c.error);
    if (!c.written.empty()) {
        EXPECT_EQ(folder.Read(c.written), "123456\r\n");
        names.push_back(c.written);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Tree(folder.Path()), names) << "links replaced, or a temporary file left";
    for (const Link& link : c.links) {
        EXPECT_TRUE(fs::is_symlink(folder.Path() / link.name)) << link.name;
    }
}

// meteo/ConfigConsole.txt kept in synced/ under the same name.
const Link KeptInSynced{"meteo/ConfigConsole.txt", "synced/ConfigConsole.txt", true};

INSTANTIATE_TEST_SUITE_P(
    Links, AtomicWriteThroughLinkTest,
    testing::Values(
        // A configuration kept in a synced folder and not written yet.
        LinkCase{"Dangling", {KeptInSynced}, {}, std::nullopt, "synced/ConfigConsole.txt", ""},
        LinkCase{"ToAFile", {KeptInSynced}, {}, "654321\r\nmore\r\n", "synced/ConfigConsole.txt", ""},
        // Relative to the link's folder, not to the working directory.
        LinkCase{"Relative",
                 {{"meteo/ConfigConsole.txt", "../synced/vov.txt"}},
                 {},
                 std::nullopt,
                 "synced/vov.txt",
                 ""},
        LinkCase{"Chain",
                 {{"meteo/ConfigConsole.txt", "hop.txt"},
                  {"meteo/hop.txt", "synced/hop.txt", true},
                  {"synced/hop.txt", "last/ConfigConsole.txt"}},
                 {"synced/last"},
                 std::nullopt,
                 "synced/last/ConfigConsole.txt",
                 ""},
        // As a folder named ConfigConsole.txt does.
        LinkCase{
            "ToAFolder", {KeptInSynced}, {"synced/ConfigConsole.txt"}, std::nullopt, "", "Access denied"},
        LinkCase{"Loop",
                 {{"meteo/ConfigConsole.txt", "loop.txt"}, {"meteo/loop.txt", "ConfigConsole.txt"}},
                 {},
                 std::nullopt,
                 "",
                 "File access error"}),
    test::CaseName());

// The first start in `folder`: as this user, or on Linux under root as a thread of its
// own whose file-system user is "nobody", which file modes keep out.
std::string FirstStartError(const fs::path& folder)
{
    std::string error;
    const auto start = [&] {
        try {
            ReadStationId(folder, [] { return std::string("123456"); });
        } catch (const StationError& caught) {
            error = caught.what();
        }
    };
#ifdef __linux__
    if (::geteuid() == 0) {
        std::thread([&] {
            constexpr unsigned Nobody = 65534;
            ::setfsgid(Nobody);
            ::setfsuid(Nobody);
            start();
        }).join();
        return error;
    }
#endif
    start();
    return error;
}

// A folder the user may not write to: "Access denied" and nothing left; or, where the
// system lets the user write all the same (a read-only folder on Windows only marks it),
// the whole file.
TEST(AtomicWriteTest, ReadOnlyFolderGetsTheWholeFileOrNoneAtAll)
{
    test::TempFolder folder;
    const fs::path readOnly = folder.Path() / "meteo";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string error = FirstStartError(readOnly);
    fs::permissions(readOnly, fs::perms::owner_all, fs::perm_options::add);
#ifdef __linux__
    EXPECT_EQ(error, "Access denied") << "the folder's mode keeps this user out";
#endif

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(readOnly)) {
        names.push_back(entry.path().filename().string());
    }
    if (error.empty()) {
        EXPECT_EQ(names, std::vector<std::string>{StationIdFileName});
        EXPECT_EQ(folder.Read("meteo/ConfigConsole.txt"), "123456\r\n");
    } else {
        EXPECT_EQ(error, "Access denied");
        EXPECT_TRUE(names.empty());
    }
}

}  // namespace
}  // namespace vov
