// Forms built from form layouts, the application object and the screen.
#pragma once

#include "Classes.h"
#include "Controls.h"
#include "Menus.h"
#include "Native.h"
#include "WinApi.h"

#include <map>
#include <memory>
#include <new>
#include <vector>

namespace ui {

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

enum TPosition { poDesigned, poScreenCenter };
enum TFormBorderStyle { bsSingle, bsDialog, bsSizeable };

// A window built from a form layout. A form class publishes its handlers by
// name, then loads its layout: the loader creates the components, sets
// their properties and binds each event property to the handler of that
// name. Left, Top, Width and Height are the outer bounds of the window;
// ClientWidth and ClientHeight its inside.
class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TComponent* FindComponent(const String& name) const;
    // The component of that name and class; raises EReadError when the
    // layout has none.
    template <class T>
    T* Component(const String& name) const
    {
        if (auto* c = dynamic_cast<T*>(FindComponent(name)))
            return c;
        throw EReadError("Component " + name + " not found in form " + Name());
    }

    String Caption() const;
    void SetCaption(const String& caption);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    TFont* Font() { return font_.get(); }
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    TPosition Position() const { return position_; }
    HWND Handle() const;

    // The control that has the keyboard focus, or null.
    TControl* ActiveControl() const;
    // Moves the focus to the next (or previous) focusable control in tab
    // order after `current`, wrapping around at the ends.
    void SelectNext(TControl* current, bool forward);

    void Show();
    void Hide();
    bool Visible() const;
    // Asks the window to close: runs OnClose; a handler that raises keeps
    // the window open.
    void Close();
    // Shows the form and waits until it closes or a modal result is set.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);

    // Fires OnCreate; the application calls it once the form's constructor
    // has finished.
    void AfterConstruction();

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TMouseEvent OnMouseDown;

    bool SetLayoutProperty(const String& name, const FormValue& value) override;
    bool SetLayoutEvent(const String& name, const TEventHandler& handler) override;

    // Window messages of mouse presses on the form's own background come
    // here; the default handling reports them to OnMouseDown.
    virtual void Dispatch(TMessage& message);

    // The form's native window (for the layer and for tests).
    NativeWidget Widget() const;
    void ClientResized(int oldWidth, int oldHeight);
    // Whether the user may resize the window (BorderStyle bsSizeable).
    bool Sizeable() const { return sizeable_; }
    // Lays the anchored controls out again after the window system resized
    // the client area.
    void ClientSizeChanged();
    // Runs when the window system asks to close the window; false keeps it open.
    bool CloseRequested();
    // The form's components in the order of its layout.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    // The edit fields and buttons that take the focus, in tab order.
    std::vector<TControl*> TabOrderControls(bool focusableOnly) const;
    // Whether ShowModal is waiting for this form.
    bool InModalLoop() const;

    // What the backend keeps of the window; only the backend looks inside.
    struct Native;

protected:
    // Reads the form layout of that name from the program's resources.
    void LoadLayout(const String& resourceName);

    template <class F>
    void Publish(const String& name, void (F::*method)(TObject*))
    {
        handlers_[name] = TNotifyEvent([this, method](TObject* s) { (static_cast<F*>(this)->*method)(s); });
    }
    template <class F>
    void Publish(const String& name, void (F::*method)(TObject*, WORD&, TShiftState))
    {
        handlers_[name] = TKeyEvent(
            [this, method](TObject* s, WORD& k, TShiftState sh) { (static_cast<F*>(this)->*method)(s, k, sh); });
    }
    template <class F>
    void Publish(const String& name, void (F::*method)(TObject*, char16_t&))
    {
        handlers_[name] = TKeyPressEvent([this, method](TObject* s, char16_t& k) { (static_cast<F*>(this)->*method)(s, k); });
    }
    template <class F>
    void Publish(const String& name, void (F::*method)(TObject*, TMouseButton, TShiftState, int, int))
    {
        handlers_[name] = TMouseEvent([this, method](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            (static_cast<F*>(this)->*method)(s, b, sh, x, y);
        });
    }
    template <class F>
    void Publish(const String& name, void (F::*method)(TObject*, TCloseAction&))
    {
        handlers_[name] = TCloseEvent([this, method](TObject* s, TCloseAction& a) { (static_cast<F*>(this)->*method)(s, a); });
    }

private:
    friend class FormLoader;
    // Backend steps of the shared form code.
    void applyWindowFlags();
    void setIcon(const String& resourceName);
    void focusControl(TControl* control, bool forward);
    void tabOrderLoaded(const std::vector<TControl*>& order);
    void modalResultSet();

    std::unique_ptr<Native> native_;
    std::unique_ptr<TFont> font_;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::map<String, TEventHandler> handlers_;
    TPopupMenu* popupMenu_ = nullptr;
    TPosition position_ = poDesigned;
    bool dialogBorder_ = false;
    bool sizeable_ = false;
    // Title-bar buttons of a single-border window: system menu, minimise, maximise.
    bool systemMenu_ = false;
    bool minimizeButton_ = false;
    bool maximizeButton_ = false;
    TModalResult modalResult_ = mrNone;
};

// The application object: the title, the forms, the message loop and the
// standard error box.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Starts the window system once per process.
    void Initialize(int& argc, char** argv);
    String Title() const { return title_; }
    void SetTitle(const String& title);
    // The full path of the running program.
    String ExeName() const;

    // Creates a form of class T; `reference` names the form before its
    // constructor runs. The first form created is the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        void* memory = ::operator new(sizeof(T));
        reference = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        adopt(std::unique_ptr<TForm>(reference));
        reference->AfterConstruction();
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until the last window closes.
    void Run();
    void ProcessMessages();

    // The standard error box: the message, with the title as caption. When
    // OnException is set it receives the exception instead.
    void ShowException(const Exception& error);
    std::function<void(const Exception& error)> OnException;

    // Whether regional format changes announced by the system are reloaded.
    bool UpdateFormatSettings = true;

    // Destroys the forms (for tests that build several in one process).
    void DestroyForms();

private:
    void adopt(std::unique_ptr<TForm> form);
    void showErrorBox(const Exception& error);
    String title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// The primary screen.
class TScreen {
public:
    int Width() const;
    int Height() const;
    // Headless tests pretend a screen size; 0 x 0 goes back to the real one.
    void OverrideSize(int width, int height);

private:
    int width_ = 0;
    int height_ = 0;
};

extern TScreen* Screen;

} // namespace ui
