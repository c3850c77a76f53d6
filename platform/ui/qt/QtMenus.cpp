/*
 * Wraps menu items as checkable QActions and popup menus as QMenus. itemAdded hands an item's
 * action to a popup menu, which then becomes its parent. Clicking an item puts back its stored
 * check state and then runs Click. A popup menu owned by a form becomes a child of the form's
 * widget.
 */
#include "Menus.h"

#include "Forms.h"
#include "QtBridge.h"

#include <QAction>
#include <QMenu>

namespace ui {

// Qt keeps the caption, check mark and hint in the item's action.
struct TMenuItem::Native {
    // Created without a parent; it gets one only when itemAdded gives it to a menu.
    QAction* action = new QAction();
};

struct TPopupMenu::Native {
    QMenu* menu = new QMenu();
};

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>())
{
    QAction* action = native_->action;
    action->setCheckable(true);
    action->setChecked(false);
    QObject::connect(action, &QAction::triggered, [this] {
        // The check mark is the handler's to change, not the click's.
        native_->action->setChecked(checked_);
        Click();
    });
}

TMenuItem::~TMenuItem() = default;

NativeMenuAction TMenuItem::Action() const { return native_->action; }

String TMenuItem::Caption() const { return fromQt(native_->action->text()); }
void TMenuItem::SetCaption(const String& caption) { native_->action->setText(toQt(caption)); }

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    native_->action->setChecked(checked);
}

void TMenuItem::SetHint(const String& hint)
{
    hint_ = hint;
    // The hint becomes both the tooltip, shown because the menu enables tooltips, and the status
    // tip.
    native_->action->setToolTip(toQt(hint));
    native_->action->setStatusTip(toQt(hint));
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>())
{
    // The menu's own window flags are passed along so that it stays a popup window instead of
    // becoming a plain child widget inside the form.
    if (auto* form = dynamic_cast<TForm*>(owner))
        native_->menu->setParent(form->Widget(), native_->menu->windowFlags());
    native_->menu->setToolTipsVisible(true);
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::itemAdded(TMenuItem& item)
{
    item.Action()->setParent(native_->menu);
    native_->menu->addAction(item.Action());
}

// x and y are screen coordinates. popup returns at once without waiting for a choice.
void TPopupMenu::Popup(int x, int y) { native_->menu->popup(QPoint(x, y)); }
bool TPopupMenu::IsOpen() const { return native_->menu->isVisible(); }
void TPopupMenu::CloseMenu() { native_->menu->close(); }

} // namespace ui
