/*
 * Parses and runs the process commands process, mix, heat, coil and humidify. ParseProcessOptions
 * checks the arguments against each command's needed and optional value options. RunProcessCommand
 * then computes either one case from literal values or one case per CSV row, where @NAME
 * references read that row's cells. For each case, shapeOf lays out the Answer's labelled states
 * and values as NaN, computeCase fills them from the library by position, and the column, table
 * and chart helpers read them back in the same order. A CaseError becomes a message and an exit
 * status, while UsageError and FileError pass to the caller.
 */
#include "ProcessCommand.h"

#include "AirProcess.h"
#include "CellNumber.h"
#include "ChartBuilder.h"
#include "ChartCommand.h"
#include "SvgWriter.h"
#include "CsvReader.h"
#include "Numbers.h"
#include "OutputFile.h"
#include "StateText.h"
#include "vapcore_processes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace vapcore_cli {

namespace {

// Exit statuses: 2 for a bad value or a usage or file problem, and 3 when the library refuses a
// case or any row fails.
constexpr int kSuccess = 0;
constexpr int kUsageOrFileError = 2;
constexpr int kRefused = 3;
// Only this many failed rows are also named on the message stream; every failure still fills the
// error column.
constexpr long long kFailuresNamed = 5;

// The value options of each command: those it needs and those it may take.
struct CommandRule {
    const char* name;
    std::vector<std::string> needed;
    std::vector<std::string> optional;
};

const std::vector<CommandRule>& commandRules()
{
    // Built once, on the first call. ParseProcessOptions takes a value option only from these two
    // lists, and checkOptions then demands each needed one.
    static const std::vector<CommandRule> rules = {
        {"process", {"--from", "--to", "--flow"}, {}},
        {"mix", {"--from", "--flow", "--with", "--with-flow"}, {}},
        {"heat", {"--from", "--db"}, {"--flow"}},
        {"coil", {"--from"}, {"--adp", "--bf", "--to", "--flow"}},
        {"humidify", {"--from"}, {"--rh", "--x", "--flow"}},
    };
    return rules;
}

// The pointer is into the static vector, so it stays valid for the whole run; a name not listed
// gives nullptr.
const CommandRule* ruleOf(const std::string& command)
{
    for (const CommandRule& rule : commandRules())
        if (command == rule.name)
            return &rule;
    return nullptr;
}

// A case that cannot be computed: the message names the value, the code is
// the library's (VAPCORE_BAD_VALUE for a value that does not read).
struct CaseError {
    std::string problem;
    // exitCodeOf turns this into the process's exit status.
    int code;
};

// Resolves a value as typed: a literal, or @COLUMN read from the current row.
using Resolver = std::function<std::string(const std::string& text)>;

// One process case: the option texts and how to read their values.
class Case {
public:
    // options_ is kept by reference, so the Case must not outlive the ProcessOptions it was made
    // from.
    Case(const ProcessOptions& options, Resolver resolve) : options_(options), resolve_(std::move(resolve)) {}

    bool has(const std::string& name) const { return find(name) != nullptr; }

    std::string text(const std::string& name) const
    {
        const std::string* typed = find(name);
        // An absent option reads as an empty string; the resolver gets the text exactly as typed.
        return typed ? resolve_(*typed) : std::string();
    }

    double number(const std::string& name) const
    {
        const std::string value = text(name);
        // decimalComma, which runRows sets for ';'-separated files, is passed to ReadNumber.
        const CellNumber read = ReadNumber(value, decimalComma);
        if (!read.ok)
            throw CaseError{name + ": " + read.problem, VAPCORE_BAD_VALUE};
        return read.value;
    }

    hygrel::Flow flow(const std::string& name) const
    {
        hygrel::Flow flow;
        std::string problem;
        if (!hygrel::ReadFlow(text(name), decimalComma, flow, problem))
            throw CaseError{name + problem.substr(problem.find(':')), VAPCORE_BAD_VALUE};
        return flow;
    }

