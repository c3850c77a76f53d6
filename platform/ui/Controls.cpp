/*
 * Backs the controls with Qt widgets. Each TControl reads and writes position, size, visibility
 * and font straight from the widget it was built with, and keeps only a few settings itself, such
 * as anchors, alignment, tab order and modal result. Layout loading calls SetLayoutProperty and
 * SetLayoutEvent, and each class tries its own names before TControl's. The widget subclasses at
 * the end turn Qt's mouse, key and focus events into the controls' events, running every handler
 * through RunHandler.
 */
#include "Controls.h"

#include "FormResources.h"
#include "LayoutValues.h"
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
// The reverse conversion, also rounded, so a round trip is not exact: 8 points give 10.67, rounded
// to 11 pixels, and 11 pixels give 8.25, rounded back to 8.
int pointsOfPixels(int pixels) { return static_cast<int>(std::lround(pixels * 72.0 / 96.0)); }

bool isFontProperty(const String& name) { return name.rfind("Font.", 0) == 0; }

// Applies a "Font.*" property of a layout; false for an unknown one.
bool setFontProperty(TFont& font, const String& name, const FormValue& value)
{
    const String part = name.substr(5);
    if (part == "Name")
        font.SetName(layout::text(name, value));
    else if (part == "Height")
        font.SetHeight(layout::integer(name, value));
    else if (part == "Size")
        font.SetSize(layout::integer(name, value));
    else if (part == "Color")
        font.SetColor(layout::color(name, value));
    else if (part == "Charset")
        font.SetCharset(layout::charset(name, value));
    else if (part == "Style") {
        // The set replaces both flags, so an empty set clears bold and underline. Italic and
        // strike-out are accepted but ignored, and any other name refuses the property before the
        // font changes.
        bool bold = false, underline = false;
        for (const String& style : layout::set(name, value)) {
            if (style == "fsBold")
                bold = true;
            else if (style == "fsUnderline")
                underline = true;
            else if (style != "fsItalic" && style != "fsStrikeOut")
                return false;
        }
        font.SetBold(bold);
        font.SetUnderline(underline);
    } else
        return false;
    return true;
}

} // namespace

bool setFontLayoutProperty(TFont& font, const String& name, const FormValue& value)
{
    return isFontProperty(name) && setFontProperty(font, name, value);
}

// --- TFont ----------------------------------------------------------------

String TFont::Name() const { return fromQt(widget_->font().family()); }

void TFont::SetName(const String& face)
{
    // Every setter copies the widget's current font, changes one attribute and writes it back
    // through apply, so the other attributes are kept.
    QFont f = widget_->font();
    f.setFamily(toQt(face));
    apply(f);
}

// Returns the height negative, as layouts write it. A font set in pixels answers directly, so
// pixel size 12 gives -12. For a font set in points, pixelSize is not positive; its point size is
// rounded and converted, so 9 points give -12.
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
    // The sign is ignored and 0 becomes 1, so heights 12 and -12 both give a 12-pixel font.
    f.setPixelSize(std::max(1, std::abs(height)));
    apply(f);
}

// Derived from Height, so it goes through pixels: a 12-pixel font gives 9 points.
int TFont::Size() const { return pointsOfPixels(-Height()); }

// Sizes below 1 point become 1 point, so SetSize(0) sets a 1-pixel font, since 1.33 pixels round
// to 1.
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
    // color_ keeps the colour as given, while the widget gets the converted QColor in three
    // palette roles: WindowText for labels, Text for edit fields and ButtonText for buttons. This
    // setter does not go through apply, so OnChange does not run.
    color_ = color;
    QPalette palette = widget_->palette();
    const QColor c = colorOf(color, palette);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
    widget_->setPalette(palette);
}

void TFont::apply(const QFont& font)
{
    // The font is written first, so an OnChange handler such as a label's re-fit measures with the
    // new font.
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

void TControl::SetAnchors(TAnchors anchors) { anchors_ = anchors; }
// isHidden reflects the control's own flag, so a control counts as visible before its form is
// shown.
bool TControl::Visible() const { return !widget_->isHidden(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }

void TControl::ParentResized(int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    // Per axis: anchored on both sides, the size changes by the difference; on the far side only,
    // the position does; on neither, the position changes by half. Example: height 300 to 260
    // gives dy = -40, so top+bottom shrinks the control by 40, bottom alone moves it up 40, and
    // neither moves it up 20.
    int left = Left(), top = Top(), width = Width(), height = Height();
    const int dx = newWidth - oldWidth, dy = newHeight - oldHeight;
    if ((anchors_ & akLeft) && (anchors_ & akRight))
        width += dx;
    else if (anchors_ & akRight)
        left += dx;
    else if (!(anchors_ & akLeft))
        left += dx / 2;
    if ((anchors_ & akTop) && (anchors_ & akBottom))
        height += dy;
    else if (anchors_ & akBottom)
        top += dy;
    else if (!(anchors_ & akTop))
        top += dy / 2;
    SetBounds(left, top, width, height);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(this, button, shift, x, y); });
}

