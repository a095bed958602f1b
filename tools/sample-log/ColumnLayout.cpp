/*
 * Builds the ordered column list of a log and decides whether a station identifier can be told
 * apart in its header. The identifier opens the humidity label, and readers find other columns by
 * their distance from it. StationIdProblem therefore builds a full layout itself and compares the
 * identifier with the token of each other label.
 */
#include "ColumnLayout.h"

#include <algorithm>
#include <cstddef>

namespace vov {

namespace {

constexpr std::size_t TokenBytes = 6;

// The identifier padded to the token's six bytes, so that no label text joins the token.
std::string IdentifierLabel(std::string_view stationId)
{
    std::string label(stationId);
    // Without the padding, "AB" would give "AB Hum ISS", whose first six bytes reduce to the token
    // "ABHum". Padded, they reduce to "AB". max keeps resize from cutting a longer identifier.
    label.resize(std::max(label.size(), TokenBytes), ' ');
    return label + " Hum ISS";
}

}  // namespace

std::vector<LogColumn> BuildColumnLayout(std::string_view stationId, int transmitters)
{
    // The order is part of the format: humidity is at index 4, wind speed and direction at 21 and
    // 22 (+17, +18), and hourly rain at 28 (+24). Inserting or moving a row between them breaks
    // these offsets.
    std::vector<LogColumn> columns{
        {Quantity::Stamp, 0, "Date Heure", "aaaa-mm-jj hh:mm", "console"},
        {Quantity::InsideTemperature, 0, "Temp int", "°C", "console"},
        {Quantity::InsideHumidity, 0, "Hum int", "%", "console"},
        {Quantity::Temperature, 0, "Temp ext", "°C", "ISS"},
        {Quantity::Humidity, 0, IdentifierLabel(stationId), "%", "ISS"},
        {Quantity::DewPoint, 0, "Pt rosée", "°C", "ISS"},
        {Quantity::HeatIndex, 0, "Ind chaleur", "°C", "ISS"},
        {Quantity::WindChill, 0, "Refroid éolien", "°C", "ISS"},
        {Quantity::Thsw, 0, "Ind THSW", "°C", "ISS"},
        {Quantity::RainDay, 0, "Pluie jour", "mm", "ISS"},
        {Quantity::RainRate, 0, "Intens pluie", "mm/h", "ISS"},
        {Quantity::RainMonth, 0, "Pluie mois", "mm", "ISS"},
        {Quantity::RainYear, 0, "Pluie année", "mm", "ISS"},
        {Quantity::SolarRadiation, 0, "Rayonnement", "W/m²", "ISS"},
        {Quantity::SolarEnergy, 0, "Énergie sol", "Ly", "ISS"},
        {Quantity::Uv, 0, "Indice UV", "index", "ISS"},
        {Quantity::UvDose, 0, "Dose UV", "MED", "ISS"},
        {Quantity::EvapotranspirationDay, 0, "ET jour", "mm", "ISS"},
        {Quantity::Gust, 0, "Rafale", "km/h", "ISS"},
        {Quantity::GustDirection, 0, "Dir rafale", "", "ISS"},
        {Quantity::WindSpeed10Min, 0, "Vent moy 10 min", "km/h", "ISS"},
        {Quantity::WindSpeed, 0, "Vent", "km/h", "ISS"},
        {Quantity::WindDirection, 0, "Dir vent", "", "ISS"},
        {Quantity::WindSpeed2Min, 0, "Vent moy 2 min", "km/h", "ISS"},
        {Quantity::WindRun, 0, "Parcours vent", "km", "ISS"},
        {Quantity::HeatingDegreeDays, 0, "DJ chauffe", "°C.j", "ISS"},
        {Quantity::CoolingDegreeDays, 0, "DJ clim", "°C.j", "ISS"},
        {Quantity::Rain15Min, 0, "Pluie 15 min", "mm", "ISS"},
        {Quantity::Rain1h, 0, "Pluie 1 h", "mm", "ISS"},
        {Quantity::Rain24h, 0, "Pluie 24 h", "mm", "ISS"},
        {Quantity::Pressure, 0, "BARO hPa", "hPa", "console"},
        {Quantity::PressureTrend, 0, "Tendance 3 h", "hPa", "console"},
    };
    // Pairs go after the fixed columns, so their number never shifts the offsets above. Zero
    // transmitters adds none.
    for (int k = 1; k <= transmitters; ++k) {
        const std::string number = std::to_string(k);
        // The widget finds "trans k" in the third line and takes the reception just before.
        columns.push_back({Quantity::Reception, k, "Réception " + number, "0-2", "recep " + number});
        columns.push_back({Quantity::Battery, k, "Pile " + number, "0/1", "trans " + number});
    }
    return columns;
}

std::optional<std::string> StationIdProblem(std::string_view stationId)
{
    const std::string quoted = "'" + std::string(stationId) + "'";
    if (stationId.empty()) {
        return "the station identifier is empty";
    }
    if (stationId.size() > TokenBytes) {
        return "the station identifier " + quoted + " is longer than six bytes";
    }
    for (const char c : stationId) {
        // Plain char may be signed, which would make the bytes of a UTF-8 "é" negative and fail
        // the test below as control bytes. Unsigned, they pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 32 || byte == 127 || c == ';') {
            return "the station identifier " + quoted + " holds a space, a control byte or ';'";
        }
    }
    // Another label with the same token would take the identifier's column.
    for (const LogColumn& column : BuildColumnLayout("", MaxLogTransmitters)) {
        // The humidity label is skipped because it is the identifier's own place. "Pluie" is
        // refused, since "Pluie jour" is cut to "Pluie " and loses its space. Building with the
        // maximum covers smaller layouts too, as they hold the same leading columns.
        if (column.What != Quantity::Humidity && LabelToken(column.HeaderA) == stationId) {
            return "the station identifier " + quoted + " is also the column label '" + column.HeaderA + "'";
        }
    }
    return std::nullopt;
}

std::string LabelToken(std::string_view field)
{
    std::string token;
    // The cut comes before the spaces are dropped, so "Temp int" gives "Tempi", not "Tempin". It
    // counts bytes, not letters: "é" takes two, so "Réception 1" gives "Récep". A field shorter
    // than six bytes is taken whole.
    for (const char c : field.substr(0, TokenBytes)) {
        if (c != ' ') {
            token += c;
        }
    }
    return token;
}

}  // namespace vov
