/*
 * Turns the words after the program name into a CommandLine for the help, version, state, batch
 * and chart commands. It also supplies the property table, the pair and range checks and the
 * pressure parsing that other commands share. ParseCommandLine picks the command and hands an
 * ArgumentWalk over the remaining arguments to parseState, parseBatch or parseChart. Each of these
 * loops offers the next argument to option takers, which either consume it with its value or
 * decline, and treats what is left as a plain argument. Every problem is thrown as UsageError with
 * its full message, and every pressure read from an option is checked by the library.
 */
#include "Options.h"

#include "CellNumber.h"
#include "Elementary.h"
#include "StateText.h"
#include "vapcore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <tuple>

namespace vapcore_cli {

namespace {

// The standard atmosphere in both units. Their ratio converts mmHg to kPa in fromMmHg, and the kPa
// figure is the sea-level base of the altitude formula.
constexpr double kStandardKPa = 101.325;
constexpr double kStandardMmHg = 760.0;

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Always returns at least one part: an empty text gives one empty string, and "DB,,RH" gives three
// with an empty middle one. Callers' count checks therefore also catch stray commas.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

// Reads a whole option value as a number and reports a failure prefixed with the option's name.
double readOptionNumber(const std::string& option, std::string_view text)
{
    const CellNumber number = ReadNumber(text, false);
    if (!number.ok)
        throw UsageError(option + ": " + number.problem);
    return number.value;
}

// Splits "101.325kPa" into the number and its unit (case-insensitive).
std::pair<std::string, std::string> numberAndUnit(const std::string& text)
{
    // Scans back over trailing letters only. "1013.25 hPa" gives "1013.25" once the spaces are
    // dropped, plus the unit "hpa"; "760" gives an empty unit, and a letter inside the number
    // stays in the number part.
    std::size_t unitStart = text.size();
    while (unitStart > 0 && std::isalpha(static_cast<unsigned char>(text[unitStart - 1])))
        --unitStart;
    std::string number = text.substr(0, unitStart);
    while (!number.empty() && number.back() == ' ')
        number.pop_back();
    return {number, LowerCase(text.substr(unitStart))};
}

// The library decides which total pressures it takes.
void checkPressure(double mmHg, const std::string& what)
{
    if (vapcore_check_pressure(mmHg) != VAPCORE_OK)
        throw UsageError(what + " is outside the accepted " + kAcceptedPressures);
}

// Converts first and checks the value in mmHg, so a kPa value is judged by the same library limits
// as an mmHg one.
AirOptions fromKPa(double kPa, const std::string& what)
{
    AirOptions air;
    air.pressureKPa = kPa;
    air.pressureMmHg = vapcore_mmhg_from_kpa(kPa);
    checkPressure(air.pressureMmHg, what);
    return air;
}

// Checks before converting; 760 mmHg gives exactly 101.325 kPa by the standard ratio.
AirOptions fromMmHg(double mmHg, const std::string& what)
{
    checkPressure(mmHg, what);
    AirOptions air;
    air.pressureMmHg = mmHg;
    air.pressureKPa = mmHg * kStandardKPa / kStandardMmHg;
    return air;
}

// Case-insensitive, so CSV and Json are accepted.
Format formatNamed(const std::string& name)
{
    const std::string lower = LowerCase(name);
    if (lower == "table")
        return Format::Table;
    if (lower == "csv")
        return Format::Csv;
    if (lower == "json")
        return Format::Json;
    throw UsageError("--format: '" + name + "' is not one of table, csv, json");
}

// Case-insensitive, so si and Mks are accepted.
bool unitsAreSI(const std::string& name)
{
    const std::string upper = upperCase(name);
    if (upper == "SI")
        return true;
    if (upper == "MKS")
        return false;
    throw UsageError("--units: '" + name + "' is not SI (kJ/kg) or MKS (kcal/kg)");
}

// Walks the arguments of one subcommand: options with a value, given either
// as "--name value" or "--name=value", and the plain arguments between them.
class ArgumentWalk {
public:
    // Holds a reference to the argument vector, which must outlive the walk; `first` skips the
    // command name.
    explicit ArgumentWalk(const std::vector<std::string>& args, std::size_t first) : args_(args), at_(first) {}

