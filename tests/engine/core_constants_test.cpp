// The engine object: its members, their stored values and order, the unit
// mode after construction, and copying.
#include "EngineCases.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace {

using engine_cases::matchesFigure;
using engine_cases::sameMembers;

// One row per double member of HygrelClass. The pointer-to-member lets every test read any
// constant through one loop. `exact` is written with all its digits so that EXPECT_EQ compares bit
// for bit. `offset` feeds the layout test.
struct StoredConstant {
    const char* name;
    // A pointer to a data member. It is applied to an object as `engine.*member`, so the same row
    // works for any engine instance.
    double HygrelClass::*member;
    double exact;         // the stored value, exactly
    std::size_t offset;   // where the member sits in the object
};

// The rows follow the member declaration order, and the layout test depends on that: each offset
// must lie past the end of the row before it. Several values are float literals widened to double.
// For example, T0 is stored as 273.149993896484375, the float nearest 273.15, not the double
// 273.15.
const StoredConstant kConstants[] = {
    {"MmHgPerAt", &HygrelClass::MmHgPerAt, 735.559326171875, offsetof(HygrelClass, MmHgPerAt)},
    {"T0", &HygrelClass::T0, 273.149993896484375, offsetof(HygrelClass, T0)},
    {"MolarMassAir", &HygrelClass::MolarMassAir, 28.965999603271484375, offsetof(HygrelClass, MolarMassAir)},
    {"MolarMassWater", &HygrelClass::MolarMassWater, 18.0149993896484375, offsetof(HygrelClass, MolarMassWater)},
    {"GasConstAir", &HygrelClass::GasConstAir, 29.270000457763671875, offsetof(HygrelClass, GasConstAir)},
    {"GasConstVapour", &HygrelClass::GasConstVapour, 47.060001373291015625, offsetof(HygrelClass, GasConstVapour)},
    {"CpAir", &HygrelClass::CpAir, 0.23999999463558197021484375, offsetof(HygrelClass, CpAir)},
    {"CpVapour", &HygrelClass::CpVapour, 0.4410000145435333251953125, offsetof(HygrelClass, CpVapour)},
    {"CWater", &HygrelClass::CWater, 1.0, offsetof(HygrelClass, CWater)},
    {"CIce", &HygrelClass::CIce, 0.5, offsetof(HygrelClass, CIce)},
    {"LatentVap0", &HygrelClass::LatentVap0, 597.5, offsetof(HygrelClass, LatentVap0)},
    {"LatentFusion", &HygrelClass::LatentFusion, 79.6999969482421875, offsetof(HygrelClass, LatentFusion)},
    {"PStandard", &HygrelClass::PStandard, 760.0, offsetof(HygrelClass, PStandard)},
    {"PTotal", &HygrelClass::PTotal, 760.0, offsetof(HygrelClass, PTotal)},
    {"KJPerKcal", &HygrelClass::KJPerKcal, 4.1868000030517578125, offsetof(HygrelClass, KJPerKcal)},
    {"MmHgPerHPa", &HygrelClass::MmHgPerHPa, 0.75006168, offsetof(HygrelClass, MmHgPerHPa)},
    {"TolFine", &HygrelClass::TolFine, 1e-8, offsetof(HygrelClass, TolFine)},
    {"TolCoarse", &HygrelClass::TolCoarse, 2.5e-6, offsetof(HygrelClass, TolCoarse)},
};

// The exact comparison has no tolerance. Changing a constant's literal, or its precision, fails
// here.
TEST(EngineConstants, ConstructorStoresEveryConstantExactly)
{
    const HygrelClass engine;
    for (const StoredConstant& c : kConstants) {
        // All loop iterations share one source line, so the trace is the only thing that names the
        // constant that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.*c.member, c.exact);
    }
}

// Ten constants are pinned to float literals widened to double. For example, 0.24f widens to about
// 0.2399999946, which is roughly 5.4e-9 below the double 0.24. The EXPECT_NE lines check that this
// gap really exists, so a switch to double literals is caught.
TEST(EngineConstants, TenConstantsAreSinglePrecisionFiguresWidened)
{
    const HygrelClass engine;
    EXPECT_EQ(engine.MmHgPerAt, static_cast<double>(735.5593f));
    EXPECT_EQ(engine.T0, static_cast<double>(273.15f));
    EXPECT_EQ(engine.MolarMassAir, static_cast<double>(28.966f));
    EXPECT_EQ(engine.MolarMassWater, static_cast<double>(18.015f));
    EXPECT_EQ(engine.GasConstAir, static_cast<double>(29.27f));
    EXPECT_EQ(engine.GasConstVapour, static_cast<double>(47.06f));
    EXPECT_EQ(engine.CpAir, static_cast<double>(0.24f));
    EXPECT_EQ(engine.CpVapour, static_cast<double>(0.441f));
    EXPECT_EQ(engine.LatentFusion, static_cast<double>(79.7f));
    EXPECT_EQ(engine.KJPerKcal, static_cast<double>(4.1868f));
    // ... and not the nearest double of the figure.
    EXPECT_NE(engine.T0, 273.15);
    EXPECT_NE(engine.KJPerKcal, 4.1868);
    EXPECT_NE(engine.CpAir, 0.24);
}

