// vov-sample-log: writes a plausible monthly log and the station identifier file.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "ExitStatus.h"
#include "LocalClock.h"
#include "SampleLog.h"
#include "SampleLogHelp.h"
#include "SampleLogOptions.h"
#include "StationIdFile.h"
#include "UsageError.h"

namespace {

// Takes a view and passes its length on, so the text needs no terminating zero. Write results are
// not returned; main judges stdout by its final flush.
void WriteLine(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

vov::SampleLogPlan MakePlan(const vov::SampleLogOptions& options)
{
    // The clock is read once, so that the default day and time belong to the same instant; two
    // reads around midnight could pair one day with the other's time.
    const vov::LocalDateTime now = vov::LocalNow();
    vov::SampleLogPlan plan;
    // Day and time fall back separately: a given day without a time gets a log ending at the
    // present time of day.
    plan.Day = options.Day.value_or(now.Day);
    plan.LastTime = options.Time.value_or(now.SinceMidnight);
    plan.Interval = options.Interval;
    plan.StationId = options.StationId;
    plan.Transmitters = options.Transmitters;
    plan.Seed = options.Seed;
    return plan;
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // Text mode on Windows would turn each LF into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    vov::SampleLogOptions options;
    try {
        // With argc 0 both pointers are argv and the list is empty; with argc 3 it holds argv[1]
        // and argv[2].
        options = vov::ParseSampleLogOptions({argv + (argc > 0 ? 1 : 0), argv + argc});
    } catch (const vov::UsageError& error) {
        WriteLine(stderr, std::string("vov-sample-log: ") + error.what());
        WriteLine(stderr, vov::SampleLogUsage);
        return vov::ExitUsage;
    }
    if (options.Help) {
        const std::string_view help = vov::SampleLogHelpText();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return std::fflush(stdout) == 0 ? vov::ExitSuccess : vov::ExitFailure;
    }

    try {
        const vov::SampleLogPlan plan = MakePlan(options);
        // An existing folder is no error; a real failure throws and ends in the handler below.
        std::filesystem::create_directories(options.Folder);

        const std::filesystem::path logPath = options.Folder / vov::SampleLogFileName(plan.Day);
        std::ofstream log(logPath, std::ios::binary | std::ios::trunc);
        // The close comes before the last test because buffered bytes may fail only then, and the
        // destructor would hide that.
        if (!log || !vov::WriteSampleLog(log, plan) || (log.close(), !log)) {
            WriteLine(stderr, "vov-sample-log: cannot write " + logPath.string());
            return vov::ExitFailure;
        }
        WriteLine(stdout, logPath.string());

        switch (vov::EnsureStationIdFile(options.Folder, options.StationId)) {
        case vov::StationIdFileState::Written:
            WriteLine(stdout, vov::StationIdFilePath(options.Folder).string());
            break;
        case vov::StationIdFileState::Kept: break;
        // Still a success: the log is written, and the warning goes to stderr so that stdout lists
        // only paths.
        case vov::StationIdFileState::KeptOther:
            WriteLine(stderr, "vov-sample-log: warning: kept " +
                                  vov::StationIdFilePath(options.Folder).string() +
                                  ", which names another station than " + options.StationId);
            break;
        }
        return std::fflush(stdout) == 0 ? vov::ExitSuccess : vov::ExitFailure;
    } catch (const std::exception& error) {
        WriteLine(stderr, std::string("vov-sample-log: ") + error.what());
        return vov::ExitFailure;
    }
}
