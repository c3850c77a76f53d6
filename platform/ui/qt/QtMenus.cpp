#include "Menus.h"

#include "Forms.h"
#include "QtBridge.h"

#include <QAction>
#include <QMenu>

namespace ui {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(new QAction())
{
    action_->setCheckable(true);
    action_->setChecked(false);
    QObject::connect(action_, &QAction::triggered, [this] {
        // The check mark is the handler's to change, not the click's.
        action_->setChecked(checked_);
        Click();
    });
}

TMenuItem::~TMenuItem() = default;

String TMenuItem::Caption() const { return fromQt(action_->text()); }
void TMenuItem::SetCaption(const String& caption) { action_->setText(toQt(caption)); }

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    action_->setChecked(checked);
}

void TMenuItem::SetHint(const String& hint)
{
    hint_ = hint;
    action_->setToolTip(toQt(hint));
    action_->setStatusTip(toQt(hint));
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), menu_(new QMenu())
{
    if (auto* form = dynamic_cast<TForm*>(owner))
        menu_->setParent(form->Widget(), menu_->windowFlags());
    menu_->setToolTipsVisible(true);
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(TMenuItem* item)
{
    items_.push_back(item);
    item->Action()->setParent(menu_);
    menu_->addAction(item->Action());
}

void TPopupMenu::Popup(int x, int y) { menu_->popup(QPoint(x, y)); }
bool TPopupMenu::IsOpen() const { return menu_->isVisible(); }
void TPopupMenu::CloseMenu() { menu_->close(); }

} // namespace ui
