// vapcore chart run as a child process: the picture holds the chart's lines
// and every mark with the values the state command gives for it; refused
// command lines leave no file behind (unwritable places are tried with the
// other commands' output files in tool_test.cpp).
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Counts matches that do not overlap, because the search resumes after each match: "aaaa"
    // holds "aa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The shown number of one property in the state command's table, e.g.
// "25.00" from "DB      25.00 degC  (given)".
std::string tableNumber(const std::string& table, const std::string& name)
{
    // Splits each line into its first two whitespace-separated words; for "DB      25.00 degC
    // (given)" first is DB and number is 25.00, kept as the exact text the table shows.
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        std::string number;
        if (words >> first >> number && first == name)
            return number;
    }
    // "?" when no line starts with the name, so the chart check then fails with a visible marker.
    return "?";
}

// The chart's value texts (English) of the properties the state table
// shows, with their units as the chart writes them in SVG.
std::vector<std::string> expectedValueTexts(const std::string& table, bool si)
{
    // Each text is bracketed by > and < so it matches a whole SVG text element's content rather
    // than part of a longer one; the prime in kg/kg' appears as the XML entity, and H's unit
    // follows the unit system, kJ/kg in SI and kcal/kg in MKS.
    return {
        ">DB " + tableNumber(table, "DB") + " °C<",
        ">RH " + tableNumber(table, "RH") + " %<",
        ">X " + tableNumber(table, "X") + " kg/kg&apos;<",
        ">H " + tableNumber(table, "H") + (si ? " kJ/kg<" : " kcal/kg<"),
        ">WB " + tableNumber(table, "WB") + " °C<",
        ">V " + tableNumber(table, "V") + " m³/kg<",
        ">DP " + tableNumber(table, "DP") + " °C<",
    };
}

struct ChartCase {
    const char* name;
    std::vector<std::vector<std::string>> marks; // each a pair as the state command takes it
    std::vector<std::string> air;                // units and pressure, as the state command takes them
    // Options that only the chart command takes, left out of the state command run.
    std::vector<std::string> chartOnly;
    // Whether the run uses SI units, which picks the enthalpy unit in the expected texts.
    bool si;
    // The expected chart title, with the pressure written in the chart's units.
    const char* title;
};

// The cases vary the number of marks (one, three, ten), the source of the pressure (default,
// altitude, given) with the unit system, and the chart's ranges and size.
const ChartCase kCharts[] = {
    {"one mark", {{"DB=25", "RH=50"}}, {}, {"--english"}, true, "Psychrometric chart (101.325 kPa)"},
    {"a cooling process in MKS at altitude",
     {{"DB=30", "WB=20"}, {"X=0.008", "DB=15"}, {"DP=5", "H=6"}},
     {"--units", "MKS", "--altitude", "1600m"}, {"--language=en"}, false, "Psychrometric chart (626.48 mmHg)"},
    {"enthalpy and volume given, narrower ranges",
     {{"H=40", "V=0.85"}, {"RH=80", "SV=0.87"}}, {"--pressure", "95kPa"},
     {"--english", "--db-min", "0", "--db-max=40", "--ah-max", "0.025", "--size", "800x600"},
     true, "Psychrometric chart (95.000 kPa)"},
    {"a long process keeps every mark",
     {{"DB=10", "RH=50"}, {"DB=12", "RH=50"}, {"DB=14", "RH=50"}, {"DB=16", "RH=50"}, {"DB=18", "RH=50"},
      {"DB=20", "RH=50"}, {"DB=22", "RH=50"}, {"DB=24", "RH=50"}, {"DB=26", "RH=50"}, {"DB=28", "RH=50"}},
     {}, {"--english"}, true, "Psychrometric chart (101.325 kPa)"},
};

