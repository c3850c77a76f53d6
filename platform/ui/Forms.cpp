/*
 * Builds windows from the form layouts embedded in the program, and provides the application
 * object that owns those windows and runs the Qt event loop, plus the screen size. LoadLayout
 * fetches a layout's text, parses it into a FormObject tree and hands it to FormLoader. The loader
 * creates the components, sets their properties, binds each On… property to a handler published by
 * name in handlers_, then resolves the form's PopupMenu and chains the tab order. FormWidget is
 * the Qt window behind a TForm: it passes mouse presses to Dispatch as TMessage records, close
 * requests to CloseRequested, and context-menu requests to the form's popup menu. ShowModal runs a
 * nested QEventLoop that SetModalResult and CloseRequested quit through modalLoop_.
 */
#include "Forms.h"

#include "FormLayout.h"
#include "FormResources.h"
#include "LayoutValues.h"
#include "QtBridge.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace ui {

TApplication* Application = new TApplication();
// TScreen asks Qt for the primary screen only when a size is read, so this object can exist before
// Initialize starts Qt.
TScreen* Screen = new TScreen();

// --- Loading a form layout ------------------------------------------------

// Builds a form's components from its layout. References between
// components (the form's PopupMenu) are resolved once everything exists.
class FormLoader {
public:
    // The loader holds a reference to the form, so it must not outlive it; LoadLayout uses it as a
    // temporary.
    explicit FormLoader(TForm& form) : form_(form) {}

    // Order matters: the form's own properties come first, but PopupMenu is only remembered there
    // because the menu component does not exist yet. Tab order is chained last, once every edit
    // and button exists.
    void load(const FormObject& root)
    {
        form_.SetName(root.name);
        applyProperties(form_, root);
        for (const FormObject& child : root.children)
            create(child, nullptr);
        if (!popupMenuName_.empty())
            form_.popupMenu_ = form_.Component<TPopupMenu>(popupMenuName_);
        chainTabOrder();
    }

private:
    // Only these six class names can appear in a layout; any other name raises EReadError with the
    // layout line number.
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
        if (kind == "TPopupMenu")
            return std::make_unique<TPopupMenu>(&form_);
        if (kind == "TMenuItem")
            return std::make_unique<TMenuItem>(&form_);
        throw EReadError("Class " + kind + " not found (line " + std::to_string(object.line) + ")");
    }

    void create(const FormObject& object, TPopupMenu* menu)
    {
        // FindComponent searches the whole form, so names must be unique across every nesting
        // level, menu items included.
        if (object.name.empty() || form_.FindComponent(object.name))
            throw EReadError("Component name '" + object.name + "' is empty or used twice");
        std::unique_ptr<TComponent> owned = make(object);
        TComponent* component = owned.get();
        component->SetName(object.name);
        // The component joins components_ before its properties are set, so it is destroyed with
        // the form even when a later step throws.
        form_.components_.push_back(std::move(owned));
        auto* item = dynamic_cast<TMenuItem*>(component);
        if (item && !menu)
            throw EReadError("Menu item " + object.name + " outside a menu");
        if (!item && menu)
            throw EReadError(object.name + " inside a menu is not a menu item");
        if (item)
            menu->Add(item);
        // Properties and bound events are in place before Loaded runs, and a menu's children are
        // created only after the menu's own Loaded.
        applyProperties(*component, object);
        component->Loaded();
        auto* asMenu = dynamic_cast<TPopupMenu*>(component);
        for (const FormObject& child : object.children) {
            // Only the first child of a non-menu component reaches this throw; a component without
            // children passes.
            if (!asMenu)
                throw EReadError(object.name + " cannot hold " + child.name);
            create(child, asMenu);
        }
    }

    // Each property takes one of three routes: the form's PopupMenu is deferred, an On… name with
    // an identifier value is bound to a handler, and everything else goes to SetLayoutProperty,
    // whose false becomes an EReadError.
    void applyProperties(TComponent& component, const FormObject& object)
    {
        for (const auto& [name, value] : object.properties) {
            if (&component == &form_ && name == "PopupMenu") {
                popupMenuName_ = layout::identifier(name, value);
                continue;
            }
            // rfind with position 0 is a prefix test, so "OnClose" matches and "Font" does not. An
            // On… property whose value is not an identifier falls through to SetLayoutProperty.
            if (name.rfind("On", 0) == 0 && value.kind == FormValue::Kind::Identifier) {
                bindEvent(component, name, value.text);
                continue;
            }
            if (!component.SetLayoutProperty(name, value))
                throw EReadError("Property " + object.name + "." + name + " does not exist (line " +
                                 std::to_string(object.line) + ")");
        }
    }

    // Handlers come from handlers_, which Publish fills; they must therefore be published before
    // LoadLayout. A false from SetLayoutEvent is reported as a handler that does not fit.
    void bindEvent(TComponent& component, const String& event, const String& handlerName)
    {
        const auto found = form_.handlers_.find(handlerName);
        if (found == form_.handlers_.end())
            throw EReadError("Handler " + handlerName + " for " + component.Name() + "." + event + " not found");
        if (!component.SetLayoutEvent(event, found->second))
            throw EReadError("Handler " + handlerName + " does not fit " + component.Name() + "." + event);
    }

    // Tab and Shift+Tab follow TabOrder.
    void chainTabOrder()
    {
        std::vector<std::pair<int, QWidget*>> order;
        for (const auto& c : form_.components_) {
            if (auto* edit = dynamic_cast<TEdit*>(c.get()))
                order.emplace_back(edit->TabOrder(), edit->Widget());
            else if (auto* button = dynamic_cast<TButton*>(c.get()))
                order.emplace_back(button->TabOrder(), button->Widget());
        }
        // stable_sort keeps layout order among equal TabOrder values. For example, A, B and C with
        // orders 1, 0 and 1 become B, A, C, giving the links B→A and A→C; with fewer than two
        // entries nothing is linked.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1].second, order[i].second);
    }

    TForm& form_;
    // Set by applyProperties while loading the form's own properties, read once all children
    // exist.
    String popupMenuName_;
};

