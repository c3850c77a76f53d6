// The total pressure of the calculator's air without a window: what the
// pressure dialog's entries give or why they are refused, the refusal's
// words, the dialog's field and the top line, and what a stored setting
// means.
#include "Pressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using hygrel::PressureEntry;
using hygrel::PressureProblem;

// The pressure in kPa at an altitude in metres, the curve the altitude cases expect after
// conversion to mmHg: KPaAt(0) is 101.325 and KPaAt(1600) is about 83.524.
double KPaAt(double metres) { return 101.325 * std::pow(1.0 - 2.25577e-5 * metres, 5.25588); }

// Entries the calculator takes: 300 to 1100 mmHg, typed in kPa (SI) or
// mmHg (MKS), or given as an altitude, which wins over the pressure.
TEST(PressureEntry, AcceptedEntriesGiveTheirPressure)
{
    const struct {
        const char* name;
        // The entry holds the pressure text, the altitude text, whether units are SI (kPa) rather
        // than MKS (mmHg), and optionally whether a decimal comma is in use. An empty altitude
        // leaves the pressure to decide.
        PressureEntry entry;
        double mmHg;
    } cases[] = {
        {"kPa", {"83.524", "", true}, 83.524 * 760 / 101.325},
        {"mmHg", {"626", "", false}, 626.0},
        {"mmHg fraction", {"626.5", "", false}, 626.5},
        {"altitude over pressure", {"99", "1600", true}, hygrel::MmHgFromKPa(KPaAt(1600.0))},
        {"altitude in MKS", {"", "1600", false}, hygrel::MmHgFromKPa(KPaAt(1600.0))},
        {"below sea level", {"", "-400", true}, hygrel::MmHgFromKPa(KPaAt(-400.0))},
        {"deep below sea level", {"", "-3000", true}, hygrel::MmHgFromKPa(KPaAt(-3000.0))},
        {"lowest kPa as shown", {"40", "", true}, 40 * 760 / 101.325},
        {"lowest kPa", {"39.997", "", true}, 39.997 * 760 / 101.325},
        {"highest kPa as shown", {"146.65", "", true}, 146.65 * 760 / 101.325},
        {"110 kPa", {"110", "", true}, 110 * 760 / 101.325},
        {"lowest mmHg", {"300", "", false}, 300.0},
        {"825 mmHg", {"825", "", false}, 825.0},
        {"highest mmHg", {"1100", "", false}, 1100.0},
        {"decimal comma", {"83,524", "", true, true}, 83.524 * 760 / 101.325},
    };
    // The kPa edges come from 300 and 1100 mmHg. 300 x 101.325 / 760 is 39.9967 kPa, so 39.997 kPa
    // (300.0003 mmHg) is taken. 1100 mmHg is 146.6546 kPa, so 146.65 kPa (1099.97 mmHg) is taken.
    for (const auto& c : cases) {
        double mmHg = 0.0;
        EXPECT_EQ(hygrel::ReadPressureEntry(c.entry, mmHg), PressureProblem::None) << c.name;
        // Each expected value is the kPa figure times 760 / 101.325, so 83.524 kPa must give
        // 626.48 mmHg within 1e-9.
        EXPECT_NEAR(mmHg, c.mmHg, 1e-9) << c.name;
    }
}

TEST(PressureEntry, RefusedEntriesSayWhyAndLeaveThePressure)
{
    // Each case lies just past an edge: 39.996 kPa is 299.995 mmHg and 146.655 kPa is 1100.003
    // mmHg. 8000 m gives about 35.6 kPa and -4000 m about 159.6 kPa, and 1e400 overflows a double.
    // These count as altitude problems even though the 90 kPa beside them would be taken.
    const struct {
        const char* name;
        PressureEntry entry;
        PressureProblem problem;
    } cases[] = {
        {"below 300 mmHg in kPa", {"39.996", "", true}, PressureProblem::PressureRange},
        {"above 1100 mmHg in kPa", {"146.655", "", true}, PressureProblem::PressureRange},
        {"mmHg typed in SI", {"760", "", true}, PressureProblem::PressureRange},
        {"not a number", {"abc", "", true}, PressureProblem::PressureRange},
        {"empty", {"", "", true}, PressureProblem::PressureRange},
        {"decimal comma in a point locale", {"83,5", "", true}, PressureProblem::PressureRange},
        {"below 300 mmHg", {"299.9", "", false}, PressureProblem::PressureRange},
        {"above 1100 mmHg", {"1100.01", "", false}, PressureProblem::PressureRange},
        {"kPa typed in MKS", {"101.325", "", false}, PressureProblem::PressureRange},
        {"altitude too high", {"90", "8000", true}, PressureProblem::AltitudeRange},
        {"altitude beyond the atmosphere", {"90", "50000", true}, PressureProblem::AltitudeRange},
        {"altitude too low", {"90", "-4000", true}, PressureProblem::AltitudeRange},
        {"altitude not a number", {"90", "1e400", true}, PressureProblem::AltitudeRange},
    };
    for (const auto& c : cases) {
        // Starts at the standard pressure so the check below can show that a refusal writes
        // nothing back.
        double mmHg = 760.0;
        EXPECT_EQ(hygrel::ReadPressureEntry(c.entry, mmHg), c.problem) << c.name;
        EXPECT_EQ(mmHg, 760.0) << c.name;
    }
}

