#include "Controls.h"

#include "FormResources.h"
#include "KeyRules.h"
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

// Qt keeps the face, size and style in the widget, and passes a form's font
// on to its controls itself; the layer keeps the colour and character set.
struct TFont::Native {
    QWidget* widget;
    TColor color = clWindowText;
    int charset = DEFAULT_CHARSET;
};

namespace {

void applyFont(TFont& font, const QFont& qtFont)
{
    font.Backend().widget->setFont(qtFont);
    if (font.OnChange)
        font.OnChange();
}

} // namespace

TFont::TFont(NativeWidget widget, TFont*) : native_(new Native{widget}) {}
TFont::~TFont() = default;

String TFont::Name() const { return fromQt(native_->widget->font().family()); }

void TFont::SetName(const String& face)
{
    QFont f = native_->widget->font();
    f.setFamily(toQt(face));
    applyFont(*this, f);
}

int TFont::Height() const
{
    const QFont f = native_->widget->font();
    if (f.pixelSize() > 0)
        return -f.pixelSize();
    return -pixelsOfPoints(static_cast<int>(std::lround(f.pointSizeF())));
}

void TFont::SetHeight(int height)
{
    QFont f = native_->widget->font();
    f.setPixelSize(std::max(1, std::abs(height)));
    applyFont(*this, f);
}

int TFont::Size() const { return pointsOfPixels(-Height()); }

void TFont::SetSize(int points) { SetHeight(-pixelsOfPoints(std::max(1, points))); }

bool TFont::Bold() const { return native_->widget->font().bold(); }

void TFont::SetBold(bool on)
{
    QFont f = native_->widget->font();
    f.setBold(on);
    applyFont(*this, f);
}

bool TFont::Underline() const { return native_->widget->font().underline(); }

void TFont::SetUnderline(bool on)
{
    QFont f = native_->widget->font();
    f.setUnderline(on);
    applyFont(*this, f);
}

void TFont::SetColor(TColor color)
{
    native_->color = color;
    QPalette palette = native_->widget->palette();
    const QColor c = colorOf(color, palette);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
    native_->widget->setPalette(palette);
}

TColor TFont::Color() const { return native_->color; }
int TFont::Charset() const { return native_->charset; }
void TFont::SetCharset(int charset) { native_->charset = charset; }

// --- TControl -------------------------------------------------------------

// Qt keeps the control's place and visibility in its widget.
struct TControl::Native {};

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget), font_(widget, nullptr)
{
    // The form's window owns the widget from the start; the form destroys
    // its window before its components.
    if (auto* form = dynamic_cast<TForm*>(owner))
        widget_->setParent(form->Widget());
    font_.OnChange = [this] { FontChanged(); };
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

// A widget follows its font by itself.
void TControl::FontChanged() {}

void TControl::Repaint() const { widget_->update(); }

// --- TLabel ---------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, new LabelWidget(this)) {}

int TLabel::textWidth() const
{
    const auto* label = static_cast<QLabel*>(Widget());
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}

void TLabel::markClickable() { Widget()->setCursor(Qt::PointingHandCursor); }

String TLabel::Caption() const { return caption_; }

void TLabel::SetCaption(const String& caption)
{
    caption_ = caption;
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

TButton::TButton(TComponent* owner) : TControl(owner, new ButtonWidget(this))
{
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

// Qt keeps the picture in the image's widget.
struct TImage::Native {};

TImage::TImage(TComponent* owner) : TControl(owner, new ImageWidget(this)), native_(std::make_unique<Native>()) {}
TImage::~TImage() = default;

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
    if (click)
        label_->Click();
}

EditWidget::EditWidget(TEdit* edit) : edit_(edit) { setFocusPolicy(Qt::StrongFocus); }

// Tab and Shift+Tab go through the key rules like every other key, before
// Qt would move the focus along its own chain.
bool EditWidget::event(QEvent* event)
{
    if (isTabKey(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void EditWidget::keyPressEvent(QKeyEvent* event)
{
    const WORD key = virtualKeyOf(event->key(), event->text());
    if (key != 0 && KeyDown(*edit_, key, shiftFromQt(event->modifiers()))) {
        event->accept();
        return;
    }
    const char16_t typed = characterOf(event);
    char16_t character = typed;
    if (typed != 0 && KeyPress(*edit_, character)) {
        event->accept();
        return;
    }
    if (character != typed) {
        // OnKeyPress put another character in the typed one's place.
        insert(QString(QChar(character)));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (SelectsWholeText(focusCauseOf(event->reason())))
        selectAll();
}

void EditWidget::mousePressEvent(QMouseEvent* event)
{
    reportMouseDown(edit_, event);
    QLineEdit::mousePressEvent(event);
}

ButtonWidget::ButtonWidget(TButton* button) : button_(button) { setFocusPolicy(Qt::StrongFocus); }

bool ButtonWidget::event(QEvent* event)
{
    if (isTabKey(event)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QPushButton::event(event);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    const WORD key = virtualKeyOf(event->key(), event->text());
    if (key != 0 && KeyDown(*button_, key, shiftFromQt(event->modifiers()))) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

ImageWidget::ImageWidget(TImage* image) : image_(image) { setFocusPolicy(Qt::NoFocus); }

void ImageWidget::mousePressEvent(QMouseEvent* event)
{
    reportMouseDown(image_, event);
    event->accept();
}

} // namespace ui
