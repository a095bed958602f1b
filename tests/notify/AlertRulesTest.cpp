// The rules that decide when the station needs its user, run against a fake log and a fake
// clock: each case is what the logger and the computer do, look after look, and what the
// user is told then.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AlertRules.h"
#include "CaseName.h"

namespace vov {

void PrintTo(const Alert& alert, std::ostream* out)
{
    *out << "{" << alert.Title << " / " << alert.Text << "}";
}

namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;

// A moment on the local clock: the age sentence shows the local day and time.
FileTime Local(int day, int hour, int minute)
{
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 11;  // December
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Every case starts at 14:36 on 16 December.
const FileTime Start = Local(16, 14, 36);

// The log as the reader would find it. A record is its time and, per transmitter, two
// characters: its battery's status then its reception's ("10 02": transmitter 1's battery
// low, transmitter 2's reception lost).
struct FakeLog {
    FileTime LastWrite = Start - 1min;
    bool CurrentMonth = true;
    bool Readable = true;
    std::vector<std::pair<std::string, std::string>> Records{{"14h35", "00 00"}};
    std::uint64_t Unfinished = 0;  // bytes of a record being written

    std::optional<LogTail> Tail() const
    {
        if (!Readable)
            return std::nullopt;
        LogTail tail;
        tail.CurrentMonth = CurrentMonth;
        tail.LastWrite = LastWrite;
        tail.Size = 100 + 50 * Records.size() + Unfinished;
        const std::size_t first = Records.size() > TailRecordCount ? Records.size() - TailRecordCount : 0;
        for (std::size_t i = first; i < Records.size(); ++i) {
            const auto& [time, status] = Records[i];
            StationReadings& readings = tail.Records.emplace_back();
            readings.Time = time;
            readings.TransmitterCount = static_cast<int>(std::count(status.begin(), status.end(), ' ') + 1);
            for (int k = 0; k < readings.TransmitterCount; ++k) {
                const std::size_t at = std::min<std::size_t>(3 * k, status.size());
                readings.BatteryStatus[k] = status.substr(at, 1);
                readings.ReceptionStatus[k] = status.substr(std::min(at + 1, status.size()), 1);
            }
            tail.LastRecord = std::to_string(i) + " " + time + " " + status;
        }
        return tail;
    }
};

// Something that happens to the log, at a moment since the start.
using Change = std::function<void(FakeLog&, FileTime now)>;

Change Writes(std::string time, std::string status = "00 00")
{
    return [=](FakeLog& log, FileTime now) {
        log.Records.emplace_back(time, status);
        log.LastWrite = now;
        log.Unfinished = 0;
    };
}

// The bytes grow and the record changes, but Windows has not moved the file's time yet.
Change WritesLazily(std::string time)
{
    return [=](FakeLog& log, FileTime) { log.Records.emplace_back(time, "00 00"); };
}

Change WritesHalfARecord()
{
    return [](FakeLog& log, FileTime now) {
        log.Unfinished += 20;
        log.LastWrite = now;
    };
}

Change Unreadable(bool unreadable = true)
{
    return [=](FakeLog& log, FileTime) { log.Readable = !unreadable; };
}

Change Nothing()
{
    return [](FakeLog&, FileTime) {};
}

// A look: when (on the calendar's clock since the start, or at the rules' next look), how
// much of that the steady clock did not see (the computer slept: Linux's steady clock
// stops), what the log went through just before, and what the user is told.
constexpr seconds AtNextLook = seconds::min();

struct Look {
    seconds At;
    Change Before = Nothing();
    std::vector<Alert> Told = {};
    seconds Asleep = 0s;
    bool SystemSaysWoke = false;  // the system told of a wake-up or a clock set just before
};

Alert Stopped(std::string sentence)
{
    return {AlertKind::LogStopped, "Relev\u00E9s interrompus", std::move(sentence), {}};
}

Alert Resumed(std::string time)
{
    return {AlertKind::LogResumed, "Relev\u00E9s repris", "Nouveau relev\u00E9 \u00E0 " + std::move(time), {}};
}

Alert BatteryLow(int k)
{
    return {AlertKind::BatteryLow, "Pile faible", "\u00C9metteur " + std::to_string(k), {}};
}

Alert ReceptionLost(int k)
{
    return {AlertKind::ReceptionLost, "R\u00E9ception perdue", "\u00C9metteur " + std::to_string(k), {}};
}

Alert BatteriesLow(std::string transmitters)
{
    return {AlertKind::BatteryLow, "Pile faible", "\u00C9metteurs " + std::move(transmitters), {}};
}

Alert ReceptionsLost(std::string transmitters)
{
    return {AlertKind::ReceptionLost, "R\u00E9ception perdue", "\u00C9metteurs " + std::move(transmitters), {}};
}

struct RulesCase {
    std::string name;
    FakeLog log;
    std::vector<Look> looks;
    // The stop an earlier run told, at this record (FakeLog's LastRecord), if any.
    std::optional<std::string> toldBefore = std::nullopt;
};

void PrintTo(const RulesCase& c, std::ostream* out)
{
    *out << c.name;
}

class AlertRulesTest : public testing::TestWithParam<RulesCase> {};

TEST_P(AlertRulesTest, TellWhatTheStationNeedsOnce)
{
    const RulesCase& c = GetParam();
    FakeLog log = c.log;
    const std::chrono::steady_clock::time_point steadyStart{1000h};
    AlertRules rules({Start, steadyStart});
    if (c.toldBefore)
        rules.RestoreStop(*c.toldBefore);
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
        const Look& look = c.looks[i];
        seconds at = look.At;
        if (at == AtNextLook) {
            ASSERT_TRUE(rules.NextLook()) << "look " << i << ": no next look planned";
            at = std::chrono::floor<seconds>(*rules.NextLook() - Start);
            at += *rules.NextLook() > Start + at ? 1s : 0s;
        }
        const FileTime now = Start + at;
        look.Before(log, now);
        if (look.SystemSaysWoke)
            rules.Woke({now, steadyStart + at - look.Asleep});
        EXPECT_EQ(rules.Look({now, steadyStart + at - look.Asleep}, log.Tail()), look.Told)
            << "look " << i << ", " << at.count() << " s after the start";
    }
}

const RulesCase Cases[] = {
    // --- the logger stops, and writes again --------------------------------------------
    {"OneStopAndOneResumePerOutage",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {1h},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 14h35)")}},
         {3h, Writes("17h36"), {Resumed("17h36")}},
         {4h, Writes("18h36")},
         // The next outage is another one.
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 18h36)")}},
         {7h, Writes("21h36"), {Resumed("21h36")}},
     }},
    {"TwoHoursExactlyAreNotOldYet",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {7140s},  // 16:35:00, two hours after the last write
         {7141s, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 14h35)")}},
     }},
    {"A48HourOutageIsToldOnce",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 14h35)")}},
         {5h},
         {12h, Unreadable()},
         {24h, Unreadable(false)},
         {48h},
         {49h, Writes("15h36 le 18"), {Resumed("15h36 le 18")}},
     }},
    {"ResumedOnlyAfterStoppedWasTold",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {1h, Writes("15h36")},
         {2h, Writes("16h36")},
     }},
    {"HalfARecordIsNotAResume",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 14h35)")}},
         {3h, WritesHalfARecord()},
         {3h + 1s, Writes("17h36"), {Resumed("17h36")}},
     }},
    {"ALogThatCannotBeReadIsNoRecord",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {1h, Unreadable()},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 14h35)")}},
     }},
    {"ATimeNotMovedWhileTheBytesGrowIsStillAWrite",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         // Two hours after the file's time: the bytes have changed since the last look,
         // which the watch did not see (Windows, a shared folder), so the logger has
         // written since; it counts from now.
         {AtNextLook, WritesLazily("15h36")},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 16h35)")}},
     }},

    // --- starts and wake-ups --------------------------------------------------------------
    {"StartWithAnOldLogAndARecordWithinTenMinutes",
     {.LastWrite = Local(16, 11, 36), .Records = {{"11h36", "00 00"}}},
     {
         {0s},
         {4min, Writes("14h40")},
         {10min},
         {1h},
     }},
    {"StartWithAnOldLogAndNoRecordIsToldAtTenMinutes",
     {.LastWrite = Local(16, 11, 36), .Records = {{"11h36", "00 00"}}},
     {
         {0s},
         {9min + 59s},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 3 h 10 min (le 16/12 \u00E0 11h36)")}},
         {20min},
     }},
    {"StartAtNightsEndWithTheLoggerOnTheSameComputer",
     {.LastWrite = Local(15, 22, 0), .Records = {{"22h00", "00 00"}}},
     {
         {0s},
         {2min, Writes("14h38")},
         {10min},
     }},
    {"WakeUpWithARecordWithinTenMinutes",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         // Asleep from 15:00 to 23:00: the steady clock saw none of it.
         {8h + 24min, Nothing(), {}, 8h},
         {8h + 30min, Writes("23h06"), {}, 8h},
         {8h + 40min, Nothing(), {}, 8h},
     }},
    {"WakeUpWithoutARecordIsToldAtTenMinutes",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {8h + 24min, Nothing(), {}, 8h},
         {8h + 33min, Nothing(), {}, 8h},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 8 h 35 min (le 16/12 \u00E0 14h35)")}, 8h},
     }},
    {"ATimerThatFiresLateIsAWakeUp",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         // Windows' timers count the sleep: the timer due at 16:35 fires at 23:00.
         {8h + 24min},
         {8h + 30min, Writes("23h06")},
         {8h + 40min},
     }},
    {"ATimerThatFiresLateWithoutARecord",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {8h + 24min},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 8 h 35 min (le 16/12 \u00E0 14h35)")}},
     }},
    {"AClockSetForwardIsAWakeUp",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {3h, Nothing(), {}, 3h - 1min},
         {3h + 5min, Writes("17h41"), {}, 3h - 1min},
         {3h + 20min, Nothing(), {}, 3h - 1min},
     }},
    {"AWakeUpTheSystemTellsOfStartsTheGraceAtOnce",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         // Asleep from 14:40 to 16:34 on a steady clock that counted the sleep (Windows),
         // the timer not due yet: only the system can tell that the computer slept.
         {1h + 58min, Nothing(), {}, 0s, true},
         {1h + 59min + 1s},  // 16:35:01, when the readings turn old: within the grace
         {2h + 2min, Writes("16h38")},
         {2h + 20min},
     }},
    {"AWakeUpTheSystemTellsOfWithoutARecordIsToldAtTheGracesEnd",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         {8h + 24min, Nothing(), {}, 8h, true},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 8 h 35 min (le 16/12 \u00E0 14h35)")}, 8h},
     }},
    {"ALogReadAgainAfterTheDeadlineIsNotStopped",
     {.LastWrite = Local(16, 14, 35)},
     {
         {0s},
         // The watch missed the record (a shared folder); the look at the deadline sees it.
         {AtNextLook, Writes("16h30")},
     }},

    // --- transmitters ---------------------------------------------------------------------
    {"ThreeBadRecordsAreToldOnce",
     {.Records = {{"14h30", "00 00"}}},
     {
         {0s},
         {1min, Writes("14h37", "10 02")},
         {2min, Writes("14h38", "10 02")},
         {3min, Writes("14h39", "10 02"), {BatteryLow(1), ReceptionLost(2)}},
         {4min, Writes("14h40", "10 02")},
         {5min, Writes("14h41", "10 02")},
     }},
    {"ThreeGoodThenThreeBadAgainIsToldAgain",
     {.Records = {{"14h33", "10 02"}, {"14h34", "10 02"}, {"14h35", "10 02"}}},
     {
         {0s, Nothing(), {BatteryLow(1), ReceptionLost(2)}},
         {1min, Writes("14h37", "00 00")},
         {2min, Writes("14h38", "00 00")},
         {3min, Writes("14h39", "10 02")},  // only two good in a row: still the same trouble
         {4min, Writes("14h40", "00 00")},
         {5min, Writes("14h41", "00 00")},
         {6min, Writes("14h42", "00 00")},
         {7min, Writes("14h43", "10 02")},
         {8min, Writes("14h44", "10 02")},
         {9min, Writes("14h45", "10 02"), {BatteryLow(1), ReceptionLost(2)}},
     }},
    {"AFlappingFlagIsNeverTold",
     {.Records = {{"14h33", "00 00"}}},
     {
         {0s},
         {1min, Writes("14h37", "12 00")},
         {2min, Writes("14h38", "00 00")},
         {3min, Writes("14h39", "12 00")},
         {4min, Writes("14h40", "12 00")},
         {5min, Writes("14h41", "00 00")},
         {6min, Writes("14h42", "12 00")},
         {7min, Writes("14h43", "12 00")},
         {8min, Writes("14h44", "00 00")},
     }},
    {"AWeakReceptionIsNotLost",
     {.Records = {{"14h33", "01 01"}, {"14h34", "01 01"}, {"14h35", "01 01"}}},
     {
         {0s},
         {1min, Writes("14h37", "01 01")},
     }},
    {"AMissingStatusIsAsRedAsItsSquare",
     {.Records = {{"14h33", "00"}, {"14h34", "00"}, {"14h35", "00"}}},
     {
         {0s},
         // The header now tells of a second transmitter whose fields the records lack.
         {1min, Writes("14h37", "00 ")},
         {2min, Writes("14h38", "00 ")},
         {3min, Writes("14h39", "00 "), {BatteryLow(2), ReceptionLost(2)}},
     }},
    {"TroubleInOldReadingsIsNotTold",
     {.LastWrite = Local(16, 11, 36), .Records = {{"11h34", "12 00"}, {"11h35", "12 00"}, {"11h36", "12 00"}}},
     {
         {0s},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 3 h 10 min (le 16/12 \u00E0 11h36)")}},
         // Current again: the trouble is judged on the new readings.
         {1h, Writes("15h36", "12 00"), {Resumed("15h36"), BatteryLow(1), ReceptionLost(1)}},
     }},

    {"TransmittersLostAtOnceAreOneAlertNamingThemAll",
     {.Records = {{"14h30", "00 00 00 00 00 00 00 00"}}},
     {
         {0s},
         {1min, Writes("14h37", "02 02 02 02 02 02 02 02")},
         {2min, Writes("14h38", "02 02 02 02 02 02 02 02")},
         {3min, Writes("14h39", "02 02 02 02 02 02 02 02"), {ReceptionsLost("1 \u00E0 8")}},
         {4min, Writes("14h40", "02 12 02 02 12 02 02 02")},
         {5min, Writes("14h41", "02 12 02 02 12 02 02 02")},
         {6min, Writes("14h42", "02 12 02 02 12 02 02 02"), {BatteriesLow("2 et 5")}},
         // A later change is an event for the transmitters it adds only.
         {7min, Writes("14h43", "12 12 02 12 12 12 12 02")},
         {8min, Writes("14h44", "12 12 02 12 12 12 12 02")},
         {9min, Writes("14h45", "12 12 02 12 12 12 12 02"), {BatteriesLow("1, 4, 6 et 7")}},
     }},

    // --- what an earlier run told -----------------------------------------------------------
    {"AStopToldBeforeARestartIsNotToldAgain",
     {.LastWrite = Local(16, 11, 36), .Records = {{"11h36", "00 00"}}},
     {
         {0s},
         {10min},
         {1h},
         {2h, Writes("16h36"), {Resumed("16h36")}},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 2 h (le 16/12 \u00E0 16h36)")}},
     },
     "0 11h36 00 00"},
    {"AStopToldBeforeARestartWhoseLoggerCameBackMeanwhileIsResumedAtOnce",
     {.LastWrite = Local(16, 14, 35), .Records = {{"11h36", "00 00"}, {"14h35", "00 00"}}},
     {
         {0s, Nothing(), {Resumed("14h35")}},
         {1h},
     },
     "0 11h36 00 00"},
    {"AStopToldBeforeARestartOfALoggerThatWroteAndStoppedAgainWaitsForItsRecord",
     {.LastWrite = Local(16, 11, 36), .Records = {{"10h36", "00 00"}, {"11h36", "00 00"}}},
     {
         {0s},
         {1h},
         {2h, Writes("16h36"), {Resumed("16h36")}},
     },
     "0 10h36 00 00"},

    // --- months ---------------------------------------------------------------------------
    {"TheMonthsFirstMinutesAreNoOutage",
     // Five past midnight: the month's log is not there yet, last month's was written at
     // midnight, its last records bad.
     {.LastWrite = Local(16, 14, 31),
      .CurrentMonth = false,
      .Records = {{"23h50", "10 02"}, {"23h55", "10 02"}, {"00h00", "10 02"}}},
     {
         {0s},
         {30min},
         // The month's log, its headers only.
         {40min,
          [](FakeLog& log, FileTime now) {
              log = FakeLog{.LastWrite = now, .Records = {}};
          }},
         {45min, Writes("00h45", "10 02")},
         {50min, Writes("00h50", "10 02")},
         {55min, Writes("00h55", "10 02"), {BatteryLow(1), ReceptionLost(2)}},
     }},
    {"LastMonthsLogTooOldIsAnOutage",
     {.LastWrite = Local(16, 11, 36), .CurrentMonth = false},
     {
         {0s},
         {AtNextLook, Nothing(), {Stopped("Dernier relev\u00E9 il y a 3 h 10 min (le 16/12 \u00E0 11h36)")}},
     }},
};