// Unknown names return false, and font names return setFontProperty's answer, including its false
// for an unknown part.
bool TControl::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Left")
        SetLeft(layout::integer(name, value));
    else if (name == "Top")
        SetTop(layout::integer(name, value));
    else if (name == "Width")
        SetWidth(layout::integer(name, value));
    else if (name == "Height")
        SetHeight(layout::integer(name, value));
    else if (name == "Anchors")
        SetAnchors(layout::anchors(name, value));
    else if (name == "Visible")
        SetVisible(layout::boolean(name, value));
    else if (name == "ParentFont")
        layout::boolean(name, value); // a control's own font settings always win
    else if (isFontProperty(name))
        return setFontProperty(font_, name, value);
    else
        return false;
    return true;
}

bool TControl::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    return name == "OnMouseDown" && BindLayoutEvent(OnMouseDown, handler);
}

// --- TLabel ---------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner, new LabelWidget(this))
{
    // A change of face, size or style re-fits an auto-sized label; a colour change skips apply and
    // does not.
    Font()->OnChange = [this] { fitText(); };
}

void TLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    fitText();
}

void TLabel::fitText()
{
    if (!autoSize_)
        return;
    const auto* label = static_cast<QLabel*>(Widget());
    // Measures the whole caption as one line with horizontalAdvance; the widget never wraps, and
    // the height stays as it is.
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    int left = Left();
    if (alignment_ == taRightJustify)
        left = Left() + Width() - width;
    else if (alignment_ == taCenter)
        left = Left() + (Width() - width) / 2;
    SetBounds(left, Top(), width, Height());
}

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

bool TLabel::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Caption")
        SetCaption(layout::text(name, value));
    else if (name == "Alignment")
        SetAlignment(layout::alignment(name, value));
    else if (name == "AutoSize")
        SetAutoSize(layout::boolean(name, value));
    else if (name == "Transparent")
        layout::boolean(name, value); // labels never paint a background
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

bool TLabel::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnClick") {
        Widget()->setCursor(Qt::PointingHandCursor);
        return BindLayoutEvent(OnClick, handler);
    }
    return TControl::SetLayoutEvent(name, handler);
}

// --- TEdit ----------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TControl(owner, new EditWidget(this))
{
    // textChanged fires for typed text and for setText alike, so OnChange runs for both.
    QObject::connect(static_cast<QLineEdit*>(Widget()), &QLineEdit::textChanged, [this] {
        if (OnChange)
            RunHandler([this] { OnChange(this); });
    });
}

String TEdit::Text() const { return fromQt(static_cast<QLineEdit*>(Widget())->text()); }

void TEdit::SetText(const String& text)
{
    // An equal text returns before the widget is touched, so OnChange does not run.
    if (Text() == text)
        return;
    static_cast<QLineEdit*>(Widget())->setText(toQt(text));
}

// isVisibleTo checks visibility relative to the field's own window, so an enabled field answers
// true even before that window is shown.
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

bool TEdit::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Text")
        SetText(layout::text(name, value));
    else if (name == "TabOrder")
        SetTabOrder(layout::integer(name, value));
    else if (name == "AutoSize" || name == "Ctl3D")
        layout::boolean(name, value); // fixed size, 3-D border: the field's only look
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

bool TEdit::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnChange")
        return BindLayoutEvent(OnChange, handler);
    if (name == "OnKeyDown")
        return BindLayoutEvent(OnKeyDown, handler);
    if (name == "OnKeyPress")
        return BindLayoutEvent(OnKeyPress, handler);
    return TControl::SetLayoutEvent(name, handler);
}

// --- TButton --------------------------------------------------------------

TButton::TButton(TComponent* owner) : TControl(owner, new QPushButton())
{
    Widget()->setFocusPolicy(Qt::StrongFocus);
    // A user click and a direct call to Click take the same path, so both run OnClick and pass on
    // the modal result.
    QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] { Click(); });
}