    bool done() const { return at_ >= args_.size(); }
    const std::string& peek() const { return args_[at_]; }
    // take and peek do not check bounds; callers call done first.
    std::string take() { return args_[at_++]; }

    // When the next argument is option `name`, takes it and its value.
    bool option(std::initializer_list<std::string_view> names, std::string& value)
    {
        // Reads args_[at_] unchecked, so it may be called only while done() is false. "--db-min
        // -5" takes -5 as the value even though it starts with '-', and "--output=" yields an
        // empty value without an error here.
        const std::string& arg = args_[at_];
        for (const std::string_view name : names) {
            if (arg == name) {
                if (at_ + 1 >= args_.size())
                    throw UsageError(std::string(name) + " needs a value");
                value = args_[at_ + 1];
                at_ += 2;
                return true;
            }
            // The '=' must follow the name directly, so --unitsSI is not taken for --units.
            if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
                value = arg.substr(name.size() + 1);
                ++at_;
                return true;
            }
        }
        return false;
    }

private:
    const std::vector<std::string>& args_;
    std::size_t at_;
};

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Takes the options every subcommand shares; false when the next argument is
// none of them.
bool takeAirOption(ArgumentWalk& walk, AirOptions& air, bool& pressureGiven)
{
    // --units and the pressure options can come in any order, because only si is carried across
    // when a pressure replaces the AirOptions.
    std::string value;
    if (walk.option({"--units"}, value)) {
        air.si = unitsAreSI(value);
        return true;
    }
    const bool pressure = walk.option({"--pressure"}, value);
    if (!pressure && !walk.option({"--altitude"}, value))
        return false;
    // --pressure and --altitude share one flag, so giving either one twice, or both, is refused.
    if (pressureGiven)
        throw UsageError("give the total pressure once: --pressure or --altitude");
    pressureGiven = true;
    const bool si = air.si;
    // PressureFromText and PressureFromAltitude return the default si, so the unit system chosen
    // earlier is saved and restored around the assignment.
    air = pressure ? PressureFromText(value) : PressureFromAltitude(value);
    air.si = si;
    return true;
}

// One given value written NAME=VALUE, such as DB=25.
GivenValue givenValue(const std::string& arg, const std::string& context)
{
    // Splits at the first '=', so DB=25 gives DB and 25. The name is looked up before the number
    // is read, so an unknown name is reported first.
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos)
        throw UsageError(context + "'" + arg + "' is not NAME=VALUE (for example DB=25)");
    const Property& property = PropertyNamed(arg.substr(0, equals));
    const CellNumber number = ReadNumber(std::string_view(arg).substr(equals + 1), false);
    if (!number.ok)
        throw UsageError(std::string(property.name) + ": " + number.problem);
    return {&property, number.value};
}

// Takes "-o FILE" or "--output FILE"; false when the next argument is
// neither.
bool takeOutputOption(ArgumentWalk& walk, std::string& output)
{
    // An empty name can come from forms such as --output= or -o=, or from an empty next argument.
    if (!walk.option({"-o", "--output"}, output))
        return false;
    if (output.empty())
        throw UsageError("-o: the output file name is empty");
    return true;
}

void parseState(ArgumentWalk& walk, StateOptions& state)
{
    bool pressureGiven = false;
    while (!walk.done()) {
        std::string value;
        if (takeAirOption(walk, state.air, pressureGiven))
            continue;
        if (walk.option({"--format"}, value)) {
            state.format = formatNamed(value);
            continue;
        }
        const std::string arg = walk.take();
        // An argument made of '-' and a letter is an unknown option. One such as -5 falls through
        // to givenValue, which rejects it as not NAME=VALUE.
        if (arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1])))
            throw UsageError("state: unknown option '" + arg + "'");
        state.given.push_back(givenValue(arg, "state: "));
    }
    // Three or more values are refused, as are fewer than two.
    if (state.given.size() != 2)
        throw UsageError("state: give exactly two values, for example DB=25 RH=50");
    CheckPair(*state.given[0].property, *state.given[1].property);
}

