// Popup menus and their items. Captions mark their accelerator with "&".
#pragma once

#include "Classes.h"
#include "Native.h"

#include <memory>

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
    // The command identifier the item's menu reports when it is chosen (0
    // until the item joins a menu).
    unsigned Command() const { return command_; }
    // What stands for the item in the window system, for the tests that
    // drive the native menu.
    NativeMenuAction Action() const;

    // What the backend keeps of the item; only the backend looks inside.
    struct Native;

private:
    friend class TPopupMenu;
    std::unique_ptr<Native> native_;
    unsigned command_ = 0;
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
    // Shows the menu at a screen position (pixels); returns at once.
    void Popup(int x, int y);
    bool IsOpen() const;
    void CloseMenu();

    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    // The item of a command identifier, or null.
    TMenuItem* FindCommand(unsigned command) const;

    // What the backend keeps of the menu; only the backend looks inside.
    struct Native;

private:
    // Puts an item that has just been added into the window system's menu.
    void itemAdded(TMenuItem& item);
    std::unique_ptr<Native> native_;
    std::vector<TMenuItem*> items_;
    bool autoPopup_ = true;
};

} // namespace ui
