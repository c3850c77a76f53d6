// Popup menus over the system's menus. Choosing an item sends its command to
// the form, which runs the item's OnClick.
#include "Menus.h"

#include "Forms.h"
#include "Win32Bridge.h"

namespace ui {

namespace {

unsigned nextCommand()
{
    static unsigned next = 100;
    return next++;
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::Attach(HMENU menu, unsigned command)
{
    menu_ = menu;
    command_ = command;
    SetCaption(caption_);
    SetChecked(checked_);
}

String TMenuItem::Caption() const { return caption_; }

void TMenuItem::SetCaption(const String& caption)
{
    caption_ = caption;
    if (!menu_)
        return;
    std::wstring text = widen(caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text.data();
    SetMenuItemInfoW(menu_, command_, FALSE, &info);
}

// The check mark is shown, never toggled by a click: the handler decides.
void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    if (menu_)
        CheckMenuItem(menu_, command_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The system's menus show no hints; the item keeps its hint for the program.
void TMenuItem::SetHint(const String& hint) { hint_ = hint; }

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), menu_(CreatePopupMenu())
{
    if (auto* form = dynamic_cast<TForm*>(owner))
        owner_ = form->Widget();
}

TPopupMenu::~TPopupMenu() { DestroyMenu(menu_); }

void TPopupMenu::Add(TMenuItem* item)
{
    const unsigned command = nextCommand();
    items_.push_back(item);
    AppendMenuW(menu_, MF_STRING, command, L"");
    item->Attach(menu_, command);
}

TMenuItem* TPopupMenu::FindCommand(unsigned command) const
{
    for (TMenuItem* item : items_)
        if (item->Command() == command)
            return item;
    return nullptr;
}

// The system's menu keeps its own loop until it closes; the chosen item's
// command reaches the form after that.
void TPopupMenu::Popup(int x, int y)
{
    open_ = true;
    SetForegroundWindow(owner_);
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner_, nullptr);
    PostMessageW(owner_, WM_NULL, 0, 0);
    open_ = false;
}

bool TPopupMenu::IsOpen() const { return open_; }
void TPopupMenu::CloseMenu() { EndMenu(); }

} // namespace ui
