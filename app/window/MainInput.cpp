// Reading the seven fields into the calculator model, and the keys of the
// fields.
#include "Main.h"

#include "ui/Clipbrd.h"
#include "ui/WinApi.h"

using namespace ui;

hygrel::FieldTexts TForm1::fieldTexts() const
{
    return {DB->Text(), RH->Text(), X->Text(), DP->Text(), H->Text(), WB->Text(), V->Text()};
}

// The input scan runs on every change of any field's text.
void TForm1::DBChange(TObject*) { Scan(fieldTexts()); }

void TForm1::DBKeyDown(TObject* Sender, WORD& Key, TShiftState Shift)
{
    auto* field = dynamic_cast<TEdit*>(Sender);
    switch (Key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_LEFT:
    case VK_RIGHT:
        return;
    case VK_UP:
        SelectNext(field, false);
        return;
    case VK_DOWN:
        SelectNext(field, true);
        return;
    default:
        break;
    }
    if (Key == 'C' && Contains(Shift, ssCtrl)) {
        if (field)
            Clipboard()->SetAsText(field->Text());
        return;
    }
    // The first editing key after a complete result starts a new entry.
    if (IsFilled(fieldTexts())) {
        ACClick();
        if (field)
            field->SetFocus();
    }
}

// Enter calculates when two fields count and moves on. Otherwise Enter in X
// shows the dew point of the typed humidity, and Enter in DP the humidity of
// the typed dew point. After a calculation the fields already show the
// computed state: recomputing X or DP from their rounded texts would show a
// state other than the computed one.
void TForm1::DBKeyPress(TObject* Sender, char16_t& Key)
{
    if (Key != 13)
        return;
    const bool calculates = CalcReady;
    if (calculates)
        CALClick();
    Key = 0;
    SelectNext(ActiveControl(), true);
    if (calculates)
        return;

    const auto* field = dynamic_cast<TEdit*>(Sender);
    const String name = field ? field->Name() : String();
    if (name == "X") {
        if (const auto text = DewPointOfHumidityText(X->Text()))
            DP->SetText(*text);
    } else if (name == "DP") {
        if (const auto text = HumidityOfDewPointText(DP->Text()))
            X->SetText(*text);
    }
}