String TButton::Caption() const { return fromQt(static_cast<QPushButton*>(Widget())->text()); }
void TButton::SetCaption(const String& caption) { static_cast<QPushButton*>(Widget())->setText(toQt(caption)); }

void TButton::Click()
{
    if (OnClick)
        RunHandler([this] { OnClick(this); });
    if (modalResult_ != mrNone)
        if (auto* form = dynamic_cast<TForm*>(Owner()))
            form->SetModalResult(modalResult_);
}

bool TButton::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Caption")
        SetCaption(layout::text(name, value));
    else if (name == "ModalResult")
        SetModalResult(layout::integer(name, value));
    else if (name == "TabOrder")
        tabOrder_ = layout::integer(name, value);
    else if (name == "Default") {
        static_cast<QPushButton*>(Widget())->setDefault(layout::boolean(name, value));
        static_cast<QPushButton*>(Widget())->setAutoDefault(layout::boolean(name, value));
    } else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

bool TButton::SetLayoutEvent(const String& name, const TEventHandler& handler)
{
    if (name == "OnClick")
        return BindLayoutEvent(OnClick, handler);
    return TControl::SetLayoutEvent(name, handler);
}

// --- TImage ---------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner, new ImageWidget(this)) {}

void TImage::LoadPicture(const String& resourceName)
{
    // Looks the name up among the embedded resources. A missing picture throws EReadError naming
    // it and leaves the current picture in place.
    const QPixmap pixmap = ResourcePixmap(resourceName);
    if (pixmap.isNull())
        throw EReadError("Picture " + resourceName + " not found");
    auto* label = static_cast<QLabel*>(Widget());
    label->setPixmap(pixmap);
    // Top-left alignment without scaling keeps the picture at its natural size; the widget's
    // bounds are not changed.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool TImage::HasPicture() const { return !static_cast<QLabel*>(Widget())->pixmap().isNull(); }

bool TImage::SetLayoutProperty(const String& name, const FormValue& value)
{
    if (name == "Picture")
        LoadPicture(layout::text(name, value));
    else if (name == "AutoSize" || name == "Center" || name == "Transparent")
        layout::boolean(name, value); // drawn at natural size from the top left
    else
        return TControl::SetLayoutProperty(name, value);
    return true;
}

// --- The widgets ----------------------------------------------------------

LabelWidget::LabelWidget(TLabel* label) : label_(label)
{
    // The label takes no focus. Plain text shows the caption as written, and no wrapping keeps it
    // on one line, the same line that fitText measures.
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void LabelWidget::mousePressEvent(QMouseEvent* event)
{
    // A press over a label belongs to the label: it never reaches the form
    // (so it does not move the window).
    pressed_ = event->button() == Qt::LeftButton;
    // Every button reaches OnMouseDown, but only a left press arms the click.
    reportMouseDown(label_, event);
    event->accept();
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release inside the label, so dragging off before
    // release cancels it. pressed_ is cleared either way, so a stray release cannot click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && label_->OnClick)
        RunHandler([this] { label_->OnClick(label_); });
}

EditWidget::EditWidget(TEdit* edit) : edit_(edit) { setFocusPolicy(Qt::StrongFocus); }

void EditWidget::keyPressEvent(QKeyEvent* event)
{
    // A key without a virtual-key code (0) skips OnKeyDown. The lambda captures key by reference,
    // so a handler that sets it to 0 consumes the event: it is accepted and reaches neither
    // OnKeyPress nor the field.
    WORD key = virtualKeyOf(event->key(), event->text());
    if (key != 0 && edit_->OnKeyDown) {
        RunHandler([&] { edit_->OnKeyDown(edit_, key, shiftFromQt(event->modifiers())); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    char16_t character = 0;
    // Return and Enter always give the character 13. Other keys give the first UTF-16 unit of
    // their text, and keys without text give 0, which skips OnKeyPress.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        character = 13;
    else if (!event->text().isEmpty())
        character = event->text().at(0).unicode();
    // A character set to 0 by OnKeyPress consumes the key the same way; otherwise the line edit
    // handles it as usual.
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
    // The base handler runs first. Then the whole text is selected unless the focus came from a
    // mouse click, a closing popup or the window becoming active. Example: tabbing into the field
    // selects its text, while clicking into it only places the caret.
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
    // Reports the press, then lets the line edit place the caret or start a selection.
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
