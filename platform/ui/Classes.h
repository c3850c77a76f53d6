// The class library's basics: text, exceptions, components and the event
// types the forms bind by handler name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// Texts are UTF-8 throughout.
using String = std::string;
using WORD = std::uint16_t;

// The class library's exception: a message shown by the standard error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message) : std::runtime_error(message) {}
    String Message() const { return what(); }
};

// A form layout that cannot be read or bound.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A registry (settings) value that cannot be written.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TObject {
public:
    virtual ~TObject() = default;
};

// Modifier keys and mouse buttons held during an event.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;
inline bool Contains(TShiftState shift, TShiftFlag flag) { return (shift & flag) != 0; }

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TEventHandler = std::variant<TNotifyEvent, TKeyEvent, TKeyPressEvent, TMouseEvent, TCloseEvent>;

struct FormValue;

// A named part of a form. The form that loads a layout owns its components.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    const String& Name() const { return name_; }
    void SetName(const String& name) { name_ = name; }
    TComponent* Owner() const { return owner_; }

    // Sets one property read from a form layout; false when the component
    // has no property of that name.
    virtual bool SetLayoutProperty(const String& name, const FormValue& value);
    // Binds one event property to a handler; false when the component has
    // no event of that name or the handler has the wrong signature.
    virtual bool SetLayoutEvent(const String& name, const TEventHandler& handler);
    // Called once all properties of the component have been read.
    virtual void Loaded() {}

private:
    String name_;
    TComponent* owner_;
};

// Puts a layout's handler into an event slot; false when the handler has
// another signature than the event.
template <class Event>
bool BindLayoutEvent(Event& slot, const TEventHandler& handler)
{
    if (const auto* typed = std::get_if<Event>(&handler)) {
        slot = *typed;
        return true;
    }
    return false;
}

// Runs an event handler the way the message loop does: an exception that
// escapes it is shown by the application's standard error box (or handed
// to Application->OnException) and goes no further.
void RunHandler(const std::function<void()>& body);

} // namespace ui
