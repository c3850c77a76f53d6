// Popup menus and their items. Captions mark their accelerator with "&".
#pragma once

#include "Classes.h"

class QMenu;
class QAction;

namespace ui {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    String Caption() const;
    void SetCaption(const String& caption);
    // The check mark is shown, never toggled by a click: the handler decides.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    String Hint() const { return hint_; }
    void SetHint(const String& hint);
    // What choosing the item does: runs OnClick.
    void Click();

    TNotifyEvent OnClick;

    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;
    QAction* Action() const { return action_; }

private:
    QAction* action_;
    bool checked_ = false;
    String hint_;
};

// Opens on a right click over its form while AutoPopup is on.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool on) { autoPopup_ = on; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    void Add(TMenuItem* item);
    // Shows the menu at a screen position; returns at once.
    void Popup(int x, int y);
    bool IsOpen() const;
    void CloseMenu();

    bool SetLayoutProperty(const String& name, const FormValue& value) override;

private:
    QMenu* menu_;
    std::vector<TMenuItem*> items_;
    bool autoPopup_ = true;
};

} // namespace ui
