/*
 * Returns the --help text as one string literal, so the view stays valid for the whole run. The
 * text repeats defaults and ranges that the option parser holds in code, such as 3 transmitters,
 * seed 1 and intervals of 1 to 1440 minutes, so a change on one side has to be made on the other.
 */
#include "SampleLogHelp.h"

namespace vov {

std::string_view SampleLogHelpText()
{
    // In a raw literal, line breaks and quotes print as typed; starting right after the
    // parenthesis avoids a leading blank line.
    return R"(usage: vov-sample-log --dir DIR [--date YYYY-MM-DD] [--time HH:MM] [--id ID]
                      [--transmitters N] [--seed N] [--interval MINUTES]

Writes a realistic monthly weather station log, DIR/VOV_YYYY-MM.txt, for
demonstrations and tests, and DIR/ConfigConsole.txt holding the station
identifier unless that file exists already. DIR is created when missing; an
existing log of the same month is replaced.

Options (also written --name=value):
  --dir DIR             folder to write into (required)
  --date YYYY-MM-DD     day of the last record; the log covers its month from
                        the 1st (default: today on the local calendar)
  --time HH:MM          time of the last record (default: now, local time)
  --id ID               station identifier (lsid of the ISS), 1 to 6 bytes
                        without spaces or ';' (default: 123456)
  --transmitters N      radio transmitters, 0 to 10 (default: 3)
  --seed N              the same seed gives the same log (default: 1)
  --interval MINUTES    minutes between records, 1 to 1440 (default: 5)
  --help                print this text

The records are stamped "YYYY-MM-DD HH:MM", one every interval counted back
from the last record's time to the 1st of the month at 00:00; lines end with
CR LF. The paths written are printed on stdout.

Exit status: 0 written, 1 a file could not be written, 2 bad command line.
)";
}

}  // namespace vov