std::vector<GivenColumn> givenColumns(const std::string& list)
{
    std::vector<GivenColumn> given;
    for (const std::string& item : splitAt(list, ',')) {
        // DB=temp,RH=humidity maps DB to the column temp. A bare DB is both the property and the
        // column name, because substr up to npos keeps the whole item.
        const std::size_t equals = item.find('=');
        const Property& property = PropertyNamed(item.substr(0, equals));
        const std::string column = equals == std::string::npos ? item : item.substr(equals + 1);
        if (column.empty())
            throw UsageError("--given: no column name after '" + item + "'");
        given.push_back({&property, column});
    }
    if (given.size() != 2)
        throw UsageError("--given: name exactly two properties, for example --given DB,RH");
    CheckPair(*given[0].property, *given[1].property);
    return given;
}

void parseBatch(ArgumentWalk& walk, BatchOptions& batch)
{
    bool pressureGiven = false;
    bool inputGiven = false;
    while (!walk.done()) {
        std::string value;
        if (takeAirOption(walk, batch.air, pressureGiven))
            continue;
        if (takeOutputOption(walk, value)) {
            batch.output = value;
            continue;
        }
        if (walk.option({"--given"}, value)) {
            // A later --given replaces an earlier one rather than adding to it.
            batch.given = givenColumns(value);
            continue;
        }
        const std::string arg = walk.take();
        // A lone '-' is not an option, so it is taken as the input name, which the batch help
        // describes as standard input.
        if (arg.size() > 1 && arg[0] == '-')
            throw UsageError("batch: unknown option '" + arg + "'");
        if (inputGiven)
            throw UsageError("batch: one input file only ('" + batch.input + "' and '" + arg + "')");
        batch.input = arg;
        inputGiven = true;
    }
    // An input given as an empty argument is refused the same way as a missing one.
    if (!inputGiven || batch.input.empty())
        throw UsageError("batch: name the input file, for example vapcore batch in.csv --given DB,RH");
    if (batch.given.empty())
        throw UsageError("batch: name the two given columns with --given, for example --given DB,RH");
    // Records whether the pressure came from the command line rather than from the AirOptions
    // defaults.
    batch.pressureOption = pressureGiven;
}

// A mark such as "DB=25,RH=50": two given values that make a pair.
ChartMark chartMark(const std::string& text)
{
    const std::string context = "--mark " + text + ": ";
    const std::vector<std::string> items = splitAt(text, ',');
    // The count check also catches a trailing or doubled comma, since splitAt keeps empty parts.
    if (items.size() != 2)
        throw UsageError(context + "give two values, for example --mark DB=25,RH=50");
    ChartMark mark;
    mark.text = text;
    for (const std::string& item : items)
        mark.given.push_back(givenValue(item, context));
    CheckPair(*mark.given[0].property, *mark.given[1].property);
    // Unlike state, whose values are range-checked in runState, a mark's values are checked while
    // parsing.
    for (const GivenValue& given : mark.given)
        if (const std::string problem = GivenValueProblem(*given.property, given.value); !problem.empty())
            throw UsageError(context + problem);
    return mark;
}

bool languageIsJapanese(const std::string& name)
{
    const std::string lower = LowerCase(name);
    if (lower == "ja")
        return true;
    if (lower == "en")
        return false;
    throw UsageError("--language: '" + name + "' is not en or ja");
}

// "960x640": the picture's width and height in pixels.
std::pair<double, double> pictureSize(const std::string& text)
{
    // The search runs on a lower-cased copy of the same length, so 960X640 splits at the same
    // position as 960x640.
    const std::size_t by = LowerCase(text).find('x');
    if (by == std::string::npos)
        throw UsageError("--size: '" + text + "' is not WIDTHxHEIGHT, for example 960x640");
    // Splits 960x640 at the first x into 960 and 640, each read as its own number.
    return {readOptionNumber("--size", std::string_view(text).substr(0, by)),
            readOptionNumber("--size", std::string_view(text).substr(by + 1))};
}

