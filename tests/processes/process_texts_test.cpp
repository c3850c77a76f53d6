// The model's texts of a process: how a flow is read, the figures in kW or
// kcal/h, and a refusal's words in English and Japanese.
#include "AirProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using hygrel::Figure;

TEST(ReadFlow, TakesAVolumeOrADryAirMass)
{
    // Each case pairs a text with the decimal-comma flag. A bare number means m3/h, and a unit may
    // follow with or without a space, in any letter case. Spaces around the text are ignored.
    struct Case {
        const char* text;
        bool comma;
        double value;
        int unit;
    };
    const Case cases[] = {
        {"3000", false, 3000, VAPCORE_FLOW_M3H},      {"3000m3/h", false, 3000, VAPCORE_FLOW_M3H},
        {" 2500 kg/h ", false, 2500, VAPCORE_FLOW_KGH}, {"12.5KG/H", false, 12.5, VAPCORE_FLOW_KGH},
        {"12,5 m3/h", true, 12.5, VAPCORE_FLOW_M3H},    {"1e3kg/h", false, 1000, VAPCORE_FLOW_KGH},
    };
    for (const Case& c : cases) {
        hygrel::Flow flow;
        std::string problem;
        ASSERT_TRUE(hygrel::ReadFlow(c.text, c.comma, flow, problem)) << c.text << ": " << problem;
        EXPECT_EQ(flow.value, c.value) << c.text;
        EXPECT_EQ(flow.unit, c.unit) << c.text;
    }
}

TEST(ReadFlow, NamesWhatIsWrong)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // The number is read as far as it goes and the rest is taken as the unit, so 1x0 m3/h reads 1
    // with unit x0 m3/h. An empty text is not a number, letters alone are an unknown unit, and
    // zero is not above 0.
    const Case cases[] = {
        {"", "flow: '' is not a number"},
        {"abc", "flow: unknown unit 'abc' (m3/h or kg/h)"},
        {"3000 l/s", "flow: unknown unit 'l/s' (m3/h or kg/h)"},
        {"0", "flow: 0 is not above 0"},
        {"-10kg/h", "flow: -10kg/h is not above 0"},
        {"1x0 m3/h", "flow: unknown unit 'x0 m3/h' (m3/h or kg/h)"},
    };
    for (const Case& c : cases) {
        // Starts at 7 kg/h so the check below can show a refusal leaves the flow untouched.
        hygrel::Flow flow{7.0, VAPCORE_FLOW_KGH};
        std::string problem;
        EXPECT_FALSE(hygrel::ReadFlow(c.text, false, flow, problem)) << c.text;
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(flow.value, 7.0);
    }
}

// Cooling from 30 °C, 60 % to 14 °C, 95 % at 3000 m3/h and 760 mmHg, the figures the line tests
// read.
VapcoreProcessFigures coolingFigures()
{
    VapcoreState in{}, out{};
    vapcore_state(VAPCORE_DB, 30, VAPCORE_RH, 60, VAPCORE_SI, 760, &in);
    vapcore_state(VAPCORE_DB, 14, VAPCORE_RH, 95, VAPCORE_SI, 760, &out);
    VapcoreProcessFigures figures{};
    EXPECT_EQ(vapcore_process(&in, &out, 3000, VAPCORE_FLOW_M3H, 760, &figures, nullptr), VAPCORE_OK);
    return figures;
}

TEST(FigureLines, ShowHeatsInKilowattsOrKilocaloriesPerHour)
{
    const VapcoreProcessFigures f = coolingFigures();
    // The flags are SI, then Japanese: the SI lines are in English and kW, the MKS ones in
    // Japanese and kcal/h.
    const auto si = hygrel::ProcessFigureLines(f, true, false);
    const auto mks = hygrel::ProcessFigureLines(f, false, true);
    ASSERT_EQ(si.size(), 6u);
    ASSERT_EQ(mks.size(), 6u);
    EXPECT_EQ(si[1].label, "total heat");
    EXPECT_EQ(si[1].unit, "kW");
    // The total heat is negative in this cooling. In kcal/h, -31.387 kW is about -26988 and is
    // shown without decimals.
    EXPECT_EQ(si[1].value, "-31.387");
    EXPECT_EQ(mks[1].label, "全熱");
    EXPECT_EQ(mks[1].unit, "kcal/h");
    // kcal/h = kW x 3600 / 4.1868
    EXPECT_NEAR(hygrel::FigureValue(f, Figure::Total, false), f.totalKW * 3600 / 4.1868, 1e-9);
    EXPECT_EQ(mks[1].value.find('.'), std::string::npos) << mks[1].value;
    EXPECT_EQ(si[0].unit, "kg/h");
    EXPECT_EQ(mks[0].unit, "kg/h");
    EXPECT_EQ(si[4].unit, "");
    EXPECT_EQ(si[5].value, "-22.405");
    EXPECT_EQ(si[4].value, "0.499");
}

