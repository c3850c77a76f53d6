#include "SysUtils.h"

#include "QtBridge.h"

#include <QLocale>

namespace ui {

TFormatSettings FormatSettings;

namespace {
std::vector<String>& commandLine()
{
    static std::vector<String> arguments;
    return arguments;
}
} // namespace

void ReadRegionalFormatSettings()
{
    const QString point = QLocale::system().decimalPoint();
    FormatSettings.DecimalSeparator = point == QStringLiteral(",") ? ',' : '.';
}

int ParamCount() { return commandLine().empty() ? 0 : static_cast<int>(commandLine().size()) - 1; }

String ParamStr(int index)
{
    if (index < 0 || index >= static_cast<int>(commandLine().size()))
        return String();
    return commandLine()[static_cast<std::size_t>(index)];
}

void SetCommandLine(const std::vector<String>& arguments) { commandLine() = arguments; }

String AnsiUpperCase(const String& text) { return fromQt(QLocale::system().toUpper(toQt(text))); }

} // namespace ui
