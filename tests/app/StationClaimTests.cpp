#include <chrono>
#include <deque>
#include <ostream>
#include <memory>
#include <string>
#include <utility>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <cstring>
#include <vector>

#include <windows.h>

#include <winioctl.h>
#endif

#include "StationClaim.h"
#include "StationKey.h"
#include "StationRendezvous.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class NoChannel final : public vov::ShowChannel {
public:
    void Release() override {}
};

// A rendezvous that answers as scripted: each take, then each question, in turn; the last
// answer of each list repeats. Its VOV may first be starting for `startsFor`: every question
// is answered Starting until then.
class ScriptedRendezvous final : public vov::StationRendezvous {
public:
    ScriptedRendezvous(std::deque<vov::StationTake::Result> takes, std::deque<vov::ShowAnswer> answers,
                       std::chrono::milliseconds startsFor = 0ms)
        : Takes(std::move(takes)), Answers(std::move(answers)), StartedAt(Clock::now() + startsFor)
    {
    }

    vov::StationTake TryTake() override
    {
        ++TakesTried;
        const vov::StationTake::Result result = Next(Takes);
        if (result == vov::StationTake::Taken)
            return {result, std::make_unique<NoChannel>()};
        return {result, nullptr};
    }

    vov::ShowAnswer AskToShow(Clock::time_point deadline) override
    {
        ++Questions;
        if (Clock::now() < StartedAt) {
            LastStarting = Clock::now();
            return vov::ShowAnswer::Starting;
        }
        Deadline = deadline;
        return Next(Answers);
    }

    int TakesTried = 0;
    int Questions = 0;
    Clock::time_point LastStarting;  // when it last answered Starting
    Clock::time_point Deadline;      // of the last question once started

private:
    template <typename T>
    static T Next(std::deque<T>& script)
    {
        const T next = script.front();
        if (script.size() > 1)
            script.pop_front();
        return next;
    }

    std::deque<vov::StationTake::Result> Takes;
    std::deque<vov::ShowAnswer> Answers;
    Clock::time_point StartedAt;
};

struct ClaimCase {
    const char* Name;
    std::deque<vov::StationTake::Result> Takes;
    std::deque<vov::ShowAnswer> Answers;
    vov::StationClaim::Result Outcome;
    bool WithChannel;
    bool WithNote;
    std::chrono::milliseconds StartsFor = 0ms;
};

// CTest lists a case by its name, not by its bytes.
void PrintTo(const ClaimCase& c, std::ostream* out)
{
    *out << c.Name;
}

using Take = vov::StationTake;
using Answer = vov::ShowAnswer;
using Claim = vov::StationClaim;

constexpr vov::ClaimPatience Patience{200ms, 1s};

const ClaimCase ClaimCases[] = {
    {"FreeStation", {Take::Taken}, {Answer::NotNow}, Claim::Runs, true, false},
    {"RunningVovShowsItself", {Take::Held}, {Answer::Shown}, Claim::HandedOver, false, false},
    // A VOV that is ending says no, or is gone before it answers: the start takes its place.
    {"StartDuringShutdown", {Take::Held, Take::Held, Take::Taken}, {Answer::NotNow}, Claim::Runs, true, false},
    {"RunningVovStillStarting", {Take::Held}, {Answer::NotNow, Answer::NotNow, Answer::Shown}, Claim::HandedOver,
     false, false},
    {"RunningVovSilent", {Take::Held}, {Answer::NoAnswer}, Claim::Unanswered, false, false},
    {"NeverAnAnswer", {Take::Held}, {Answer::NotNow}, Claim::Unanswered, false, false},
    // Never hand over to another user's program, nor wait for it: run, and say so.
    {"AnotherUsersProgram", {Take::Held}, {Answer::Foreign}, Claim::Runs, false, true},
    {"NoWayToHoldTheStation", {Take::Unavailable}, {Answer::NotNow}, Claim::Runs, false, true},
    // Starting for longer than the answer's patience (at a slow logon): waited for, as long as
    // it starts within the start-up's patience; once started, silence is silence.
    {"SlowStart", {Take::Held}, {Answer::Shown}, Claim::HandedOver, false, false, 3 * Patience.Answer},
    {"SlowStartThenSilent", {Take::Held}, {Answer::NoAnswer}, Claim::Unanswered, false, false,
     3 * Patience.Answer},
    {"NeverDoneStarting", {Take::Held}, {Answer::Shown}, Claim::Unanswered, false, false, 1h},
};

class ClaimTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(ClaimTest, EndsAsItShould)
{
    const ClaimCase& c = GetParam();
    ScriptedRendezvous rendezvous(c.Takes, c.Answers, c.StartsFor);
    const vov::StationClaim claim = vov::ClaimStation(rendezvous, Patience);
    EXPECT_EQ(claim.Outcome, c.Outcome);
    EXPECT_EQ(claim.Channel != nullptr, c.WithChannel);
    EXPECT_EQ(!claim.Note.empty(), c.WithNote) << claim.Note;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClaimTest, ::testing::ValuesIn(ClaimCases),
                         [](const auto& scripted) { return std::string(scripted.param.Name); });

TEST(ClaimTest, AStartThatFindsTheStationHeldAsksBeforeTryingAgain)
{
    ScriptedRendezvous rendezvous({Take::Held, Take::Held, Take::Taken}, {Answer::NotNow});
    vov::ClaimStation(rendezvous, {1s, 1s});
    EXPECT_EQ(rendezvous.TakesTried, 3);
    EXPECT_EQ(rendezvous.Questions, 2);
}

TEST(ClaimTest, AVovDoneStartingHasTheWholeAnswerPatience)
{
    // Done starting just before the start-up's patience is over: it still has the answer's.
    const vov::ClaimPatience patience{400ms, 800ms};
    ScriptedRendezvous rendezvous({Take::Held}, {Answer::Shown}, 600ms);
    ASSERT_EQ(vov::ClaimStation(rendezvous, patience).Outcome, Claim::HandedOver);
    EXPECT_GE(rendezvous.Deadline - rendezvous.LastStarting, patience.Answer);
}

TEST(StationKeyTest, OneKeyForAFolderHoweverItIsNamedPerUserAndPerDisplay)
{
    QTemporaryDir folders;
    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("meteo")));
    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("other")));
    const QString station = folders.filePath(QStringLiteral("meteo"));
    const QString user = QStringLiteral("uid:1000");
    const QString display = QStringLiteral("x11::76");
    const QString key = vov::StationKey(station, user, display);
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(vov::StationKey(station + QStringLiteral("/../meteo/."), user, display), key);
#ifndef Q_OS_WIN  // links to folders are for administrators on Windows
    ASSERT_TRUE(QFile::link(station, folders.filePath(QStringLiteral("link"))));
    EXPECT_EQ(vov::StationKey(folders.filePath(QStringLiteral("link")), user, display), key);
#endif
    EXPECT_NE(vov::StationKey(folders.filePath(QStringLiteral("other")), user, display), key);
    EXPECT_NE(vov::StationKey(station, QStringLiteral("uid:1001"), display), key);
    EXPECT_NE(vov::StationKey(station, user, QStringLiteral("x11::77")), key);
    EXPECT_NE(vov::StationKey(station, user, QString()), key);
}

#ifdef Q_OS_WIN
TEST(StationKeyTest, WindowsFoldersInAnyLetterCaseAndShortNamesAreOneStation)
{
    QTemporaryDir folders;
    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("Relev\u00E9s de la station")));
    const QString user = vov::CurrentUserIdentity();
    const QString named = folders.filePath(QStringLiteral("Relev\u00E9s de la station"));
    const QString key = vov::StationKey(named, user, {});
    EXPECT_EQ(vov::StationKey(folders.filePath(QStringLiteral("RELEV\u00C9S DE LA STATION")), user, {}), key);
    EXPECT_EQ(vov::StationKey(folders.path().toUpper() + QStringLiteral("/relev\u00E9s de la STATION"), user, {}),
              key);
    EXPECT_EQ(vov::StationKey(QDir::toNativeSeparators(named), user, {}), key);
    // The 8.3 name, where the file system keeps one.
    wchar_t shortName[MAX_PATH];
    const DWORD length =
        ::GetShortPathNameW(QDir::toNativeSeparators(named).toStdWString().c_str(), shortName, MAX_PATH);
    if (length > 0 && length < MAX_PATH && QString::fromWCharArray(shortName, length) != QDir::toNativeSeparators(named)) {
        EXPECT_EQ(vov::StationKey(QString::fromWCharArray(shortName, length), user, {}), key);
    }
}

