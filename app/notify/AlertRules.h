#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "LogTail.h"
#include "ReadableFile.h"
#include "StationReadings.h"

namespace vov {

// After a start, a wake-up or a jump of the clock, the logger gets this long to write
// before it may be called stopped: it may well start with the computer.
inline constexpr std::chrono::minutes LoggerGrace{10};

// A timer this much later than planned, or a clock that moved this much more or less than
// the time that passed: the computer slept, or its clock was set.
inline constexpr std::chrono::seconds ClockSlip{30};

// A moment on both clocks: the calendar's, which the log's times are on, and the steady
// one, which stops while the computer sleeps (Linux) and is never set.
struct Moment {
    FileTime Wall;
    std::chrono::steady_clock::time_point Steady;
};

enum class AlertKind { LogStopped, LogResumed, BatteryLow, ReceptionLost };

// What to tell the user, in UTF-8.
struct Alert {
    AlertKind Kind = AlertKind::LogStopped;
    std::string Title;
    std::string Text;
    std::string Station;  // which station it is about, as its user knows it; empty: unnamed
    bool operator==(const Alert&) const = default;
};

// The alert's text with the station it is about: "Maison : Émetteurs 1 à 8".
std::string AlertBody(const Alert& alert);

// "Émetteur 3", "Émetteurs 2 et 5", "Émetteurs 1 à 8", "Émetteurs 1, 3 à 5 et 7": the
// transmitters numbered from 1, in increasing order.
std::string TransmitterNames(const std::vector<int>& numbers);

// When the station needs its user, told once per event: the logger stopped (its log older
// than StaleAfter, as the window judges it, once the grace after a start or a wake-up is
// over), it writes again after that was told, a transmitter's battery reads low or its
// reception lost in each of the log's last TailRecordCount records. Pure: fed with what
// the log's end says and what time it is, it answers what to tell and when to look again.
class AlertRules final {
public:
    explicit AlertRules(Moment start, std::chrono::seconds grace = LoggerGrace);

    // The log's end as just read, or nothing when it could not be read (no record then).
    // Troubles of several transmitters seen at one look are one alert per kind.
    std::vector<Alert> Look(Moment now, const std::optional<LogTail>& tail);

    // The computer woke up or its clock was set, as the system just said: the logger gets
    // its grace again from now. (Without a word from the system, a timer that comes late
    // or clocks that drift apart tell the same, later.)
    void Woke(Moment now);

    // An earlier run told that the logger stopped, at the record given, and nobody has been
    // told since that it writes again: not told again, and "Relevés repris" when it does.
    void RestoreStop(std::string recordWhenStopped);

    // The record at which the stop was told, while it is the last thing told of the logger.
    std::optional<std::string> StopTold() const;

    // When to look again though the log does not change; none while nothing can happen
    // before it does (the logger was told stopped).
    std::optional<FileTime> NextLook() const { return Next; }

private:
    struct Trouble {
        bool Told = false;  // told, and not good three records in a row since
    };

    bool ClockSlipped(Moment now) const;
    void See(Moment now, const LogTail& tail);
    void JudgeTransmitters(const LogTail& tail, std::vector<Alert>& alerts);

    std::chrono::seconds Grace;
    FileTime GraceEnds;
    std::optional<Moment> Previous;
    std::optional<FileTime> Next;

    // What the log looked like when last read.
    bool Seen = false;
    FileTime SeenWrite;
    std::uint64_t SeenSize = 0;
    std::string SeenRecord;
    std::string SeenTime;
    // When the log's bytes were seen to change while its time did not move: Windows
    // updates the time lazily while the logger keeps the file open.
    std::optional<FileTime> ChangeSeen;

    bool StopIsTold = false;
    std::string RecordWhenStopped;
    std::array<Trouble, MaxTransmitters> Batteries{};
    std::array<Trouble, MaxTransmitters> Receptions{};
};

// "Relevés interrompus", "Relevés repris", "Pile faible", "Réception perdue".
std::string AlertTitle(AlertKind kind);

}  // namespace vov
