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
    return Alert{kind, AlertTitle(kind), std::move(text)};
}

std::string Transmitter(int k)
{
    return "\u00C9metteur " + std::to_string(k + 1);
}

}  // namespace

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

bool AlertRules::ClockSlipped(Moment now) const
{
    if (Next && now.Wall > *Next + ClockSlip)
        return true;  // the timer came late, or would have
    if (!Previous)
        return false;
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
    if (tail)
        See(now, *tail);

    std::vector<Alert> alerts;
    if (!Seen) {
        Next.reset();  // nothing known to judge: the log's next change is
        return alerts;
    }
    const FileTime lastWrite = ChangeSeen ? std::max(SeenWrite, *ChangeSeen) : SeenWrite;
    const ReadingsAge age = JudgeAge(lastWrite, now.Wall);
    if (age.Stale() && !StopTold && now.Wall >= GraceEnds) {
        alerts.push_back(Make(AlertKind::LogStopped, AgeSentence(age)));
        StopTold = true;
        RecordWhenStopped = SeenRecord;
    }
    if (!age.Stale() && StopTold && !SeenRecord.empty() && SeenRecord != RecordWhenStopped) {
        alerts.push_back(Make(AlertKind::LogResumed, "Nouveau relev\u00E9 \u00E0 " + SeenTime));
        StopTold = false;
    }
    // Old readings say nothing of the transmitters now.
    if (tail && !age.Stale())
        JudgeTransmitters(*tail, alerts);

    if (StopTold)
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
    int count = MaxTransmitters;
    for (auto record = last; record != tail.Records.end(); ++record)
        count = std::min(count, std::clamp(record->TransmitterCount, 0, MaxTransmitters));
    const auto judge = [&](Trouble& trouble, AlertKind kind, int k, auto isBad) {
        const auto bad = std::count_if(last, tail.Records.end(), isBad);
        if (bad == static_cast<std::ptrdiff_t>(TailRecordCount) && !trouble.Told) {
            alerts.push_back(Make(kind, Transmitter(k)));
            trouble.Told = true;
        } else if (bad == 0) {
            trouble.Told = false;
        }
    };
    for (int k = 0; k < count; ++k) {
        judge(Batteries[k], AlertKind::BatteryLow, k, [k](const StationReadings& r) {
            return BatteryColour(r.BatteryStatus[k]) == StatusColour::Red;
        });
    }
    for (int k = 0; k < count; ++k) {
        judge(Receptions[k], AlertKind::ReceptionLost, k, [k](const StationReadings& r) {
            return ReceptionColour(r.ReceptionStatus[k]) == StatusColour::Red;
        });
    }
}

}  // namespace vov