// --- TForm ----------------------------------------------------------------

TForm::TForm(TComponent* owner) : TComponent(owner), widget_(new FormWidget(this)), font_(new TFont(widget_))
{
    // With delete-on-close off, closing only hides the window; the form keeps it and deletes it in
    // its destructor. NoFocus keeps the background from taking focus away from the controls.
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    widget_->setFocusPolicy(Qt::NoFocus);
}

TForm::~TForm()
{
    // The window goes first: its widgets are the components' insides.
    delete widget_;
    widget_ = nullptr;
    // The components go only after the window; by then their widgets have already been deleted
    // with it.
    components_.clear();
}

void TForm::LoadLayout(const String& resourceName)
{
    const std::string_view text = FormResourceText(resourceName);
    // An empty view is treated as a missing resource, so an empty layout file also fails here.
    if (text.empty())
        throw EReadError("Resource " + resourceName + " not found");
    FormObject root;
    std::string error;
    if (!ParseFormLayout(text, root, error))
        throw EReadError("Form layout " + resourceName + ": " + error);
    FormLoader(*this).load(root);
}

// A linear search over the form's own components; it returns the first match and never the form
// itself.
TComponent* TForm::FindComponent(const String& name) const
{
    for (const auto& c : components_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

String TForm::Caption() const { return fromQt(widget_->windowTitle()); }
void TForm::SetCaption(const String& caption) { widget_->setWindowTitle(toQt(caption)); }
// The outer bounds come from frameGeometry, which includes the window frame; the client size comes
// from the widget itself.
int TForm::Left() const { return widget_->frameGeometry().x(); }
int TForm::Top() const { return widget_->frameGeometry().y(); }
int TForm::Width() const { return widget_->frameGeometry().width(); }
int TForm::Height() const { return widget_->frameGeometry().height(); }
void TForm::SetLeft(int left) { widget_->move(left, Top()); }
void TForm::SetTop(int top) { widget_->move(Left(), top); }

void TForm::SetWidth(int width)
{
    // The frame is the difference between outer and inner width. With an outer width of 410 and a
    // client width of 400, SetWidth(300) asks for a client width of 290; the result never drops
    // below 1.
    const int frame = Width() - ClientWidth();
    SetClientSize(std::max(1, width - frame), ClientHeight());
}

int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height(); }

void TForm::SetClientSize(int width, int height)
{
    // The old size is captured first so that ClientResized can hand both sizes to the controls.
    // setFixedSize also stops the user from resizing the window.
    const int oldWidth = ClientWidth(), oldHeight = ClientHeight();
    widget_->setFixedSize(width, height);
    ClientResized(oldWidth, oldHeight);
}

void TForm::ClientResized(int oldWidth, int oldHeight)
{
    // Nothing is passed on when the size did not change, for example when the layout sets the same
    // ClientWidth again.
    if (oldWidth == ClientWidth() && oldHeight == ClientHeight())
        return;
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()))
            control->ParentResized(oldWidth, oldHeight, ClientWidth(), ClientHeight());
}

QWidget* TForm::Widget() const { return widget_; }

HWND TForm::Handle() const { return reinterpret_cast<HWND>(static_cast<QWidget*>(widget_)); }

TControl* TForm::ActiveControl() const
{
    // Null when the focused widget belongs to no control of this form, or when nothing has focus.
    QWidget* focus = widget_->focusWidget();
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()); control && control->Widget() == focus)
            return control;
    return nullptr;
}

