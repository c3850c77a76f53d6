#include "Controls.h"

#include "FormResources.h"
#include "QtBridge.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace ui {

namespace {

// Pixels for points at the 96 pixels per inch the layouts are drawn at,
// rounded like the class library's MulDiv.
int pixelsOfPoints(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }
int pointsOfPixels(int pixels) { return static_cast<int>(std::lround(pixels * 72.0 / 96.0)); }

} // namespace

// --- TFont ----------------------------------------------------------------

String TFont::Name() const { return fromQt(widget_->font().family()); }

void TFont::SetName(const String& face)
{
    QFont f = widget_->font();
    f.setFamily(toQt(face));
    apply(f);
}

int TFont::Height() const
{
    const QFont f = widget_->font();
    if (f.pixelSize() > 0)
        return -f.pixelSize();
    return -pixelsOfPoints(static_cast<int>(std::lround(f.pointSizeF())));
}

void TFont::SetHeight(int height)
{
    QFont f = widget_->font();
    f.setPixelSize(std::max(1, std::abs(height)));
    apply(f);
}

int TFont::Size() const { return pointsOfPixels(-Height()); }

void TFont::SetSize(int points) { SetHeight(-pixelsOfPoints(std::max(1, points))); }

bool TFont::Bold() const { return widget_->font().bold(); }

void TFont::SetBold(bool on)
{
    QFont f = widget_->font();
    f.setBold(on);
    apply(f);
}

bool TFont::Underline() const { return widget_->font().underline(); }

void TFont::SetUnderline(bool on)
{
    QFont f = widget_->font();
    f.setUnderline(on);
    apply(f);
}

void TFont::SetColor(TColor color)
{
    color_ = color;
    QPalette palette = widget_->palette();
    const QColor c = colorOf(color, palette);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
    widget_->setPalette(palette);
}

TColor TFont::Color() const { return color_; }
int TFont::Charset() const { return charset_; }
void TFont::SetCharset(int charset) { charset_ = charset; }

void TFont::apply(const QFont& font)
{
    widget_->setFont(font);
    if (OnChange)
        OnChange();
}

// --- TControl -------------------------------------------------------------

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget), font_(widget)
{
    // The form's window owns the widget from the start; the form destroys
    // its window before its components.
    if (auto* form = dynamic_cast<TForm*>(owner))
        widget_->setParent(form->Widget());
}

TControl::~TControl() = default;

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int left) { widget_->move(left, Top()); }
void TControl::SetTop(int top) { widget_->move(Left(), top); }
void TControl::SetWidth(int width) { widget_->resize(std::max(0, width), Height()); }
void TControl::SetHeight(int height) { widget_->resize(Width(), std::max(0, height)); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

bool TControl::Visible() const { return !widget_->isHidden(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }

// --- TLabel ---------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, new LabelWidget(this))
{
    Font()->OnChange = [this] { fitText(); };
}

int TLabel::textWidth() const
{
    const auto* label = static_cast<QLabel*>(Widget());
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}

void TLabel::markClickable() { Widget()->setCursor(Qt::PointingHandCursor); }

String TLabel::Caption() const { return fromQt(static_cast<QLabel*>(Widget())->text()); }

void TLabel::SetCaption(const String& caption)
{
    static_cast<QLabel*>(Widget())->setText(toQt(caption));
    fitText();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                               : alignment == taCenter     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    static_cast<QLabel*>(Widget())->setAlignment(horizontal | Qt::AlignTop);
}

// --- TEdit ----------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TControl(owner, new EditWidget(this))
{
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textChanged, [this] {
        if (OnChange)
            RunHandler([this] { OnChange(this); });
    });
}

String TEdit::Text() const { return fromQt(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetText(const String& text)
{
    if (Text() == text)
        return;
    auto* edit = static_cast<QLineEdit*>(Widget());
    edit->setText(toQt(text));
    // A text written by the program shows its beginning: a number wider
    // than the field keeps its first digits in view.
    edit->setCursorPosition(0);
}

bool TEdit::CanFocus() const { return Widget()->isEnabled() && Widget()->isVisibleTo(Widget()->window()); }
bool TEdit::Focused() const { return Widget()->hasFocus(); }

void TEdit::SetFocus()
{
    Widget()->setFocus(Qt::OtherFocusReason);
    // A window that is not active yet delivers no focus event; the field
    // still selects its text as it would on getting the focus.
    if (!Widget()->hasFocus())
        SelectAll();
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(Widget())->selectAll(); }

// --- TButton --------------------------------------------------------------

TButton::TButton(TComponent* owner) : TControl(owner, new QPushButton())
{
    Widget()->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] { Click(); });
}

String TButton::Caption() const { return fromQt(static_cast<QPushButton*>(Widget())->text()); }
void TButton::SetCaption(const String& caption) { static_cast<QPushButton*>(Widget())->setText(toQt(caption)); }

void TButton::SetDefault(bool on)
{
    static_cast<QPushButton*>(Widget())->setDefault(on);
    static_cast<QPushButton*>(Widget())->setAutoDefault(on);
}

// --- TImage ---------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner, new ImageWidget(this)) {}

void TImage::LoadPicture(const String& resourceName)
{
    const QPixmap pixmap = ResourcePixmap(resourceName);
    if (pixmap.isNull())
        throw EReadError("Picture " + resourceName + " not found");
    auto* label = static_cast<QLabel*>(Widget());
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool TImage::HasPicture() const { return !static_cast<QLabel*>(Widget())->pixmap().isNull(); }

// --- The widgets ----------------------------------------------------------

LabelWidget::LabelWidget(TLabel* label) : label_(label)
{
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void LabelWidget::mousePressEvent(QMouseEvent* event)
{
    // A press over a label belongs to the label: it never reaches the form
    // (so it does not move the window).
    pressed_ = event->button() == Qt::LeftButton;
    reportMouseDown(label_, event);
    event->accept();
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && label_->OnClick)
        RunHandler([this] { label_->OnClick(label_); });
}

EditWidget::EditWidget(TEdit* edit) : edit_(edit) { setFocusPolicy(Qt::StrongFocus); }

void EditWidget::keyPressEvent(QKeyEvent* event)
{
    WORD key = virtualKeyOf(event->key(), event->text());
    if (key != 0 && edit_->OnKeyDown) {
        RunHandler([&] { edit_->OnKeyDown(edit_, key, shiftFromQt(event->modifiers())); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    char16_t character = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        character = 13;
    else if (!event->text().isEmpty())
        character = event->text().at(0).unicode();
    if (character != 0 && edit_->OnKeyPress) {
        RunHandler([&] { edit_->OnKeyPress(edit_, character); });
        if (character == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void EditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        selectAll();
    }
}

void EditWidget::mousePressEvent(QMouseEvent* event)
{
    reportMouseDown(edit_, event);
    QLineEdit::mousePressEvent(event);
}

ImageWidget::ImageWidget(TImage* image) : image_(image) { setFocusPolicy(Qt::NoFocus); }

void ImageWidget::mousePressEvent(QMouseEvent* event)
{
    reportMouseDown(image_, event);
    event->accept();
}

} // namespace ui