// What the system says a folder is: its volume and its number on it.
std::pair<DWORD, ULONGLONG> FolderNumber(const QString& folder)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE opened = ::CreateFileW(QDir::toNativeSeparators(folder).toStdWString().c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return {};
    ::GetFileInformationByHandle(opened, &info);
    ::CloseHandle(opened);
    return {info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// A folder holding "Meteo" and "meteo", two folders: on Windows a case-sensitive folder
// (fsutil file setCaseSensitiveInfo, a WSL folder, a case-sensitive share). Wine has no such
// folders, but opens a name as it is spelled first: the test command makes that pair on the
// Unix side, and names its folder in VOV_CASE_SENSITIVE_FOLDER.
TEST(StationKeyTest, WindowsFoldersWhoseNamesDifferInLetterCaseAloneInACaseSensitiveFolderAreTwoStations)
{
    const QString folder = qEnvironmentVariable("VOV_CASE_SENSITIVE_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "VOV_CASE_SENSITIVE_FOLDER names no case-sensitive folder holding Meteo and meteo";
    const QString upper = folder + QStringLiteral("/Meteo");
    const QString lower = folder + QStringLiteral("/meteo");
    ASSERT_NE(FolderNumber(upper), FolderNumber(lower)) << "one folder: this folder is not case-sensitive";
    const QString user = vov::CurrentUserIdentity();
    EXPECT_NE(vov::StationKey(upper, user, {}), vov::StationKey(lower, user, {}));
    EXPECT_EQ(vov::StationKey(folder + QStringLiteral("/./meteo"), user, {}), vov::StationKey(lower, user, {}));
}

// The same folder, or another one, as the system names it (or as written, when it cannot be
// opened): only the volume's name and a path the system did not give match in any letter case.
struct FinalPathCase {
    const char* Name;
    const char16_t* First;
    const char16_t* Second;
    bool OneStation;
    const char16_t* FirstFolder = u"";
    const char16_t* SecondFolder = u"";
};

void PrintTo(const FinalPathCase& c, std::ostream* out)
{
    *out << c.Name;
}

const FinalPathCase FinalPathCases[] = {
    {"FoldersInAnotherCase", u"\\\\?\\C:\\Relev\u00E9s\\Meteo", u"\\\\?\\C:\\relev\u00E9s\\meteo", false},
    {"AnAccentInAnotherCase", u"\\\\?\\C:\\Relev\u00E9s", u"\\\\?\\C:\\Relev\u00C9s", false},
    {"TheDriveInAnotherCase", u"\\\\?\\C:\\Meteo", u"\\\\?\\c:\\Meteo", true},
    {"TheServerAndShareInAnotherCase", u"\\\\?\\UNC\\NAS\\Releves\\Meteo", u"\\\\?\\UNC\\nas\\RELEVES\\Meteo", true},
    {"TheShareAlone", u"\\\\?\\UNC\\NAS\\Releves", u"\\\\?\\UNC\\nas\\releves", true},
    {"AFolderOnAShareInAnotherCase", u"\\\\?\\UNC\\nas\\releves\\Meteo", u"\\\\?\\UNC\\nas\\releves\\meteo", false},
    {"AVolumeWithoutALetter", u"\\\\?\\Volume{0a1b2c3d-0000-0000-0000-100000000000}\\Meteo",
     u"\\\\?\\Volume{0A1B2C3D-0000-0000-0000-100000000000}\\Meteo", true},
    {"FoldersOnItInAnotherCase", u"\\\\?\\Volume{0a1b2c3d-0000-0000-0000-100000000000}\\Meteo",
     u"\\\\?\\Volume{0a1b2c3d-0000-0000-0000-100000000000}\\METEO", false},
    {"FoldersThatCannotBeOpened", u"", u"", true, u"C:/Gone/Relev\u00E9s", u"c:\\GONE\\relev\u00C9s"},
};

class FinalPathTest : public ::testing::TestWithParam<FinalPathCase> {};

TEST_P(FinalPathTest, NamesTheStation)
{
    const FinalPathCase& c = GetParam();
    const QString first = vov::FolderIdentityFromFinalPath(QString::fromUtf16(c.First), QString::fromUtf16(c.FirstFolder));
    const QString second =
        vov::FolderIdentityFromFinalPath(QString::fromUtf16(c.Second), QString::fromUtf16(c.SecondFolder));
    EXPECT_EQ(first == second, c.OneStation) << first.toStdString() << " / " << second.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, FinalPathTest, ::testing::ValuesIn(FinalPathCases),
                         [](const auto& tested) { return std::string(tested.param.Name); });

// A junction (which any user may make, with mklink /J) to `target`, at `link`.
bool MakeJunction(const QString& link, const QString& target)
{
    if (!QDir().mkpath(link))
        return false;
    const HANDLE folder = ::CreateFileW(QDir::toNativeSeparators(link).toStdWString().c_str(), GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    // REPARSE_DATA_BUFFER's mount point form: the NT path to follow, then the name to show.
    const std::wstring substitute = L"\\??\\" + QDir::toNativeSeparators(target).toStdWString();
    const std::wstring print = QDir::toNativeSeparators(target).toStdWString();
    std::vector<unsigned char> buffer(8 + 8 + (substitute.size() + print.size() + 2) * sizeof(wchar_t));
    auto put16 = [&buffer](std::size_t at, std::size_t value) {
        buffer[at] = static_cast<unsigned char>(value & 0xFF);
        buffer[at + 1] = static_cast<unsigned char>(value >> 8);
    };
    const std::size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const std::size_t printBytes = print.size() * sizeof(wchar_t);
    buffer[0] = 0x03; buffer[1] = 0x00; buffer[2] = 0x00; buffer[3] = 0xA0;  // IO_REPARSE_TAG_MOUNT_POINT
    put16(4, buffer.size() - 8);
    put16(8, 0);
    put16(10, substituteBytes);
    put16(12, substituteBytes + sizeof(wchar_t));
    put16(14, printBytes);
    std::memcpy(buffer.data() + 16, substitute.c_str(), substituteBytes);
    std::memcpy(buffer.data() + 16 + substituteBytes + sizeof(wchar_t), print.c_str(), printBytes);
    DWORD returned = 0;
    const BOOL made = ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        nullptr, 0, &returned, nullptr);
    ::CloseHandle(folder);
    return made;
}

TEST(StationKeyTest, WindowsFoldersReachedThroughAJunctionOrASubstitutedDriveAreOneStation)
{
    QTemporaryDir folders;
    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("meteo")));
    const QString station = folders.filePath(QStringLiteral("meteo"));
    const QString user = vov::CurrentUserIdentity();
    const QString key = vov::StationKey(station, user, {});
    bool tried = false;
    if (MakeJunction(folders.filePath(QStringLiteral("junction")), station)) {
        tried = true;
        EXPECT_EQ(vov::StationKey(folders.filePath(QStringLiteral("junction")), user, {}), key) << "through a junction";
    }
    // subst Q: FOLDER, for this session.
    const std::wstring target = QDir::toNativeSeparators(folders.path()).toStdWString();
    for (wchar_t drive = L'Q'; drive <= L'Y'; ++drive) {
        const std::wstring device{drive, L':'};
        if (::GetDriveTypeW((device + L"\\").c_str()) != DRIVE_NO_ROOT_DIR)
            continue;  // a drive of that letter is there already
        if (!::DefineDosDeviceW(0, device.c_str(), target.c_str()))
            break;
        if (QDir(QString::fromStdWString(device) + QStringLiteral("/meteo")).exists()) {
            tried = true;
            EXPECT_EQ(vov::StationKey(QString::fromStdWString(device) + QStringLiteral("/meteo"), user, {}), key)
                << "through the substituted drive";
        }
        ::DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), target.c_str());
        break;
    }
    if (!tried)
        GTEST_SKIP() << "this system makes neither junctions nor substituted drives (Wine does not)";
}
#endif

TEST(StationKeyTest, TheUserIsTheSystemsNotTheEnvironments)
{
    const QString identity = vov::CurrentUserIdentity();
#ifdef Q_OS_WIN
    EXPECT_TRUE(identity.startsWith(QStringLiteral("S-1-"))) << identity.toStdString();
    const char* variables[] = {"USERNAME", "USERDOMAIN", "USERPROFILE"};
#else
    EXPECT_TRUE(identity.startsWith(QStringLiteral("uid:"))) << identity.toStdString();
    const char* variables[] = {"USER", "LOGNAME", "HOME"};
#endif
    for (const char* variable : variables) {
        const QByteArray saved = qgetenv(variable);
        qputenv(variable, "someone-else");
        EXPECT_EQ(vov::CurrentUserIdentity(), identity) << variable;
        qputenv(variable, saved);
    }
}

}  // namespace
