// Popup menus and their items. Captions mark their accelerator with "&".
#pragma once

#include "Classes.h"
#include "Native.h"

#ifndef _WIN32
class QMenu;
class QAction;
#endif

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
#ifdef _WIN32
    // The command identifier the item's menu reports when it is chosen.
    unsigned Command() const { return command_; }
    void Attach(HMENU menu, unsigned command);

private:
    HMENU menu_ = nullptr;
    unsigned command_ = 0;
    String caption_;
#else
    QAction* Action() const { return action_; }

private:
    QAction* action_;
#endif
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
#ifdef _WIN32
    // The item of a command identifier, or null.
    TMenuItem* FindCommand(unsigned command) const;
#endif

private:
#ifdef _WIN32
    HMENU menu_;
    bool open_ = false;
    NativeWidget owner_ = nullptr;
#else
    QMenu* menu_;
#endif
    std::vector<TMenuItem*> items_;
    bool autoPopup_ = true;
};

} // namespace ui