TEST(ChartCommand, PictureHoldsTheLinesAndEveryMarkWithTheValuesOfTheStateCommand)
{
    const std::string folder = FreshFolder("chart_marks");
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.name);
        // Each mark pair is joined with a comma into one --mark argument, so {DB=30, WB=20}
        // becomes --mark DB=30,WB=20.
        std::vector<std::string> args = {"chart", "-o", "out.svg"};
        for (const auto& mark : c.marks)
            args.insert(args.end(), {"--mark", mark[0] + "," + mark[1]});
        args.insert(args.end(), c.air.begin(), c.air.end());
        args.insert(args.end(), c.chartOnly.begin(), c.chartOnly.end());
        // Every case writes out.svg in the same folder, overwriting the picture of the case
        // before.
        const ToolResult r = RunTool(args, folder);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        const std::string svg = ReadFile(folder + "/out.svg");
        // The picture must begin with the XML declaration directly followed by the svg element,
        // and end with </svg> and a line feed.
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
        EXPECT_TRUE(svg.size() > 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0);
        EXPECT_EQ(countOf(svg, "<polyline class=\"saturation\""), 1u);
        // Saturation must be drawn exactly once; only a lower bound is checked for the
        // relative-humidity curves.
        EXPECT_GE(countOf(svg, "<polyline class=\"relative-humidity\""), 5u);
        EXPECT_TRUE(contains(svg, ">" + std::string(c.title) + "<")) << c.title;
        // Every mark is a point; two or more are joined by the trail.
        EXPECT_EQ(countOf(svg, "<circle class=\"state-point\""), c.marks.size());
        // A single mark has no trail, and any more marks share one trail polyline, so ten marks
        // give ten circles and one trail.
        EXPECT_EQ(countOf(svg, "<polyline class=\"trail\""), c.marks.size() > 1 ? 1u : 0u);

        // The newest mark's values are the state command's for the same pair.
        std::vector<std::string> stateArgs = {"state", c.marks.back()[0], c.marks.back()[1]};
        stateArgs.insert(stateArgs.end(), c.air.begin(), c.air.end());
        const ToolResult state = RunTool(stateArgs, folder);
        ASSERT_EQ(state.exitStatus, 0) << state.err;
        for (const std::string& text : expectedValueTexts(state.out, c.si))
            EXPECT_TRUE(contains(svg, text)) << text << "\n" << state.out;
    }
    // The state runs write no file, so out.svg is all that is left.
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"out.svg"});
}

TEST(ChartCommand, StandardOutputAndTheLanguageOfTheLocale)
{
    const std::string folder = FreshFolder("chart_locale");
    struct Case {
        const char* lcAll;
        const char* lang;
        std::vector<std::string> options;
        const char* title;
    };
    // LC_ALL wins over LANG when set, so ja_JP.UTF-8 with LANG=C gives Japanese and C with
    // LANG=ja_JP.UTF-8 gives English; --english and --language win over the locale, and an EUC-JP
    // locale still gives the UTF-8 Japanese title.
    const Case cases[] = {
        {"ja_JP.UTF-8", "C", {}, ">空気線図 (101.325 kPa)<"},
        {nullptr, "ja_JP.eucJP", {}, ">空気線図 (101.325 kPa)<"},
        {"C", "ja_JP.UTF-8", {}, ">Psychrometric chart (101.325 kPa)<"},
        {nullptr, "ja_JP.UTF-8", {"--english"}, ">Psychrometric chart (101.325 kPa)<"},
        {"C", nullptr, {"--language", "ja", "--units=MKS"}, ">空気線図 (760 mmHg)<"},
    };
    // The values are kept as strings because the setenv calls below may invalidate the pointers
    // getenv returned.
    const char* savedAll = std::getenv("LC_ALL");
    const char* savedLang = std::getenv("LANG");
    const std::optional<std::string> keptAll = savedAll ? std::optional<std::string>(savedAll) : std::nullopt;
    const std::optional<std::string> keptLang = savedLang ? std::optional<std::string>(savedLang) : std::nullopt;
    // A null value unsets the variable, so a case can leave either of the two absent.
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LANG", c.lang);
        // -o - sends the picture to standard output, which is why the folder must stay empty.
        std::vector<std::string> args = {"chart", "--mark", "DB=25,RH=50", "-o", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolResult r = RunTool(args, folder);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_TRUE(contains(r.out, c.title)) << c.title;
    }
    set("LC_ALL", keptAll ? keptAll->c_str() : nullptr);
    set("LANG", keptLang ? keptLang->c_str() : nullptr);
    // Writing to standard output leaves no file, and FinishTool removes its capture files.
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{});
}

