// The relations described and evaluated through the C interface: every
// relation of the method table at its ordinal, its value the V_ function's
// bit for bit and its code the engine method's, a true 0.0 told from a
// failure, and the calls refused.
#include "HygrelClass.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Method1 = int (HygrelClass::*)(double&, double&);
using Method2 = int (HygrelClass::*)(double&, double&, double&);

// A relation with a flat function, as the method table lists it.
struct Listed {
    const char* flat;
    int ordinal;
    int inputCount;
    const char* inputs[2];
    const char* result;
    double (VAPCORE_CALL* flat1)(double);
    double (VAPCORE_CALL* flat2)(double, double);
    Method1 method1;
    Method2 method2;
};

const Listed kListed[] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    {#flat, ordinal, 1, {#input, nullptr}, #result, &flat, nullptr, &HygrelClass::method, nullptr},
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    {#flat, ordinal, 2, {#input1, #input2}, #result, nullptr, &flat, nullptr, &HygrelClass::method},
#include "VapcoreMethods.def"
};

std::string text(const char* s) { return s ? s : "(null)"; }

TEST(RelationInterface, DescribesEveryRelationOfTheTableAtItsOrdinal)
{
    ASSERT_EQ(std::size(kListed), 21u);
    for (const Listed& r : kListed) {
        SCOPED_TRACE(r.flat);
        VapcoreRelationInfo info{};
        ASSERT_EQ(vapcore_relation_info(r.ordinal, &info), VAPCORE_OK);
        EXPECT_EQ(text(info.name), r.flat);
        ASSERT_EQ(info.inputCount, r.inputCount);
        for (int i = 0; i < r.inputCount; ++i) {
            EXPECT_EQ(text(info.inputs[i].symbol), r.inputs[i]);
            EXPECT_NE(text(info.inputs[i].meaning), "");
            EXPECT_NE(text(info.inputs[i].unit), "");
        }
        if (r.inputCount == 1) {
            EXPECT_EQ(info.inputs[1].symbol, nullptr);
        }
        EXPECT_EQ(text(info.result.symbol), r.result);
        ASSERT_NE(info.limits, nullptr);
    }
    VapcoreRelationInfo info{};
    ASSERT_EQ(vapcore_relation_info(21, &info), VAPCORE_OK);
    EXPECT_NE(std::string(info.limits).find("fails for AH from 1.4015716"), std::string::npos) << info.limits;
    EXPECT_EQ(text(info.result.meaning), "dew-point temperature (frost point below 0 degC)");
    EXPECT_EQ(text(info.result.unit), "degC");
    ASSERT_EQ(vapcore_relation_info(1, &info), VAPCORE_OK);
    EXPECT_EQ(text(info.result.unit), "mmHg"); // the flat interface's unit, never hPa
}

// Inputs at which relations succeed, give a true 0.0, or fail.
const double kInputs[] = {20.0, 50.0, 0.0, -0.0, 0.0073, 0.85, 400.0, 100.0, 2.0, -273.15, kNaN, kInf, -kInf};

TEST(RelationInterface, GivesTheFlatFunctionsValueAndTheEngineMethodsCode)
{
    int failures = 0, zeros = 0;
    for (const Listed& r : kListed) {
        SCOPED_TRACE(r.flat);
        for (double a : kInputs)
            for (double b : kInputs) {
                double result = 123.0;
                const int code = vapcore_relation(r.ordinal, a, b, &result);
                const double flat = r.flat1 ? r.flat1(a) : r.flat2(a, b);
                HygrelClass engine;
                double first = a, second = b, out = 0.0;
                const int engineCode = r.method1 ? (engine.*r.method1)(first, out) : (engine.*r.method2)(first, second, out);
                EXPECT_EQ(code, engineCode) << a << ", " << b;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(flat)) << a << ", " << b;
                failures += code != 1;
                zeros += code == 1 && result == 0.0;
            }
    }
    EXPECT_GT(failures, 100); // the inputs hold failures
    EXPECT_GT(zeros, 5);      // and true zeros
}

TEST(RelationInterface, TellsATrueZeroFromAFailure)
{
    double result = 1.0;
    EXPECT_EQ(vapcore_relation(7, 20.0, 0.0, &result), 1); // V_DBRH2AH: dry air has no humidity
    EXPECT_EQ(result, 0.0);
    result = 1.0;
    EXPECT_EQ(vapcore_relation(7, 400.0, 50.0, &result), -1); // outside the saturation pressure's range
    EXPECT_EQ(result, 0.0);
    EXPECT_EQ(V_DBRH2AH(20.0, 0.0), V_DBRH2AH(400.0, 50.0)); // what the V_ function cannot tell
    result = 1.0;
    EXPECT_EQ(vapcore_relation(1, 20.0, 999.0, &result), 1); // one input: the second is ignored
    EXPECT_EQ(result, V_DB2PWS(20.0));
}

TEST(RelationInterface, RefusesOrdinalsWithoutARelationAndMissingPlaces)
{
    for (int ordinal : {0, -1, 22, 23, 1000}) {
        SCOPED_TRACE(ordinal);
        double result = 7.0;
        EXPECT_EQ(vapcore_relation(ordinal, 20.0, 50.0, &result), VAPCORE_BAD_PAIR);
        EXPECT_EQ(result, 7.0);
        VapcoreRelationInfo info{};
        info.inputCount = 9;
        EXPECT_EQ(vapcore_relation_info(ordinal, &info), VAPCORE_BAD_PAIR);
        EXPECT_EQ(info.inputCount, 9);
    }
    EXPECT_EQ(vapcore_relation(7, 20.0, 50.0, nullptr), VAPCORE_BAD_VALUE);
    EXPECT_EQ(vapcore_relation_info(7, nullptr), VAPCORE_BAD_VALUE);
}

} // namespace
