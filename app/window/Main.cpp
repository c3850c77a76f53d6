// The main window's life: construction, start-up from the command line and
// the saved settings, closing (which saves them), stay-on-top, moving the
// window by its background and the popup-menu switch.
#include "Main.h"

#include "ChartWindow.h"
#include "Hygrelabout.h"
#include "PressureBox.h"
#include "ProcessBox.h"
#include "ui/SysUtils.h"
#include "ui/WinApi.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace ui;

TForm1* Form1 = nullptr;

TForm1::~TForm1() = default;

// Handlers are published before LoadLayout so that the layout's events can name them.
TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    Publish("FormCreate", &TForm1::FormCreate);
    Publish("FormClose", &TForm1::FormClose);
    Publish("FormMouseDown", &TForm1::FormMouseDown);
    Publish("L_DBMouseDown", &TForm1::L_DBMouseDown);
    Publish("DBMouseDown", &TForm1::DBMouseDown);
    Publish("DBChange", &TForm1::DBChange);
    Publish("DBKeyDown", &TForm1::DBKeyDown);
    Publish("DBKeyPress", &TForm1::DBKeyPress);
    Publish("T_MKSClick", &TForm1::T_MKSClick);
    Publish("T_SIClick", &TForm1::T_SIClick);
    Publish("StayTopClick", &TForm1::StayTopClick);
    Publish("AboutClick", &TForm1::AboutClick);
    Publish("PressureClick", &TForm1::PressureClick);
    Publish("ChartClick", &TForm1::ChartClick);
    Publish("ProcessClick", &TForm1::ProcessClick);
    LoadLayout("Main");
    bindComponents();

    // From here on every number is formatted and parsed with a point;
    // DecimalComma alone remembers the regional comma.
    model_.DecimalComma = FormatSettings.DecimalSeparator == ',';
    // Regional updates are turned off before the separator is forced to a point, so a later change
    // of the system settings cannot bring the comma back.
    Application->UpdateFormatSettings = false;
    FormatSettings.DecimalSeparator = '.';
}

void TForm1::bindComponents()
{
    L_DB = Component<TLabel>("L_DB");
    L_RH = Component<TLabel>("L_RH");
    L_X = Component<TLabel>("L_X");
    L_DP = Component<TLabel>("L_DP");
    Label8 = Component<TLabel>("Label8");
    L_H = Component<TLabel>("L_H");
    L_WB = Component<TLabel>("L_WB");
    L_V = Component<TLabel>("L_V");
    TopL = Component<TLabel>("TopL");
    NoticeFront = Component<TLabel>("NoticeFront");
    NoticeBack = Component<TLabel>("NoticeBack");
    DB = Component<TEdit>("DB");
    RH = Component<TEdit>("RH");
    X = Component<TEdit>("X");
    DP = Component<TEdit>("DP");
    H = Component<TEdit>("H");
    WB = Component<TEdit>("WB");
    V = Component<TEdit>("V");
    PopupMenu1 = Component<TPopupMenu>("PopupMenu1");
    T_MKS = Component<TMenuItem>("T_MKS");
    T_SI = Component<TMenuItem>("T_SI");
    StayTop = Component<TMenuItem>("StayTop");
    Pressure = Component<TMenuItem>("Pressure");
    Chart = Component<TMenuItem>("Chart");
    Process = Component<TMenuItem>("Process");
    About = Component<TMenuItem>("About");
}

void TForm1::FormCreate(TObject*)
{
    // unitValue starts at 1. With no saved key, or with any read failing before "SI", the window
    // therefore starts in SI units.
    int unitValue = 1;
    LangCode.clear();

    // A first argument /ENG or /JPN, in any letter case, picks the language. Anything else falls
    // back to the system locale, where 1041 gives JPN and every other value ENG.
    if (ParamCount() >= 1) {
        const String first = AnsiUpperCase(ParamStr(1));
        if (first == "/ENG")
            LangCode = "ENG";
        else if (first == "/JPN")
            LangCode = "JPN";
    }
    if (LangCode.empty())
        LangCode = GetSystemDefaultLCID() == 1041 ? "JPN" : "ENG";

    SetLanguageTexts();

    auto registry = std::make_unique<TRegistry>(KEY_ALL_ACCESS);
    registry->SetRootKey(HKEY_CURRENT_USER);
    // false does not create the key. On a first run nothing is read and the window is centred.
    const bool opened = registry->OpenKey(kSettingsKey, false);
    if (opened)
        placeWindowFromSettings(*registry, unitValue);
    else
        centreWindow();

    // Any saved value other than 1, including 0, selects MKS.
    if (unitValue == 1)
        T_SIClick(this);
    else
        T_MKSClick(this);

    if (opened) {
        try {
            // OFFClick writes this value as the integer 0 or 1.
            if (registry->ReadBool("StayTop")) {
                StayTop->SetChecked(true);
                setTopmost(true);
            }
        } catch (...) {
            // A missing or unreadable value leaves stay-on-top off.
        }
    }

    if (opened)
        readPressureAndChartPlace(*registry);

    // The display formats are set once the unit system is chosen, and the fields are then cleared.
    // The registry is closed before the chart window is made.
    model_.SetDisplayFormats();
    model_.ClearValues();
    registry.reset();

    // The notice is centred in the client area. NoticeFront sits one pixel up and to the left of
    // NoticeBack, so the two labels overlap with that offset.
    NoticeBack->SetLeft(static_cast<int>((ClientWidth() - NoticeBack->Width()) * 0.5));
    NoticeFront->SetLeft(NoticeBack->Left() - 1);
    NoticeFront->SetTop(NoticeBack->Top() - 1);

    createChartWindow();
}