    // A state written NAME=VALUE,NAME=VALUE, computed by the library.
    VapcoreState state(const std::string& name) const
    {
        const std::string* typed = find(name);
        // context names the option and its typed text, e.g. '--from DB=30,RH=60: ', and goes in
        // front of every error below.
        const std::string context = name + " " + (typed ? *typed : "") + ": ";
        std::vector<GivenValue> given;
        std::size_t begin = 0;
        // Splits at commas. For DB=30,RH=60 the first pass takes DB=30 (comma at 5); the second
        // takes RH=60, finds npos and stops. Because begin may equal the size, a trailing comma
        // yields an empty item, which fails the NAME=VALUE test. An absent option skips the loop
        // and fails the count below.
        while (typed != nullptr && begin <= typed->size()) {
            const std::size_t comma = typed->find(',', begin);
            const std::string item = typed->substr(begin, comma - begin);
            const std::size_t equals = item.find('=');
            if (equals == std::string::npos)
                throw CaseError{context + "'" + item + "' is not NAME=VALUE", VAPCORE_BAD_VALUE};
            const Property& property = PropertyNamed(item.substr(0, equals));
            // Each value is resolved on its own, so DB=@temp,RH=60 reads only the DB value from
            // the row.
            const std::string value = resolve_(item.substr(equals + 1));
            const CellNumber read = ReadNumber(value, decimalComma);
            if (!read.ok)
                throw CaseError{context + property.name + ": " + read.problem, VAPCORE_BAD_VALUE};
            if (const std::string problem = GivenValueProblem(property, read.value); !problem.empty())
                throw CaseError{context + problem, VAPCORE_BAD_VALUE};
            given.push_back({&property, read.value});
            if (comma == std::string::npos)
                break;
            begin = comma + 1;
        }
        // Exactly two values are allowed: a third item is still parsed and checked, then refused
        // here.
        if (given.size() != 2)
            throw CaseError{context + "give two values, for example DB=30,RH=60", VAPCORE_BAD_VALUE};
        CheckPair(*given[0].property, *given[1].property);
        VapcoreState state{};
        // The unit system and the total pressure come from the parsed options.
        const int code = vapcore_state(given[0].property->code, given[0].value, given[1].property->code,
                                       given[1].value, options_.air.si ? VAPCORE_SI : VAPCORE_MKS,
                                       options_.air.pressureMmHg, &state);
        if (code != VAPCORE_OK)
            throw CaseError{context + StateFailure(code), code};
        return state;
    }

    // Public so that runRows can set it after construction; runOne leaves it false.
    bool decimalComma = false;

private:
    const std::string* find(const std::string& name) const
    {
        // Returns the first match; ParseProcessOptions refuses an option given twice.
        for (const auto& [option, typed] : options_.values)
            if (option == name)
                return &typed;
        return nullptr;
    }

