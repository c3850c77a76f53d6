// Popup menus over the system's menus. Choosing an item sends its command to
// the form, which runs the item's OnClick.
#include "Menus.h"

#include "Forms.h"
#include "Win32Bridge.h"

namespace ui {

// The system's menu the item sits in, once it has joined one, and its
// caption, kept for the menu it joins later.
struct TMenuItem::Native {
    HMENU menu = nullptr;
    String caption;
};

// The system's menu, the window its choices go to, and whether it is open.
struct TPopupMenu::Native {
    HMENU menu = CreatePopupMenu();
    HWND owner = nullptr;
    bool open = false;
};

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>()) {}
TMenuItem::~TMenuItem() = default;

NativeMenuAction TMenuItem::Action() const { return Command(); }

String TMenuItem::Caption() const { return native_->caption; }

void TMenuItem::SetCaption(const String& caption)
{
    native_->caption = caption;
    if (!native_->menu)
        return;
    std::wstring text = widen(caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    SetMenuItemInfoW(native_->menu, command_, FALSE, &info);
}

// The check mark is shown, never toggled by a click: the handler decides.
void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    if (native_->menu)
        CheckMenuItem(native_->menu, command_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The system's menus show no hints; the item keeps its hint for the program.
void TMenuItem::SetHint(const String& hint) { hint_ = hint; }

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>())
{
    if (auto* form = dynamic_cast<TForm*>(owner))
        native_->owner = form->Widget();
}

TPopupMenu::~TPopupMenu() { DestroyMenu(native_->menu); }

void TPopupMenu::itemAdded(TMenuItem& item)
{
    AppendMenuW(native_->menu, MF_STRING, item.Command(), L"");
    item.native_->menu = native_->menu;
    item.SetCaption(item.Caption());
    item.SetChecked(item.Checked());
}

// The system's menu keeps its own loop until it closes; the chosen item's
// command reaches the form after that.
void TPopupMenu::Popup(int x, int y)
{
    native_->open = true;
    SetForegroundWindow(native_->owner);
    TrackPopupMenu(native_->menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, native_->owner, nullptr);
    PostMessageW(native_->owner, WM_NULL, 0, 0);
    native_->open = false;
}

bool TPopupMenu::IsOpen() const { return native_->open; }
void TPopupMenu::CloseMenu() { EndMenu(); }

} // namespace ui
