/*
 * Turns successive looks at the log's end into alerts, using state kept from one look to the next.
 * Look checks the clocks first, as a slip restarts the grace, then stores what was read through
 * See and judges the age of the last write. Only fresh readings go on to JudgeTransmitters. It
 * ends by working out when time alone could bring a stop to tell.
 */
#include "AlertRules.h"

#include <algorithm>

#include "AgeText.h"
#include "CellTexts.h"
#include "ReadingsAge.h"

namespace vov {

namespace {

// The first moment at which readings last written at `lastWrite` are old.
FileTime StaleFrom(FileTime lastWrite)
{
    return lastWrite + StaleAfter + std::chrono::seconds{1};
}

Alert Make(AlertKind kind, std::string text)
{
    // The station stays empty here; StationWatch::Look fills it in.
    return Alert{kind, AlertTitle(kind), std::move(text), {}};
}

}  // namespace

std::string AlertBody(const Alert& alert)
{
    return alert.Station.empty() ? alert.Text : alert.Station + " : " + alert.Text;
}

std::string TransmitterNames(const std::vector<int>& numbers)
{
    if (numbers.size() == 1)
        return "\u00C9metteur " + std::to_string(numbers.front());
    // Runs of three or more in a row read "3 à 5"; two in a row are named each.
    std::vector<std::string> parts;
    // For 1, 3, 4, 5, 7: the run at index 1 ends at index 3, a difference of 2, so it becomes "3 à
    // 5", while 1 and 7 stand alone.
    for (std::size_t first = 0; first < numbers.size();) {
        std::size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
            ++last;
        if (last - first >= 2) {
            parts.push_back(std::to_string(numbers[first]) + " \u00E0 " + std::to_string(numbers[last]));
        } else {
            for (std::size_t i = first; i <= last; ++i)
                parts.push_back(std::to_string(numbers[i]));
        }
        first = last + 1;
    }
    std::string names = "\u00C9metteurs ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            names += i + 1 == parts.size() ? " et " : ", ";
        names += parts[i];
    }
    return names;
}

std::string AlertTitle(AlertKind kind)
{
    switch (kind) {
    case AlertKind::LogStopped: return "Relev\u00E9s interrompus";
    case AlertKind::LogResumed: return "Relev\u00E9s repris";
    case AlertKind::BatteryLow: return "Pile faible";
    case AlertKind::ReceptionLost: break;
    }
    return "R\u00E9ception perdue";
}

AlertRules::AlertRules(Moment start, std::chrono::seconds grace)
    : Grace(grace), GraceEnds(start.Wall + grace), Previous(start)
{
}

void AlertRules::Woke(Moment now)
{
    GraceEnds = now.Wall + Grace;
    Previous = now;
}

void AlertRules::RestoreStop(std::string recordWhenStopped)
{
    StopIsTold = true;
    RecordWhenStopped = std::move(recordWhenStopped);
}

std::optional<std::string> AlertRules::StopTold() const
{
    if (!StopIsTold)
        return std::nullopt;
    return RecordWhenStopped;
}

bool AlertRules::ClockSlipped(Moment now) const
{
    // Where the steady clock runs on during sleep, the drift below stays near zero, so a missed
    // deadline has to count as well.
    if (Next && now.Wall > *Next + ClockSlip)
        return true;  // the timer came late, or would have
    if (!Previous)
        return false;
    // A wall clock 600 s further on against 5 s of steady time gives a drift of 595 s, a slip; a
    // clock set back gives a negative one.
    const auto drift = (now.Wall - Previous->Wall) - (now.Steady - Previous->Steady);
    return drift > ClockSlip || drift < -ClockSlip;
}

void AlertRules::See(Moment now, const LogTail& tail)
{
    const bool changed = Seen && (tail.Size != SeenSize || tail.LastRecord != SeenRecord);
    if (changed && tail.LastWrite <= SeenWrite)
        ChangeSeen = now.Wall;
    Seen = true;
    SeenWrite = tail.LastWrite;
    SeenSize = tail.Size;
    SeenRecord = tail.LastRecord;
    SeenTime = tail.Records.empty() ? std::string() : tail.Records.back().Time;
}

