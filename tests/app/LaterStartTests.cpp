/*
 * Runs the whole widget through RunWidget while a channel driven by the test plays a second start
 * asking for the window. Each test queues a callback on a zero-delay timer before it calls Run(),
 * because Run() holds the thread in the event loop until MenuQuit or RequestTerminate ends it.
 * What the callbacks find goes into locals, which are checked once Run() has returned.
 */
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include "FormHarness.h"
#include "ShowChannel.h"
#include "StartUp.h"

// What the running VOV does when a later start in its folder asks it to show itself.

namespace {

// A channel on which the test plays the later start.
class PlayedChannel final : public vov::ShowChannel {
public:
    // What a later start asking now gets: true when answered (and then shown).
    bool Ask()
    {
        // A refused start never reaches Show(), so false also means that nothing was brought up.
        if (!CanShow())
            return false;
        Show();
        return true;
    }
    void Release() override { ++Releases; }

    int Releases = 0;
};

class LaterStartTest : public ::testing::Test {
protected:
    int Run()
    {
        vov::FormServices services = Harness.Services();
        // Quitting has to end the real application here, or RunWidget would not return.
        services.RequestTerminate = [] { App().RequestTerminate(); };
        return vov::RunWidget(App(), std::move(services), [](const QString&) { return vov::ErrorChoice::Ignore; },
                              &Channel);
    }

    FormHarness Harness;
    PlayedChannel Channel;
};

TEST_F(LaterStartTest, IsAnsweredWithTheWindowAndFreshReadings)
{
    Harness.Folder.WriteStationId("123456");
    Harness.Folder.WriteLog(LoggedValues{});
    bool answered = false;
    QString temperature;
    QTimer::singleShot(0, [&] {
        LoggedValues later;
        // The log read at the start holds 21.37, so finding -3.5 proves that the request caused a
        // new reading.
        later.Temperature = "-3.5";
        Harness.Folder.WriteLog(later);
        answered = Channel.Ask();
        vov::TFormMeteo* form = FormBeingBuilt();
        if (!form) {
            ADD_FAILURE() << "no window";
            // ADD_FAILURE does not leave the callback, and without this request Run() would go on
            // waiting.
            App().RequestTerminate();
            return;
        }
        EXPECT_TRUE(form->isVisible());
        temperature = QString::fromStdString(form->Readings.Temperature);
        form->MenuQuit->trigger();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(answered);
    EXPECT_EQ(temperature, QStringLiteral("-3.5"));
}

TEST_F(LaterStartTest, BringsBackTheOpenPromptInsteadOfTheWindow)
{
    Harness.Folder.WriteLog(LoggedValues{});
    bool answered = false;
    bool promptInFront = false;
    Harness.WhilePrompting = [&] {
        QDialog prompt;
        prompt.show();
        // Minimized first, since being visible alone would not show that Ask() brought the prompt
        // back.
        prompt.setWindowState(Qt::WindowMinimized);
        answered = Channel.Ask();
        promptInFront = prompt.isVisible() && !(prompt.windowState() & Qt::WindowMinimized);
        EXPECT_FALSE(FormBeingBuilt()->isVisible());
    };
    QTimer::singleShot(0, [] { FormBeingBuilt()->MenuQuit->trigger(); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(promptInFront);
}

TEST_F(LaterStartTest, OnceQuitterIsChosenTheStationIsLetGoAndNoStartIsAnswered)
{
    Harness.Folder.WriteStationId("123456");
    Harness.Folder.WriteLog(LoggedValues{});
    // Both starting values fail the checks below, so the test cannot pass unless the callback ran.
    int releasesAtQuit = -1;
    bool answeredAfterQuit = true;
    QTimer::singleShot(0, [&] {
        FormBeingBuilt()->MenuQuit->trigger();
        releasesAtQuit = Channel.Releases;
        answeredAfterQuit = Channel.Ask();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(releasesAtQuit, 1);  // at once, not when the program is over
    EXPECT_FALSE(answeredAfterQuit);
}

}  // namespace