INSTANTIATE_TEST_SUITE_P(Rules, AlertRulesTest, testing::ValuesIn(Cases), test::CaseName());

TEST(AlertRulesStop, IsKeptAsTheRecordAtWhichItWasToldUntilTheLoggerWritesAgain)
{
    const std::chrono::steady_clock::time_point steady{1000h};
    FakeLog log{.LastWrite = Local(16, 11, 36), .Records = {{"11h36", "00 00"}}};
    AlertRules rules({Start, steady}, 0s);
    EXPECT_FALSE(rules.StopTold());
    rules.Look({Start, steady}, log.Tail());
    EXPECT_EQ(rules.StopTold(), "0 11h36 00 00");
    Writes("14h40")(log, Start + 4min);
    rules.Look({Start + 4min, steady + 4min}, log.Tail());
    EXPECT_FALSE(rules.StopTold());
}

TEST(TransmitterNames, NameRunsAndSingles)
{
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{3}, "\u00C9metteur 3"},
        {{2, 5}, "\u00C9metteurs 2 et 5"},
        {{1, 2}, "\u00C9metteurs 1 et 2"},
        {{1, 2, 3}, "\u00C9metteurs 1 \u00E0 3"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "\u00C9metteurs 1 \u00E0 8"},
        {{1, 3, 4, 5, 7}, "\u00C9metteurs 1, 3 \u00E0 5 et 7"},
        {{1, 2, 4, 5}, "\u00C9metteurs 1, 2, 4 et 5"},
        {{9, 10}, "\u00C9metteurs 9 et 10"},
    };
    for (const auto& [numbers, names] : cases)
        EXPECT_EQ(TransmitterNames(numbers), names);
}

TEST(AlertRulesPlan, LooksAgainAtTheDeadlineOnlyWhileSomethingCanHappen)
{
    const std::chrono::steady_clock::time_point steady{1000h};
    FakeLog log{.LastWrite = Local(16, 14, 35)};
    AlertRules rules({Start, steady});
    rules.Look({Start, steady}, log.Tail());
    // The first second at which the readings are old, as the window judges them.
    EXPECT_EQ(rules.NextLook(), Local(16, 16, 35) + 1s);

    const FileTime deadline = *rules.NextLook();
    rules.Look({deadline, steady + (deadline - Start)}, log.Tail());
    EXPECT_FALSE(rules.NextLook()) << "nothing to look at until the log changes";

    FakeLog old{.LastWrite = Local(16, 11, 36)};
    AlertRules started({Start, steady});
    started.Look({Start, steady}, old.Tail());
    EXPECT_EQ(started.NextLook(), Start + LoggerGrace);
}

}  // namespace
}  // namespace vov