void TForm::SelectNext(TControl* current, bool forward)
{
    std::vector<std::pair<int, TControl*>> order;
    for (const auto& c : components_) {
        // Unlike chainTabOrder, this list skips edits that cannot take focus; buttons are always
        // included.
        if (auto* edit = dynamic_cast<TEdit*>(c.get()); edit && edit->CanFocus())
            order.emplace_back(edit->TabOrder(), edit);
        else if (auto* button = dynamic_cast<TButton*>(c.get()))
            order.emplace_back(button->TabOrder(), button);
    }
    if (order.empty())
        return;
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const auto at = std::find_if(order.begin(), order.end(), [&](auto& p) { return p.second == current; });
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
    // A current control that is not in the list starts from one step outside the ends, so moving
    // forward lands on the first control and moving backward on the last.
    std::ptrdiff_t index = at == order.end() ? (forward ? -1 : n) : at - order.begin();
    // The double modulo wraps both ways. With n = 3 and the current control at index 0, moving
    // backward gives ((-1 % 3) + 3) % 3 = 2, the last control.
    index = ((forward ? index + 1 : index - 1) % n + n) % n;
    TControl* next = order[static_cast<std::size_t>(index)].second;
    if (auto* edit = dynamic_cast<TEdit*>(next))
        edit->SetFocus();
    else
        next->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm::Show()
{
    // Centring uses the outer size before the window is shown. For example, a 1920-pixel-wide
    // screen and a 400-pixel-wide form give Left 760.
    if (position_ == poScreenCenter) {
        SetLeft((Screen->Width() - Width()) / 2);
        SetTop((Screen->Height() - Height()) / 2);
    }
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void TForm::Hide() { widget_->hide(); }
bool TForm::Visible() const { return widget_->isVisible(); }
void TForm::Close() { widget_->close(); }

TModalResult TForm::ShowModal()
{
    // The result is reset so that a value left from an earlier showing does not end the wait at
    // once.
    modalResult_ = mrNone;
    widget_->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    // A result set while Show ran could not quit a loop that was not yet running, so the loop is
    // entered only if no result exists yet.
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    // The window is hidden however the loop ended, and modalLoop_ is cleared first so that later
    // close requests take the non-modal path.
    widget_->hide();
    return modalResult_;
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    // Setting mrNone records the value but never ends the modal wait.
    if (result != mrNone && modalLoop_)
        modalLoop_->quit();
}

bool TForm::CloseRequested()
{
    // During ShowModal, closing the window always becomes mrCancel and is accepted; OnClose does
    // not run.
    if (modalLoop_) {
        SetModalResult(mrCancel);
        return true;
    }
    // Without a handler, or when it leaves caHide, the close is accepted. Since delete-on-close is
    // off, that only hides the window. A handler that throws shows the error and keeps the window
    // open.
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

// CreateForm calls this after adopt, so by then the form is registered with the application.
void TForm::AfterConstruction()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::Dispatch(TMessage& message)
{
    TMouseButton button = mbLeft;
    // Only the three button-down messages are handled; every other message is ignored.
    switch (message.Msg) {
    case WM_LBUTTONDOWN: button = mbLeft; break;
    case WM_RBUTTONDOWN: button = mbRight; break;
    case WM_MBUTTONDOWN: button = mbMiddle; break;
    default: return;
    }
    // LParam carries x in its low word and y in its high word, each read back as a signed 16-bit
    // value. For example, an x of -3 packed as 0xFFFD comes back as -3.
    const int x = static_cast<std::int16_t>(message.LParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((message.LParam >> 16) & 0xFFFF);
    if (OnMouseDown)
        OnMouseDown(this, button, static_cast<TShiftState>(message.WParam), x, y);
}

// Returns false for an unknown name or value, which the loader reports as a missing property.
// Names the form does not know are tried as font properties last.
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
        if (style != "bsDialog" && style != "bsSingle")
            return false;
        dialogBorder_ = style == "bsDialog";
        applyWindowFlags();
    } else if (name == "BorderIcons") {
        // The set replaces any earlier value; an empty set leaves a single-border window with no
        // title-bar buttons.
        borderIcons_ = 0;
        for (const String& icon : layout::set(name, value)) {
            if (icon == "biSystemMenu")
                borderIcons_ |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            else if (icon == "biMinimize")
                borderIcons_ |= Qt::WindowMinimizeButtonHint;
            else if (icon == "biMaximize")
                borderIcons_ |= Qt::WindowMaximizeButtonHint;
            else
                return false;
        }
        applyWindowFlags();
    } else if (name == "Icon")
        widget_->setWindowIcon(QIcon(ResourcePixmap(layout::text(name, value))));
    else if (name == "Color")
        layout::color(name, value); // the window's background is the desktop's button face
    else if (name == "Width" || name == "Height")
        layout::integer(name, value); // the client size decides; the frame is the desktop's
    else if (!setFontLayoutProperty(*font_, name, value))
        return false;
    return true;
}

// Fixed-size windows: a dialog frame with a close button, or a single
// frame with the chosen title-bar buttons.
void TForm::applyWindowFlags()
{
    // CustomizeWindowHint makes only the listed hints show. setWindowFlags replaces all flags, so
    // a stay-on-top flag set elsewhere is carried over explicitly.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogBorder_)
        flags |= Qt::Dialog | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::Window | Qt::WindowFlags(static_cast<int>(borderIcons_));
    if (widget_->windowFlags() & Qt::WindowStaysOnTopHint)
        flags |= Qt::WindowStaysOnTopHint;
    widget_->setWindowFlags(flags);
}

bool TForm::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    // Only these three form events can be bound; any other On… name returns false.
    if (name == "OnCreate")
        return BindLayoutEvent(OnCreate, handler);
    if (name == "OnClose")
        return BindLayoutEvent(OnClose, handler);
    if (name == "OnMouseDown")
        return BindLayoutEvent(OnMouseDown, handler);
    return false;
}

// --- FormWidget -----------------------------------------------------------

FormWidget::FormWidget(TForm* form) : form_(form) {}

void FormWidget::mousePressEvent(QMouseEvent* event)
{
    TMessage message;
    switch (event->button()) {
    case Qt::LeftButton: message.Msg = WM_LBUTTONDOWN; break;
    case Qt::RightButton: message.Msg = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: message.Msg = WM_MBUTTONDOWN; break;
    // Buttons other than left, right and middle go to Qt's default handling and never reach
    // Dispatch.
    default: QWidget::mousePressEvent(event); return;
    }
    const QPoint at = event->position().toPoint();
    message.WParam = shiftFromQt(event->modifiers(), event->buttons());
    // Each coordinate is cut to 16 bits, matching the signed unpacking in TForm::Dispatch.
    message.LParam = static_cast<LPARAM>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16));
    event->accept();
    RunHandler([&] { form_->Dispatch(message); });
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    if (form_->CloseRequested())
        event->accept();
    else
        event->ignore();
}

