// ConfigConsole.txt and any file the station library writes: all the new bytes or none.
#include <gtest/gtest.h>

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