// Repeating the same language is allowed; only a contradiction, such as --english with --language
// ja, is refused.
void setOnce(std::optional<bool>& japanese, bool value)
{
    if (japanese && *japanese != value)
        throw UsageError("give one language: --english, --japanese or --language");
    japanese = value;
}

// Takes one of the chart's options with a value; false when the next
// argument is none of them.
bool takeChartOption(ArgumentWalk& walk, ChartOptions& chart)
{
    // Each option with a value is tried in turn. A repeated --mark adds another mark, while a
    // repeated range or size option keeps the last value.
    std::string value;
    if (walk.option({"--mark"}, value))
        chart.marks.push_back(chartMark(value));
    else if (walk.option({"--language"}, value))
        setOnce(chart.japanese, languageIsJapanese(value));
    else if (walk.option({"--db-min"}, value))
        chart.dryBulbMin = readOptionNumber("--db-min", value);
    else if (walk.option({"--db-max"}, value))
        chart.dryBulbMax = readOptionNumber("--db-max", value);
    else if (walk.option({"--ah-max"}, value))
        chart.humidityMax = readOptionNumber("--ah-max", value);
    else if (walk.option({"--size"}, value))
        std::tie(chart.width, chart.height) = pictureSize(value);
    else
        return false;
    return true;
}

void parseChart(ArgumentWalk& walk, ChartOptions& chart)
{
    bool pressureGiven = false;
    while (!walk.done()) {
        // The option takers run in this order, and each one consumes its option and value or
        // leaves the walk where it was. Only flags without values reach the plain-argument branch.
        if (takeAirOption(walk, chart.air, pressureGiven) || takeOutputOption(walk, chart.output) ||
            takeChartOption(walk, chart))
            continue;
        const std::string arg = walk.take();
        if (arg == "--english" || arg == "--japanese")
            setOnce(chart.japanese, arg == "--japanese");
        else if (arg == "--comfort-zone")
            chart.comfortZone = true;
        else
            throw UsageError("chart: unknown argument '" + arg + "' (marks are written --mark DB=25,RH=50)");
    }
    // An output is required; '-' counts as a name and is passed on as written.
    if (chart.output.empty())
        throw UsageError("chart: name the output file, for example vapcore chart -o chart.svg");
}

} // namespace

const std::vector<Property>& Properties()
{
    // A function-local static built once. PropertyNamed returns references into it, so the
    // Property pointers held in GivenValue and GivenColumn stay valid for the whole run.
    static const std::vector<Property> properties = {
        {"DB", VAPCORE_DB}, {"RH", VAPCORE_RH}, {"X", VAPCORE_AH}, {"DP", VAPCORE_DP},
        {"H", VAPCORE_EN},  {"WB", VAPCORE_WB}, {"V", VAPCORE_SV},
    };
    return properties;
}

const Property& PropertyNamed(const std::string& name)
{
    std::string upper = upperCase(name);
    // The aliases AH, EN and SV are folded onto X, H and V after upper-casing, so ah=0.01 is read
    // as X.
    if (upper == "AH")
        upper = "X";
    else if (upper == "EN")
        upper = "H";
    else if (upper == "SV")
        upper = "V";
    for (const Property& property : Properties())
        if (upper == property.name)
            return property;
    throw UsageError("unknown property '" + name + "' (known: DB, RH, X, DP, H, WB, V)");
}

const char* UnitOf(int code, bool si)
{
    switch (code) {
    case VAPCORE_RH:
        return "%";
    case VAPCORE_AH:
        return "kg/kg'";
    case VAPCORE_EN:
        return si ? "kJ/kg" : "kcal/kg";
    case VAPCORE_SV:
        return "m3/kg";
    // DB, DP and WB, and any code not listed, are temperatures.
    default:
        return "degC";
    }
}