TEST(FigureLines, ShowAMissingRatioAsADash)
{
    // The figures run dry air, total, sensible, latent, ratio, water and reason, in the order the
    // text below lists them. The NaN ratio is shown as a dash.
    VapcoreProcessFigures f{100, 0, 0, 0, std::nan(""), 0, VAPCORE_REASON_NO_TOTAL_HEAT};
    EXPECT_EQ(hygrel::ProcessFigureLines(f, true, false)[4].value, "-");
    // Each line is label, two spaces, value, a space and unit. Dry air has two decimals and the
    // heats and water have three.
    EXPECT_EQ(hygrel::ProcessFiguresText(f, true, false),
              "dry air  100.00 kg/h\ntotal heat  0.000 kW\nsensible heat  0.000 kW\nlatent heat  0.000 kW\n"
              "SHR  -\nwater  0.000 kg/h\n");
}

TEST(RefusalText, EveryReasonHasWordsInBothLanguages)
{
    std::set<std::string> japanese;
    // Reason 0 is skipped. The English words are the library's own, the Japanese must be non-empty
    // and no two alike, and an unknown reason gets English words.
    for (int reason = 1; reason < VAPCORE_REASON_COUNT; ++reason) {
        EXPECT_EQ(hygrel::RefusalText(reason, false), vapcore_process_reason(reason));
        const std::string words = hygrel::RefusalText(reason, true);
        EXPECT_FALSE(words.empty()) << reason;
        EXPECT_TRUE(japanese.insert(words).second) << "twice: " << words;
    }
    EXPECT_EQ(hygrel::RefusalText(999, true), "unknown reason");
}

} // namespace

namespace {

hygrel::ProcessEntry entryOf(const char* db, const char* rh, const char* flow, bool japanese = false,
                             bool comma = false)
{
    hygrel::ProcessEntry entry;
    entry.outletDryBulb = db;
    entry.outletRH = rh;
    entry.flow = flow;
    entry.japanese = japanese;
    entry.decimalComma = comma;
    return entry;
}

VapcoreState inletAt(double db, double rh)
{
    VapcoreState s{};
    // Each inlet is at 760 mmHg in SI, and the test fails where that state cannot be computed.
    EXPECT_EQ(vapcore_state(VAPCORE_DB, db, VAPCORE_RH, rh, VAPCORE_SI, 760, &s), VAPCORE_OK);
    return s;
}

TEST(ProcessEntry, AWaterRemovingProcessAlsoGivesItsCoil)
{
    // This cooling removes water, so after the six figures the answer adds the coil's apparatus
    // dew point and bypass factor as entries 6 and 7.
    const hygrel::ProcessAnswer cooling = hygrel::ComputeProcessEntry(inletAt(30, 60), entryOf("14", "95", "3000"));
    ASSERT_TRUE(cooling.ok) << cooling.problem;
    ASSERT_TRUE(cooling.coil);
    ASSERT_EQ(cooling.lines.size(), 8u);
    EXPECT_EQ(cooling.lines[6].label + " " + cooling.lines[6].value + " " + cooling.lines[6].unit, "ADP 11.55 °C");
    EXPECT_EQ(cooling.lines[7].label + " " + cooling.lines[7].value, "BF 0.131");

    // Heating takes no water out: no coil.
    const hygrel::ProcessAnswer heating = hygrel::ComputeProcessEntry(inletAt(20, 50), entryOf("35", "21", "1000"));
    ASSERT_TRUE(heating.ok) << heating.problem;
    EXPECT_FALSE(heating.coil);
    EXPECT_EQ(heating.lines.size(), 6u);
}

TEST(ProcessEntry, ShowsTheDecimalCommaAndJapaneseWords)
{
    const hygrel::ProcessAnswer answer =
        hygrel::ComputeProcessEntry(inletAt(30, 60), entryOf("14", "95", "3000", true, true));
    ASSERT_TRUE(answer.ok) << answer.problem;
    EXPECT_EQ(answer.lines[0].label, "乾き空気量");
    // With a decimal comma, dry air shows as 3405,46. Each refusal below breaks one field and
    // names it in Japanese.
    EXPECT_EQ(answer.lines[0].value, "3405,46");
    EXPECT_EQ(answer.lines[6].label, "装置露点");
    EXPECT_EQ(answer.lines[6].value, "11,55");
    struct Case {
        const char* db;
        const char* rh;
        const char* flow;
        const char* problem;
    };
    const Case cases[] = {
        {"x", "95", "3000", "出口の乾球温度: 数値を入力してください"},
        {"14", "-1", "3000", "出口の相対湿度: 0～100 % の外です"},
        {"14", "95", "-3000", "風量: -3000 は 0 より大きくありません"},
        {"14", "95", "3000 cfm", "風量: 単位 'cfm' は m3/h でも kg/h でもありません"},
    };
    for (const Case& c : cases) {
        const hygrel::ProcessAnswer refused =
            hygrel::ComputeProcessEntry(inletAt(30, 60), entryOf(c.db, c.rh, c.flow, true));
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.problem, c.problem);
    }
}

} // namespace
