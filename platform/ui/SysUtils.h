// Run-time library services: the process-wide number format, the command
// line, locale-aware upper case, and number formatting and parsing.
#pragma once

#include "Classes.h"
#include "Numbers.h"

#include <vector>

namespace ui {

// The process-wide number format. DecimalSeparator is read from the
// regional settings when the application starts; the program may overwrite
// it. Numbers are always formatted and parsed with ".", so it is a record
// of the regional choice, not a switch of FormatFloat or TryStrToFloat.
struct TFormatSettings {
    char DecimalSeparator = '.';
};
extern TFormatSettings FormatSettings;
// Reads the regional decimal separator into FormatSettings.
void ReadRegionalFormatSettings();

// The command line: ParamStr(0) is the program, 1 .. ParamCount() the
// parameters.
int ParamCount();
String ParamStr(int index);
void SetCommandLine(const std::vector<String>& arguments);

// Upper case by the rules of the user's locale.
String AnsiUpperCase(const String& text);

using ::FormatFloat;
using ::TryStrToFloat;

} // namespace ui
