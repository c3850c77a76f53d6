// Reading a number from a CSV cell or a command-line value, with a message
// that says what is wrong when it does not read.
#pragma once

#include <string>
#include <string_view>

namespace vapcore_cli {

struct CellNumber {
    bool ok = false;
    double value = 0.0;
    std::string problem; // why the text is not a value, when !ok
};

// Blanks around the text are ignored. With decimalComma the first comma
// reads as a decimal point (as the window reads its fields in a decimal-comma
// locale). Refuses an empty text, NaN and infinity texts, and values beyond
// the range of a double; a value too small for a double reads as zero.
CellNumber ReadNumber(std::string_view text, bool decimalComma);

// The text without blanks (spaces, tabs) at either end.
std::string_view TrimBlanks(std::string_view text);
// The text in lower case (ASCII letters only).
std::string LowerCase(std::string_view text);

// The text quoted for a message, shortened when long and with control
// characters shown as '?'.
std::string QuoteForMessage(std::string_view text);

} // namespace vapcore_cli
