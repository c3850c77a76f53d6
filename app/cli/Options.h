// The command line of the vapcore tool: subcommands, their options and the
// messages for a command line that does not make sense.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vapcore_cli {

// A command line that cannot be carried out; exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One of the seven properties: its name on the command line and in the
// output, its code at the engine's state interface and its unit.
struct Property {
    const char* name;
    int code;
};

// The seven properties in the window's order: DB, RH, X, DP, H, WB, V.
const std::vector<Property>& Properties();
// The property a name stands for (DB, RH, X or AH, DP, H or EN, WB, V or
// SV, in any case); throws UsageError naming the known ones.
const Property& PropertyNamed(const std::string& name);
// The unit of a property in the chosen unit system.
const char* UnitOf(int code, bool si);

enum class Format { Table, Csv, Json };

// What every subcommand shares: the unit system and the total pressure.
struct AirOptions {
    bool si = true;
    double pressureMmHg = 760.0;
    double pressureKPa = 101.325;
};

struct GivenValue {
    const Property* property;
    double value;
};

struct StateOptions {
    AirOptions air;
    std::vector<GivenValue> given;
    Format format = Format::Table;
};

struct GivenColumn {
    const Property* property;
    std::string column; // the header name of the column that holds it
};

struct BatchOptions {
    AirOptions air;
    std::string input;
    std::optional<std::string> output; // standard output when absent
    std::vector<GivenColumn> given;
    bool pressureOption = false; // --pressure or --altitude was given
};

// A chart of the psychrometric lines with marked states: each mark is a
// pair of given values, computed as `state` computes it.
struct ChartMark {
    std::vector<GivenValue> given; // two values
    std::string text;              // the mark as written, for messages
};

struct ChartOptions {
    AirOptions air;
    std::string output;
    std::vector<ChartMark> marks;
    std::optional<bool> japanese; // the locale decides when absent
    std::optional<double> dryBulbMin;  // degC
    std::optional<double> dryBulbMax;  // degC
    std::optional<double> humidityMax; // kg/kg'
    std::optional<double> width;       // pixels
    std::optional<double> height;      // pixels
    bool comfortZone = false;          // shade the comfort zone
};

enum class Command { Help, Version, State, Batch, Chart };

struct CommandLine {
    Command command = Command::Help;
    std::string helpTopic; // "", "state", "batch" or "chart" for Command::Help
    StateOptions state;
    BatchOptions batch;
    ChartOptions chart;
};

// Reads the arguments after the program name; throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Checks that two properties make a pair with a state: different, not both
// humidity (X and DP), not H with WB. Throws UsageError.
void CheckPair(const Property& first, const Property& second);

// Why a given value cannot stand for its property ("" when it can): RH
// counts only from 0 to 100 %.
std::string GivenValueProblem(const Property& property, double value);

// The total pressures the library accepts, in words.
inline constexpr const char* kAcceptedPressures = "300 to 1100 mmHg (40.0 to 146.65 kPa)";

// A total pressure such as "101.325kPa", "1013.25hPa" or "760mmHg", or an
// altitude such as "1600m", as kPa and mmHg; throws UsageError when the text
// does not read or the pressure lies outside what the calculator accepts.
AirOptions PressureFromText(const std::string& text);
AirOptions PressureFromAltitude(const std::string& text);

} // namespace vapcore_cli
