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

namespace {

using namespace std::chrono_literals;

class LateTrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        Harness.Folder.WriteLog(LoggedValues{});
        Harness.Tray = Tray;
        Harness.NoTrayDelay = 50ms;
    }

    // Runs the event loop long enough for the no-tray delay to pass.
    static void LetTheDelayPass() { QTest::qWait(200); }

    std::shared_ptr<FakeTray> Tray = std::make_shared<FakeTray>(false);
    FormHarness Harness;
};

TEST_F(LateTrayTest, TheQtIconIsCreatedOnlyOnceATrayIsThereAndThenCarriesEverything)
{
    const auto form = Harness.Build();
    ASSERT_EQ(form->TrayIcon->PlatformIcon(), nullptr);  // Qt would settle on no tray for good
    EXPECT_TRUE(form->TrayIcon->isVisible());
    EXPECT_FALSE(form->TrayIcon->IsShown());

    Tray->Arrive();

    QSystemTrayIcon* icon = form->TrayIcon->PlatformIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(form->TrayIcon->IsShown());
    EXPECT_EQ(icon->toolTip(), QString::fromUtf8("Station m\xC3\xA9t\xC3\xA9o"));
    EXPECT_FALSE(icon->icon().isNull());
    EXPECT_EQ(icon->contextMenu(), form->TrayMenu);

    LoggedValues changed;
    changed.Temperature = "-3.5";
    Harness.Folder.WriteLog(changed);
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Readings.Temperature, "-3.5");

    Tray->Arrive();  // a panel that restarts: still one icon
    EXPECT_EQ(form->TrayIcon->findChildren<QSystemTrayIcon*>().size(), 1);

    form->MenuQuit->trigger();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(Harness.TerminateRequests, 1);
}

TEST_F(LateTrayTest, ATrayThereFromTheStartGetsTheIconAtOnceAndTheWindowStaysHidden)
{
    Tray->Arrive();
    const auto form = Harness.Build();

    ASSERT_NE(form->TrayIcon->PlatformIcon(), nullptr);
    EXPECT_TRUE(form->TrayIcon->PlatformIcon()->isVisible());
    LetTheDelayPass();
    EXPECT_FALSE(form->isVisible());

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
    Harness.Folder.WriteLog(changed);
    EXPECT_FALSE(form->isVisible());

    LetTheDelayPass();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Readings.Temperature, "-3.5");  // fresh, as a click reads them
    EXPECT_EQ(Harness.TerminateRequests, 0);

    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Harness.TerminateRequests, 1);
    EXPECT_FALSE(form->TrayIcon->isVisible());
}

TEST_F(LateTrayTest, ATrayThatComesAfterTheWindowShowedBringsBackTheUsualClose)
{
    const auto form = Harness.Build();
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

    Tray->Leave();
    form->close();

    EXPECT_EQ(Harness.TerminateRequests, 1);
}

TEST_F(LateTrayTest, TheNoTrayWindowReportsAnErrorOfItsRefresh)
{
    const auto form = Harness.Build();
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);

    LetTheDelayPass();

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Harness.ErrorsShown, std::vector<QString>{"File not found"});
}

// Which platform plugins the program asks Qt for, from the session it starts in.
struct PlatformCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Environment;
    std::vector<const char*> Arguments;
    std::optional<std::string> Expected;
};

void PrintTo(const PlatformCase& platformCase, std::ostream* out)
{
    *out << platformCase.Name;
}

class DisplayPlatformTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(DisplayPlatformTest, PrefersXWaylandOnlyWhenTheUserChoseNothing)
{
    const PlatformCase& given = GetParam();
    const vov::EnvironmentLookup environment = [&](const char* name) -> std::optional<std::string> {
        for (const auto& [key, value] : given.Environment)
            if (key == name)
                return value;
        return std::nullopt;
    };
    std::vector<const char*> arguments{"vov"};
    arguments.insert(arguments.end(), given.Arguments.begin(), given.Arguments.end());

    EXPECT_EQ(vov::PreferredDisplayPlatform(environment, arguments), given.Expected);
}

const std::optional<std::string> XWaylandFirst = "xcb;wayland";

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

}  // namespace