TEST(ChartCommand, RefusedCommandLinesLeaveTheOutputAsItWas)
{
    const std::string folder = FreshFolder("chart_refused");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // In these cases exit status 3 goes with marks for which no moist-air state exists, and 2 with
    // other refusals such as bad options, values out of range or marks off the chart; each message
    // only has to appear somewhere in standard error.
    const Case cases[] = {
        {{"--mark", "DB=400,RH=50"}, 3, "mark 1 (DB=400,RH=50): no state of moist air has these two values"},
        {{"--mark", "DB=25,RH=50", "--mark", "RH=100,X=2"}, 3, "mark 2 (RH=100,X=2): no state"},
        {{"--mark", "DB=45,RH=90"}, 2, "mark 1 (DB=45,RH=90) at DB 45 degC, X 0.05"},
        {{"--mark", "DB=25,RH=50", "--db-min", "30", "--db-max", "40"}, 2, "lies outside the chart (DB 30 to 40 degC"},
        {{"--mark", "DB=25"}, 2, "--mark DB=25: give two values"},
        {{"--mark", "DB=25,RH=150"}, 2, "RH 150 is outside 0 to 100 %"},
        {{"--mark", "H=50,WB=20"}, 2, "H and WB together do not fix a state"},
        {{"--mark", "DB=25,RH=fifty"}, 2, "RH: 'fifty' is not a number"},
        {{"--db-min", "30", "--db-max", "20"}, 2, "must be below the highest"},
        {{"--db-max", "120"}, 2, "reaches the boiling point"},
        {{"--ah-max", "0"}, 2, "highest absolute humidity must lie between"},
        {{"--db-min", "nan"}, 2, "--db-min: "},
        {{"--size", "100x80"}, 2, "too small or too large"},
        {{"--size", "30000x600"}, 2, "too small or too large"},
        {{"--size", "big"}, 2, "--size: 'big' is not WIDTHxHEIGHT"},
        {{"--language", "fr"}, 2, "--language: 'fr' is not en or ja"},
        {{"--english", "--japanese"}, 2, "give one language"},
        {{"--pressure", "20kPa"}, 2, "outside the accepted 300 to 1100 mmHg (40.0 to 146.65 kPa)"},
        {{"--frobnicate"}, 2, "chart: unknown argument '--frobnicate'"},
    };
    // A file with known text stands where the output would go, so a refused run that touched it
    // shows up in the final check.
    WriteFile(folder + "/out.svg", "earlier\n");
    for (const Case& c : cases) {
        std::vector<std::string> args = {"chart", "-o", "out.svg"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = RunTool(args, folder);
        EXPECT_EQ(r.exitStatus, c.status) << c.message << "\n" << r.err;
        // Every refusal names the program before its message.
        EXPECT_TRUE(contains(r.err, std::string("vapcore: "))) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Without -o the chart command refuses with status 2 as well.
    const ToolResult noOutput = RunTool({"chart", "--mark", "DB=25,RH=50"}, folder);
    EXPECT_EQ(noOutput.exitStatus, 2);
    EXPECT_TRUE(contains(noOutput.err, "chart: name the output file")) << noOutput.err;
    // After every refused command line the earlier text is still there, and no other file was
    // made.
    EXPECT_EQ(ReadFile(folder + "/out.svg"), "earlier\n");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"out.svg"});
}

} // namespace
