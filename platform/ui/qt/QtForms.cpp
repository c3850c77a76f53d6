/*
 * Implements forms and the application over Qt widgets. Each TForm owns a FormWidget that sends
 * mouse presses, resizes, close requests and context menus back to the form. The form records the
 * client size it last laid out for, so ClientResized always learns the old size when the widget's
 * size changes. ShowModal runs a nested event loop that modalResultSet quits.
 * TApplication::Initialize creates the one QApplication, which Qt needs before any widget exists,
 * and Run shows the main form and enters Qt's loop.
 */
#include "Forms.h"

#include "FormResources.h"
#include "QtBridge.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace ui {

TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

// --- TForm ----------------------------------------------------------------

// The form's widget, and the client size its controls were last laid out for.
struct TForm::Native {
    FormWidget* widget = nullptr;
    // Set only while ShowModal's loop runs, and points at that loop on ShowModal's stack.
    QEventLoop* modalLoop = nullptr;
    // The client size as of the last ClientSizeChanged, handed to ClientResized as the old size.
    int laidOutWidth = 0;
    int laidOutHeight = 0;
};

TForm::TForm(TComponent* owner) : TComponent(owner), native_(std::make_unique<Native>())
{
    native_->widget = new FormWidget(this);
    // The font works on the form's widget, and Qt passes it on to the controls' child widgets.
    font_ = std::make_unique<TFont>(native_->widget, nullptr);
    // Closing the window only hides it; the widget is deleted in the form's destructor.
    native_->widget->setAttribute(Qt::WA_DeleteOnClose, false);
    native_->widget->setFocusPolicy(Qt::NoFocus);
    // Starting from the widget's first size means the first ClientSizeChanged reports a real old
    // size.
    native_->laidOutWidth = native_->widget->width();
    native_->laidOutHeight = native_->widget->height();
}

TForm::~TForm()
{
    // The window goes first: its widgets are the components' insides.
    delete native_->widget;
    // Nulled so the pointer never refers to the freed window while the components are destroyed.
    native_->widget = nullptr;
    components_.clear();
}

String TForm::Caption() const { return fromQt(native_->widget->windowTitle()); }
void TForm::SetCaption(const String& caption) { native_->widget->setWindowTitle(toQt(caption)); }
// Left, Top, Width and Height are the whole window with its frame and title bar; ClientWidth and
// ClientHeight are the inside only.
int TForm::Left() const { return native_->widget->frameGeometry().x(); }
int TForm::Top() const { return native_->widget->frameGeometry().y(); }
int TForm::Width() const { return native_->widget->frameGeometry().width(); }
int TForm::Height() const { return native_->widget->frameGeometry().height(); }
// move() places the frame's corner, which matches what Left and Top read.
void TForm::SetLeft(int left) { native_->widget->move(left, Top()); }
void TForm::SetTop(int top) { native_->widget->move(Left(), top); }

// The frame's thickness is the difference between window and client width. For example, a window
// 816 wide with an 800 client has a 16 frame, so SetWidth(500) asks for a 484 client. The client
// width is at least 1.
void TForm::SetWidth(int width)
{
    const int frame = Width() - ClientWidth();
    SetClientSize(std::max(1, width - frame), ClientHeight());
}

int TForm::ClientWidth() const { return native_->widget->width(); }
int TForm::ClientHeight() const { return native_->widget->height(); }

void TForm::SetHeight(int height)
{
    const int frame = Height() - ClientHeight();
    SetClientSize(ClientWidth(), std::max(1, height - frame));
}

// A sizeable form first clears any fixed-size limits left by an earlier setFixedSize, so the user
// can resize it again. Any other form is pinned with setFixedSize.
void TForm::SetClientSize(int width, int height)
{
    if (sizeable_) {
        native_->widget->setMinimumSize(0, 0);
        native_->widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        native_->widget->resize(width, height);
    } else
        native_->widget->setFixedSize(width, height);
    // Lays the controls out at once. A later resizeEvent calls ClientSizeChanged again, and then
    // the old and new sizes are equal.
    ClientSizeChanged();
}

// The new size is stored before ClientResized runs, so a resize made inside ClientResized compares
// against the current size. For example, going from 400x300 to 500x300 calls ClientResized(400,
// 300).
void TForm::ClientSizeChanged()
{
    const int oldWidth = native_->laidOutWidth, oldHeight = native_->laidOutHeight;
    native_->laidOutWidth = ClientWidth();
    native_->laidOutHeight = ClientHeight();
    ClientResized(oldWidth, oldHeight);
}

NativeWidget TForm::Widget() const { return native_->widget; }

// The widget's address, reinterpreted; it identifies the form's window but is not a native window
// handle.
HWND TForm::Handle() const { return reinterpret_cast<HWND>(static_cast<QWidget*>(native_->widget)); }

// Searches the form's components for the control whose widget is the window's focus widget. It
// returns null when the focus is on no component's widget.
TControl* TForm::ActiveControl() const
{
    QWidget* focus = native_->widget->focusWidget();
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()); control && control->Widget() == focus)
            return control;
    return nullptr;
}

void TForm::Show()
{
    // Centering uses the frame size and TScreen's size. For example, a 1920 screen and an 800
    // window give Left 560.
    if (position_ == poScreenCenter) {
        SetLeft((Screen->Width() - Width()) / 2);
        SetTop((Screen->Height() - Height()) / 2);
    }
    native_->widget->show();
    native_->widget->raise();
    native_->widget->activateWindow();
}

void TForm::Hide() { native_->widget->hide(); }
bool TForm::Visible() const { return native_->widget->isVisible(); }
void TForm::Close() { native_->widget->close(); }

