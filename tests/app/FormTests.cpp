/*
 * Drives the tray window from its construction to the end of the program, with FormHarness's
 * scripted answers and counters standing in for the user. A test puts its log, and an identifier
 * unless it wants the prompt, into the harness's folder, builds the form, which reads them while
 * it is constructed, then fires tray or menu events and checks readings, visibility and errors.
 * The log has to be there before the build, or construction fails. The start-up tests instead go
 * through vov::RunWidget with the application's own terminate request, so they can check exit
 * codes and the event loop.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "FormHarness.h"
#include "StartUp.h"
#include "TReadingGrid.h"
#include "TTrayIcon.h"

namespace {

std::string FileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the stored line ends, so a comparison with "\r\n" is exact on every
    // platform. A file that cannot be opened gives an empty string, which fails the comparison.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Supplies both an identifier and a log, so that building the form neither prompts nor fails.
// Tests of the prompt use a bare FormHarness instead.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        // The default values are the ones the tests compare with later, such as a temperature of
        // 21.37.
        Harness.Folder.WriteLog(LoggedValues{});
    }

    FormHarness Harness;
};

TEST_F(FormTest, StartsHiddenWithTrayIconAndMenu)
{
    const auto form = Harness.Build();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "VOV");
    EXPECT_EQ(form->size(), QSize(220, 92));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last pixel inside the screen, hence the + 1. The 235 is the width of
    // 220 plus a margin of 15: on a screen 800 wide starting at 0, x is 799 + 1 - 235 = 565 and
    // the window ends 15 pixels before the edge.
    EXPECT_EQ(form->pos(), QPoint(screen.right() + 1 - 235, 5));
    EXPECT_FALSE(form->windowIcon().isNull());

    EXPECT_TRUE(form->TrayIcon->isVisible());
    EXPECT_EQ(form->TrayIcon->toolTip(), QString::fromUtf8("Station m\xC3\xA9t\xC3\xA9o"));
    EXPECT_FALSE(form->TrayIcon->icon().isNull());
    ASSERT_EQ(form->TrayIcon->contextMenu(), form->TrayMenu);
    const QList<QAction*> items = form->TrayMenu->actions();
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Afficher");
    // The literal is split because a hex escape takes in every hex digit that follows: "\xA9e"
    // would be read as one escape, too large for a char.
    EXPECT_EQ(items[1]->text(), QString::fromUtf8("Journ\xC3\xA9" "e"));
    EXPECT_EQ(items[2]->text(), QString::fromUtf8("Temp\xC3\xA9rature sur l'ic\xC3\xB4ne"));
    EXPECT_EQ(items[3]->text(), "Quitter");

    EXPECT_EQ(form->StationId, "123456");
    EXPECT_EQ(form->Readings.Temperature, "21.37");
    EXPECT_EQ(form->Readings.PressureTrend, "(\xE2\x86\x97)");
    EXPECT_EQ(Harness.Prompts, 0);
}

// What each way of clicking does to a hidden window whose log has changed since.
struct ClickCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* Name;
    std::function<void(vov::TFormMeteo&)> Click;
    bool ShowsAndRereads;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClickCase. Failure messages then show the name instead of the raw bytes.
void PrintTo(const ClickCase& click, std::ostream* out)
{
    *out << click.Name;
}

class FormClickTest : public FormTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(FormClickTest, ShowsAndRereadsOnlyOnLeftClickOrAfficher)
{
    const auto form = Harness.Build();
    // The log changes after the build, so the temperature tells whether the click read it again:
    // -3.5 if it did, 21.37 if not.
    LoggedValues changed;
    changed.Temperature = "-3.5";
    Harness.Folder.WriteLog(changed);

    GetParam().Click(*form);

    EXPECT_EQ(form->isVisible(), GetParam().ShowsAndRereads);
    EXPECT_EQ(form->Readings.Temperature, GetParam().ShowsAndRereads ? "-3.5" : "21.37");
    EXPECT_TRUE(Harness.ErrorsShown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, FormClickTest,
    ::testing::Values(
        ClickCase{"LeftClick",
                  [](vov::TFormMeteo& f) { emit f.TrayIcon->activated(QSystemTrayIcon::Trigger); }, true},
        ClickCase{"DoubleClick",
                  [](vov::TFormMeteo& f) { emit f.TrayIcon->activated(QSystemTrayIcon::DoubleClick); }, true},
        ClickCase{"Afficher", [](vov::TFormMeteo& f) { f.MenuShow->trigger(); }, true},
        ClickCase{"RightClick",
                  [](vov::TFormMeteo& f) { emit f.TrayIcon->activated(QSystemTrayIcon::Context); }, false},
        ClickCase{"MiddleClick",
                  [](vov::TFormMeteo& f) { emit f.TrayIcon->activated(QSystemTrayIcon::MiddleClick); },
                  false}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST_F(FormTest, ClosingOnlyHidesAndAClickShowsItAgainAtTheSamePlace)
{
    const auto form = Harness.Build();
    form->MenuShow->trigger();
    const QPoint shownAt = form->pos();

    // QWidget::close() returns false when the close event is refused; the window must hide without
    // accepting it.
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(form->isVisible());

    form->TrayIconClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), shownAt);
    EXPECT_EQ(Harness.TerminateRequests, 0);
}

TEST_F(FormTest, ScreenReadersGetTheFiveRowsAfterEveryRefresh)
{
    const auto form = Harness.Build();
    LoggedValues changed;
    changed.Humidity = "80.5";
    changed.ReceptionBattery = {{"2", "1"}};
    Harness.Folder.WriteLog(changed);

    form->TrayIconClick();

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form->ReadingGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->text(QAccessible::Name).isEmpty());
    ASSERT_NE(grid->tableInterface(), nullptr);
    QStringList rows;
    for (int row = 0; row < 5; ++row)
        rows.append(grid->tableInterface()->cellAt(row, 0)->text(QAccessible::Name) + '\t' +
                    grid->tableInterface()->cellAt(row, 1)->text(QAccessible::Name));
    // A tab parts the two cells of a row. Values are shown as whole numbers here: 80.5 % reads 80,
    // so a half is not rounded up. The pair {2, 1} gives "rouge" for both reception and battery.
    EXPECT_EQ(rows.join('\n'), QString::fromUtf8("Temp. : 21.37\u00B0C\t14h35\n"
                                                 "Hum. : 80 %\tBatteries :\n"
                                                 "Pluie 1h : 0.2 mm\trouge\n"
                                                 "Vent : 12 km/h (NNO)\tR\u00E9ceptions :\n"
                                                 "Pres : 1013 hPa  (\u2197)\trouge"));
}

TEST_F(FormTest, QuitterHidesTheTrayIconAndEndsTheProgram)
{
    const auto form = Harness.Build();

    form->MenuQuit->trigger();

    EXPECT_FALSE(form->TrayIcon->isVisible());
    // The harness only counts the request, so the form is still alive to be inspected.
    EXPECT_EQ(Harness.TerminateRequests, 1);
}

TEST_F(FormTest, RefreshErrorShowsTheDialogAndOkKeepsTheWindowAndTheReadings)
{
    const auto form = Harness.Build();
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);

    form->TrayIconClick();

    ASSERT_EQ(Harness.ErrorsShown.size(), 1u);
    EXPECT_EQ(Harness.ErrorsShown[0], "File not found");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Readings.Temperature, "21.37");
    EXPECT_EQ(Harness.Aborts, 0);
}

TEST_F(FormTest, RefreshErrorWithAbortKillsTheProgram)
{
    const auto form = Harness.Build();
    LoggedValues bad;
    // A decimal comma is not accepted as a float, which makes the refresh fail on the content of a
    // log that does exist.
    bad.Trend = "1,5";
    Harness.Folder.WriteLog(bad);
    Harness.ErrorAnswer = vov::ErrorChoice::Abort;

    form->MenuShowClick();

    ASSERT_EQ(Harness.ErrorsShown.size(), 1u);
    EXPECT_EQ(Harness.ErrorsShown[0], "\"1,5\" is an invalid float");
    EXPECT_EQ(Harness.Aborts, 1);
}

TEST_F(FormTest, NoRefreshStartsWhileTheErrorDialogIsOpen)
{
    const auto form = Harness.Build();
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);
    // Runs inside the first refresh, while its error is being shown. The log is still missing, so
    // a refresh let through here would report a further error.
    Harness.WhileErrorShown = [&] {
        form->TrayIconClick();
        form->MenuShow->trigger();
    };

    form->TrayIconClick();

    EXPECT_EQ(Harness.ErrorsShown.size(), 1u);
    EXPECT_EQ(Harness.Aborts, 0);
}

TEST(ErrorBoundaryTest, AnErrorRaisedWhileTheDialogIsOpenIsShownAfterIt)
{
    std::vector<QString> shown;
    // The dialog callback needs the boundary that is being constructed with it, so it goes through
    // this pointer, set before the first Run.
    vov::ErrorBoundary* boundary = nullptr;
    vov::ErrorBoundary errors(
        [&](const QString& message) {
            shown.push_back(message);
            // Only the first dialog raises another error; raising one each time would never end.
            if (shown.size() == 1)
                boundary->Run([] { throw std::runtime_error("second"); });
            return vov::ErrorChoice::Ignore;
        },
        [] {});
    boundary = &errors;

    errors.Run([] { throw std::runtime_error("first"); });

    EXPECT_EQ(shown, (std::vector<QString>{"first", "second"}));
    EXPECT_FALSE(errors.DialogOpen());
}

TEST(ErrorDialogTextTest, AddsAFullStopOnlyWhenMissing)
{
    const QString explanation =
        "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
    EXPECT_EQ(vov::ErrorDialogText("File not found"), "File not found." + explanation);
    EXPECT_EQ(vov::ErrorDialogText("Disk full."), "Disk full." + explanation);
    // An empty message does not end in a full stop either, so it gets one.
    EXPECT_EQ(vov::ErrorDialogText(""), "." + explanation);
}

TEST(FirstStartTest, PromptAnswerIsKeptWithCrLfAndUsedForReading)
{
    // No identifier is written, which is what makes the build prompt.
    FormHarness harness;
    harness.Folder.WriteLog(LoggedValues{});

    const auto form = harness.Build();

    EXPECT_EQ(harness.Prompts, 1);
    EXPECT_EQ(FileBytes(harness.Folder.Path() / "ConfigConsole.txt"), "123456\r\n");
    EXPECT_EQ(form->StationId, "123456");
    EXPECT_EQ(form->Readings.Humidity, "55.5");
}

TEST(FirstStartTest, TrayClickWhilePromptingShowsTheWindowThatIsHiddenAgainAfterwards)
{
    FormHarness harness;
    LoggedValues logged;
    logged.ReceptionBattery = {{"7", "8"}};  // one transmitter: reception 7, battery 8
    harness.Folder.WriteLog(logged);
    bool shownWhilePrompting = false;
    vov::StationReadings readWhilePrompting;
    // Runs while the form's constructor waits for the answer, before Build() has returned a
    // pointer, so the form is looked up among the top-level windows. The results are copied out
    // because the rest of the construction hides the window and reads the log again.
    harness.WhilePrompting = [&] {
        vov::TFormMeteo* form = FormBeingBuilt();
        ASSERT_NE(form, nullptr);
        emit form->TrayIcon->activated(QSystemTrayIcon::Trigger);
        shownWhilePrompting = form->isVisible();
        readWhilePrompting = form->Readings;
    };

    const auto form = harness.Build();

    EXPECT_TRUE(shownWhilePrompting);
    // Read with the still empty identifier, which matches the last unnamed column of the
    // first header line, the transmitter's battery: the temperature column is the one
    // before, its reception.
    EXPECT_EQ(readWhilePrompting.Time, "14h35");
    // The logged pair is {7, 8}: the empty identifier matches the battery column, so humidity
    // comes from it as 8 and temperature from the column before as 7. The pressure does not depend
    // on that match.
    EXPECT_EQ(readWhilePrompting.Temperature, "7");
    EXPECT_EQ(readWhilePrompting.Humidity, "8");
    EXPECT_EQ(readWhilePrompting.Pressure, "1013.4");
    EXPECT_TRUE(harness.ErrorsShown.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Readings.Temperature, "21.37");
    EXPECT_EQ(form->Readings.Humidity, "55.5");
}

// Start-up runs through the real entry with the real terminate request.
class StartUpTest : public ::testing::Test {
protected:
    int Run(std::vector<QString>* startUpErrors, vov::ErrorChoice answer)
    {
        vov::FormServices services = Harness.Services();
        // Replaces the harness's counter, which would leave the event loop running after Quitter.
        services.RequestTerminate = [] { App().RequestTerminate(); };
        return vov::RunWidget(App(), std::move(services), [=](const QString& message) {
            startUpErrors->push_back(message);
            // The half-built window and its tray icon are gone before the dialog shows.
            EXPECT_EQ(FormBeingBuilt(), nullptr);
            return answer;
        });
    }

    FormHarness Harness;
};

// No log is written, yet the identifier file is checked: the answer is stored before the log is
// read, so it outlives the failed start. Both runs share one harness, so the count of prompts
// stays at 1.
TEST_F(StartUpTest, MissingLogEndsWith217AfterOkAnd0AfterAbort)
{
    for (const auto& [answer, exitCode] :
         {std::pair{vov::ErrorChoice::Ignore, 217}, std::pair{vov::ErrorChoice::Abort, 0}}) {
        std::vector<QString> errors;
        EXPECT_EQ(Run(&errors, answer), exitCode);
        EXPECT_EQ(errors, std::vector<QString>{"File not found"});
        // The identifier was asked once and kept: the next start does not ask again.
        EXPECT_EQ(Harness.Prompts, 1);
        EXPECT_EQ(FileBytes(Harness.Folder.Path() / "ConfigConsole.txt"), "123456\r\n");
    }
}

TEST_F(StartUpTest, QuitterWhilePromptingCancelsThePromptAndEndsAfterStartUp)
{
    Harness.Folder.WriteLog(LoggedValues{});
    Harness.WhilePrompting = [&] { FormBeingBuilt()->MenuQuit->trigger(); };
    Harness.PromptAnswer = "";  // the real prompt answers a cancel with the empty text
    std::vector<QString> errors;

    int terminateRequests = 0;
    const QMetaObject::Connection counted =
        QObject::connect(&App(), &vov::VovApplication::TerminateRequested, [&] { ++terminateRequests; });

    EXPECT_EQ(Run(&errors, vov::ErrorChoice::Ignore), 0);  // the event loop would never end

    // The application object outlives this test, and the connected lambda refers to a local
    // counter.
    QObject::disconnect(counted);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(terminateRequests, 1);
    // The empty answer is stored too, as a line end alone.
    EXPECT_EQ(FileBytes(Harness.Folder.Path() / "ConfigConsole.txt"), "\r\n");
}

// A terminate request ends the run it was made in, not the next one in the same process.
TEST_F(StartUpTest, AStartAfterAQuitterDuringThePromptRunsItsEventLoop)
{
    Harness.Folder.WriteLog(LoggedValues{});
    Harness.WhilePrompting = [&] { FormBeingBuilt()->MenuQuit->trigger(); };
    Harness.PromptAnswer = "";
    std::vector<QString> errors;
    ASSERT_EQ(Run(&errors, vov::ErrorChoice::Ignore), 0);

    // Overwrites the empty identifier that the first run stored.
    Harness.Folder.WriteStationId("123456");
    bool loopRan = false;
    QObject duringTheLoop;
    // A zero timer fires only once an event loop handles it, so loopRan stays false if the second
    // run returns at once because of the earlier request. The context object drops a call still
    // pending when the test ends.
    QTimer::singleShot(0, &duringTheLoop, [&] {
        loopRan = true;
        // Ends the second run's loop, which would otherwise keep Run from returning.
        FormBeingBuilt()->MenuQuit->trigger();
    });

    EXPECT_EQ(Run(&errors, vov::ErrorChoice::Ignore), 0);

    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
