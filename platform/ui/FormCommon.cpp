// What every backend shares of the forms: building a form from its layout,
// the form's own layout properties, the tab order, the close and mouse-press
// rules, and the application object's list of forms and error reports.
#include "Forms.h"

#include "FormLayout.h"
#include "FormResources.h"
#include "Graphics.h"
#include "LayoutValues.h"

#include <algorithm>

namespace ui {

// --- Loading a form layout ------------------------------------------------

// Builds a form's components from its layout. References between
// components (the form's PopupMenu) are resolved once everything exists.
class FormLoader {
public:
    explicit FormLoader(TForm& form) : form_(form) {}

    // Applies the root object's properties to the form itself, then builds each top-level child
    // outside any menu. The PopupMenu name is resolved only after every component exists, so the
    // layout may name a menu declared after the property. The tab-order hook gets every edit and
    // button, including those that cannot take focus.
    void load(const FormObject& root)
    {
        form_.SetName(root.name);
        applyProperties(form_, root);
        for (const FormObject& child : root.children)
            create(child, nullptr);
        if (!popupMenuName_.empty())
            form_.popupMenu_ = form_.Component<TPopupMenu>(popupMenuName_);
        form_.tabOrderLoaded(form_.TabOrderControls(false));
    }

private:
    // Maps the layout's class name to a new component with the form as owner. Only these seven
    // kinds are accepted; any other name, including a misspelled one, makes the whole load fail
    // with the object's line.
    std::unique_ptr<TComponent> make(const FormObject& object)
    {
        const String& kind = object.className;
        if (kind == "TLabel")
            return std::make_unique<TLabel>(&form_);
        if (kind == "TEdit")
            return std::make_unique<TEdit>(&form_);
        if (kind == "TButton")
            return std::make_unique<TButton>(&form_);
        if (kind == "TImage")
            return std::make_unique<TImage>(&form_);
        if (kind == "TPaintBox")
            return std::make_unique<TPaintBox>(&form_);
        if (kind == "TPopupMenu")
            return std::make_unique<TPopupMenu>(&form_);
        if (kind == "TMenuItem")
            return std::make_unique<TMenuItem>(&form_);
        throw EReadError("Class " + kind + " not found (line " + std::to_string(object.line) + ")");
    }

    // Names are compared exactly here; the layout reader has already rejected names that differ
    // only in ASCII letter case.
    void create(const FormObject& object, TPopupMenu* menu)
    {
        if (object.name.empty() || form_.FindComponent(object.name))
            throw EReadError("Component name '" + object.name + "' is empty or used twice");
        std::unique_ptr<TComponent> owned = make(object);
        TComponent* component = owned.get();
        component->SetName(object.name);
        // The form takes ownership before properties are applied, so the raw pointer below stays
        // valid and later objects see this name as taken.
        form_.components_.push_back(std::move(owned));
        // Menu items may appear only directly inside a popup menu, and a popup menu may hold
        // nothing else. An item is added to its menu before its own properties are set.
        auto* item = dynamic_cast<TMenuItem*>(component);
        if (item && !menu)
            throw EReadError("Menu item " + object.name + " outside a menu");
        if (!item && menu)
            throw EReadError(object.name + " inside a menu is not a menu item");
        if (item)
            menu->Add(item);
        applyProperties(*component, object);
        // Loaded runs after the component's own properties but before any of its children are
        // created.
        component->Loaded();
        auto* asMenu = dynamic_cast<TPopupMenu*>(component);
        for (const FormObject& child : object.children) {
            // Only a popup menu may hold children; for anything else the error names the first
            // child.
            if (!asMenu)
                throw EReadError(object.name + " cannot hold " + child.name);
            create(child, asMenu);
        }
    }

    // Properties are applied in the order of the text. A property whose name starts with "On" and
    // whose value is an identifier is bound as an event. An "On…" property with any other kind of
    // value goes to SetLayoutProperty like the rest.
    void applyProperties(TComponent& component, const FormObject& object)
    {
        for (const auto& [name, value] : object.properties) {
            // Only the form's own PopupMenu is deferred. The same name on another component goes
            // to that component's SetLayoutProperty.
            if (&component == &form_ && name == "PopupMenu") {
                popupMenuName_ = layout::identifier(name, value);
                continue;
            }
            if (name.rfind("On", 0) == 0 && value.kind == FormValue::Kind::Identifier) {
                bindEvent(component, name, value.text);
                continue;
            }
            if (!component.SetLayoutProperty(name, value))
                throw EReadError("Property " + object.name + "." + name + " does not exist (line " +
                                 std::to_string(object.line) + ")");
        }
    }