    const ProcessOptions& options_;
    Resolver resolve_;
};

// What a command gives: states, figures and single values, each labelled;
// the same shape for every case of a command, NaN where a case failed.
struct Answer {
    // inlet, outlet and second are filled only by the commands that use them; they feed pictureOf,
    // not the columns.
    VapcoreState inlet{}, outlet{}, second{}; // as given, for the chart
    std::vector<std::pair<std::string, VapcoreState>> states;
    bool hasFigures = false;
    VapcoreProcessFigures figures{};
    std::vector<std::pair<std::string, double>> values; // label, value (no unit)
};

// A state of seven NaNs, the placeholder until computeCase writes a real state.
VapcoreState nanState()
{
    const double nan = std::nan("");
    return VapcoreState{nan, nan, nan, nan, nan, nan, nan};
}

// Coil given --to works from the line through the inlet and outlet to find the ADP and bypass
// factor; otherwise it takes --adp and --bf.
bool coilByLine(const ProcessOptions& options)
{
    return std::any_of(options.values.begin(), options.values.end(), [](const auto& v) { return v.first == "--to"; });
}

bool hasOption(const ProcessOptions& options, const std::string& name)
{
    return std::any_of(options.values.begin(), options.values.end(), [&](const auto& v) { return v.first == name; });
}

Answer shapeOf(const ProcessOptions& options)
{
    // computeCase writes into states[i].second and values[0].second by position, and pictureOf
    // reads them the same way, so the order here is binding. Process adds no states of its own; it
    // uses only its inlet, its outlet and its figures.
    Answer answer;
    const std::string& c = options.command;
    if (c == "mix") {
        answer.states.push_back({"mixed", nanState()});
        answer.values.push_back({"dry air [kg/h]", std::nan("")});
    } else if (c == "coil" && coilByLine(options)) {
        answer.states.push_back({"ADP", nanState()});
        answer.values.push_back({"bypass factor", std::nan("")});
    } else if (c == "coil") {
        answer.states.push_back({"outlet", nanState()});
        answer.states.push_back({"ADP", nanState()});
    } else if (c != "process") {
        answer.states.push_back({"outlet", nanState()});
    }
    // Process always has figures and mix never does; the other commands have them only when --flow
    // was given.
    answer.hasFigures = c == "process" || (c != "mix" && hasOption(options, "--flow"));
    const double nan = std::nan("");
    // The figures start as NaN with no reason, so a case that fails or has no figures shows no
    // left-over numbers.
    answer.figures = VapcoreProcessFigures{nan, nan, nan, nan, nan, nan, VAPCORE_REASON_NONE};
    return answer;
}

// The library's refusal as a case error; `reason` is read after the call
// that wrote it.
void check(int code, const int& reason, const std::string& command)
{
    // Only a refusal reads reason; vapcore_process_reason turns it into text after the command
    // name.
    if (code != VAPCORE_OK)
        throw CaseError{command + ": " + vapcore_process_reason(reason), code};
}

void addFigures(const Case& c, const VapcoreState& in, const VapcoreState& out, const ProcessOptions& options,
                Answer& answer)
{
    // The flow is read only when figures are wanted, so heat without --flow never asks for one.
    if (!answer.hasFigures)
        return;
    const hygrel::Flow flow = c.flow("--flow");
    int reason = 0;
    check(vapcore_process(&in, &out, flow.value, flow.unit, options.air.pressureMmHg, &answer.figures, &reason),
          reason, options.command);
}

// The humidifier's target: --rh or --x, one of them.
std::pair<int, double> humidifierTarget(const Case& c)
{
    // Equal answers mean both targets or neither was given.
    if (c.has("--rh") == c.has("--x"))
        throw CaseError{"humidify: give one target, --rh or --x", VAPCORE_BAD_VALUE};
    return c.has("--rh") ? std::pair{VAPCORE_RH, c.number("--rh")} : std::pair{VAPCORE_AH, c.number("--x")};
}

void computeCase(const Case& c, const ProcessOptions& options, Answer& answer)
{
    const std::string& command = options.command;
    const double p = options.air.pressureMmHg;
    // Every command computes its inlet first. A CaseError from any later step leaves answer partly
    // filled, and runRows resets it.
    const VapcoreState in = c.state("--from");
    answer.inlet = in;
    int reason = 0;
    if (command == "process") {
        answer.outlet = c.state("--to");
        addFigures(c, in, answer.outlet, options, answer);
    } else if (command == "mix") {
        const hygrel::Flow first = c.flow("--flow");
        const hygrel::Flow second = c.flow("--with-flow");
        // Mixing needs volume flows; any other unit for either flow is refused before --with is
        // read.
        if (first.unit != VAPCORE_FLOW_M3H || second.unit != VAPCORE_FLOW_M3H)
            throw CaseError{"mix: give both flows as volumes, in m3/h", VAPCORE_BAD_VALUE};
        const VapcoreState with = c.state("--with");
        answer.second = with;
        // The mixed state goes into states[0] and the dry-air flow into values[0], as shapeOf laid
        // them out.
        check(vapcore_mix(&in, first.value, &with, second.value, p, &answer.states[0].second, &answer.values[0].second,
                          &reason),
              reason, command);
    } else if (command == "heat") {
        check(vapcore_heat(&in, c.number("--db"), p, &answer.states[0].second, &reason), reason, command);
        addFigures(c, in, answer.states[0].second, options, answer);
    } else if (command == "coil" && coilByLine(options)) {
        // In the line form the outlet is given, so it is kept in outlet and states[0] receives the
        // ADP.
        const VapcoreState out = c.state("--to");
        answer.outlet = out;
        check(vapcore_coil_adp(&in, &out, p, &answer.states[0].second, &answer.values[0].second, &reason), reason,
              command);
        addFigures(c, in, out, options, answer);
    } else if (command == "coil") {
        // Both --adp and --bf are read before the call; the outlet goes to states[0] and the ADP
        // to states[1].
        check(vapcore_coil(&in, c.number("--adp"), c.number("--bf"), p, &answer.states[0].second,
                           &answer.states[1].second, &reason),
              reason, command);
        // Figures run from the inlet to the computed outlet.
        addFigures(c, in, answer.states[0].second, options, answer);
    } else {
        const auto [target, value] = humidifierTarget(c);
        // --steam selects the steam mode; otherwise the mode is adiabatic.
        check(vapcore_humidify(&in, options.steam ? VAPCORE_STEAM : VAPCORE_ADIABATIC, target, value, p,
                               &answer.states[0].second, &reason),
              reason, command);
        addFigures(c, in, answer.states[0].second, options, answer);
    }
}

// A state in the unit system shown: the enthalpy in kcal/kg for MKS.
VapcoreState shown(const VapcoreState& si, bool siUnits)
{
    // States are kept as computed, with enthalpy in kJ/kg; for MKS only that field is converted
    // and the rest pass through unchanged.
    VapcoreState state = si;
    if (!siUnits)
        state.EN = vapcore_kcal_from_kj(si.EN);
    return state;
}

// One fixed order, walked by both columnNames and columnValues, so each name sits over its value.
constexpr hygrel::Figure kFigures[] = {hygrel::Figure::DryAir, hygrel::Figure::Total, hygrel::Figure::Sensible,
                                       hygrel::Figure::Latent, hygrel::Figure::Ratio, hygrel::Figure::Water};

std::string figureColumn(hygrel::Figure figure, bool si)
{
    const std::string unit = hygrel::FigureUnit(figure, si);
    // Gives 'LABEL [UNIT]', or the bare label when the figure has no unit.
    return hygrel::FigureLabel(figure, false) + (unit.empty() ? "" : " [" + unit + "]");
}

// The names of the answer's columns, and the values of a case.
std::vector<std::string> columnNames(const Answer& answer, bool si)
{
    // Each state adds one column per property, named 'LABEL NAME [UNIT]', e.g. 'outlet DB [UNIT]';
    // columnValues must walk the Answer in this same order.
    std::vector<std::string> names;
    for (const auto& [label, state] : answer.states)
        for (const Property& property : Properties())
            names.push_back(label + " " + property.name + " [" + UnitOf(property.code, si) + "]");
    for (const auto& [label, value] : answer.values)
        names.push_back(label);
    if (answer.hasFigures)
        for (hygrel::Figure figure : kFigures)
            names.push_back(figureColumn(figure, si));
    return names;
}

std::vector<double> columnValues(const Answer& answer, bool si)
{
    std::vector<double> values;
    for (const auto& [label, state] : answer.states)
        for (const Property& property : Properties())
            values.push_back(ValueOf(shown(state, si), property.code));
    for (const auto& [label, value] : answer.values)
        values.push_back(value);
    if (answer.hasFigures)
        for (hygrel::Figure figure : kFigures)
            values.push_back(hygrel::FigureValue(answer.figures, figure, si));
    return values;
}

std::string padded(std::string text, std::size_t width)
{
    // A longer text stays whole, so a long label shifts the row rather than being cut;
    // rightAligned below keeps the same rule.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string rightAligned(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string stateBlock(const std::string& label, const VapcoreState& state, bool si)
{
    hygrel::FieldTexts texts = hygrel::ProcessStateTexts(state, si);
    // i indexes this array in step with Properties(), so the array's order must match that list's
    // order.
    const std::string* fields[] = {&texts.DB, &texts.RH, &texts.X, &texts.DP, &texts.H, &texts.WB, &texts.V};
    std::string block = label + "\n";
    std::size_t i = 0;
    for (const Property& property : Properties())
        block += "  " + padded(property.name, 4) + rightAligned(*fields[i++], 10) + " " + UnitOf(property.code, si) + "\n";
    return block;
}

std::string tableOf(const Answer& answer, const ProcessOptions& options)
{
    const bool si = options.air.si;
    std::string table;
    for (const auto& [label, state] : answer.states)
        table += stateBlock(label, state, si);
    for (const auto& [label, value] : answer.values)
        table += padded(label, 16) + FormatFloat(label == "bypass factor" ? "0.0000" : "0.00", value) + "\n";
    if (answer.hasFigures)
        for (const hygrel::FigureLine& line : hygrel::ProcessFigureLines(answer.figures, si, false))
            table += padded(line.label, 16) + line.value + (line.unit.empty() ? "" : " " + line.unit) + "\n";
    // When the figures carry a shrReason other than none, its text follows in brackets.
    if (answer.hasFigures && answer.figures.shrReason != VAPCORE_REASON_NONE)
        table += std::string("(") + vapcore_process_reason(answer.figures.shrReason) + ")\n";
    // The footer gives the pressure in both kPa, with three decimals, and mmHg, with one.
    table += "at " + FormatFloat("0.000", options.air.pressureKPa) + " kPa (" +
             FormatFloat("0.0", options.air.pressureMmHg) + " mmHg)\n";
    return table;
}

std::string csvLine(const std::vector<std::string>& fields, char separator)
{
    std::string line;
    // Separators go only between fields, and each field passes through AppendCsvField.
    for (const std::string& field : fields) {
        if (!line.empty())
            line += separator;
        AppendCsvField(line, field, separator);
    }
    return line + "\n";
}

hygrel::chart::MoistAirState onChart(const VapcoreState& s)
{
    // The chart always takes enthalpy in kcal/kg, whatever units the output uses.
    return {s.DB, s.RH, s.AH, vapcore_kcal_from_kj(s.EN), s.SV, s.WB, s.DP};
}

// The process as the chart draws it, with its figures in the chart's language.
hygrel::chart::ProcessPicture pictureOf(const Answer& answer, const ProcessOptions& options, bool japanese)
{
    using hygrel::chart::ProcessShape;
    hygrel::chart::ProcessPicture picture;
    picture.from = onChart(answer.inlet);
    const std::string& c = options.command;
    // Which Answer entries serve as outlet, ADP or second stream mirrors shapeOf. The line-form
    // coil pairs the given outlet with the ADP in states[0]; the factor form has its outlet in
    // states[0] and its ADP in states[1].
    if (c == "process") {
        picture.to = onChart(answer.outlet);
    } else if (c == "mix") {
        picture.shape = ProcessShape::Mix;
        picture.to = onChart(answer.states[0].second);
        picture.second = onChart(answer.second);
    } else if (c == "coil" && coilByLine(options)) {
        picture.shape = ProcessShape::Coil;
        picture.to = onChart(answer.outlet);
        picture.adp = onChart(answer.states[0].second);
    } else if (c == "coil") {
        picture.shape = ProcessShape::Coil;
        picture.to = onChart(answer.states[0].second);
        picture.adp = onChart(answer.states[1].second);
    } else {
        picture.to = onChart(answer.states[0].second);
    }
    if (answer.hasFigures)
        for (const hygrel::FigureLine& line : hygrel::ProcessFigureLines(answer.figures, options.air.si, japanese))
            picture.figures.push_back(line.label + "  " + line.value + (line.unit.empty() ? "" : " " + line.unit));
    return picture;
}

std::string processChart(const Answer& answer, const ProcessOptions& options)
{
    using namespace hygrel::chart;
    ChartOptions chartOptions;
    chartOptions.air = options.air;
    chartOptions.japanese = options.japanese;
    chartOptions.comfortZone = options.comfortZone;
    const ChartSettings settings = ChartSettingsOf(chartOptions);
    // With an empty StateTrail the chart shows only this process. The language comes from the
    // resolved settings, not straight from --language.
    return writeSvg(buildChart(settings, StateTrail(), pictureOf(answer, options, settings.language == Language::Japanese)));
}

// A value that does not read is a usage error (2); any other library refusal gives 3.
int exitCodeOf(int code) { return code == VAPCORE_BAD_VALUE ? kUsageOrFileError : kRefused; }

int runOne(const ProcessOptions& options, std::FILE* messages)
{
    // Without --input there is no row, so an @ reference is a usage error. This UsageError is not
    // caught below and reaches the caller.
    const Case c(options, [](const std::string& text) -> std::string {
        if (!text.empty() && text[0] == '@')
            throw UsageError("'" + text + "' names a column: give the rows with --input FILE.csv");
        return text;
    });
    Answer answer = shapeOf(options);
    // Only CaseError is caught here: its message goes to messages and nothing is written.
    try {
        computeCase(c, options, answer);
    } catch (const CaseError& error) {
        std::fprintf(messages, "vapcore: %s\n", error.problem.c_str());
        return exitCodeOf(error.code);
    }
    std::string text;
    if (options.format == Format::Csv) {
        std::vector<std::string> values;
        for (double value : columnValues(answer, options.air.si))
            values.push_back(FullDouble(value));
        text = csvLine(columnNames(answer, options.air.si), ',') + csvLine(values, ',');
    } else {
        text = tableOf(answer, options);
    }
    // The chart is built and written before the main output opens, but committed before it. If
    // anything throws before the commits, each open OutputFile discards its temporary.
    std::optional<OutputFile> chart;
    if (!options.chart.empty()) {
        chart.emplace(options.chart);
        chart->write(processChart(answer, options));
    }
    OutputFile output(options.output.empty() ? "-" : options.output);
    output.write(text);
    if (chart)
        chart->commit();
    output.commit();
    return kSuccess;
}

// The column a reference @NAME... names: the longest header name it starts
// with; what follows the name (a unit) stays.
std::string resolveColumn(const std::string& text, const CsvRecord& header, const CsvRecord& row)
{
    // Text without a leading @ is a literal and passes through unchanged.
    if (text.empty() || text[0] != '@')
        return text;
    // best starts one past the last column, meaning no match. The longest header name wins: with
    // headers T and Tin, @Tin picks Tin.
    std::size_t best = header.fields.size();
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name(TrimBlanks(header.fields[i]));
        if (!name.empty() && name.size() > bestLength && text.compare(1, name.size(), name) == 0) {
            best = i;
            bestLength = name.size();
        }
    }
    if (best == header.fields.size())
        throw UsageError("no column named " + QuoteForMessage(text.substr(1)) + " in the header");
    // A row shorter than the header gives an empty cell. The text after the name is appended, so
    // header flow, cell 1200 and @flow m3/h give '1200 m3/h'.
    const std::string cell = best < row.fields.size() ? std::string(TrimBlanks(row.fields[best])) : "";
    return cell + text.substr(1 + bestLength);
}

int runRows(const ProcessOptions& options, std::FILE* messages)
{
    // The reader pulls bytes through InputFile::read, so a read error surfaces as a FileError.
    InputFile input(options.input);
    CsvReader reader([&input](char* buffer, std::size_t size) { return input.read(buffer, size); });
    CsvRecord header, row;
    if (!reader.next(header))
        throw FileError(options.input + ": the file is empty; its first row must name the columns");
    const char separator = reader.separator();
    // With ';' as the separator, numbers are both read and written with decimalComma set.
    const bool decimalComma = separator == ';';
    // Every reference must name a column before any row is written.
    for (const auto& [option, typed] : options.values) {
        // Each @ runs to the next comma, so DB=@a,RH=@b checks @a and @b. The header stands in for
        // the row here; only the throw for an unknown name matters, and the result is dropped.
        std::size_t at = typed.find('@');
        while (at != std::string::npos) {
            const std::size_t end = typed.find(',', at);
            resolveColumn(typed.substr(at, end - at), header, header);
            at = typed.find('@', at + 1);
        }
    }
    const Answer shape = shapeOf(options);
    // The output opens only after every reference has been checked, so a bad column name leaves no
    // file.
    OutputFile output(options.output.empty() ? "-" : options.output);
    // The output header is the input header as read, then every result column, then error; each
    // row below follows the same layout.
    output.write(header.raw + std::string(1, separator));
    std::string names;
    for (const std::string& name : columnNames(shape, options.air.si)) {
        AppendCsvField(names, name, separator);
        names += separator;
    }
    output.write(names + "error\n");
    long long rows = 0;
    long long failed = 0;
    while (reader.next(row)) {
        ++rows;
        Answer answer = shapeOf(options);
        std::string problem;
        // A row with the wrong field count is not computed: its result cells stay empty and the
        // problem goes to the error column.
        if (row.tooLong || row.unclosedQuote || row.fields.size() != header.fields.size()) {
            problem = "the row has " + std::to_string(row.fields.size()) + " fields where the header has " +
                      std::to_string(header.fields.size());
        } else {
            // The resolver captures header and row by reference, so it reads the current row.
            Case c(options, [&](const std::string& text) { return resolveColumn(text, header, row); });
            c.decimalComma = decimalComma;
            try {
                computeCase(c, options, answer);
            } catch (const CaseError& error) {
                problem = error.problem;
                // Resets to the NaN shape so the row keeps the same column count; the result cells
                // of a failed row are written empty anyway.
                answer = shapeOf(options);
            } catch (const UsageError& error) {
                problem = error.what();
                answer = shapeOf(options);
            }
        }
        // A row cut for length keeps none of its text, and empty fields stand in for all header
        // columns. Short rows are padded with separators to the header's width.
        std::string line = row.tooLong ? std::string() : row.raw;
        for (std::size_t i = row.tooLong ? 0 : row.fields.size(); i < header.fields.size(); ++i)
            line += separator;
        for (double value : columnValues(answer, options.air.si)) {
            line += separator;
            // A failed row gets separators but no numbers, so its columns still line up.
            if (problem.empty())
                line += FullDouble(value, decimalComma);
        }
        line += separator;
        AppendCsvField(line, problem, separator);
        output.write(line + "\n");
        // ++failed runs only when problem is not empty, so it counts only failing rows; rows after
        // the fifth failure are not named.
        if (!problem.empty() && ++failed <= kFailuresNamed)
            std::fprintf(messages, "vapcore: %s: row %lld: %s\n", options.input.c_str(), row.row, problem.c_str());
    }
    // Committed even when rows failed, because the file records each failure in its error column.
    output.commit();
    if (failed > 0)
        std::fprintf(messages, "vapcore: %lld of %lld rows failed; the error column says why\n", failed, rows);
    // Any failed row gives status 3, even though the output was still written.
    return failed > 0 ? kRefused : kSuccess;
}

// Walks "--name value" and "--name=value".
bool takeValue(const std::vector<std::string>& args, std::size_t& at, const std::string& name, std::string& value)
{
    // '--flow 1200' consumes two arguments and '--flow=1200' one; '--flowx' does not match,
    // because the character after the name must be '='.
    const std::string& arg = args[at];
    if (arg == name) {
        if (at + 1 >= args.size())
            throw UsageError(name + " needs a value");
        value = args[at + 1];
        at += 2;
        return true;
    }
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        ++at;
        return true;
    }
    return false;
}

