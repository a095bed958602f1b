// What a tray icon that shows one message at a time says of one look's alerts, and the
// alerts kept until the desktop takes them.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "AlertMessage.h"
#include "AlertQueue.h"

namespace vov {
namespace {

Alert Make(AlertKind kind, std::string text, std::string station = "Maison")
{
    return {kind, AlertTitle(kind), std::move(text), std::move(station)};
}

std::size_t Characters(const std::string& text)
{
    std::size_t count = 0;
    for (char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

TEST(OneMessage, SaysOneAlertAsTheNotificationsDoAndSeveralTogether)
{
    EXPECT_EQ(OneMessage({Make(AlertKind::BatteryLow, "\u00C9metteur 2")}),
              (AlertMessage{"Pile faible", "Maison : \u00C9metteur 2"}));
    EXPECT_EQ(OneMessage({Make(AlertKind::BatteryLow, "\u00C9metteur 2", "")}),
              (AlertMessage{"Pile faible", "\u00C9metteur 2"}));
    EXPECT_EQ(OneMessage({Make(AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 14h45"),
                          Make(AlertKind::BatteryLow, "\u00C9metteur 2"),
                          Make(AlertKind::ReceptionLost, "\u00C9metteurs 1 \u00E0 8")}),
              (AlertMessage{"Relev\u00E9s repris \u00B7 Pile faible \u00B7 R\u00E9ception perdue",
                            "Maison\n"
                            "Relev\u00E9s repris : Nouveau relev\u00E9 \u00E0 14h45\n"
                            "Pile faible : \u00C9metteur 2\n"
                            "R\u00E9ception perdue : \u00C9metteurs 1 \u00E0 8"}));
}

TEST(OneMessage, StaysWithinWhatABalloonHoldsCuttingWholeCharacters)
{
    // A folder's name of accented letters, two bytes each, longer than a balloon holds.
    std::string station;
    for (int i = 0; i < 300; ++i)
        station += "\u00E9";
    const AlertMessage message = OneMessage({Make(AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 14h45", station),
                                             Make(AlertKind::BatteryLow, "\u00C9metteur 2", station),
                                             Make(AlertKind::ReceptionLost, "\u00C9metteur 3", station),
                                             Make(AlertKind::LogStopped, "x", station)});
    EXPECT_EQ(Characters(message.Title), MessageTitleLimit);
    EXPECT_EQ(Characters(message.Text), MessageTextLimit);
    EXPECT_TRUE(message.Title.ends_with("\u2026"));
    EXPECT_TRUE(message.Text.ends_with("\u00E9\u2026"));
    const std::string exact(MessageTextLimit - 10, 'a');
    EXPECT_EQ(OneMessage({Make(AlertKind::BatteryLow, exact, "Maison")}).Text, "Maison : " + exact)
        << "a text that fits is not cut";
}

TEST(AlertQueue, KeepsAlertsInOrderAndDropsAStopThatWasNeverShownOnceTheLoggerWritesAgain)
{
    AlertQueue queue;
    queue.Add(Make(AlertKind::BatteryLow, "\u00C9metteur 2"));
    queue.Add(Make(AlertKind::LogStopped, "Dernier relev\u00E9 il y a 2 h"));
    queue.Add(Make(AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 16h36"));
    ASSERT_EQ(queue.All().size(), 1u);
    EXPECT_EQ(queue.TakeFront().Kind, AlertKind::BatteryLow);

    // A stop on its way to the desktop is no longer in the queue: its resume follows it.
    queue.Add(Make(AlertKind::LogStopped, "Dernier relev\u00E9 il y a 2 h"));
    const Alert sending = queue.TakeFront();
    queue.Add(Make(AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 16h40"));
    ASSERT_EQ(queue.All().size(), 1u);
    EXPECT_EQ(queue.All().front().Kind, AlertKind::LogResumed);
    // Should the desktop not take that stop after all, neither is told.
    queue.PutBack(sending);
    EXPECT_TRUE(queue.Empty());

    // What the desktop did not take goes back first.
    queue.Add(Make(AlertKind::ReceptionLost, "\u00C9metteur 3"));
    queue.PutBack(Make(AlertKind::BatteryLow, "\u00C9metteur 2"));
    ASSERT_EQ(queue.All().size(), 2u);
    EXPECT_EQ(queue.All().front().Kind, AlertKind::BatteryLow);
}

}  // namespace
}  // namespace vov