    // Handlers are looked up by exact name in the form's handler table. A missing name and a
    // handler the component rejects give different messages.
    void bindEvent(TComponent& component, const String& event, const String& handlerName)
    {
        const auto found = form_.handlers_.find(handlerName);
        if (found == form_.handlers_.end())
            throw EReadError("Handler " + handlerName + " for " + component.Name() + "." + event + " not found");
        if (!component.SetLayoutEvent(event, found->second))
            throw EReadError("Handler " + handlerName + " does not fit " + component.Name() + "." + event);
    }

    TForm& form_;
    String popupMenuName_;
};

// --- TForm ----------------------------------------------------------------

void TForm::LoadLayout(const String& resourceName)
{
    const std::string_view text = FormResourceText(resourceName);
    // An empty resource text counts as a missing resource.
    if (text.empty())
        throw EReadError("Resource " + resourceName + " not found");
    FormObject root;
    std::string error;
    // A parse error already starts with "line N:", so the message reads as "Form layout X: line N:
    // …".
    if (!ParseFormLayout(text, root, error))
        throw EReadError("Form layout " + resourceName + ": " + error);
    FormLoader(*this).load(root);
}

TComponent* TForm::FindComponent(const String& name) const
{
    // Linear scan in creation order, exact name comparison, first match wins.
    for (const auto& c : components_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

// Edits are filtered by CanFocus only when focusableOnly is set; buttons are never filtered.
std::vector<TControl*> TForm::TabOrderControls(bool focusableOnly) const
{
    std::vector<std::pair<int, TControl*>> order;
    for (const auto& c : components_) {
        if (auto* edit = dynamic_cast<TEdit*>(c.get()); edit && (!focusableOnly || edit->CanFocus()))
            order.emplace_back(edit->TabOrder(), edit);
        else if (auto* button = dynamic_cast<TButton*>(c.get()))
            order.emplace_back(button->TabOrder(), button);
    }
    // A stable sort keeps creation order for equal TabOrder values. For example, edit A (1), edit
    // B (0) and button C (0), created in that order, come out as B, C, A.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<TControl*> controls;
    for (const auto& [tabOrder, control] : order)
        controls.push_back(control);
    return controls;
}

void TForm::SelectNext(TControl* current, bool forward)
{
    // Only focusable controls take part, so disabled edits are skipped when cycling.
    const std::vector<TControl*> order = TabOrderControls(true);
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), current);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
    // A control not in the list starts just outside it, so forward lands on the first control and
    // backward on the last.
    std::ptrdiff_t index = at == order.end() ? (forward ? -1 : n) : at - order.begin();
    // C++ % keeps the sign of a negative left operand, hence the second "+ n) % n". With n = 3,
    // going back from index 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2. Going forward from index 2
    // gives 3 % 3 = 0.
    index = ((forward ? index + 1 : index - 1) % n + n) % n;
    TControl* next = order[static_cast<std::size_t>(index)];
    if (auto* edit = dynamic_cast<TEdit*>(next))
        edit->SetFocus();
    else
        focusControl(next, forward);
}

void TForm::ClientResized(int oldWidth, int oldHeight)
{
    // Controls are told only when the client size really changed. Each control gets both the old
    // and the new size.
    if (oldWidth == ClientWidth() && oldHeight == ClientHeight())
        return;
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()))
            control->ParentResized(oldWidth, oldHeight, ClientWidth(), ClientHeight());
}

void TForm::SetModalResult(TModalResult result)
{
    // mrNone is stored, but it does not run modalResultSet.
    modalResult_ = result;
    if (result != mrNone)
        modalResultSet();
}

