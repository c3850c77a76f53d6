/*
 * Asks the user for a file name with Qt's open or save dialog, turning a bar-separated filter into
 * Qt's form and adding a default extension.
 */
#include "Dialogs.h"

#include "QtBridge.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ui {

bool PromptForFileName(String& FileName, const String& Filter, const String& DefaultExt, const String& Title,
                       bool SaveDialog)
{
    // "Description|*.ext" becomes "Description (*.ext)".
    QString filter = toQt(Filter);
    const qsizetype bar = filter.indexOf('|');
    if (bar >= 0)
        filter = filter.left(bar) + " (" + filter.mid(bar + 1) + ")";
    QString chosen = SaveDialog ? QFileDialog::getSaveFileName(nullptr, toQt(Title), toQt(FileName), filter)
                                : QFileDialog::getOpenFileName(nullptr, toQt(Title), toQt(FileName), filter);
    // A cancelled dialog returns false and leaves FileName as it was.
    if (chosen.isEmpty())
        return false;
    // A name without a suffix gets DefaultExt: "report" with "txt" becomes "report.txt", while
    // "report.csv" stays as chosen.
    if (!DefaultExt.empty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += "." + toQt(DefaultExt);
    FileName = fromQt(chosen);
    return true;
}

} // namespace ui
