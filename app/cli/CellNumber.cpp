/*
 * Turns a cell's text into a CellNumber. ReadNumber trims blanks, hands the text to
 * hygrel::CommaToPoint with decimalComma, and refuses NaN and infinity spellings. It then tries
 * TryStrToFloat. When that read fails, a second read through ReadDecimal tells a value beyond a
 * double's range from text that is not a number at all, so the message names the right case.
 */
#include "CellNumber.h"

#include "FieldText.h"
#include "Numbers.h"

#include <algorithm>
#include <cctype>

namespace vapcore_cli {

namespace {

bool isNanOrInfinityText(std::string_view text)
{
    // The sign is dropped and the text lowered first, so "-INF", "+NaN" and "nan(1)" are all
    // caught here.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    const std::string lower = LowerCase(text);
    return lower == "nan" || lower == "inf" || lower == "infinity" || lower.rfind("nan(", 0) == 0;
}

// A text in number form whose value lies beyond the range of a double.
bool isBeyondDoubleRange(const std::string& text)
{
    std::string_view digits = text;
    // Only the whole text counts: "1e999" is beyond the range, but "1e999x" stops short of its end
    // and reports as not a number.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0.0;
    const DecimalRead read = ReadDecimal(digits, value);
    return read.status == DecimalRead::OutOfRange && read.length == digits.size();
}

bool onlySignsPointsAndExponents(std::string_view text)
{
    return text.find_first_not_of(".+-eE") == std::string_view::npos;
}

} // namespace

CellNumber ReadNumber(std::string_view text, bool decimalComma)
{
    CellNumber cell;
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        cell.problem = "empty, no value";
        return cell;
    }
    const std::string converted = hygrel::CommaToPoint(std::string(trimmed), decimalComma);
    if (isNanOrInfinityText(converted)) {
        cell.problem = QuoteForMessage(trimmed) + " is not a finite number";
        return cell;
    }
    // Texts made only of signs, points and exponent letters, such as "-", "." or "e", go straight
    // to the refusal below.
    if (!onlySignsPointsAndExponents(converted) && TryStrToFloat(converted, cell.value)) {
        cell.ok = true;
        return cell;
    }
    // TryStrToFloat may have written into value; a refused cell always carries zero.
    cell.value = 0.0;
    if (isBeyondDoubleRange(converted))
        cell.problem = QuoteForMessage(trimmed) + " is beyond the range of a double";
    else
        cell.problem = QuoteForMessage(trimmed) + " is not a number";
    return cell;
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string QuoteForMessage(std::string_view text)
{
    // At most 40 characters are shown, so a 50-character text shows its first 40 followed by
    // "...".
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (const char c : text.substr(0, kLongest))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (text.size() > kLongest)
        shown += "...";
    return "'" + shown + "'";
}

} // namespace vapcore_cli
