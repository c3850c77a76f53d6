// The Qt widgets behind the controls and forms, and the conversions between
// the two worlds. Private to the layer.
#pragma once

#include "Controls.h"
#include "Forms.h"
#include "KeyRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <QPixmap>

namespace ui {

inline QString toQt(const String& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline String fromQt(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return String(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

TShiftState shiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The Windows virtual-key code of a key event (0 for keys without one).
WORD virtualKeyOf(int qtKey, const QString& text);
// The character a key event gives (13 for Enter), or 0.
char16_t characterOf(QKeyEvent* event);
// Whether an event is a press of Tab or Shift+Tab.
bool isTabKey(QEvent* event);
// How a widget got the focus, in the layer's terms.
FocusCause focusCauseOf(Qt::FocusReason reason);
// Reports a press of the left, right or middle button to the control's
// OnMouseDown; other buttons are not reported.
void reportMouseDown(TControl* control, QMouseEvent* event);
QColor colorOf(TColor color, const QPalette& palette);
// A picture of the program's embedded resources ("hygrel" finds the icon).
QPixmap ResourcePixmap(const String& name);

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TForm* form_;
};

class LabelWidget : public QLabel {
public:
    LabelWidget(TLabel* label);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TLabel* label_;
    bool pressed_ = false;
};

class EditWidget : public QLineEdit {
public:
    EditWidget(TEdit* edit);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TEdit* edit_;
};

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(TButton* button);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TButton* button_;
};

class ImageWidget : public QLabel {
public:
    explicit ImageWidget(TImage* image);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TImage* image_;
};

} // namespace ui