void FormWidget::contextMenuEvent(QContextMenuEvent* event)
{
    TPopupMenu* menu = form_->PopupMenu();
    // The menu pops up at the global position of the request; without a menu, or when AutoPopup is
    // off, the event is ignored.
    if (menu && menu->AutoPopup()) {
        menu->Popup(event->globalPos().x(), event->globalPos().y());
        event->accept();
    } else
        event->ignore();
}

// --- TApplication ---------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;

namespace {

// The faces the layouts name come from another desktop; these free faces
// have close metrics, and the Japanese face fills in the Japanese glyphs.
void substituteLayoutFaces()
{
    const QString japanese = QStringLiteral("IPAPGothic");
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), japanese});
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), {QStringLiteral("Liberation Sans"), japanese});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), japanese});
}

} // namespace

void TApplication::Initialize(int& argc, char** argv)
{
    if (!QApplication::instance()) {
        // Qt keeps a reference to argc, which is why it is taken by reference. The static pointer
        // keeps the QApplication for the rest of the process, and a second call finds the instance
        // and skips creating it.
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
        substituteLayoutFaces();
    }
    // The arguments are copied after QApplication has taken out the options it handles; a null
    // argv entry becomes an empty string.
    std::vector<String> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    SetCommandLine(arguments);
    ReadRegionalFormatSettings();
}

void TApplication::SetTitle(const String& title)
{
    title_ = title;
    QGuiApplication::setApplicationDisplayName(toQt(title));
}

String TApplication::ExeName() const
{
    // Before Initialize there is no Qt application, and the result is empty.
    return QCoreApplication::instance() ? fromQt(QCoreApplication::applicationFilePath()) : String();
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    // The first form adopted becomes the main form; later forms never replace it.
    if (!mainForm_)
        mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    // Without a main form, Run returns at once and no event loop runs.
    if (!mainForm_)
        return;
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const Exception& error)
{
    if (OnException) {
        OnException(error);
        return;
    }
    // Without a main form the error box has no parent window.
    QWidget* parent = mainForm_ ? mainForm_->Widget() : nullptr;
    QMessageBox::critical(parent, toQt(title_), toQt(error.Message()));
}

void TApplication::DestroyForms()
{
    // Forms are destroyed newest first, so the main form, adopted first, goes last.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
}

// --- TScreen --------------------------------------------------------------

int TScreen::Width() const
{
    // A positive override wins; otherwise the primary screen's size is used, or 0 when Qt reports
    // no screen.
    if (width_ > 0)
        return width_;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    if (height_ > 0)
        return height_;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void TScreen::OverrideSize(int width, int height)
{
    // Passing 0 x 0 clears the override, since only positive values are used.
    width_ = width;
    height_ = height;
}

} // namespace ui
