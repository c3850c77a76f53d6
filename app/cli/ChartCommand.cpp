/*
 * Builds the psychrometric chart for the chart command and writes it as SVG. ChartSettingsOf turns
 * the options into hygrel::chart::ChartSettings and keeps the defaults for any range or size not
 * given. RunChart checks those settings, then computes each mark through MarkState, which runs the
 * state command's ComputeOnModel. It collects the states in a StateTrail. The output file is
 * opened only after every mark has a state that lies inside the chart.
 */
#include "ChartCommand.h"

#include "ChartBuilder.h"
#include "OutputFile.h"
#include "StateText.h"
#include "SvgWriter.h"
#include "vapcore.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vapcore_cli {

namespace {

using hygrel::chart::ChartSettings;
using hygrel::chart::MoistAirState;

// Returned by RunChart before any output file is opened.
constexpr int kNoState = 3;

// index counts from zero while messages count from one, so the first mark reads "mark 1 (text)".
std::string markName(std::size_t index, const ChartMark& mark)
{
    return "mark " + std::to_string(index + 1) + " (" + mark.text + ")";
}

// A mark outside the chart's ranges would be drawn nowhere.
void checkInsideChart(const MoistAirState& state, const ChartSettings& settings, const std::string& name)
{
    const auto& r = settings.ranges;
    // Both ends are inclusive: with dryBulbMax 50 a mark at 50 is drawn, one at 50.1 is refused.
    // The humidity has no lower range setting, so zero is its floor.
    const bool inside = state.dryBulb >= r.dryBulbMin && state.dryBulb <= r.dryBulbMax && state.humidity >= 0.0 &&
                        state.humidity <= r.humidityMax;
    if (!inside)
        throw UsageError(name + " at DB " + FullDouble(state.dryBulb) + " degC, X " + FullDouble(state.humidity) +
                         " kg/kg' lies outside the chart (DB " + FullDouble(r.dryBulbMin) + " to " +
                         FullDouble(r.dryBulbMax) + " degC, X up to " + FullDouble(r.humidityMax) +
                         " kg/kg'); widen it with --db-min, --db-max or --ah-max");
}

} // namespace

bool LocaleIsJapanese()
{
    // The first variable that is set and not empty decides, so LC_ALL=C gives false even when LANG
    // is ja_JP.
    for (const char* variable : {"LC_ALL", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            const std::string locale(value);
            // The encoding and modifier are cut at '.' or '@', so "ja_JP.UTF-8" and "ja_JP@x"
            // match but "ja" does not.
            return locale.substr(0, locale.find_first_of(".@")) == "ja_JP";
        }
    return false;
}

ChartSettings ChartSettingsOf(const ChartOptions& options)
{
    using namespace hygrel::chart;
    ChartSettings settings;
    settings.pressureMmHg = options.air.pressureMmHg;
    settings.units = options.air.si ? UnitSystem::SI : UnitSystem::MKS;
    settings.language = options.japanese.value_or(LocaleIsJapanese()) ? Language::Japanese : Language::English;
    // Each range and size left unset keeps the value the default-constructed settings already
    // hold.
    settings.ranges.dryBulbMin = options.dryBulbMin.value_or(settings.ranges.dryBulbMin);
    settings.ranges.dryBulbMax = options.dryBulbMax.value_or(settings.ranges.dryBulbMax);
    settings.ranges.humidityMax = options.humidityMax.value_or(settings.ranges.humidityMax);
    settings.layout.width = options.width.value_or(settings.layout.width);
    settings.layout.height = options.height.value_or(settings.layout.height);
    settings.comfortZone = options.comfortZone;
    return settings;
}

std::optional<MoistAirState> MarkState(const ChartMark& mark, const AirOptions& air)
{
    StateOptions state;
    state.air = air;
    state.given = mark.given;
    // Every mark gets a new model, so no calculator state passes from one mark to the next.
    hygrel::CalculatorModel model;
    const hygrel::Calculation result = ComputeOnModel(state, model);
    if (!result.ok())
        return std::nullopt;
    const VapcoreState& s = result.state;
    return MoistAirState{s.DB, s.RH, s.AH, s.EN, s.SV, s.WB, s.DP};
}

int RunChart(const ChartOptions& options)
{
    using namespace hygrel::chart;
    const ChartSettings settings = ChartSettingsOf(options);
    const SettingsCheck check = checkChartSettings(settings);
    // The problem text is always English, whatever language the chart itself uses.
    if (!check.ok())
        throw UsageError("chart: " + problemText(check.problem, Language::English));
    StateTrail trail(options.marks.size());
    for (std::size_t i = 0; i < options.marks.size(); ++i) {
        const ChartMark& mark = options.marks[i];
        const std::optional<MoistAirState> state = MarkState(mark, options.air);
        // A state the trail refuses is reported just like a mark the calculator could not solve.
        if (!state || !trail.add(*state)) {
            std::fprintf(stderr, "vapcore: %s: no state of moist air has these two values\n",
                         markName(i, mark).c_str());
            return kNoState;
        }
        // Throws before the output is opened, so a mark outside the ranges leaves no file written.
        checkInsideChart(*state, settings, markName(i, mark));
    }
    OutputFile output(options.output);
    output.write(writeSvg(buildChart(settings, trail)));
    output.commit();
    return 0;
}

} // namespace vapcore_cli