std::vector<Alert> AlertRules::Look(Moment now, const std::optional<LogTail>& tail)
{
    if (ClockSlipped(now))
        GraceEnds = now.Wall + Grace;
    Previous = now;
    // Without a tail the last values seen stay, so a log that becomes unreadable still grows old
    // and can be told stopped.
    if (tail)
        See(now, *tail);

    std::vector<Alert> alerts;
    if (!Seen) {
        Next.reset();  // nothing known to judge: the log's next change is
        return alerts;
    }
    // ChangeSeen is never cleared; taking the later of the two lets the file's own time count
    // again once it moves past it.
    const FileTime lastWrite = ChangeSeen ? std::max(SeenWrite, *ChangeSeen) : SeenWrite;
    const ReadingsAge age = JudgeAge(lastWrite, now.Wall);
    if (age.Stale() && !StopIsTold && now.Wall >= GraceEnds) {
        alerts.push_back(Make(AlertKind::LogStopped, AgeSentence(age)));
        StopIsTold = true;
        RecordWhenStopped = SeenRecord;
    }
    // A newer write time is not enough: the last record must differ from the one at which the stop
    // was told, or the stop stays told.
    if (!age.Stale() && StopIsTold && !SeenRecord.empty() && SeenRecord != RecordWhenStopped) {
        alerts.push_back(Make(AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 " + SeenTime));
        StopIsTold = false;
    }
    // Old readings say nothing of the transmitters now.
    if (tail && !age.Stale())
        JudgeTransmitters(*tail, alerts);

    // While a stop is told, only a new record can change the answer. Otherwise the later time
    // counts: readings old at 10:00 with a grace until 10:10 are looked at again at 10:10.
    if (StopIsTold)
        Next.reset();
    else
        Next = std::max(StaleFrom(lastWrite), GraceEnds);
    return alerts;
}

void AlertRules::JudgeTransmitters(const LogTail& tail, std::vector<Alert>& alerts)
{
    if (!tail.CurrentMonth || tail.Records.size() < TailRecordCount)
        return;
    const auto last = tail.Records.end() - static_cast<std::ptrdiff_t>(TailRecordCount);
    // The smallest count among these records is used, so a transmitter missing from one of them is
    // not judged and keeps its Told. The clamp keeps k inside the arrays.
    int count = MaxTransmitters;
    for (auto record = last; record != tail.Records.end(); ++record)
        count = std::min(count, std::clamp(record->TransmitterCount, 0, MaxTransmitters));
    // One receiver unplugged is one event, however many transmitters it loses: each kind
    // is told once per look, naming the transmitters not told yet.
    const auto judge = [&](std::array<Trouble, MaxTransmitters>& troubles, AlertKind kind, auto isBad) {
        std::vector<int> newlyBad;
        for (int k = 0; k < count; ++k) {
            const auto bad = std::count_if(last, tail.Records.end(), [&](const StationReadings& r) { return isBad(r, k); });
            // Told is set when all the records are bad and cleared when none is; a mix changes
            // nothing, so a flickering status is not told again and again.
            if (bad == static_cast<std::ptrdiff_t>(TailRecordCount) && !troubles[k].Told) {
                newlyBad.push_back(k + 1);
                troubles[k].Told = true;
            } else if (bad == 0) {
                troubles[k].Told = false;
            }
        }
        if (!newlyBad.empty())
            alerts.push_back(Make(kind, TransmitterNames(newlyBad)));
    };
    judge(Batteries, AlertKind::BatteryLow, [](const StationReadings& r, int k) {
        return BatteryColour(r.BatteryStatus[k]) == StatusColour::Red;
    });
    judge(Receptions, AlertKind::ReceptionLost, [](const StationReadings& r, int k) {
        return ReceptionColour(r.ReceptionStatus[k]) == StatusColour::Red;
    });
}

}  // namespace vov