// offsetof is only well defined for standard-layout types, hence the static_assert. Mode is a
// 32-bit int at offset 0. Each double must start at or after the end of the member before it, on a
// double alignment boundary.
TEST(EngineConstants, ModeIsFirstThenTheEighteenDoublesInTableOrder)
{
    static_assert(std::is_standard_layout_v<HygrelClass>);
    static_assert(std::is_same_v<decltype(HygrelClass::Mode), std::int32_t>);
    EXPECT_EQ(offsetof(HygrelClass, Mode), 0u);
    // The search starts at the end of Mode (offset 4). Alignment then pushes the first double up
    // to alignof(double).
    std::size_t previous = offsetof(HygrelClass, Mode) + sizeof(std::int32_t);
    for (const StoredConstant& c : kConstants) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.offset, previous);
        EXPECT_EQ(c.offset % alignof(double), 0u);
        previous = c.offset + sizeof(double);
    }
    // The doubles follow one another without gaps, after the padded Mode.
    EXPECT_EQ(kConstants[0].offset, alignof(double));
    EXPECT_EQ(kConstants[std::size(kConstants) - 1].offset, alignof(double) + 17 * sizeof(double));
    // Size equal to Mode's padded slot plus 18 doubles means no trailing padding and no further
    // members. On an 8-byte alignment that is 152 bytes.
    EXPECT_EQ(sizeof(HygrelClass), alignof(double) + 18 * sizeof(double));
}

// A fresh engine has Mode 0. The ratio is built from the widened floats 18.015f and 28.966f, so it
// is checked only to the eight digits written.
TEST(EngineConstants, NewObjectIsInMksModeWithTheMolarMassRatioToEightDigits)
{
    const HygrelClass engine;
    EXPECT_EQ(engine.Mode, 0);
    EXPECT_PRED_FORMAT2(matchesFigure, engine.MolarMassWater / engine.MolarMassAir, "0.62193605");
}

// Copy construction and assignment must compile, and destruction must be trivial. The copy is then
// shown to share no state with its source.
TEST(EngineConstants, ObjectCopiesFreelyAndCopiesAreIndependent)
{
    static_assert(std::is_copy_constructible_v<HygrelClass>);
    static_assert(std::is_copy_assignable_v<HygrelClass>);
    static_assert(std::is_trivially_destructible_v<HygrelClass>);

    HygrelClass original;
    original.Mode = 1;
    // The copy is taken while Mode is 1 (SI), and sameMembers compares every member exactly.
    HygrelClass copy = original;
    EXPECT_TRUE(sameMembers(copy, original));

    // Changing the copy's Mode must leave the original at 1.
    copy.Mode = 0;
    EXPECT_EQ(original.Mode, 1);
    // The F_ methods take their inputs as double&, so a named local is needed.
    double db = 20.0;
    double inOriginal = 0.0;
    double inCopy = 0.0;
    ASSERT_EQ(original.F_DB2PWS(db, inOriginal), 1);
    ASSERT_EQ(copy.F_DB2PWS(db, inCopy), 1);
    // The original is still in SI mode and gives hPa, while the copy, now MKS, gives mmHg. The two
    // agree: 23.3925 * 0.75006168 is about 17.5458.
    EXPECT_PRED_FORMAT2(matchesFigure, inOriginal, "23.3925"); // hPa
    EXPECT_PRED_FORMAT2(matchesFigure, inCopy, "17.5458");     // mmHg

    // Checks copy assignment as well as copy construction.
    HygrelClass assigned;
    assigned = original;
    EXPECT_TRUE(sameMembers(assigned, original));
}

// The relations of saturation, humidity, dew point, enthalpy and volume at
// their ordinary inputs, and whether SI mode changes their result there (it
// does not for the relations whose pressures are all converted alike: the
// humidity is a pressure ratio).
struct ModeCase {
    engine_cases::Relation relation;
    // True where the relation's result changes between MKS and SI at its ordinary inputs. False
    // where the two must agree up to rounding.
    bool siChangesResult;
};

