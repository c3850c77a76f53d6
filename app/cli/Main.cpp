// vapcore: the command-line tool over the engine's state interface.
#include "Batch.h"
#include "ChartCommand.h"
#include "Help.h"
#include "Options.h"
#include "OutputFile.h"
#include "ProcessCommand.h"
#include "StateText.h"
#include "vapcore.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace vapcore_cli;

// Exit 2 also covers every exception that reaches main; exit 3 is a computation that ran but found
// no state, or a batch with failed rows.
constexpr int kSuccess = 0;
constexpr int kUsageOrFileError = 2;
constexpr int kFailedStates = 3;

// HelpText never returns an empty string for the empty topic, so only a named unknown topic, as in
// vapcore help foo, becomes a usage error here.
int printHelp(const std::string& topic)
{
    const std::string text = HelpText(topic);
    if (text.empty())
        throw UsageError("no help on '" + topic + "' (state, batch, chart, process, mix, heat, coil or humidify)");
    std::fputs(text.c_str(), stdout);
    return kSuccess;
}

// The state is computed once, on the calculator model: the table shows its
// texts, CSV and JSON its full doubles in the chosen units.
int runState(const StateOptions& options)
{
    const GivenValue& first = options.given[0];
    const GivenValue& second = options.given[1];
    // parseState leaves exactly two values. Both are range-checked before the engine runs, so
    // RH=120 ends as a usage error with exit 2 rather than as a failed state.
    for (const GivenValue& given : options.given) {
        const std::string problem = GivenValueProblem(*given.property, given.value);
        if (!problem.empty())
            throw UsageError(problem);
    }
    hygrel::CalculatorModel model;
    const hygrel::Calculation result = ComputeOnModel(options, model);
    if (!result.ok()) {
        std::fprintf(stderr, "vapcore: %s=%s %s=%s: %s\n", first.property->name, FullDouble(first.value).c_str(),
                     second.property->name, FullDouble(second.value).c_str(), StateFailure(result.code).c_str());
        // Only VAPCORE_NO_STATE counts as a failed state; any other failure code exits with 2.
        return result.code == VAPCORE_NO_STATE ? kFailedStates : kUsageOrFileError;
    }
    // CSV and JSON take the state converted to the shown units, while the table uses the texts the
    // calculation has already formatted.
    const VapcoreState state = model.InShownUnits(result.state);
    std::string text;
    switch (options.format) {
    case Format::Table:
        text = StateTable(result.texts, options);
        break;
    case Format::Csv:
        text = StateCsv(state);
        break;
    case Format::Json:
        text = StateJson(state, options);
        break;
    }
    OutputFile output("-");
    output.write(text);
    output.commit();
    return kSuccess;
}

bool wantsHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return true;
    return false;
}

int run(const std::vector<std::string>& args)
{
    // The process commands are handled before ParseCommandLine, which would reject them as
    // unknown. Their help is requested by --help or -h anywhere among their arguments.
    if (!args.empty() && IsProcessCommand(args[0])) {
        if (wantsHelp(args))
            return printHelp(args[0]);
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        return RunProcessCommand(ParseProcessOptions(args[0], rest), stderr);
    }
    const CommandLine line = ParseCommandLine(args);
    switch (line.command) {
    case Command::Help:
        return printHelp(line.helpTopic);
    case Command::Version:
        std::puts("vapcore " VAPCORE_CLI_VERSION);
        return kSuccess;
    case Command::State:
        return runState(line.state);
    case Command::Batch:
        // A batch with any failed row exits with 3, even though its other rows were written.
        return RunBatch(line.batch, stderr).failed > 0 ? kFailedStates : kSuccess;
    case Command::Chart:
        return RunChart(line.chart);
    }
    // Reached only for a Command value outside the five handled cases.
    return kUsageOrFileError;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vapcore: out of memory\n");
    } catch (const std::exception& error) {
        // Usage and file errors carry their whole message.
        std::fprintf(stderr, "vapcore: %s\n", error.what());
    }
    // Reached only after one of the handlers has printed its message.
    return kUsageOrFileError;
}
