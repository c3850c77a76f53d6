// The run-time library services every backend shares: the process-wide
// number format and the command line.
#include "SysUtils.h"

namespace ui {

TFormatSettings FormatSettings;

namespace {
std::vector<String>& commandLine()
{
    static std::vector<String> arguments;
    return arguments;
}
} // namespace

int ParamCount() { return commandLine().empty() ? 0 : static_cast<int>(commandLine().size()) - 1; }

String ParamStr(int index)
{
    if (index < 0 || index >= static_cast<int>(commandLine().size()))
        return String();
    return commandLine()[static_cast<std::size_t>(index)];
}

void SetCommandLine(const std::vector<String>& arguments) { commandLine() = arguments; }

} // namespace ui