const ModeCase kModeCases[] = {
    {ENGINE_RELATION1(F_DB2PWS), true},   {ENGINE_RELATION2(F_PAPW2AH), false},
    {ENGINE_RELATION1(F_PW2AH), true},    {ENGINE_RELATION2(F_PAAH2PW), false},
    {ENGINE_RELATION2(F_ENDB2AH), true},  {ENGINE_RELATION2(F_DBSV2AH), false},
    {ENGINE_RELATION2(F_DBRH2AH), false}, {ENGINE_RELATION2(F_DBAH2EN), true},
    {ENGINE_RELATION2(F_DBAH2SV), false}, {ENGINE_RELATION2(F_SVAH2DB), false},
    {ENGINE_RELATION2(F_ENAH2DB), true},  {ENGINE_RELATION2(F_DBAH2RH), false},
    {ENGINE_RELATION2(F_DBAH2RV), false}, {ENGINE_RELATION1(F_AH2DP), false},
};

// Calls the relation with the ordinary inputs its `ordinary()` holds. It returns the relation's
// result code and writes the output into `out`.
int callOrdinary(const engine_cases::Relation& r, HygrelClass& engine, double& out)
{
    const ordinary::Relation& in = r.ordinary();
    return r(engine, in.a, in.b, out);
}

// Any Mode other than 1, including 2, -1 and both int32 extremes, must give the same code and a
// bit-identical output as a default MKS engine. The call must also leave Mode unchanged, so only
// the value 1 selects SI.
TEST(UnitMode, EveryModeOtherThanOneIsMks)
{
    for (const ModeCase& c : kModeCases) {
        const engine_cases::Relation& r = c.relation;
        HygrelClass mks;
        double expected = 0.0;
        // The MKS reference is computed once per relation on its own fresh engine.
        const int expectedCode = callOrdinary(r, mks, expected);
        // Comparing modes against a failed reference would be meaningless, so the test stops here
        // if the ordinary inputs do not succeed.
        ASSERT_EQ(expectedCode, 1) << r.name;
        for (const std::int32_t mode : {2, -1, INT32_MAX, INT32_MIN}) {
            SCOPED_TRACE(std::string(r.name) + ", Mode " + std::to_string(mode));
            HygrelClass engine;
            engine.Mode = mode;
            double out = 0.0;
            EXPECT_EQ(callOrdinary(r, engine, out), expectedCode);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(engine.Mode, mode);
        }
    }
}

// A relative gap above 1e-3 counts as a change. For example, 17.5458 mmHg against 23.3925 hPa
// differs by about a third. Unchanged relations may differ only by rounding through hPa, within
// 1e-14 relative.
TEST(UnitMode, SiModeChangesResultsOnlyWherePressureOrEnthalpyIsConverted)
{
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.relation.name);
        HygrelClass mks;
        HygrelClass si;
        si.Mode = engine_cases::kSI;
        double inMks = 0.0;
        double inSi = 0.0;
        ASSERT_EQ(callOrdinary(c.relation, mks, inMks), 1);
        ASSERT_EQ(callOrdinary(c.relation, si, inSi), 1);
        if (c.siChangesResult)
            EXPECT_GT(std::fabs(inSi - inMks), 1e-3 * std::fabs(inMks));
        else // the same quantity, at most rounded differently through hPa
            EXPECT_NEAR(inSi, inMks, 1e-14 * std::fabs(inMks));
    }
}

} // namespace

// The test sits outside the anonymous namespace but in the same translation unit, so it can still
// use kConstants. The one-argument constructor must store its value in PTotal only. PStandard
// stays 760, Mode stays 0, and every other double equals a default engine's.
TEST(EngineConstants, PressureConstructorSetsPTotalAndNothingElse)
{
    const HygrelClass standard;
    for (const double mmHg : {300.0, 626.48, 760.0, 1100.0}) {
        SCOPED_TRACE(mmHg);
        const HygrelClass engine(mmHg);
        EXPECT_EQ(engine.Mode, 0);
        EXPECT_EQ(engine.PTotal, mmHg);
        EXPECT_EQ(engine.PStandard, 760.0);
        for (const StoredConstant& c : kConstants) {
            // Pointer-to-member comparison skips the PTotal row, which is checked separately
            // above.
            if (c.member != &HygrelClass::PTotal) {
                EXPECT_EQ(engine.*c.member, standard.*c.member) << c.name;
            }
        }
    }
}
