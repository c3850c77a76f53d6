// Number formatting with picture formats and number parsing, always with
// "." as the decimal point whatever the C library's locale says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Formats `value` with a picture format such as "0.00", "0.00000" or
// "0.0e+00": each "0" a digit always shown, "." the decimal point, and
// "e+00" scientific notation with the exponent's sign always written and at
// least as many exponent digits as zeros ("e-00" writes only a minus sign).
// The number is rounded to the digits shown, an exact half away from zero,
// taking the shortest decimal text that reads back as the same double (so
// 0.125 and 0.105 both round up). A result that rounds to zero carries no
// minus sign. A NaN is shown as "NAN", infinities as "INF" and "-INF".
std::string FormatFloat(const std::string& picture, double value);

// Reads a decimal number: an optional sign, a mantissa of digits with at
// most one ".", not empty (a lone "." reads as 0), and optionally "e" (or
// "E") followed by an optional sign and zero or more digits ("1e" and "1e+"
// read as 1). Nothing else may stand in the text, blanks included. A value
// too small for a double reads as zero; a value too large for one does not
// read. Returns false and leaves `value` alone when the text does not read.
bool TryStrToFloat(const std::string& text, double& value);

// The shortest decimal text that reads back as the same double, in one of
// three styles: Fixed ("0.001", "1500", an integer beyond 2^53 written out in
// full), Scientific ("1e-03", "1.5e+03": at least two exponent digits) or
// Plain, the shorter of the two (Fixed on a tie). Of the shortest texts the
// one nearest the value is taken. A negative value, -0 included, starts with
// "-"; NaN and infinities are "nan", "inf" and "-inf". The same text on
// every platform, WebAssembly included.
enum class DecimalStyle { Plain, Fixed, Scientific };
std::string ShortestText(double value, DecimalStyle style = DecimalStyle::Plain);

// Reads a decimal number at the start of `text`: an optional "-" (no "+"),
// digits with at most one ".", at least one digit, and optionally "e" or "E"
// with an optional sign and at least one digit (without digits the "e" is
// not read). No blanks, no "inf" or "nan". The nearest double, an exact half
// to even.
struct DecimalRead {
    enum Status { Read, OutOfRange, NoNumber };
    Status status = NoNumber;
    // Characters the number takes from the start of the text (0 for NoNumber).
    std::size_t length = 0;
};
// On Read `value` is the number; on OutOfRange (a number too large for a
// double, or too small for any but zero) `value` is untouched and `length`
// still counts the number's characters; on NoNumber nothing is read.
DecimalRead ReadDecimal(std::string_view text, double& value);
