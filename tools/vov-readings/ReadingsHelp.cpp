/*
 * Holds the whole --help text as one string literal and hands it out as a view. Nothing is
 * computed: main writes the bytes to stdout as they stand and returns before it looks for a
 * station identifier or a log, so help also works in an empty folder. The text restates what other
 * code decides, such as option names, field order and exit statuses, and has to be edited together
 * with that code.
 */
#include "ReadingsHelp.h"

namespace vov {

// The view points at a string literal, which lives as long as the program, so a caller may keep it
// without copying. Its length is found by scanning for the terminating zero, so a zero byte inside
// the text would cut it short. The text already ends with LF and main adds none.
std::string_view ReadingsHelpText()
{
    // The "help" delimiter is needed: the age example for --json contains a closing parenthesis
    // followed by a quote, which would end a raw literal without one. Backslashes stay as typed,
    // so the reader sees \t and \n as two characters each, as in the JSON itself. The text starts
    // right after the parenthesis to avoid a blank first line. That line repeats ReadingsUsage, so
    // the two change together. The field names follow ListReadingFields and ListDayFields: with
    // two transmitters the default output has 9 + 2 + 2 + 1 = 14 lines.
    return R"help(usage: vov-readings [--dir DIR] [--date YYYY-MM-DD] [--id ID] [--cells | --json | --day]

Prints the latest readings of the weather station's monthly log, as the widget
shows them, without prompting and without writing any file.

Options (also written --name=value):
  --dir DIR          folder holding the logs and ConfigConsole.txt
                     (default: the working directory)
  --date YYYY-MM-DD  a day of the month whose log VOV_YYYY-MM.txt is read
                     (default: today on the local calendar)
  --id ID            station identifier (lsid of the ISS) whose columns are read
                     (default: the first line of DIR/ConfigConsole.txt)
  --cells            print the window's five rows instead (see below)
  --json             print one JSON object for status bars instead (see below)
  --day              print the day's lows and highs instead (see below)
  --help             print this text

Output: one line per field, Name=value, in this order:
  Temperature, Humidity, Rain1h, WindSpeed, WindDirection, Pressure,
  PressureTrend, Time, TransmitterCount,
  BatteryStatus1..BatteryStatusN, ReceptionStatus1..ReceptionStatusN,
  AgeSeconds
where N is TransmitterCount (0 to 10). Every value is the text of the log's
last line, byte for byte with its spaces removed, except:
  PressureTrend     an arrow in brackets, UTF-8: (↑) (↗) (≈) (↘) (↓)
  Time              hour and minute of the last line, e.g. 14h35
  TransmitterCount  the number of "trans" columns in the third header line
  AgeSeconds        seconds since the logger last wrote the log (its
                    modification time); 0 when that lies in the future
Lines end with LF.

Readings are old when the log was last written more than 2 hours ago
(AgeSeconds above 7200): the logger has stopped (loggers write every 1 to 60
minutes). With --date, which reads a month as history, nothing is called old.

With --cells: the window's five rows, one line each: the left cell's text, a
tab, the right cell's text. Humidity, wind speed and pressure are rounded as
the window shows them. In the battery and reception rows the right side is the
squares' colours from left to right, green, orange or red, separated by single
spaces, and empty when there is no transmitter.

With --json: one JSON object on one line, for status bars such as waybar:
  {"text":"12.34°C ↗","tooltip":"Temp. : 12.34°C\t09h05 \n...","class":"ok"}
"text" is the temperature as logged and the trend arrow, "tooltip" the five
rows as --cells prints them but with the colours in French (vert, orange,
rouge) and without the last LF, then the day's temperature as the day window
says it, "Température : min 8.2°C à 06h10, max 21.4°C à 14h35", when the
day has one; "class" is "ok". Old readings have "class" "stale" and, as the
tooltip's first line, their age and the time of the log's last write: "Dernier relevé il y a 3 h 25 min (le 15/12 à 14h35)". The age
counts from the minute shown to the current minute, as the two clock times
give it ("il y a 2 h" for whole hours; days from 24 hours on), so it may say a
minute more than AgeSeconds. Style them in waybar's style.css with
#custom-vov.stale. When the log or
ConfigConsole.txt cannot be read, the object is printed all the same, with
"text" "VOV ⚠", the message as "tooltip" and "class" "error"; the message also
goes to stderr and the exit status tells the failure. Bytes of the log that
are not UTF-8 are shown as U+FFFD.

With --day: the lows and highs of the last record's day (the records at the
log's end whose first ten bytes are its date), as the window "Journée" shows
them, one line each, Name=value, in this order:
  Day, TemperatureMin, TemperatureMinTime, TemperatureMax, TemperatureMaxTime,
  HumidityMin, HumidityMinTime, HumidityMax, HumidityMaxTime, PressureMin,
  PressureMinTime, PressureMax, PressureMaxTime, WindSpeedMax,
  WindSpeedMaxTime, WindDirectionAtMax, Rain1hMax, Rain1hMaxTime
Day is the date as logged; temperature and rain are as logged, humidity,
pressure and wind speed rounded as the window shows them; times as 06h10,
the first one when a value is reached more than once. A value that no record
of the day has as a number is empty, and so is its time. While the month's
log has no record yet, the day is the previous month's last.

Exit status:
  0  the readings were printed
  1  the log or ConfigConsole.txt could not be read, or the trend is not a
     number; the message is printed on stderr
  2  bad command line, or no station identifier: no --id and no
     ConfigConsole.txt, or an empty one
)help";
}

}  // namespace vov