TModalResult TForm::ShowModal()
{
    // The result is reset first; if Show's handlers already set a result, the loop is skipped.
    modalResult_ = mrNone;
    native_->widget->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    // Published so that modalResultSet can quit the loop. It is nulled after exec because the loop
    // lives only in this frame.
    native_->modalLoop = &loop;
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
    native_->modalLoop = nullptr;
    // The modal window is hidden, not closed, before its result is returned.
    native_->widget->hide();
    return modalResult_;
}

// Quits a running modal loop, after which ShowModal hides the window and returns modalResult_.
// Outside ShowModal it does nothing.
void TForm::modalResultSet()
{
    if (native_->modalLoop)
        native_->modalLoop->quit();
}

bool TForm::InModalLoop() const { return native_->modalLoop != nullptr; }

void TForm::setIcon(const String& resourceName) { native_->widget->setWindowIcon(QIcon(ResourcePixmap(resourceName))); }

void TForm::focusControl(TControl* control, bool forward)
{
    // The reason reaches EditWidget::focusInEvent, which uses it to decide whether to select the
    // whole text.
    control->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Tab and Shift+Tab follow TabOrder.
void TForm::tabOrderLoaded(const std::vector<TControl*>& order)
{
    // Links each pair of neighbours: A, B, C sets A to B and B to C. A list of fewer than two
    // controls sets nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

// Fixed-size windows: a dialog frame with a close button, or a single
// frame with the chosen title-bar buttons.
void TForm::applyWindowFlags()
{
    // CustomizeWindowHint turns off Qt's default decorations, so only the hints listed here
    // appear.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogBorder_)
        flags |= Qt::Dialog | Qt::WindowCloseButtonHint;
    else {
        flags |= Qt::Window;
        if (systemMenu_)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minimizeButton_)
            flags |= Qt::WindowMinimizeButtonHint;
        // A sizeable form always gets a maximize button.
        if (maximizeButton_ || sizeable_)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    // setWindowFlags replaces the whole set, so a stay-on-top flag set elsewhere is carried over.
    if (native_->widget->windowFlags() & Qt::WindowStaysOnTopHint)
        flags |= Qt::WindowStaysOnTopHint;
    // In Qt, changing the flags hides a shown window until show() is called again.
    native_->widget->setWindowFlags(flags);
}

// --- FormWidget -----------------------------------------------------------

FormWidget::FormWidget(TForm* form) : form_(form) {}

// Turns a press into a window-style button-down message for the form's Dispatch. Buttons other
// than left, right and middle go to Qt's default handling.
void FormWidget::mousePressEvent(QMouseEvent* event)
{
    TMessage message;
    switch (event->button()) {
    case Qt::LeftButton: message.Msg = WM_LBUTTONDOWN; break;
    case Qt::RightButton: message.Msg = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: message.Msg = WM_MBUTTONDOWN; break;
    default: QWidget::mousePressEvent(event); return;
    }
    const QPoint at = event->position().toPoint();
    // The shift keys together with the buttons still held down.
    message.WParam = shiftFromQt(event->modifiers(), event->buttons());
    // The client coordinates are packed with x in the low 16 bits and y in the high 16. For
    // example, (10, 20) becomes 0x0014000A.
    message.LParam = static_cast<LPARAM>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16));
    // Accepting stops the press from going on to a parent widget.
    event->accept();
    RunHandler([&] { form_->Dispatch(message); });
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the layout in step when the user resizes the window, not only when SetClientSize does.
    form_->ClientSizeChanged();
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // CloseRequested decides. An ignored event leaves the window open, and an accepted one only
    // hides it because WA_DeleteOnClose is off.
    if (form_->CloseRequested())
        event->accept();
    else
        event->ignore();
}

void FormWidget::contextMenuEvent(QContextMenuEvent* event)
{
    TPopupMenu* menu = form_->PopupMenu();
    // Only a menu set to pop up automatically opens, at the pointer's screen position. Otherwise
    // the event is ignored and passes to the parent.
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
    // Each family tries its list in order: the Liberation face first, then the Japanese face for
    // glyphs that face lacks.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans"), japanese});
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), {QStringLiteral("Liberation Sans"), japanese});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), japanese});
}

} // namespace

void TApplication::Initialize(int& argc, char** argv)
{
    // Only the first call with no existing application creates one. argc is passed by reference
    // because QApplication may remove its own options from argv, so the command line read below no
    // longer holds them.
    if (!QApplication::instance()) {
        // Held by a static pointer and never deleted here, so the application lasts for the rest
        // of the program.
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
        substituteLayoutFaces();
    }
    std::vector<String> arguments;
    // A null argv entry becomes an empty argument.
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    SetCommandLine(arguments);
    ReadRegionalFormatSettings();
}

void TApplication::SetTitle(const String& title)
{
    // The title names the program on the taskbar and in the error boxes; a
    // window's title bar shows the window's own caption only.
    title_ = title;
}

String TApplication::ExeName() const
{
    // Empty before Initialize has created the application.
    return QCoreApplication::instance() ? fromQt(QCoreApplication::applicationFilePath()) : String();
}

void TApplication::Run()
{
    // Without a main form, Run returns at once and no event loop is entered.
    if (!mainForm_)
        return;
    mainForm_->Show();
    // Returns only when the application quits.
    QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::showErrorBox(const Exception& error)
{
    // The error box is parented to the main form when there is one and is titled with the
    // application's title.
    QWidget* parent = mainForm_ ? mainForm_->Widget() : nullptr;
    QMessageBox::critical(parent, toQt(title_), toQt(error.Message()));
}

// --- TScreen --------------------------------------------------------------

int TScreen::Width() const
{
    // A positive override wins. Otherwise the primary screen's full geometry is used, including
    // areas such as a taskbar, and 0 if there is no screen.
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

} // namespace ui
