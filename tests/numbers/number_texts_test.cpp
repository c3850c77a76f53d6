// The shortest texts and the number reading of base/Numbers (over {fmt} and
// fast_float, the same on every platform) against the C++ library's
// std::to_chars and std::from_chars, which this platform has for doubles:
// a million values of every magnitude, of the calculator's ranges and at
// decimal halves, and every picture format the calculator, the pressure
// dialog and the chart use.
#include "Numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string stdText(double value, std::chars_format format)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

std::string stdPlainText(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double fromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Uniform over [low, high) from 53 random bits; the generator's raw output
// is the same on every library, unlike the standard distributions.
double uniform(std::mt19937_64& random, double low, double high)
{
    return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1p-53);
}

// A million finite values: random bit patterns (every magnitude, the
// subnormals included), the calculator's ranges (temperatures, humidities,
// enthalpies in both units, volumes, pressures), and decimal halves with
// their neighbours (x.xx5 and the doubles just either side of it).
std::vector<double> millionValues()
{
    std::mt19937_64 random(20261213);
    std::vector<double> values;
    values.reserve(1000000);
    while (values.size() < 400000) {
        const double v = fromBits(random());
        if (std::isfinite(v))
            values.push_back(v);
    }
    const double ranges[][2] = {{-100.0, 200.0}, {0.0, 100.0},    {0.0, 0.1},    {0.0, 1e-4},
                                {-50.0, 1000.0}, {-200.0, 4200.0}, {0.5, 3.0},   {300.0, 1100.0},
                                {40.0, 146.65},  {-1e-6, 1e-6},    {1e3, 1e7},   {0.0, 1.0}};
    for (int i = 0; i < 350000; ++i) {
        const auto& range = ranges[i % std::size(ranges)];
        values.push_back(uniform(random, range[0], range[1]));
    }
    while (values.size() < 1000000) {
        const int decimals = static_cast<int>(random() % 7);
        const double scale = std::pow(10.0, decimals);
        const double whole = static_cast<double>(static_cast<std::int64_t>(random() % 2000000) - 1000000);
        const double half = (whole + 0.5) / scale;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, std::numeric_limits<double>::infinity()));
    }
    values.resize(1000000);
    return values;
}

const std::vector<double>& values()
{
    static const std::vector<double> all = millionValues();
    return all;
}

// Every picture the calculator's fields, the pressure dialog, the process
// dialog and the chart format with.
const char* const kPictures[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.0e+00"};

// The digest of the picture texts, taken from FormatFloat on std::to_chars.
constexpr std::uint64_t kPictureDigest = 0xb7e34b2536ddfeabULL;

std::uint64_t fnv1a(std::uint64_t hash, const std::string& text)
{
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return (hash ^ 0xff) * 0x100000001b3ULL;
}

TEST(NumberTexts, ShortestTextsEqualTheLibrarysInEveryStyle)
{
    long differences = 0;
    for (const double v : values()) {
        const std::string fixed = ShortestText(v, DecimalStyle::Fixed);
        const std::string scientific = ShortestText(v, DecimalStyle::Scientific);
        const std::string plain = ShortestText(v);
        const bool same = fixed == stdText(v, std::chars_format::fixed) &&
                          scientific == stdText(v, std::chars_format::scientific) && plain == stdPlainText(v);
        if (!same && ++differences <= 5)
            ADD_FAILURE() << std::hexfloat << v << ": " << fixed << " " << scientific << " " << plain << " against "
                          << stdText(v, std::chars_format::fixed) << " "
                          << stdText(v, std::chars_format::scientific) << " " << stdPlainText(v);
    }
    EXPECT_EQ(differences, 0);
}

TEST(NumberTexts, ReadingEqualsTheLibrarysOnEveryValuesTexts)
{
    long differences = 0;
    for (const double v : values()) {
        for (const std::string& text :
             {stdPlainText(v), stdText(v, std::chars_format::scientific), FormatFloat("0.00", v)}) {
            double ours = -1.0;
            double theirs = -1.0;
            const DecimalRead read = ReadDecimal(text, ours);
            const auto result = std::from_chars(text.data(), text.data() + text.size(), theirs);
            const bool same = read.status == DecimalRead::Read && result.ec == std::errc() &&
                              read.length == static_cast<std::size_t>(result.ptr - text.data()) &&
                              std::memcmp(&ours, &theirs, sizeof ours) == 0;
            if (!same && ++differences <= 5)
                ADD_FAILURE() << text << " reads as " << ours << ", the library's " << theirs;
        }
    }
    EXPECT_EQ(differences, 0);
}

// The edges of reading: beyond the doubles either way, the subnormals, the
// halfway case below the smallest subnormal, texts that stop early.
TEST(NumberTexts, ReadingEqualsTheLibrarysAtTheEdges)
{
    const char* const texts[] = {
        "1e400", "-1e400", "1e-400", "-1e-400", "2.4703282292062327e-324", "2.4703282292062328e-324",
        "4.9406564584124654e-324", "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308",
        "1.7976931348623158e308", "1.7976931348623159e308", "0e999999", "0.000", "-0", ".5", "5.", "1e", "1e+",
        "1e-5x", "12abc", "-.e1", "", "-", ".", "+1", " 1", "1 ", "00012.50", "9007199254740993",
        "123456789012345678901234567890", "0.1000000000000000055511151231257827",
        "0.10000000000000000555111512312578270211815834045410156250000000000000000001"};
    for (const std::string text : texts) {
        double ours = -1.0;
        double theirs = -1.0;
        const DecimalRead read = ReadDecimal(text, ours);
        const auto result = std::from_chars(text.data(), text.data() + text.size(), theirs);
        const DecimalRead::Status expected = result.ec == std::errc::result_out_of_range ? DecimalRead::OutOfRange
                                             : result.ec == std::errc()                 ? DecimalRead::Read
                                                                                         : DecimalRead::NoNumber;
        EXPECT_EQ(read.status, expected) << '"' << text << '"';
        if (expected == DecimalRead::NoNumber)
            continue;
        EXPECT_EQ(read.length, static_cast<std::size_t>(result.ptr - text.data())) << '"' << text << '"';
        EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << '"' << text << '"' << ours << " " << theirs;
    }
}

// Unlike the library's, the reading takes no words for the non-finite.
TEST(NumberTexts, ReadingTakesNoWords)
{
    for (const char* text : {"inf", "-inf", "nan", "-nan", "infinity", "NaN(1)"}) {
        double value = 5.0;
        const DecimalRead read = ReadDecimal(text, value);
        EXPECT_EQ(read.status, DecimalRead::NoNumber) << text;
        EXPECT_EQ(read.length, 0u) << text;
        EXPECT_EQ(value, 5.0) << text;
    }
}

// The texts of every picture over the million values, as one digest. The
// figure was taken from the picture formatting as it stood on the C++
// library's std::to_chars, before it moved onto {fmt}.
TEST(NumberTexts, PictureTextsEqualThoseOfTheLibrarysShortestTexts)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const double v : values())
        for (const char* picture : kPictures)
            hash = fnv1a(hash, FormatFloat(picture, v));
    EXPECT_EQ(hash, kPictureDigest) << std::hex << hash;
}

} // namespace
