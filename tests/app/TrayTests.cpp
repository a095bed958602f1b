/*
 * Checks how the program lives with a system tray that may be missing, come late or leave, and how
 * it picks the tray, the Qt platform plugin and the display to use. The window tests share one
 * FakeTray with the harness: Arrive and Leave play the desktop, and the number of terminate
 * requests tells whether closing the window hid it or ended the program. The remaining tests are
 * tables over functions that take what they need as arguments, so desktops, environments and
 * command lines are made up in the rows and the machine running the tests has no say.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "DisplayPlatform.h"
#include "FormHarness.h"
#include "TTrayIcon.h"
#include "TrayChoice.h"

namespace {

using namespace std::chrono_literals;

// The tray starts out absent and stays so until a test calls Arrive. Doing that before or after
// Harness.Build decides whether the window finds a tray at its start or gets one later.
class LateTrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        Harness.Folder.WriteLog(LoggedValues{});
        // Put in place before a test calls Build, so that the window watches the very tray the
        // test controls.
        Harness.Tray = Tray;
        // Short, so that the tests need not wait long; LetTheDelayPass waits four times as much to
        // leave room on a slow machine.
        Harness.NoTrayDelay = 50ms;
    }

    // Runs the event loop long enough for the no-tray delay to pass.
    static void LetTheDelayPass() { QTest::qWait(200); }

    std::shared_ptr<FakeTray> Tray = std::make_shared<FakeTray>();
    FormHarness Harness;
};

TEST_F(LateTrayTest, TheQtIconIsCreatedOnlyOnceATrayIsThereAndThenCarriesEverything)
{
    const auto form = Harness.Build();
    ASSERT_EQ(form->TrayIcon->PlatformIcon(), nullptr);  // Qt would settle on no tray for good
    // Two different questions: isVisible says that the icon has been asked to show, IsShown that a
    // tray actually holds it. Without a tray the first is true and the second false.
    EXPECT_TRUE(form->TrayIcon->isVisible());
    EXPECT_FALSE(form->TrayIcon->IsShown());

    Tray->Arrive();

    QSystemTrayIcon* icon = form->TrayIcon->PlatformIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(form->TrayIcon->IsShown());
    // Hint, picture and menu were given to the wrapper before the platform icon existed, so these
    // checks show that they were kept and handed over on arrival.
    EXPECT_EQ(icon->toolTip(), QString::fromUtf8("Station m\xC3\xA9t\xC3\xA9o"));
    EXPECT_FALSE(icon->icon().isNull());
    EXPECT_EQ(icon->contextMenu(), form->TrayMenu);

    LoggedValues changed;
    changed.Temperature = "-3.5";
    Harness.Folder.WriteLog(changed);
    // Sent from the platform icon, as a click in a real tray would be, to show that its signal
    // reaches the window. The log was changed just before, so -3.5 also shows that the click reads
    // it anew.
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Readings.Temperature, "-3.5");

    Tray->Arrive();  // a panel that restarts: still one icon
    EXPECT_EQ(form->TrayIcon->findChildren<QSystemTrayIcon*>().size(), 1);

    form->MenuQuit->trigger();
    // Quitting hides the icon itself and asks once for the end of the program.
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(Harness.TerminateRequests, 1);
}

TEST_F(LateTrayTest, ATrayThereFromTheStartGetsTheIconAtOnceAndTheWindowStaysHidden)
{
    Tray->Arrive();
    const auto form = Harness.Build();

    ASSERT_NE(form->TrayIcon->PlatformIcon(), nullptr);
    EXPECT_TRUE(form->TrayIcon->PlatformIcon()->isVisible());
    // The delay runs out with a tray present, and must not open the window then.
    LetTheDelayPass();
    EXPECT_FALSE(form->isVisible());

    // Opened by a click first, so that close has a visible window to act on. With the icon in a
    // tray closing hides the window, and no request to end is made.
    form->TrayIconClick();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Harness.TerminateRequests, 0);
}

TEST_F(LateTrayTest, WithoutATrayTheWindowShowsItselfAndClosingItEndsTheProgram)
{
    const auto form = Harness.Build();
    LoggedValues changed;
    changed.Temperature = "-3.5";
    // Written after Build, so the window can show -3.5 later only by reading the log again when
    // the delay ends.
    Harness.Folder.WriteLog(changed);
    EXPECT_FALSE(form->isVisible());

    LetTheDelayPass();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Readings.Temperature, "-3.5");  // fresh, as a click reads them
    // Showing the window for want of a tray does not end anything by itself; the request comes
    // from closing it.
    EXPECT_EQ(Harness.TerminateRequests, 0);

    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Harness.TerminateRequests, 1);
    EXPECT_FALSE(form->TrayIcon->isVisible());
}

TEST_F(LateTrayTest, ATrayThatComesAfterTheWindowShowedBringsBackTheUsualClose)
{
    const auto form = Harness.Build();
    // The window has opened by itself before the tray arrives, so this checks that the meaning of
    // close is decided at the time of closing and not fixed when the delay ended.
    LetTheDelayPass();
    ASSERT_TRUE(form->isVisible());

    Tray->Arrive();
    form->close();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Harness.TerminateRequests, 0);
    EXPECT_TRUE(form->TrayIcon->IsShown());
}

TEST_F(LateTrayTest, ATrayThatLeavesMakesCloseEndTheProgramAgain)
{
    Tray->Arrive();
    const auto form = Harness.Build();
    form->TrayIconClick();

    // The opposite order: the window was opened from the tray, which then goes. Hiding the window
    // would leave the user no way back to it, so close has to end the program.
    Tray->Leave();
    form->close();

    EXPECT_EQ(Harness.TerminateRequests, 1);
}

TEST_F(LateTrayTest, TheNoTrayWindowReportsAnErrorOfItsRefresh)
{
    const auto form = Harness.Build();
    // Removed after the start, so the failure belongs to the refresh made when the delay ends.
    // That refresh opens the window, and its error is shown to the user, once.
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);

    LetTheDelayPass();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Harness.ErrorsShown, std::vector<QString>{"File not found"});
}

// Closing the window ends the program when the tray that the icon lives in has gone, even
// if another kind of tray is there: Qt keeps the icon in the kind it first picked.
struct TrayLeftCase {
    const char* Name;
    // The kind present when the window is built, and so the one the icon settles in.
    vov::TrayKind IconIn;
    // The kinds of tray there when the window closes. If IconIn is not among them it has left by
    // then.
    std::vector<vov::TrayKind> ThereAtClose;
    bool CloseEnds;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const TrayLeftCase& trayCase, std::ostream* out)
{
    *out << trayCase.Name;
}

// WithParamInterface adds the parameter alone. LateTrayTest is already a Test, and TestWithParam
// would bring in a second one as a base.
class TrayLeftTest : public LateTrayTest, public ::testing::WithParamInterface<TrayLeftCase> {};

TEST_P(TrayLeftTest, CloseEndsTheProgramOnlyWhenNoTrayOfTheIconsKindIsLeft)
{
    const TrayLeftCase& given = GetParam();
    // Before Build, and with this kind alone, so that there is no doubt about where the icon goes.
    Tray->Arrive(given.IconIn);
    const auto form = Harness.Build();
    ASSERT_NE(form->TrayIcon->PlatformIcon(), nullptr);
    // Others arrive before the icon's own kind leaves, so a tray is present at each moment unless
    // the list is empty. In HostGoneXEmbedLeft the XEmbed tray is there when the host goes, and
    // close must still end the program.
    for (vov::TrayKind kind : given.ThereAtClose)
        Tray->Arrive(kind);
    if (std::find(given.ThereAtClose.begin(), given.ThereAtClose.end(), given.IconIn) ==
        given.ThereAtClose.end())
        Tray->Leave(given.IconIn);
    form->TrayIconClick();

    form->close();

    EXPECT_FALSE(form->isVisible());
    // IsShown has to agree with what close does: false exactly where the program ends.
    EXPECT_EQ(form->TrayIcon->IsShown(), !given.CloseEnds);
    EXPECT_EQ(Harness.TerminateRequests, given.CloseEnds ? 1 : 0);
}

using vov::TrayKind;

// The names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Trays, TrayLeftTest,
    ::testing::Values(TrayLeftCase{"HostStays", TrayKind::StatusNotifier, {TrayKind::StatusNotifier}, false},
                      TrayLeftCase{"XEmbedStays", TrayKind::XEmbed, {TrayKind::XEmbed}, false},
                      TrayLeftCase{"HostGoneXEmbedLeft", TrayKind::StatusNotifier, {TrayKind::XEmbed}, true},
                      TrayLeftCase{"XEmbedGoneHostLeft", TrayKind::XEmbed, {TrayKind::StatusNotifier}, true},
                      TrayLeftCase{"XEmbedStaysAHostCame",
                                   TrayKind::XEmbed,
                                   {TrayKind::XEmbed, TrayKind::StatusNotifier},
                                   false},
                      TrayLeftCase{"AllGone", TrayKind::StatusNotifier, {}, true}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// Which tray a Linux desktop's icon is given to, from what is known of its trays.
struct ChoiceCase {
    // Names the row in the test list and, through PrintTo, in a failure.
    const char* Name;
    // What is known of StatusNotifier hosts: Unknown means that no answer has come yet, which is
    // not the same as knowing that there is no watcher or no host.
    vov::HostAnswer Hosts;
    vov::XEmbedState XEmbed;
    vov::TrayKind Expected;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out)
{
    *out << choice.Name;
}

class LinuxTrayChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LinuxTrayChoiceTest, PrefersAHostAndGivesOneTimeToComeBeforeAnXEmbedTray)
{
    // A plain function of its two arguments: the waiting shows up as the GraceOver flag, so no row
    // needs a clock.
    EXPECT_EQ(vov::ChooseLinuxTray(GetParam().Hosts, GetParam().XEmbed), GetParam().Expected);
}

using vov::HostAnswer;
constexpr vov::XEmbedState NoXEmbed{};
constexpr vov::XEmbedState XEmbedAtStart{.Present = true, .PresentAtStartUp = true, .GraceOver = false};
constexpr vov::XEmbedState XEmbedAtStartWaited{.Present = true, .PresentAtStartUp = true, .GraceOver = true};
constexpr vov::XEmbedState XEmbedCame{.Present = true, .PresentAtStartUp = false, .GraceOver = false};
constexpr vov::XEmbedState XEmbedCameWaited{.Present = true, .PresentAtStartUp = false, .GraceOver = true};
// It was there at the start and the wait is over, yet it is no longer present: neither of the
// other flags may bring back a tray that has gone.
constexpr vov::XEmbedState XEmbedGone{.Present = false, .PresentAtStartUp = true, .GraceOver = true};

// A host wins in each row that has one, whatever the XEmbed tray does. An XEmbed tray present
// since the start is taken at once if there is no watcher; with a watcher but no host it waits for
// the grace to end. One that came later waits in both cases. While the answer about hosts is still
// Unknown the result is None, even after the grace.
INSTANTIATE_TEST_SUITE_P(
    Trays, LinuxTrayChoiceTest,
    ::testing::Values(
        ChoiceCase{"NothingYet", HostAnswer::Unknown, NoXEmbed, TrayKind::None},
        ChoiceCase{"NoTrayAtAll", HostAnswer::NoWatcher, NoXEmbed, TrayKind::None},
        ChoiceCase{"AWatcherWithoutHost", HostAnswer::NoHost, NoXEmbed, TrayKind::None},
        ChoiceCase{"AHost", HostAnswer::Host, NoXEmbed, TrayKind::StatusNotifier},
        ChoiceCase{"AHostBesideAnXEmbedTray", HostAnswer::Host, XEmbedAtStart, TrayKind::StatusNotifier},
        ChoiceCase{"AHostAfterTheGrace", HostAnswer::Host, XEmbedCameWaited, TrayKind::StatusNotifier},
        // At start-up without a watcher no host can be on its way: no wait.
        ChoiceCase{"XEmbedAtStartNoWatcher", HostAnswer::NoWatcher, XEmbedAtStart, TrayKind::XEmbed},
        ChoiceCase{"XEmbedAtStartWatcherWithoutHost", HostAnswer::NoHost, XEmbedAtStart, TrayKind::None},
        ChoiceCase{"XEmbedAtStartWatcherNotAnswered", HostAnswer::Unknown, XEmbedAtStart, TrayKind::None},
        ChoiceCase{"XEmbedAtStartGraceOver", HostAnswer::NoHost, XEmbedAtStartWaited, TrayKind::XEmbed},
        ChoiceCase{"XEmbedAtStartGraceOverNotAnswered", HostAnswer::Unknown, XEmbedAtStartWaited,
                   TrayKind::None},
        // A tray that comes later may come with a panel whose watcher and host follow.
        ChoiceCase{"XEmbedCameNoWatcher", HostAnswer::NoWatcher, XEmbedCame, TrayKind::None},
        ChoiceCase{"XEmbedCameWatcherWithoutHost", HostAnswer::NoHost, XEmbedCame, TrayKind::None},
        ChoiceCase{"XEmbedCameGraceOver", HostAnswer::NoWatcher, XEmbedCameWaited, TrayKind::XEmbed},
        ChoiceCase{"XEmbedCameGraceOverWatcherWithoutHost", HostAnswer::NoHost, XEmbedCameWaited,
                   TrayKind::XEmbed},
        ChoiceCase{"XEmbedGone", HostAnswer::NoWatcher, XEmbedGone, TrayKind::None}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// What each Qt platform plugin's name stands for: every X11 and every Wayland one is a
// Linux desktop whose trays are watched.
struct PlatformNameCase {
    const char* Name;
    // Other covers both the platforms that are not a Linux desktop and the names that are not
    // known.
    vov::DisplayServer Expected;
};

class DisplayServerTest : public ::testing::TestWithParam<PlatformNameCase> {};

TEST_P(DisplayServerTest, TellsX11AndEveryWaylandPluginFromTheOthers)
{
    EXPECT_EQ(vov::DisplayServerOf(GetParam().Name), GetParam().Expected) << GetParam().Name;
}

using vov::DisplayServer;

// Case does not matter, and xcb must match as a whole. The Wayland ones are wayland itself or
// wayland followed by a dash, whatever comes after it, so wayland-brcm counts while waylandish
// does not.
INSTANTIATE_TEST_SUITE_P(
    PlatformNames, DisplayServerTest,
    ::testing::Values(
        PlatformNameCase{"xcb", DisplayServer::X11}, PlatformNameCase{"XCB", DisplayServer::X11},
        PlatformNameCase{"wayland", DisplayServer::Wayland},
        PlatformNameCase{"wayland-egl", DisplayServer::Wayland},
        PlatformNameCase{"wayland-brcm", DisplayServer::Wayland},
        PlatformNameCase{"wayland-xcomposite-egl", DisplayServer::Wayland},
        PlatformNameCase{"wayland-xcomposite-glx", DisplayServer::Wayland},
        PlatformNameCase{"Wayland-EGL", DisplayServer::Wayland},
        PlatformNameCase{"offscreen", DisplayServer::Other},
        PlatformNameCase{"minimal", DisplayServer::Other},
        PlatformNameCase{"minimalegl", DisplayServer::Other}, PlatformNameCase{"eglfs", DisplayServer::Other},
        PlatformNameCase{"linuxfb", DisplayServer::Other}, PlatformNameCase{"vnc", DisplayServer::Other},
        PlatformNameCase{"windows", DisplayServer::Other}, PlatformNameCase{"cocoa", DisplayServer::Other},
        PlatformNameCase{"waylandish", DisplayServer::Other}, PlatformNameCase{"xcbx", DisplayServer::Other},
        PlatformNameCase{"", DisplayServer::Other}),
    [](const auto& testCase) {
        std::string name = testCase.param.Name;
        // GoogleTest accepts letters, digits and underscores in a test name, so the dashes become
        // underscores. The cast is needed because isalnum is undefined for a negative char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        // The index keeps names apart that differ little or not at all after the replacement:
        // wayland-egl, the fourth row, becomes wayland_egl_3. The empty name would leave nothing
        // in front of the index, and as the one such row it gets a word instead.
        return name.empty() ? std::string("Empty") : name + "_" + std::to_string(testCase.index);
    });

// Which platform plugins the program asks Qt for, from the session it starts in.
struct PlatformCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Environment;
    // Without the program's name, which CommandLine puts in front.
    std::vector<const char*> Arguments;
    // Nothing means that the program asks for no platform and leaves the choice to Qt.
    std::optional<std::string> Expected;
};

void PrintTo(const PlatformCase& platformCase, std::ostream* out)
{
    *out << platformCase.Name;
}

class DisplayPlatformTest : public ::testing::TestWithParam<PlatformCase> {};

using Variables = std::vector<std::pair<std::string, std::string>>;

// A process's environment holding `variables` alone.
vov::EnvironmentLookup EnvironmentOf(const Variables& variables)
{
    // Captures its own copy of the variables, so the lookup stays valid after the vector it was
    // made from is gone.
    return [variables](const char* name) -> std::optional<std::string> {
        // A variable set to an empty string is found and returned as such, while a missing one
        // gives nullopt. The rows with an empty DISPLAY or QT_QPA_PLATFORM depend on that
        // difference reaching the tested function.
        for (const auto& [key, value] : variables)
            if (key == name)
                return value;
        return std::nullopt;
    };
}

// The command line "vov ARGUMENT...".
std::vector<const char*> CommandLine(const std::vector<const char*>& arguments)
{
    // Takes the place of argv[0], so that a function which skips the program's name does not skip
    // the first argument. The pointers are not copied as text: they point to string literals,
    // which last as long as the program.
    std::vector<const char*> line{"vov"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

TEST_P(DisplayPlatformTest, PrefersXWaylandOnlyWhenTheUserChoseNothing)
{
    const PlatformCase& given = GetParam();
    EXPECT_EQ(vov::PreferredDisplayPlatform(EnvironmentOf(given.Environment), CommandLine(given.Arguments)),
              given.Expected);
}

// Qt tries the platforms of such a list from left to right, so XWayland comes first and native
// Wayland is what remains if it fails.
const std::optional<std::string> XWaylandFirst = "xcb;wayland";

// The preference needs three things together: a Wayland session, told by WAYLAND_DISPLAY or by
// XDG_SESSION_TYPE; a DISPLAY that is not empty, so that an X server can be reached; and no
// platform chosen by the user, in the environment or on the command line. An empty QT_QPA_PLATFORM
// counts as no choice, and the argument is recognised with one dash or two.
INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayPlatformTest,
    ::testing::Values(
        PlatformCase{
            "WaylandWithXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {}, XWaylandFirst},
        PlatformCase{
            "SessionTypeWayland", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, {}, XWaylandFirst},
        PlatformCase{"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, std::nullopt},
        PlatformCase{"EmptyDisplay", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, {}, std::nullopt},
        PlatformCase{"X11Session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, std::nullopt},
        PlatformCase{"NoDisplayAtAll", {}, {}, std::nullopt},
        PlatformCase{"UserChoseWayland",
                     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
                     {},
                     std::nullopt},
        PlatformCase{"EmptyChoiceIsNoChoice",
                     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
                     {},
                     XWaylandFirst},
        PlatformCase{"PlatformArgument",
                     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
                     {"-platform", "wayland"},
                     std::nullopt},
        PlatformCase{"DoubleDashPlatformArgument",
                     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
                     {"--platform", "wayland"},
                     std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// Which display a start's windows go to: the VOVs of a folder meet per display.
struct DisplayCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Environment;
    std::vector<const char*> Arguments;
    // The kind of display, a colon and its address, or an empty string when there is no display to
    // name. As starts meet by this text, two ways to write one display must give the same one.
    std::string Expected;
};

class DisplayOfStartTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayOfStartTest, NamesTheDisplayQtWillUse)
{
    const DisplayCase& given = GetParam();
    // Takes the environment and the arguments together, because a -platform or --display argument
    // overrides the variable of the same purpose.
    EXPECT_EQ(vov::DisplayOfStart(EnvironmentOf(given.Environment), CommandLine(given.Arguments)), given.Expected);
}

// The folder in which a plain WAYLAND_DISPLAY name is looked up: wayland-0 becomes
// /run/user/1000/wayland-0, while a value that is already an absolute path is used as it stands.
const std::pair<std::string, std::string> Runtime{"XDG_RUNTIME_DIR", "/run/user/1000"};

// For X the screen is dropped and the host unix means the local one, so :0, :0.1 and unix:0 all
// give x11::0, the second colon being that of the display. A forwarded localhost:10.0 keeps its
// host and gives x11:localhost:10. What follows the colon in xcb:nograb is an option and changes
// nothing. In a list such as xcb;wayland the first platform decides when its display is there. The
// offscreen platform has no address and stands under its own name, even with DISPLAY set.
INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayOfStartTest,
    ::testing::Values(
        DisplayCase{"LocalX", {{"DISPLAY", ":0"}}, {}, "x11::0"},
        DisplayCase{"ScreenIsTheSameDisplay", {{"DISPLAY", ":0.1"}}, {}, "x11::0"},
        DisplayCase{"UnixIsTheLocalHost", {{"DISPLAY", "unix:0"}}, {}, "x11::0"},
        DisplayCase{"OtherLocalX", {{"DISPLAY", ":77"}}, {}, "x11::77"},
        DisplayCase{"ForwardedX", {{"DISPLAY", "localhost:10.0"}}, {}, "x11:localhost:10"},
        DisplayCase{"XWaylandAsChosenInAWaylandSession",
                    {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb;wayland"}, Runtime},
                    {},
                    "x11::1"},
        DisplayCase{"NativeWayland",
                    {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}, Runtime},
                    {},
                    "wayland:/run/user/1000/wayland-0"},
        DisplayCase{"WaylandVariant",
                    {{"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "wayland-egl"}, Runtime},
                    {},
                    "wayland:/run/user/1000/wayland-1"},
        DisplayCase{"WaylandSocketByPath",
                    {{"WAYLAND_DISPLAY", "/tmp/w/socket"}, {"QT_QPA_PLATFORM", "wayland"}, Runtime},
                    {},
                    "wayland:/tmp/w/socket"},
        DisplayCase{"WaylandOnly", {{"WAYLAND_DISPLAY", "wayland-0"}, Runtime}, {}, "wayland:/run/user/1000/wayland-0"},
        DisplayCase{"PlatformArgumentWins",
                    {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}, Runtime},
                    {"-platform", "wayland"},
                    "wayland:/run/user/1000/wayland-0"},
        DisplayCase{"DisplayArgumentWins", {{"DISPLAY", ":1"}}, {"--display", ":2"}, "x11::2"},
        DisplayCase{"PlatformOptionsDoNotMatter", {{"DISPLAY", ":3"}, {"QT_QPA_PLATFORM", "xcb:nograb"}}, {}, "x11::3"},
        DisplayCase{"Offscreen", {{"DISPLAY", ":1"}, {"QT_QPA_PLATFORM", "offscreen"}}, {}, "offscreen"},
        DisplayCase{"X11WithoutServer", {{"QT_QPA_PLATFORM", "xcb"}}, {}, ""},
        DisplayCase{"NoDisplayAtAll", {}, {}, ""}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

}  // namespace
