/*
 * Tests the checks that guard a ChartSpec before anything is drawn. checkChartSpec gets one set of
 * ranges, pressure and picture width per row and must name exactly the expected SpecProblem, in
 * Japanese and English alike, with its message taken from problemText. readChartRanges turns the
 * three range strings into numbers under either decimal separator. It writes the spec's ranges
 * only when every value reads and passes, so a refused read leaves them as they were.
 */
#include "ChartSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hygrel::chart;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A row of values put into the spec and the one problem it should produce; name also tags each
// failure message.
struct SpecCase {
    const char* name;
    double dbMin, dbMax, ahMax, pressure, width;
    SpecProblem problem;
};

class ChartSpecTest : public ::testing::TestWithParam<SpecCase> {};

TEST_P(ChartSpecTest, RefusesWhatLeavesNothingSensibleToDraw)
{
    const SpecCase& c = GetParam();
    ChartSpec spec;
    // Fields other than ranges, pressure and width stay default, so the spec's defaults must
    // themselves pass for the "default" row to expect None.
    spec.ranges = {c.dbMin, c.dbMax, c.ahMax};
    spec.pressureMmHg = c.pressure;
    spec.layout.width = c.width;
    for (Language language : {Language::Japanese, Language::English}) {
        spec.language = language;
        const SpecCheck check = checkChartSpec(spec);
        EXPECT_EQ(check.problem, c.problem) << c.name;
        EXPECT_EQ(check.ok(), c.problem == SpecProblem::None) << c.name;
        // A passing row requires problemText(None, language) to be empty, matching the emptiness
        // expectation below.
        EXPECT_EQ(check.message, problemText(c.problem, language)) << c.name;
        EXPECT_EQ(check.message.empty(), c.problem == SpecProblem::None) << c.name;
    }
}

