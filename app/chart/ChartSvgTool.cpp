// hygrel_chart_svg: writes the psychrometric chart as an SVG file.
//
//   hygrel_chart_svg OUT.svg [--english] [--mks] [--pressure=MMHG]
//                    [--db-min=C] [--db-max=C] [--ah-max=KG] [--size=WxH]
//                    [--state=DB,RH]... [--time=N]
//
// Each --state is computed from its dry bulb and relative humidity by the
// engine and added to the trail in order. --time builds the chart N times
// and prints the mean build time and the engine calls of one build.
#include "ChartBuilder.h"
#include "HygrelClass.h"
#include "SvgWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace hygrel::chart;

namespace {

bool startsWith(const std::string& s, const char* prefix, std::string& rest)
{
    const std::string p(prefix);
    if (s.compare(0, p.size(), p) != 0)
        return false;
    rest = s.substr(p.size());
    return true;
}

// Parses "DB,RH" (for example "25,50") and computes the rest of the state at the given total
// pressure. It returns false for a text that does not yield two numbers, for a negative engine
// result, or for a non-finite value the trail refuses.
bool addState(const std::string& text, double pressure, StateTrail& trail)
{
    MoistAirState s;
    if (std::sscanf(text.c_str(), "%lf,%lf", &s.dryBulb, &s.relativeHumidity) != 2)
        return false;
    HygrelClass engine(pressure);
    if (engine.C_DBRH(s.dryBulb, s.relativeHumidity, s.humidity, s.enthalpy, s.volume, s.wetBulb, s.dewPoint) < 0)
        return false;
    return trail.add(s);
}

int usage()
{
    std::fprintf(stderr, "usage: hygrel_chart_svg OUT.svg [--english] [--mks] [--pressure=MMHG] [--db-min=C] "
                         "[--db-max=C] [--ah-max=KG] [--size=WxH] [--state=DB,RH]... [--time=N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string out = argv[1];
    ChartSettings settings;
    StateTrail trail;
    int repeats = 0;
    // The --state texts are kept and computed only after every option is read, so a --pressure
    // given after them still applies. At most 64 are kept; a further --state falls through to the
    // usage message.
    std::string states[64];
    int stateCount = 0;
    // --pressure, --db-min, --db-max and --ah-max are read with atof, which yields 0 for text that
    // is not a number. For the pressure, that 0 is then refused by the settings check.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        if (arg == "--english")
            settings.language = Language::English;
        else if (arg == "--mks")
            settings.units = UnitSystem::MKS;
        else if (startsWith(arg, "--pressure=", v))
            settings.pressureMmHg = std::atof(v.c_str());
        else if (startsWith(arg, "--db-min=", v))
            settings.ranges.dryBulbMin = std::atof(v.c_str());
        else if (startsWith(arg, "--db-max=", v))
            settings.ranges.dryBulbMax = std::atof(v.c_str());
        else if (startsWith(arg, "--ah-max=", v))
            settings.ranges.humidityMax = std::atof(v.c_str());
        else if (startsWith(arg, "--size=", v)) {
            // "800x600" sets the picture to 800 by 600 pixels; anything that does not give two
            // numbers ends with the usage message.
            if (std::sscanf(v.c_str(), "%lfx%lf", &settings.layout.width, &settings.layout.height) != 2)
                return usage();
        } else if (startsWith(arg, "--state=", v) && stateCount < 64)
            states[stateCount++] = v;
        else if (startsWith(arg, "--time=", v))
            repeats = std::atoi(v.c_str());
        else
            return usage();
    }
    // A state that cannot be computed is reported and skipped, and the others still go into the
    // trail in their given order.
    for (int i = 0; i < stateCount; ++i)
        if (!addState(states[i], settings.pressureMmHg, trail))
            std::fprintf(stderr, "state %s not computed\n", states[i].c_str());

    // A failed check is reported, but the chart is still built and saved; the exit status then
    // becomes 1.
    const SettingsCheck check = checkChartSettings(settings);
    if (!check.ok())
        std::fprintf(stderr, "%s\n", check.message.c_str());

    BuildStats stats;
    // The first build always runs and supplies the chart that is saved. With --time, N more builds
    // overwrite it and the stats, and the printed time is their mean: 25 ms over --time=10 gives
    // 2.500 ms.
    Chart chart = buildChart(settings, trail, &stats);
    if (repeats > 0) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i)
            chart = buildChart(settings, trail, &stats);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        std::printf("build: %.3f ms, %ld engine calls, %zu primitives\n", spent.count() / repeats,
                    stats.relationCalls, chart.primitives.size());
    }
    std::string error;
    // A failed save exits with 1 after printing the reason saveSvg gives.
    if (!saveSvg(chart, out, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Exits 0 only when the file was written and the settings passed their check.
    return check.ok() ? 0 : 1;
}
