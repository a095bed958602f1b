/*
 * Builds a throwaway station folder on disk for tests that need real files. LoggedValues holds the
 * fields of the newest record, and LogFolder writes them as a semicolon-separated month log,
 * replacing the previous one at each call. A test changes a field and writes again to play the
 * logger.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

// A working folder with a small month log for station "123456": the values below
// land where the widget reads them, one transmitter per status pair.
struct LoggedValues {
    // Kept as text and written unchanged, so a test can also log a malformed value such as the
    // trend "1,5".
    std::string Temperature = "21.37";
    std::string Humidity = "55.5";
    std::string WindSpeed = "12.4";
    std::string WindDirection = "NNO";
    std::string Rain1h = "0.2";
    std::string Pressure = "1013.4";
    std::string Trend = "0.8";
    std::string Time = "14:35";
    std::vector<std::pair<std::string, std::string>> ReceptionBattery = {{"0", "0"}, {"1", "1"}, {"2", "0"}};
};

class LogFolder {
public:
    static constexpr const char* LogName = "VOV_2026-03.txt";

    std::filesystem::path Path() const { return std::filesystem::path(Dir.path().toStdString()); }

    void WriteLog(const LoggedValues& values) const
    {
        // Columns: 0 date, 1 temperature, 2 the station (humidity), 19 wind speed,
        // 20 direction, 26 rain 1h, 27 pressure, 28 trend, then reception/battery pairs.
        std::vector<std::string> headerA(29), headerC(29), data(29);
        headerA[0] = "Date";
        headerA[1] = "Temp";
        headerA[2] = "123456 Hum";
        headerA[27] = "BARO";
        headerA[28] = "Trend";
        // The day is fixed to match the month in LogName; only the time varies.
        data[0] = "2026-03-15 " + values.Time;
        data[1] = values.Temperature;
        data[2] = values.Humidity;
        data[19] = values.WindSpeed;
        data[20] = values.WindDirection;
        data[26] = values.Rain1h;
        data[27] = values.Pressure;
        data[28] = values.Trend;
        // Each pair widens all three rows by two columns, keeping them aligned: pair i lands at 29
        // + 2i, so the default {"1", "1"} fills columns 31 and 32, and three pairs make 35
        // columns.
        for (const auto& [reception, battery] : values.ReceptionBattery) {
            headerC.insert(headerC.end(), {"recep", "trans"});
            headerA.insert(headerA.end(), {"", ""});
            data.insert(data.end(), {reception, battery});
        }
        std::ofstream log(Path() / LogName, std::ios::binary | std::ios::trunc);
        // The values go in the last line, after an older record, and binary mode keeps each "\r\n"
        // as written.
        log << Join(headerA) << "\r\nunits\r\n"
            << Join(headerC) << "\r\n"
            << "2026-03-15 14:30;old\r\n"
            << Join(data) << "\r\n";
    }

    void WriteStationId(const std::string& id) const
    {
        std::ofstream(Path() / "ConfigConsole.txt", std::ios::binary) << id << "\r\n";
    }

private:
    static std::string Join(const std::vector<std::string>& fields)
    {
        std::string line;
        // Empty fields keep their separators, so column numbers hold: {"a", "", "b"} gives "a;;b".
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i == 0 ? "" : ";") + fields[i];
        return line;
    }

    // Deletes the folder and its files when the LogFolder goes, and makes LogFolder non-copyable.
    QTemporaryDir Dir;
};
