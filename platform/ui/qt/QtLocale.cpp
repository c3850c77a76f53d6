// The user's locale through Qt: the regional decimal separator and upper case.
#include "SysUtils.h"

#include "QtBridge.h"

#include <QLocale>

namespace ui {

void ReadRegionalFormatSettings()
{
    const QString point = QLocale::system().decimalPoint();
    FormatSettings.DecimalSeparator = point == QStringLiteral(",") ? ',' : '.';
}

String AnsiUpperCase(const String& text) { return fromQt(QLocale::system().toUpper(toQt(text))); }

} // namespace ui
