// case_runner's result text and digest: every platform must write the same
// text and the same digest for the same bits, or the comparison between
// platforms reports differences the engine did not make.
#include "ResultText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#if defined(__GLIBCXX__)
#include <charconv>
#include <random>
#endif

namespace {

using case_results::Digest;
using case_results::hexText;

// Copies the 64 bits into a double, so any pattern, NaNs and subnormals included, can be built
// exactly.
double fromBits(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The text is the hexadecimal form without a 0x prefix and drops trailing zero digits of the
// fraction. Subnormals are written as 0.x with exponent -1022. Every NaN, whatever its sign or
// payload, is plain nan.
TEST(ResultText, WritesEveryKindOfDoubleExactly)
{
    const struct {
        std::uint64_t bits;
        const char* text;
    } cases[] = {
        {0x0000000000000000, "0p+0"},
        {0x8000000000000000, "-0p+0"},
        {0x3ff0000000000000, "1p+0"},
        {0x4008000000000000, "1.8p+1"},
        {0xbfb999999999999a, "-1.999999999999ap-4"},
        {0x3ff0000000000001, "1.0000000000001p+0"},
        {0x7fefffffffffffff, "1.fffffffffffffp+1023"},
        {0x0010000000000000, "1p-1022"},
        {0x000fffffffffffff, "0.fffffffffffffp-1022"},
        {0x0000000000000001, "0.0000000000001p-1022"},
        {0x0008000000000000, "0.8p-1022"},
        {0x7ff0000000000000, "inf"},
        {0xfff0000000000000, "-inf"},
        {0x7ff8000000000000, "nan"},
        {0xfff8000000000001, "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexText(fromBits(c.bits)), c.text) << std::hex << c.bits;
}

#if defined(__GLIBCXX__)
// Where the C++ library has hexadecimal std::to_chars, both write the same
// text for every finite double (the earlier result files were written so).
TEST(ResultText, AgreesWithTheLibrarysHexadecimalForm)
{
    // A fixed seed gives the same 200000 patterns on every run. Non-finite ones are skipped
    // because the table above fixes their texts.
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        const double value = fromBits(random());
        if (!std::isfinite(value))
            continue;
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::hex).ptr;
        ASSERT_EQ(hexText(value), std::string(text, end));
    }
}
#endif

TEST(ResultDigest, IsFnv1aOverTheLittleEndianBytesOfCodesAndValues)
{
    // An empty digest is the 64-bit FNV-1a offset basis. The other two figures pin the exact bytes
    // fed for each code and value.
    EXPECT_EQ(Digest().text(), "cbf29ce484222325");
    Digest one;
    one.addCode(1);
    one.addValue(1.0);
    EXPECT_EQ(one.text(), "60a0d439c38599b9");
    Digest mixed;
    mixed.addCode(-3);
    mixed.addValue(-0.0);
    mixed.addValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(mixed.text(), "16d6d893bf0872d2");
}

TEST(ResultDigest, TellsSignedZerosAndNeighboursApartButNotNaNs)
{
    // Values are hashed by their bits, except that every NaN hashes alike. So NaNs of different
    // sign or payload agree, while -0 and 0, or 1 and its next double, differ.
    auto digestOf = [](double value) {
        Digest d;
        d.addValue(value);
        return d.value();
    };
    EXPECT_NE(digestOf(0.0), digestOf(-0.0));
    EXPECT_NE(digestOf(1.0), digestOf(std::nextafter(1.0, 2.0)));
    EXPECT_EQ(digestOf(fromBits(0x7ff8000000000000)), digestOf(fromBits(0xfff8000000000000)));
    EXPECT_EQ(digestOf(fromBits(0x7ff8000000000000)), digestOf(fromBits(0x7ff0000000000001)));
    EXPECT_NE(digestOf(fromBits(0x7ff0000000000000)), digestOf(fromBits(0x7ff8000000000000)));
}

TEST(ResultDigest, DependsOnTheOrderOfTheResults)
{
    // The same codes in another order must give another digest, so results that swap places are
    // caught.
    Digest ab, ba;
    ab.addCode(1);
    ab.addCode(0);
    ba.addCode(0);
    ba.addCode(1);
    EXPECT_NE(ab.value(), ba.value());
}

} // namespace
