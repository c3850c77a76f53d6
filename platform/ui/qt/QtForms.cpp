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

TForm::TForm(TComponent* owner) : TComponent(owner), widget_(new FormWidget(this)), font_(new TFont(widget_))
{
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    widget_->setFocusPolicy(Qt::NoFocus);
    laidOutWidth_ = widget_->width();
    laidOutHeight_ = widget_->height();
}

TForm::~TForm()
{
    // The window goes first: its widgets are the components' insides.
    delete widget_;
    widget_ = nullptr;
    components_.clear();
}

String TForm::Caption() const { return fromQt(widget_->windowTitle()); }
void TForm::SetCaption(const String& caption) { widget_->setWindowTitle(toQt(caption)); }
int TForm::Left() const { return widget_->frameGeometry().x(); }
int TForm::Top() const { return widget_->frameGeometry().y(); }
int TForm::Width() const { return widget_->frameGeometry().width(); }
int TForm::Height() const { return widget_->frameGeometry().height(); }
void TForm::SetLeft(int left) { widget_->move(left, Top()); }
void TForm::SetTop(int top) { widget_->move(Left(), top); }

void TForm::SetWidth(int width)
{
    const int frame = Width() - ClientWidth();
    SetClientSize(std::max(1, width - frame), ClientHeight());
}

int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height(); }

void TForm::SetHeight(int height)
{
    const int frame = Height() - ClientHeight();
    SetClientSize(ClientWidth(), std::max(1, height - frame));
}

void TForm::SetClientSize(int width, int height)
{
    if (sizeable_) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(width, height);
    } else
        widget_->setFixedSize(width, height);
    ClientSizeChanged();
}

void TForm::ClientSizeChanged()
{
    const int oldWidth = laidOutWidth_, oldHeight = laidOutHeight_;
    laidOutWidth_ = ClientWidth();
    laidOutHeight_ = ClientHeight();
    ClientResized(oldWidth, oldHeight);
}

NativeWidget TForm::Widget() const { return widget_; }

HWND TForm::Handle() const { return reinterpret_cast<HWND>(static_cast<QWidget*>(widget_)); }

TControl* TForm::ActiveControl() const
{
    QWidget* focus = widget_->focusWidget();
    for (const auto& c : components_)
        if (auto* control = dynamic_cast<TControl*>(c.get()); control && control->Widget() == focus)
            return control;
    return nullptr;
}

void TForm::Show()
{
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
    modalResult_ = mrNone;
    widget_->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    widget_->hide();
    return modalResult_;
}

void TForm::modalResultSet()
{
    if (modalLoop_)
        modalLoop_->quit();
}

bool TForm::modalLoopRunning() const { return modalLoop_ != nullptr; }

void TForm::setIcon(const String& resourceName) { widget_->setWindowIcon(QIcon(ResourcePixmap(resourceName))); }

void TForm::focusControl(TControl* control, bool forward)
{
    control->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Tab and Shift+Tab follow TabOrder.
void TForm::tabOrderLoaded(const std::vector<TControl*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

// Fixed-size windows: a dialog frame with a close button, or a single
// frame with the chosen title-bar buttons.
void TForm::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogBorder_)
        flags |= Qt::Dialog | Qt::WindowCloseButtonHint;
    else {
        flags |= Qt::Window;
        if (systemMenu_)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minimizeButton_)
            flags |= Qt::WindowMinimizeButtonHint;
        if (maximizeButton_ || sizeable_)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (widget_->windowFlags() & Qt::WindowStaysOnTopHint)
        flags |= Qt::WindowStaysOnTopHint;
    widget_->setWindowFlags(flags);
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
    default: QWidget::mousePressEvent(event); return;
    }
    const QPoint at = event->position().toPoint();
    message.WParam = shiftFromQt(event->modifiers(), event->buttons());
    message.LParam = static_cast<LPARAM>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16));
    event->accept();
    RunHandler([&] { form_->Dispatch(message); });
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    form_->ClientSizeChanged();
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
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
        substituteLayoutFaces();
    }
    std::vector<String> arguments;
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
    return QCoreApplication::instance() ? fromQt(QCoreApplication::applicationFilePath()) : String();
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::showErrorBox(const Exception& error)
{
    QWidget* parent = mainForm_ ? mainForm_->Widget() : nullptr;
    QMessageBox::critical(parent, toQt(title_), toQt(error.Message()));
}

// --- TScreen --------------------------------------------------------------

int TScreen::Width() const
{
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
