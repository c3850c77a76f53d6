// Reading the seven fields: which texts are numbers, which fields count,
// the pair code of the two given properties, and the keys of the fields.
#include "FieldText.h"
#include "Main.h"

#include "ui/Clipbrd.h"
#include "ui/SysUtils.h"
#include "ui/WinApi.h"

using namespace ui;

// A field counts only when its text, with a regional comma read as a point,
// is a number (FieldText.h).
bool TForm1::readField(const TEdit* Field, double& Value) const
{
    return hygrel::ReadFieldNumber(Field->Text(), DecimalComma, Value);
}

// The input scan: re-reads every field in a fixed order and decides which
// fields count. The dew point stands in for X only while X does not count.
void TForm1::DBChange(TObject*)
{
    int first = -1;
    int second = -1;
    int count = 0;
    auto countField = [&](int index) {
        if (count == 0)
            first = index;
        else
            second = index;
        ++count;
    };

    if (readField(DB, ValDB))
        countField(0);
    if (readField(RH, ValRH) && ValRH >= 0.0 && ValRH <= 100.0)
        countField(1);
    if (readField(X, ValX))
        countField(2);
    if (first != 2 && second != 2 && readField(DP, ValDP)) {
        double p = 0.0;
        if (Engine.F_DB2PWS(ValDP, p) == 1 && Engine.F_PW2AH(p, ValX) == 1)
            countField(2);
    }
    double typed = 0.0;
    if (readField(H, typed)) {
        ValH = SIUnits ? hygrel::KcalFromTypedKJ(typed) : typed;
        countField(3);
    }
    if (readField(WB, ValWB))
        countField(4);
    if (readField(V, ValV))
        countField(5);

    if (count > 2) {
        CalcReady = false;
    } else {
        PairCode = 10 * first + second;
        CalcReady = count == 2;
    }
}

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
    // The dew point is not looked at.
    const bool filled = !DB->Text().empty() && !RH->Text().empty() && !X->Text().empty() && !H->Text().empty() &&
                        !WB->Text().empty() && !V->Text().empty();
    if (filled) {
        ACClick();
        if (field)
            field->SetFocus();
    }
}

void TForm1::DBKeyPress(TObject* Sender, char16_t& Key)
{
    if (Key != 13)
        return;
    if (CalcReady)
        CALClick();
    Key = 0;
    SelectNext(ActiveControl(), true);

    const auto* field = dynamic_cast<TEdit*>(Sender);
    const String name = field ? field->Name() : String();
    if (name == "X") {
        if (readField(X, ValX) && Engine.F_AH2DP(ValX, ValDP) == 1)
            DP->SetText(PointToComma(FormatFloat(FmtDP, ValDP)));
    } else if (name == "DP") {
        if (readField(DP, ValDP)) {
            double p = 0.0;
            if (Engine.F_DB2PWS(ValDP, p) == 1 && Engine.F_PW2AH(p, ValX) == 1)
                X->SetText(PointToComma(humidityText(ValX)));
        }
    }
}
