/*
 * Checks how chart settings are validated. Each table row sets the dry-bulb range, humidity
 * maximum, pressure and picture width and names the one problem checkChartSettings must report.
 * Every row is checked in both languages, so the problem must not depend on the language while the
 * message follows it. The second table feeds readChartRanges the text of the three range fields:
 * it must either store all three values or report a problem and leave the stored ranges untouched.
 * Expected messages come only from problemText.
 */
#include "ChartSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hygrel::chart;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row: the values copied into the settings and the single problem expected for them; name
// labels the generated test and every failure message.
struct SettingsCase {
    const char* name;
    double dbMin, dbMax, ahMax, pressure, width;
    SettingsProblem problem;
};

class ChartSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ChartSettingsTest, RefusesWhatLeavesNothingSensibleToDraw)
{
    const SettingsCase& c = GetParam();
    ChartSettings settings;
    // Only ranges, pressure and width vary, and all other fields keep their defaults, so the
    // "default" row passing means those defaults pass too.
    settings.ranges = {c.dbMin, c.dbMax, c.ahMax};
    settings.pressureMmHg = c.pressure;
    settings.layout.width = c.width;
    for (Language language : {Language::Japanese, Language::English}) {
        settings.language = language;
        const SettingsCheck check = checkChartSettings(settings);
        EXPECT_EQ(check.problem, c.problem) << c.name;
        EXPECT_EQ(check.ok(), c.problem == SettingsProblem::None) << c.name;
        // The message must equal problemText for the current language, so for a passing row
        // problemText(None, language) must be empty, as the next expectation also demands.
        EXPECT_EQ(check.message, problemText(c.problem, language)) << c.name;
        EXPECT_EQ(check.message.empty(), c.problem == SettingsProblem::None) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ChartSettingsTest,
    ::testing::Values(
        SettingsCase{"default", -10, 50, 0.03, 760, 960, SettingsProblem::None},
        SettingsCase{"narrowest", 20, 21, 0.001, 760, 960, SettingsProblem::None},
        SettingsCase{"widest", -100, 50, 1.0, 760, 960, SettingsProblem::None},
        SettingsCase{"high altitude", -10, 90, 0.2, 626.48, 960, SettingsProblem::None},
        SettingsCase{"min NaN", kNaN, 50, 0.03, 760, 960, SettingsProblem::DryBulbMinNotNumber},
        SettingsCase{"max infinite", -10, kInf, 0.03, 760, 960, SettingsProblem::DryBulbMaxNotNumber},
        SettingsCase{"humidity NaN", -10, 50, kNaN, 760, 960, SettingsProblem::HumidityMaxNotNumber},
        SettingsCase{"min equals max", 20, 20, 0.03, 760, 960, SettingsProblem::DryBulbOrder},
        SettingsCase{"min above max", 50, -10, 0.03, 760, 960, SettingsProblem::DryBulbOrder},
        SettingsCase{"span too small", 20, 20.5, 0.03, 760, 960, SettingsProblem::DryBulbSpan},
        SettingsCase{"span too large", -60, 100.5, 0.03, 1500, 960, SettingsProblem::DryBulbSpan},
        SettingsCase{"span of 160", -100, 60, 0.03, 760, 960, SettingsProblem::DryBulbSpan},
        SettingsCase{"below -100", -120, 0, 0.03, 760, 960, SettingsProblem::DryBulbLimits},
        SettingsCase{"above 200", 100, 210, 0.03, 760, 960, SettingsProblem::DryBulbLimits},
        SettingsCase{"humidity zero", -10, 50, 0.0, 760, 960, SettingsProblem::HumidityMax},
        SettingsCase{"humidity negative", -10, 50, -0.01, 760, 960, SettingsProblem::HumidityMax},
        SettingsCase{"humidity too small", -10, 50, 0.0005, 760, 960, SettingsProblem::HumidityMax},
        SettingsCase{"humidity too large", -10, 50, 2.0, 760, 960, SettingsProblem::HumidityMax},
        SettingsCase{"pressure NaN", -10, 50, 0.03, kNaN, 960, SettingsProblem::Pressure},
        SettingsCase{"pressure too low", -10, 50, 0.03, 50, 960, SettingsProblem::Pressure},
        SettingsCase{"pressure too high", -10, 50, 0.03, 2000, 960, SettingsProblem::Pressure},
        SettingsCase{"boiling at sea level", 20, 100, 0.03, 760, 960, SettingsProblem::Boiling},
        SettingsCase{"boiling at altitude", 20, 95, 0.03, 626.48, 960, SettingsProblem::Boiling},
        SettingsCase{"below boiling at altitude", 20, 90, 0.03, 626.48, 960, SettingsProblem::None},
        SettingsCase{"picture too narrow", -10, 50, 0.03, 760, 200, SettingsProblem::PlotSize},
        SettingsCase{"picture NaN", -10, 50, 0.03, 760, kNaN, SettingsProblem::PlotSize},
        SettingsCase{"picture huge", -10, 50, 0.03, 760, 30000, SettingsProblem::PlotSize}),
    [](const auto& info) {
        // Generated test names may hold only letters, digits and underscores, so any other
        // character becomes '_', e.g. "min NaN" gives min_NaN.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The plot size is checked beyond the width: a negative top margin on otherwise default settings
// is also PlotSize.
TEST(ChartSettingsTest, NegativeMarginIsRefused)
{
    ChartSettings settings;
    settings.layout.marginTop = -5.0;
    EXPECT_EQ(checkChartSettings(settings).problem, SettingsProblem::PlotSize);
}

// Each of the ten listed problems needs non-empty text in both languages, and the two texts must
// differ, so a message left the same in both fails.
TEST(ChartSettingsTest, EveryProblemHasATextInEachLanguage)
{
    for (SettingsProblem p : {SettingsProblem::DryBulbMinNotNumber, SettingsProblem::DryBulbMaxNotNumber,
                          SettingsProblem::HumidityMaxNotNumber, SettingsProblem::DryBulbOrder, SettingsProblem::DryBulbSpan,
                          SettingsProblem::DryBulbLimits, SettingsProblem::HumidityMax, SettingsProblem::Pressure,
                          SettingsProblem::Boiling, SettingsProblem::PlotSize}) {
        const std::string ja = problemText(p, Language::Japanese);
        const std::string en = problemText(p, Language::English);
        EXPECT_FALSE(ja.empty());
        EXPECT_FALSE(en.empty());
        EXPECT_NE(ja, en);
    }
}

// One row of field text: the three strings, whether a comma is the decimal separator, the expected
// problem and the ranges expected in the settings afterwards.
struct TextCase {
    const char* dbMin;
    const char* dbMax;
    const char* ahMax;
    bool decimalComma;
    SettingsProblem problem;
    ChartRanges read; // the ranges afterwards
};

class ChartRangeTextTest : public ::testing::TestWithParam<TextCase> {};

// The range fields take what the calculator's fields take.
TEST_P(ChartRangeTextTest, ReadsLikeTheCalculatorsFields)
{
    const TextCase& c = GetParam();
    ChartSettings settings;
    // These starting ranges differ from every accepted row's result, so a refused read that still
    // wrote a field shows up against kUnchanged.
    settings.ranges = {0.0, 40.0, 0.02};
    const SettingsCheck check = readChartRanges(c.dbMin, c.dbMax, c.ahMax, c.decimalComma, settings);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(settings.ranges.dryBulbMin, c.read.dryBulbMin);
    EXPECT_EQ(settings.ranges.dryBulbMax, c.read.dryBulbMax);
    EXPECT_EQ(settings.ranges.humidityMax, c.read.humidityMax);
}

const ChartRanges kUnchanged{0.0, 40.0, 0.02};

// With decimalComma on, "-5,5" reads as -5.5 and a dot is still accepted ("-5.5", ".02"). With it
// off, "0,03" fails. "1e1" parses, but "1e400" overflows and is refused, as are "NAN", "" and "5
// 0". Rows failing the order or humidity checks also keep kUnchanged, so every value is checked
// before any is stored.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChartRangeTextTest,
    ::testing::Values(TextCase{"-10", "50", "0.03", false, SettingsProblem::None, {-10.0, 50.0, 0.03}},
                      TextCase{"-5,5", "35,25", "0,025", true, SettingsProblem::None, {-5.5, 35.25, 0.025}},
                      TextCase{"-5.5", "35", ".02", true, SettingsProblem::None, {-5.5, 35.0, 0.02}},
                      TextCase{"1e1", "3e1", "1e-2", false, SettingsProblem::None, {10.0, 30.0, 0.01}},
                      TextCase{"", "50", "0.03", false, SettingsProblem::DryBulbMinNotNumber, kUnchanged},
                      TextCase{"abc", "50", "0.03", false, SettingsProblem::DryBulbMinNotNumber, kUnchanged},
                      TextCase{"-10", "5 0", "0.03", false, SettingsProblem::DryBulbMaxNotNumber, kUnchanged},
                      TextCase{"-10", "1e400", "0.03", false, SettingsProblem::DryBulbMaxNotNumber, kUnchanged},
                      TextCase{"-10", "50", "0,03", false, SettingsProblem::HumidityMaxNotNumber, kUnchanged},
                      TextCase{"-10", "50", "NAN", false, SettingsProblem::HumidityMaxNotNumber, kUnchanged},
                      TextCase{"50", "-10", "0.03", false, SettingsProblem::DryBulbOrder, kUnchanged},
                      TextCase{"-10", "50", "0", false, SettingsProblem::HumidityMax, kUnchanged}));

} // namespace
