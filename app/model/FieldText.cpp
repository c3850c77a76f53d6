/*
 * Converts field texts to numbers and back: a decimal comma becomes a point on the way in and the
 * point becomes a comma again on the way out, a text is checked by its characters before it is
 * parsed, and the three display rules choose between a plain and an exponent pattern by the size
 * of the value.
 */
#include "FieldText.h"

#include "Numbers.h"

#include <string_view>

namespace hygrel {

namespace {

std::string replaceFirst(const std::string& text, char from, char to)
{
    // Only the first occurrence is replaced, so in a decimal-comma locale "1,2,3" becomes "1.2,3",
    // and the number test then refuses it for its remaining comma.
    std::string result = text;
    const std::size_t at = result.find(from);
    if (at != std::string::npos)
        result[at] = to;
    return result;
}

bool onlyCharactersOf(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

} // namespace

std::string CommaToPoint(const std::string& text, bool decimalComma)
{
    return decimalComma ? replaceFirst(text, ',', '.') : text;
}

std::string PointToComma(const std::string& text, bool decimalComma)
{
    return decimalComma ? replaceFirst(text, '.', ',') : text;
}

bool IsNumberText(const std::string& text)
{
    if (text.empty())
        return false;
    // Texts such as "-", "." or "e" hold only number signs and no digit, so they are refused
    // before any parse.
    if (onlyCharactersOf(text, ".+-e"))
        return false;
    if (!onlyCharactersOf(text, "0123456789.+-e"))
        return false;
    double value = 0.0;
    return TryStrToFloat(text, value);
}

bool ReadFieldNumber(const std::string& text, bool decimalComma, double& value)
{
    const std::string converted = CommaToPoint(text, decimalComma);
    if (!IsNumberText(converted))
        return false;
    return TryStrToFloat(converted, value);
}

std::string FormatHumidity(double x, const std::string& plain, const std::string& exponent)
{
    const bool large = x >= 10.0;
    if (!large && (x > 1e-5 || x < -1e-5))
        return FormatFloat(plain, x);
    // Reached for x of at least 10 or within 1e-5 of zero: 0 keeps the plain pattern, while 3e-6
    // takes the exponent one.
    return FormatFloat(x == 0.0 ? plain : exponent, x);
}

std::string FormatEnthalpy(double kcal, bool si, const std::string& plain, const std::string& exponent)
{
    const double shown = si ? KJFromKcal(kcal) : kcal;
    return FormatFloat(shown >= 10000.0 ? exponent : plain, shown);
}

std::string FormatVolume(double v, const std::string& plain, const std::string& exponent)
{
    return FormatFloat(v >= 10000.0 ? exponent : plain, v);
}

} // namespace hygrel
