// An enthalpy in kJ/kg becomes kcal/kg through a product in extended
// precision. The product is computed in integers so that every platform
// gives the bits of the x86-64 build: a table of those bits (taken from
// the x86-64 long double product) is checked everywhere, and where long
// double is the x86 extended format, random doubles over the whole range
// are checked against it directly.
#include "GivenValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

// Through memcpy: the WebAssembly build's C++ library has no std::bit_cast.
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct ProductCase {
    double kj;
    double kcal;
};

// Ordinary values; enthalpies whose extended product lies exactly halfway
// between two doubles (the second rounding decides, ties to even); the
// subnormal range, where the product is rounded once; and the edges.
const ProductCase kCases[] = {
    {0x1p+0, 0x1.e928099068c6ep-3},
    {-0x1p+0, -0x1.e928099068c6ep-3},
    {0x1.0bf487fcb923ap+2, 0x1.fffffff9bd21ep-1},
    {0x1.9267b39e459c6p+5, 0x1.807382ab04057p+3},
    {-0x1.102aed66c9a1p+3, -0x1.0406482cbc8b8p+1},
    {0x1.f21b70c1823e8p+3, 0x1.dbe228a39925p+1},
    {0x1.6b337acd835f8p+5, 0x1.5aff1197b87dap+3},
    {0x1.1a9720452c617p+7, 0x1.0dfb6f67f2b14p+5},
    {0x1.489895c14a2d4p+6, 0x1.39ef6d162b3cap+4},
    {0x1.f44c225458f44p+7, 0x1.ddf9d614aff22p+5},
    {0x1p-1022, 0x0.3d2501320d18ep-1022},
    {0x1.8p-1022, 0x0.5bb781cb13a55p-1022},
    {0x0.0000000004p-1022, 0x0.0000000000f49p-1022},
    {0x0.0000000000001p-1022, 0x0p+0},
    {0x0.0000000000002p-1022, 0x0p+0},
    {0x0.0000000000004p-1022, 0x0.0000000000001p-1022},
    {-0x0.000048d159e27p-1022, -0x0.000011646904p-1022},
    {0x1.fffffffffffffp+1023, 0x1.e928099068c6dp+1021},
};

TEST(ExtendedProduct, GivesTheBitsOfTheX86Build)
{
    for (const ProductCase& c : kCases)
        EXPECT_EQ(bitsOf(vapcore::KcalFromKJ(c.kj)), bitsOf(c.kcal))
            << std::hexfloat << c.kj;
}

TEST(ExtendedProduct, KeepsSignsInfinitiesAndNaN)
{
    EXPECT_TRUE(std::signbit(vapcore::KcalFromKJ(-0.0)));
    EXPECT_EQ(vapcore::KcalFromKJ(0.0), 0.0);
    EXPECT_EQ(vapcore::KcalFromKJ(INFINITY), INFINITY);
    EXPECT_EQ(vapcore::KcalFromKJ(-INFINITY), -INFINITY);
    EXPECT_TRUE(std::isnan(vapcore::KcalFromKJ(NAN)));
}

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
TEST(ExtendedProduct, EqualsTheExtendedRegisterOnRandomDoubles)
{
    const long double reciprocal = 0.23884589645340120605L;
    std::mt19937_64 bits(20261213);
    int compared = 0;
    while (compared < 1000000) {
        const std::uint64_t pattern = bits();
        double kj;
        std::memcpy(&kj, &pattern, sizeof kj);
        if (!std::isfinite(kj))
            continue;
        const double expected = static_cast<double>(static_cast<long double>(kj) * reciprocal);
        ASSERT_EQ(bitsOf(vapcore::KcalFromKJ(kj)), bitsOf(expected))
            << std::hexfloat << kj;
        ++compared;
    }
}
#endif

} // namespace