// Accepted edges: spans 1 and 150, humidity 0.001 and 1.0, pressures 626.48 and 1500. Refused:
// spans 0.5, 160 and 160.5, humidity 0.0005 and 2.0, pressures 50 and 2000. At 626.48 a maximum of
// 95 is Boiling while 90 passes. "above 200" reports DryBulbLimits even though 210 also exceeds
// boiling at 760, so limits are reported first.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ChartSpecTest,
    ::testing::Values(
        SpecCase{"default", -10, 50, 0.03, 760, 960, SpecProblem::None},
        SpecCase{"narrowest", 20, 21, 0.001, 760, 960, SpecProblem::None},
        SpecCase{"widest", -100, 50, 1.0, 760, 960, SpecProblem::None},
        SpecCase{"high altitude", -10, 90, 0.2, 626.48, 960, SpecProblem::None},
        SpecCase{"min NaN", kNaN, 50, 0.03, 760, 960, SpecProblem::DryBulbMinNotNumber},
        SpecCase{"max infinite", -10, kInf, 0.03, 760, 960, SpecProblem::DryBulbMaxNotNumber},
        SpecCase{"humidity NaN", -10, 50, kNaN, 760, 960, SpecProblem::HumidityMaxNotNumber},
        SpecCase{"min equals max", 20, 20, 0.03, 760, 960, SpecProblem::DryBulbOrder},
        SpecCase{"min above max", 50, -10, 0.03, 760, 960, SpecProblem::DryBulbOrder},
        SpecCase{"span too small", 20, 20.5, 0.03, 760, 960, SpecProblem::DryBulbSpan},
        SpecCase{"span too large", -60, 100.5, 0.03, 1500, 960, SpecProblem::DryBulbSpan},
        SpecCase{"span of 160", -100, 60, 0.03, 760, 960, SpecProblem::DryBulbSpan},
        SpecCase{"below -100", -120, 0, 0.03, 760, 960, SpecProblem::DryBulbLimits},
        SpecCase{"above 200", 100, 210, 0.03, 760, 960, SpecProblem::DryBulbLimits},
        SpecCase{"humidity zero", -10, 50, 0.0, 760, 960, SpecProblem::HumidityMax},
        SpecCase{"humidity negative", -10, 50, -0.01, 760, 960, SpecProblem::HumidityMax},
        SpecCase{"humidity too small", -10, 50, 0.0005, 760, 960, SpecProblem::HumidityMax},
        SpecCase{"humidity too large", -10, 50, 2.0, 760, 960, SpecProblem::HumidityMax},
        SpecCase{"pressure NaN", -10, 50, 0.03, kNaN, 960, SpecProblem::Pressure},
        SpecCase{"pressure too low", -10, 50, 0.03, 50, 960, SpecProblem::Pressure},
        SpecCase{"pressure too high", -10, 50, 0.03, 2000, 960, SpecProblem::Pressure},
        SpecCase{"boiling at sea level", 20, 100, 0.03, 760, 960, SpecProblem::Boiling},
        SpecCase{"boiling at altitude", 20, 95, 0.03, 626.48, 960, SpecProblem::Boiling},
        SpecCase{"below boiling at altitude", 20, 90, 0.03, 626.48, 960, SpecProblem::None},
        SpecCase{"picture too narrow", -10, 50, 0.03, 760, 200, SpecProblem::PlotSize},
        SpecCase{"picture NaN", -10, 50, 0.03, 760, kNaN, SpecProblem::PlotSize},
        SpecCase{"picture huge", -10, 50, 0.03, 760, 30000, SpecProblem::PlotSize}),
    [](const auto& info) {
        // Row names become test names, which allow only alphanumerics and underscores; "max
        // infinite" turns into max_infinite.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A negative top margin alone, with every other field default, must also come back as PlotSize.
TEST(ChartSpecTest, NegativeMarginIsRefused)
{
    ChartSpec spec;
    spec.layout.marginTop = -5.0;
    EXPECT_EQ(checkChartSpec(spec).problem, SpecProblem::PlotSize);
}

// For each of the ten problems listed, both language texts must exist and differ from each other.
TEST(ChartSpecTest, EveryProblemHasATextInEachLanguage)
{
    for (SpecProblem p : {SpecProblem::DryBulbMinNotNumber, SpecProblem::DryBulbMaxNotNumber,
                          SpecProblem::HumidityMaxNotNumber, SpecProblem::DryBulbOrder, SpecProblem::DryBulbSpan,
                          SpecProblem::DryBulbLimits, SpecProblem::HumidityMax, SpecProblem::Pressure,
                          SpecProblem::Boiling, SpecProblem::PlotSize}) {
        const std::string ja = problemText(p, Language::Japanese);
        const std::string en = problemText(p, Language::English);
        EXPECT_FALSE(ja.empty());
        EXPECT_FALSE(en.empty());
        EXPECT_NE(ja, en);
    }
}

// Three field strings, the decimal separator flag, the expected problem and the ranges the spec
// should hold after the read.
struct TextCase {
    const char* dbMin;
    const char* dbMax;
    const char* ahMax;
    bool decimalComma;
    SpecProblem problem;
    ChartRanges read; // the ranges afterwards
};

class ChartRangeTextTest : public ::testing::TestWithParam<TextCase> {};

// The range fields take what the calculator's fields take.
TEST_P(ChartRangeTextTest, ReadsLikeTheCalculatorsFields)
{
    const TextCase& c = GetParam();
    ChartSpec spec;
    // Ranges chosen to match no accepted row, so any partial write by a refused read is visible.
    spec.ranges = {0.0, 40.0, 0.02};
    const SpecCheck check = readChartRanges(c.dbMin, c.dbMax, c.ahMax, c.decimalComma, spec);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(spec.ranges.dryBulbMin, c.read.dryBulbMin);
    EXPECT_EQ(spec.ranges.dryBulbMax, c.read.dryBulbMax);
    EXPECT_EQ(spec.ranges.humidityMax, c.read.humidityMax);
}

const ChartRanges kUnchanged{0.0, 40.0, 0.02};

// Comma mode accepts both "35,25" and ".02"; dot mode refuses "0,03". An exponent like "1e-2"
// gives 0.01, but "1e400" and "NAN" are refused. Order and humidity failures keep kUnchanged too,
// so nothing is stored unless all three values pass.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChartRangeTextTest,
    ::testing::Values(TextCase{"-10", "50", "0.03", false, SpecProblem::None, {-10.0, 50.0, 0.03}},
                      TextCase{"-5,5", "35,25", "0,025", true, SpecProblem::None, {-5.5, 35.25, 0.025}},
                      TextCase{"-5.5", "35", ".02", true, SpecProblem::None, {-5.5, 35.0, 0.02}},
                      TextCase{"1e1", "3e1", "1e-2", false, SpecProblem::None, {10.0, 30.0, 0.01}},
                      TextCase{"", "50", "0.03", false, SpecProblem::DryBulbMinNotNumber, kUnchanged},
                      TextCase{"abc", "50", "0.03", false, SpecProblem::DryBulbMinNotNumber, kUnchanged},
                      TextCase{"-10", "5 0", "0.03", false, SpecProblem::DryBulbMaxNotNumber, kUnchanged},
                      TextCase{"-10", "1e400", "0.03", false, SpecProblem::DryBulbMaxNotNumber, kUnchanged},
                      TextCase{"-10", "50", "0,03", false, SpecProblem::HumidityMaxNotNumber, kUnchanged},
                      TextCase{"-10", "50", "NAN", false, SpecProblem::HumidityMaxNotNumber, kUnchanged},
                      TextCase{"50", "-10", "0.03", false, SpecProblem::DryBulbOrder, kUnchanged},
                      TextCase{"-10", "50", "0", false, SpecProblem::HumidityMax, kUnchanged}));

} // namespace