// The saved place, kept on the screen by the saved size; then the unit
// system. The first read that fails abandons the rest, the place included.
void TForm1::placeWindowFromSettings(TRegistry& Registry, int& UnitValue)
{
    try {
        // Sums in 64 bits: absurd saved numbers must not wrap around and
        // put the window out of reach.
        std::int64_t top = Registry.ReadInteger("Top");
        std::int64_t left = Registry.ReadInteger("Left");
        const std::int64_t width = Registry.ReadInteger("Width");
        const std::int64_t height = Registry.ReadInteger("Height");
        const std::int64_t screenWidth = Screen->Width();
        const std::int64_t screenHeight = Screen->Height();
        // For example, on a 1920-wide screen a saved left of 1800 with a width of 400 becomes
        // 1520. A window wider than the screen gets a negative left, which the clamp below sets to
        // 0 so that the top-left corner stays reachable.
        if (screenWidth < left + width)
            left = screenWidth - width;
        if (screenHeight < top + height)
            top = screenHeight - height;
        if (left < 0)
            left = 0;
        if (top < 0)
            top = 0;
        // Only the position is applied; the saved width and height serve only to keep it on the
        // screen.
        SetTop(static_cast<int>(top));
        SetLeft(static_cast<int>(left));
        // The unit system is read last, so a failure in any earlier read leaves UnitValue at 1.
        UnitValue = Registry.ReadInteger("SI");
    } catch (...) {
        // Nothing is reported: the window keeps what was applied so far.
    }
}

void TForm1::centreWindow()
{
    SetTop(static_cast<int>((Screen->Height() - Height()) * 0.5));
    SetLeft(static_cast<int>((Screen->Width() - Width()) * 0.5));
}

// Closing always goes through OFFClick, which saves the settings and ends the process.
void TForm1::FormClose(TObject*, TCloseAction&) { OFFClick(this); }

void TForm1::OFFClick(TObject*)
{
    auto registry = std::make_unique<TRegistry>(KEY_ALL_ACCESS);
    registry->SetRootKey(HKEY_CURRENT_USER);
    // true creates the key on the first close; FormCreate opens it without creating it.
    registry->OpenKey(kSettingsKey, true);
    registry->WriteInteger("Top", Top());
    registry->WriteInteger("Left", Left());
    registry->WriteInteger("Width", Width());
    registry->WriteInteger("Height", Height());
    registry->WriteInteger("SI", model_.SIUnits ? 1 : 0);
    registry->WriteInteger("StayTop", StayTop->Checked() ? 1 : 0);
    writePressureAndChartPlace(*registry);
    registry.reset();
    // The process ends here with exit status 1, right after the key is closed, so the close never
    // returns to the framework.
    std::exit(1);
}

void TForm1::setTopmost(bool On)
{
    // SWP_NOSIZE and SWP_NOMOVE make the zero position and size ignored, so only the z-order
    // changes.
    SetWindowPos(Handle(), On ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

void TForm1::StayTopClick(TObject*)
{
    // The menu check and the z-order are switched together, so the check always matches the
    // window's state.
    if (StayTop->Checked()) {
        setTopmost(false);
        StayTop->SetChecked(false);
    } else {
        setTopmost(true);
        StayTop->SetChecked(true);
    }
}

void TForm1::Dispatch(TMessage& Message)
{
    // A left press that reaches the form itself starts a drag; every other message goes to the
    // base dispatch.
    if (Message.Msg == WM_LBUTTONDOWN)
        DragWindow(Message);
    else
        TForm::Dispatch(Message);
}

// The move command with the low bits 2 moves the window with the mouse at
// once. The press itself goes no further.
void TForm1::DragWindow(TMessage&) { SendMessageA(Handle(), WM_SYSCOMMAND, 0xF012, 0); }

// A press on the background or on the DB label lets a right click open the popup menu. A press
// inside the DB field turns that off again.
void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { PopupMenu1->SetAutoPopup(true); }
void TForm1::L_DBMouseDown(TObject*, TMouseButton, TShiftState, int, int) { PopupMenu1->SetAutoPopup(true); }
void TForm1::DBMouseDown(TObject*, TMouseButton, TShiftState, int, int) { PopupMenu1->SetAutoPopup(false); }

void TForm1::AboutClick(TObject*)
{
    // Only English changes the box's font and sizes. Because AboutBox is one shared box, these
    // settings stay for every later opening.
    if (LangCode == "ENG") {
        AboutBox->Font()->SetCharset(ANSI_CHARSET);
        AboutBox->Font()->SetName("Microsoft Sans Serif");
        AboutBox->SetCaption("Version information");
        AboutBox->Lt1->Font()->SetSize(9);
        AboutBox->Lt2->Font()->SetSize(8);
        AboutBox->Lcp1->Font()->SetSize(8);
        AboutBox->Lcp2->Font()->SetSize(8);
        AboutBox->Lurl->Font()->SetSize(8);
    }
    AboutBox->ShowModal();
}