bool TForm::CloseRequested()
{
    // Closing a form that is in a modal loop always counts as cancelling it and is allowed.
    if (InModalLoop()) {
        SetModalResult(mrCancel);
        return true;
    }
    // OnClose may change the action from the caHide default. Any action other than caNone lets the
    // close go ahead. An exception from the handler is reported and refuses the close.
    TCloseAction action = caHide;
    if (OnClose) {
        try {
            OnClose(this, action);
        } catch (const Exception& error) {
            Application->ShowException(error);
            return false;
        } catch (const std::exception& error) {
            Application->ShowException(Exception(error.what()));
            return false;
        }
    }
    return action != caNone;
}

void TForm::AfterConstruction()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::Dispatch(TMessage& message)
{
    // Only the three button-down messages are handled; every other message returns without effect.
    TMouseButton button = mbLeft;
    switch (message.Msg) {
    case WM_LBUTTONDOWN: button = mbLeft; break;
    case WM_RBUTTONDOWN: button = mbRight; break;
    case WM_MBUTTONDOWN: button = mbMiddle; break;
    default: return;
    }
    // The low word is x and the high word is y. Both are read as signed 16-bit values, so a press
    // left of or above the client area is negative: a low word of 0xFFFF gives x = -1.
    const int x = static_cast<std::int16_t>(message.LParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((message.LParam >> 16) & 0xFFFF);
    if (OnMouseDown)
        OnMouseDown(this, button, static_cast<TShiftState>(message.WParam), x, y);
}

// Returns false for unknown names and for identifier values it does not accept; the loader turns
// that into an error. ClientWidth and ClientHeight each keep the other dimension as it is.
bool TForm::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Left")
        SetLeft(layout::integer(name, value));
    else if (name == "Top")
        SetTop(layout::integer(name, value));
    else if (name == "ClientWidth")
        SetClientSize(layout::integer(name, value), ClientHeight());
    else if (name == "ClientHeight")
        SetClientSize(ClientWidth(), layout::integer(name, value));
    else if (name == "Caption")
        SetCaption(layout::text(name, value));
    else if (name == "Position") {
        const String p = layout::identifier(name, value);
        if (p != "poDesigned" && p != "poScreenCenter")
            return false;
        position_ = p == "poScreenCenter" ? poScreenCenter : poDesigned;
    } else if (name == "BorderStyle") {
        const String style = layout::identifier(name, value);
        if (style != "bsDialog" && style != "bsSingle" && style != "bsSizeable")
            return false;
        dialogBorder_ = style == "bsDialog";
        sizeable_ = style == "bsSizeable";
        applyWindowFlags();
    } else if (name == "BorderIcons") {
        // All three icons are cleared first, so an empty set "[]" turns every icon off.
        systemMenu_ = minimizeButton_ = maximizeButton_ = false;
        for (const String& icon : layout::set(name, value)) {
            if (icon == "biSystemMenu")
                systemMenu_ = true;
            else if (icon == "biMinimize")
                minimizeButton_ = true;
            else if (icon == "biMaximize")
                maximizeButton_ = true;
            else
                return false;
        }
        applyWindowFlags();
    } else if (name == "Icon")
        setIcon(layout::text(name, value));
    else if (name == "Color")
        layout::color(name, value); // the window's background is the desktop's button face
    else if (name == "Width" || name == "Height")
        layout::integer(name, value); // the client size decides; the frame is the desktop's
    else if (!setFontLayoutProperty(*font_, name, value))
        return false;
    return true;
}

bool TForm::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    // Only these three events exist on a form. Any other name returns false, which the loader
    // reports as a handler that does not fit.
    if (name == "OnCreate")
        return BindLayoutEvent(OnCreate, handler);
    if (name == "OnClose")
        return BindLayoutEvent(OnClose, handler);
    if (name == "OnMouseDown")
        return BindLayoutEvent(OnMouseDown, handler);
    return false;
}

// --- TApplication ---------------------------------------------------------

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    // The first form adopted becomes the main form; the application owns every form it adopts.
    if (!mainForm_)
        mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::ShowException(const Exception& error)
{
    // An OnException handler replaces the default error box entirely.
    if (OnException) {
        OnException(error);
        return;
    }
    showErrorBox(error);
}

void TApplication::DestroyForms()
{
    // Forms are destroyed from the back, in reverse order of adoption. The main form pointer is
    // cleared afterwards because it pointed into this list.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
}

// --- TScreen --------------------------------------------------------------

void TScreen::OverrideSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

} // namespace ui
