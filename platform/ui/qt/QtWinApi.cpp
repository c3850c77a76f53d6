/*
 * Provides a few Win32 calls for the Qt build, each treating an HWND as a QWidget pointer. Z-order
 * requests become the stay-on-top window flag, and a system move command starts a Qt system move
 * and is counted. Locale names from the environment become LCIDs, and an "open" request goes to
 * the desktop services.
 */
#include "WinApi.h"

#include "QtBridge.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Counts each SC_MOVE request SendMessageA accepts, even one for a widget with no native window;
// SystemMoveRequests reads it.
int systemMoves = 0;

QWidget* widgetOf(HWND window) { return reinterpret_cast<QWidget*>(window); }

} // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int, int, int, int, UINT flags)
{
    QWidget* widget = widgetOf(window);
    // Only pure z-order requests are handled: SWP_NOMOVE and SWP_NOSIZE must both be set, and the
    // position and size arguments are ignored.
    if (!widget || (flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        return 0;
    if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST)
        return 0;
    const bool topmost = insertAfter == HWND_TOPMOST;
    if (widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return 1;
    // Changing a window's flags hides it; it comes back where it was.
    const bool visible = widget->isVisible();
    const QPoint place = widget->pos();
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    widget->move(place);
    if (visible)
        widget->show();
    return 1;
}

bool IsWindowTopmost(HWND window)
{
    QWidget* widget = widgetOf(window);
    return widget && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    QWidget* widget = widgetOf(window);
    // The low four bits of wParam are masked off before the comparison with SC_MOVE; the result is
    // always 0.
    if (!widget || message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_MOVE)
        return 0;
    ++systemMoves;
    if (QWindow* handle = widget->windowHandle())
        handle->startSystemMove();
    return 0;
}

int SystemMoveRequests() { return systemMoves; }

LCID LocaleNameToLCID(const char* name)
{
    static const std::pair<const char*, LCID> known[] = {
        {"ja_JP", 0x0411}, {"en_US", 0x0409}, {"en_GB", 0x0809}, {"de_DE", 0x0407}, {"fr_FR", 0x040C},
        {"it_IT", 0x0410}, {"es_ES", 0x0C0A}, {"nl_NL", 0x0413}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404},
        {"ko_KR", 0x0412}, {"ru_RU", 0x0419}, {"pt_BR", 0x0416}, {"ja", 0x0011},   {"en", 0x0009},
    };
    std::string locale = name ? name : "";
    // Encoding and modifier suffixes are cut off, so "de_DE.UTF-8" becomes "de_DE" and gives
    // 0x0407. A name with no exact entry, such as "en_AU" or "C", falls through to 0x0409.
    locale = locale.substr(0, locale.find_first_of(".@"));
    for (const auto& [key, id] : known)
        if (locale == key)
            return id;
    return 0x0409;
}

LCID GetSystemDefaultLCID()
{
    // LC_ALL is read before LANG, and an unset or empty variable is skipped.
    for (const char* variable : {"LC_ALL", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return LocaleNameToLCID(value);
    return LocaleNameToLCID("C");
}

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, int)
{
    const auto failure = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(2));
    // A null operation counts as "open". Any other verb, or a null file, returns the failure value
    // without calling the desktop services.
    if (!file || (operation && std::strcmp(operation, "open") != 0))
        return failure;
    const bool opened = QDesktopServices::openUrl(QUrl(QString::fromUtf8(file)));
    return opened ? reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42)) : failure;
}
