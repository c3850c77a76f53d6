/*
 * Gives text access to the system clipboard through Qt, with one shared TClipboard returned by
 * Clipboard().
 */
#include "Clipbrd.h"

#include "QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

String TClipboard::AsText() const { return fromQt(QGuiApplication::clipboard()->text()); }
void TClipboard::SetAsText(const String& text) { QGuiApplication::clipboard()->setText(toQt(text)); }

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace ui