void checkOptions(const CommandRule& rule, const ProcessOptions& options)
{
    // Every needed option must be present; the order they came in does not matter.
    for (const std::string& needed : rule.needed)
        if (!hasOption(options, needed))
            throw UsageError(rule.name + std::string(": give ") + needed + " (vapcore help " + rule.name + ")");
    if (options.command == "coil") {
        const bool byLine = hasOption(options, "--to");
        const bool byFactor = hasOption(options, "--adp") || hasOption(options, "--bf");
        // byLine == byFactor refuses both forms together or neither. The factor form needs both
        // --adp and --bf, so --adp alone also fails.
        if (byLine == byFactor || (byFactor && !(hasOption(options, "--adp") && hasOption(options, "--bf"))))
            throw UsageError("coil: give --adp and --bf (the outlet), or --to (the ADP and bypass factor)");
    }
    if (options.command == "humidify" && hasOption(options, "--rh") == hasOption(options, "--x"))
        throw UsageError("humidify: give one target, --rh or --x");
    // --steam is a flag of humidify only.
    if (options.steam && options.command != "humidify")
        throw UsageError(options.command + ": --steam belongs to humidify");
}

} // namespace

bool IsProcessCommand(const std::string& command) { return ruleOf(command) != nullptr; }

ProcessOptions ParseProcessOptions(const std::string& command, const std::vector<std::string>& args)
{
    const CommandRule* rule = ruleOf(command);
    if (rule == nullptr)
        throw UsageError("unknown command '" + command + "'");
    ProcessOptions options;
    options.command = command;
    bool pressureGiven = false;
    for (std::size_t at = 0; at < args.size();) {
        std::string value;
        if (takeValue(args, at, "--units", value)) {
            // The value is compared after LowerCase; anything but si or mks is refused.
            const std::string upper = LowerCase(value);
            if (upper != "si" && upper != "mks")
                throw UsageError("--units: '" + value + "' is not SI (kJ/kg, kW) or MKS (kcal/kg, kcal/h)");
            options.air.si = upper == "si";
            continue;
        }
        const bool pressure = takeValue(args, at, "--pressure", value);
        if (pressure || takeValue(args, at, "--altitude", value)) {
            // --pressure and --altitude share one flag, so giving either twice, or both, is
            // refused.
            if (pressureGiven)
                throw UsageError("give the total pressure once: --pressure or --altitude");
            pressureGiven = true;
            const bool si = options.air.si;
            // The pressure result replaces all of options.air, so the unit choice is saved and put
            // back; --units then works before or after --pressure.
            options.air = pressure ? PressureFromText(value) : PressureFromAltitude(value);
            options.air.si = si;
            continue;
        }
        if (takeValue(args, at, "--format", value)) {
            const std::string lower = LowerCase(value);
            if (lower != "table" && lower != "csv")
                throw UsageError("--format: '" + value + "' is not one of table, csv");
            options.format = lower == "csv" ? Format::Csv : Format::Table;
            continue;
        }
        if (takeValue(args, at, "-o", value) || takeValue(args, at, "--output", value)) {
            if (value.empty())
                throw UsageError("-o: the output file name is empty");
            options.output = value;
            continue;
        }
        if (takeValue(args, at, "--input", value)) {
            options.input = value;
            continue;
        }
        if (takeValue(args, at, "--chart", value)) {
            if (value.empty())
                throw UsageError("--chart: the file name is empty");
            options.chart = value;
            continue;
        }
        if (takeValue(args, at, "--language", value)) {
            const std::string lower = LowerCase(value);
            if (lower != "en" && lower != "ja")
                throw UsageError("--language: '" + value + "' is not en or ja");
            options.japanese = lower == "ja";
            continue;
        }
        // These two flags take no value, and repeating them changes nothing.
        if (args[at] == "--comfort-zone") {
            options.comfortZone = true;
            ++at;
            continue;
        }
        if (args[at] == "--steam") {
            options.steam = true;
            ++at;
            continue;
        }
        bool taken = false;
        // Searches the needed list, then the optional one. Once a name has matched and moved at,
        // taken stops a later name from consuming the following argument.
        for (const std::vector<std::string>* names : {&rule->needed, &rule->optional}) {
            for (const std::string& name : *names) {
                if (!taken && takeValue(args, at, name, value)) {
                    // Each value option may appear only once.
                    if (hasOption(options, name))
                        throw UsageError(command + ": " + name + " is given twice");
                    options.values.push_back({name, value});
                    taken = true;
                }
            }
        }
        // Anything left unmatched, including a stray value, is an unknown argument.
        if (!taken)
            throw UsageError(command + ": unknown argument '" + args[at] + "' (vapcore help " + command + ")");
    }
    // The command's rules are checked only after all arguments are read, so options may come in
    // any order.
    checkOptions(*rule, options);
    // Any --format other than table is refused with --input, since row output is always CSV.
    if (!options.input.empty() && options.format != Format::Table)
        throw UsageError("--format: the rows of --input are always written as CSV");
    // A chart draws a single process, so it cannot go with --input.
    if (!options.input.empty() && !options.chart.empty())
        throw UsageError("--chart: one process a chart; not with --input");
    return options;
}

int RunProcessCommand(const ProcessOptions& options, std::FILE* messages)
{
    // An empty --input means one case built from the literal values.
    return options.input.empty() ? runOne(options, messages) : runRows(options, messages);
}

} // namespace vapcore_cli