void CheckPair(const Property& first, const Property& second)
{
    // The checks do not depend on order: DP with X and X with DP are both refused.
    if (first.code == second.code)
        throw UsageError(std::string(first.name) + " is given twice; give two different properties");
    const auto humidity = [](const Property& p) { return p.code == VAPCORE_AH || p.code == VAPCORE_DP; };
    if (humidity(first) && humidity(second))
        throw UsageError("X and DP both give the humidity; give one of them with another property");
    const auto either = [&](int a, int b) {
        return (first.code == a && second.code == b) || (first.code == b && second.code == a);
    };
    if (either(VAPCORE_EN, VAPCORE_WB))
        throw UsageError("H and WB together do not fix a state; give another pair");
}

std::string GivenValueProblem(const Property& property, double value)
{
    // Only VAPCORE_OUT_OF_RANGE produces a message; any other result of the check counts as
    // acceptable here.
    if (vapcore_check_value(property.code, value) == VAPCORE_OUT_OF_RANGE)
        return std::string(property.name) + " " + FullDouble(value) +
               (property.code == VAPCORE_RH ? " is outside 0 to 100 %" : " is outside the range of its property");
    return "";
}

AirOptions PressureFromText(const std::string& text)
{
    const auto [number, unit] = numberAndUnit(text);
    // A bare number is refused, so a bare 760 or 101.325 is never read in the wrong unit.
    if (unit.empty())
        throw UsageError("--pressure: '" + text + "' has no unit; write for example 101.325kPa or 760mmHg");
    const double value = readOptionNumber("--pressure", number);
    const std::string what = "--pressure " + text;
    if (unit == "kpa")
        return fromKPa(value, what);
    if (unit == "hpa")
        return fromKPa(value / 10.0, what);
    if (unit == "mmhg")
        return fromMmHg(value, what);
    throw UsageError("--pressure: unknown unit '" + unit + "' (kPa, hPa or mmHg)");
}

AirOptions PressureFromAltitude(const std::string& text)
{
    const auto [number, unit] = numberAndUnit(text);
    // A bare number counts as metres; any unit other than m is refused.
    if (!unit.empty() && unit != "m")
        throw UsageError("--altitude: give the height in metres, for example 1600m");
    const double metres = readOptionNumber("--altitude", number);
    // For 1600 m the base is 1 - 0.0361 = 0.9639, and 0.9639^5.25588 times 101.325 gives about
    // 83.5 kPa, inside the accepted range.
    const double kPa = kStandardKPa * elementary::pow(1.0 - 2.25577e-5 * metres, 5.25588);
    // The text is worded so that checkPressure's " is outside the accepted ..." completes the
    // sentence.
    return fromKPa(kPa, "--altitude " + text + " gives a pressure that");
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    if (args.empty())
        throw UsageError("name a command: state, batch, chart, process, mix, heat, coil or humidify (vapcore --help "
                         "tells more)");
    const std::string& command = args[0];
    // help takes its topic from the next argument and ignores any further ones; with no topic it
    // gives the tool's help.
    if (isHelp(command) || command == "help") {
        line.command = Command::Help;
        if (args.size() > 1)
            line.helpTopic = args[1];
        return line;
    }
    if (command == "--version") {
        line.command = Command::Version;
        return line;
    }
    // Computed before the command is checked, but an unknown command is still refused first, so
    // vapcore foo --help is an error rather than help.
    const bool wantsHelp = std::any_of(args.begin() + 1, args.end(), isHelp);
    if (command != "state" && command != "batch" && command != "chart")
        throw UsageError("unknown command '" + command +
                         "' (state, batch, chart, process, mix, heat, coil or humidify; vapcore --help tells more)");
    // A help flag anywhere wins over parsing, so even a command line that would not parse prints
    // the command's help.
    if (wantsHelp) {
        line.command = Command::Help;
        line.helpTopic = command;
        return line;
    }
    // Parsing starts after the command name, at index 1.
    ArgumentWalk walk(args, 1);
    if (command == "state") {
        line.command = Command::State;
        parseState(walk, line.state);
    } else if (command == "batch") {
        line.command = Command::Batch;
        parseBatch(walk, line.batch);
    } else {
        line.command = Command::Chart;
        parseChart(walk, line.chart);
    }
    return line;
}

} // namespace vapcore_cli