TEST(PressureEntry, RefusalsStateTheRangeInTheUnitSystemsUnit)
{
    // An altitude refusal names the kPa range in either unit system, as the Japanese MKS case
    // shows. No problem has no words.
    const struct {
        PressureProblem problem;
        bool japanese;
        bool si;
        const char* text;
    } cases[] = {
        {PressureProblem::PressureRange, false, true, "Enter a pressure from 40.0 to 146.65 kPa."},
        {PressureProblem::PressureRange, false, false, "Enter a pressure from 300 to 1100 mmHg."},
        {PressureProblem::PressureRange, true, true, "気圧は40.0～146.65kPaの数値で入力してください"},
        {PressureProblem::PressureRange, true, false, "気圧は300～1100mmHgの数値で入力してください"},
        {PressureProblem::AltitudeRange, false, true, "The pressure at this altitude is outside 40.0 to 146.65 kPa."},
        {PressureProblem::AltitudeRange, true, false, "標高の気圧が40.0～146.65kPaの範囲外です"},
        {PressureProblem::None, false, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hygrel::PressureProblemText(c.problem, c.japanese, c.si), c.text);
}

// The pressure a stored "Pressure" setting means at start-up.
TEST(PressureSetting, StoredPascalsMeanAnAcceptedPressureOrTheStandardOne)
{
    // An absent, zero, negative or out-of-range integer falls back to 760 mmHg. 39996 Pa (299.995
    // mmHg) is refused and 39997 Pa is taken. 146655 Pa, just above the 146654.6 Pa of 1100 mmHg,
    // still reads as exactly 1100, but 146656 Pa does not.
    const struct {
        const char* name;
        std::optional<std::int64_t> pascals;
        double mmHg;
    } cases[] = {
        {"absent", std::nullopt, 760.0},
        {"standard", 101325, 760.0},
        {"1600 m", 83524, 83.524 * 760 / 101.325},
        {"lowest", 39997, 39.997 * 760 / 101.325},
        {"110 kPa", 110000, 110.0 * 760 / 101.325},
        {"highest as stored", 146655, 1100.0},
        {"lowest limit rounded down", 39996, 760.0},
        {"too low", 39000, 760.0},
        {"too high", 146656, 760.0},
        {"zero", 0, 760.0},
        {"negative", -83524, 760.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(hygrel::PressureOfStoredPascals(c.pascals), c.mmHg, 1e-9) << c.name;
}

// Every pressure the dialog accepts comes back from its stored pascals as
// the same accepted pressure, within the rounding to a pascal.
TEST(PressureSetting, StoredPascalsReadBackWithinHalfAPascal)
{
    for (double mmHg : {300.0, 300.0001, 626.0, 760.0, 825.0, 1099.9999, 1100.0}) {
        const double back = hygrel::PressureOfStoredPascals(hygrel::PascalsOfPressure(mmHg));
        EXPECT_TRUE(hygrel::PressureAccepted(back)) << mmHg;
        // 0.0005 kPa is half a pascal, the most that rounding to a whole pascal can move a
        // pressure.
        EXPECT_NEAR(hygrel::KPaFromMmHg(back), hygrel::KPaFromMmHg(mmHg), 0.0005) << mmHg;
    }
    EXPECT_EQ(hygrel::PascalsOfPressure(760.0), 101325);
}

TEST(PressureTexts, DialogFieldAndTopLine)
{
    // The field shows kPa to three decimals, so 1100 mmHg shows as 146.655. It shows mmHg in its
    // shortest form: 760 has no point and 626.5 keeps its half.
    EXPECT_EQ(hygrel::PressureFieldText(760.0, true, false), "101.325");
    EXPECT_EQ(hygrel::PressureFieldText(1100.0, true, true), "146,655");
    EXPECT_EQ(hygrel::PressureFieldText(626.5, false, false), "626.5");
    EXPECT_EQ(hygrel::PressureFieldText(760.0, false, false), "760");
    // The arguments are pressure, Japanese, SI and decimal comma. In mmHg the top line rounds to a
    // whole number, so 626.5 shows as 627 while the field keeps 626.5.
    EXPECT_EQ(hygrel::PressureLineText(760.0, false, true, true), "Input 2 parameters(101,325kPa)");
    EXPECT_EQ(hygrel::PressureLineText(760.0, true, false, false), "二つの状態値を入力(760mmHg)");
    EXPECT_EQ(hygrel::PressureLineText(1100.0, false, true, false), "Input 2 parameters(146.655kPa)");
    EXPECT_EQ(hygrel::PressureLineText(626.5, true, false, false), "二つの状態値を入力(627mmHg)");
}

} // namespace
