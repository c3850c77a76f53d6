// Handing the given pair to the calculator model and showing the whole
// state, each field in its own format; clearing the window.
#include "Main.h"

#include "ChartWindow.h"

using namespace ui;

int TForm1::CalcPair(int Code) { return model_.ComputePair(Code); }

TEdit* TForm1::fieldEdit(hygrel::Field Field) const
{
    switch (Field) {
    case hygrel::Field::DB: return DB;
    case hygrel::Field::RH: return RH;
    case hygrel::Field::X: return X;
    case hygrel::Field::DP: return DP;
    case hygrel::Field::H: return H;
    case hygrel::Field::WB: return WB;
    case hygrel::Field::V: return V;
    }
    return DB;
}

void TForm1::showText(hygrel::Field Field, const String& Text)
{
    const bool outer = showingModelTexts_;
    showingModelTexts_ = true;
    fieldEdit(Field)->SetText(Text);
    showingModelTexts_ = outer;
}

// In the order the fields have always been written: DB, RH, X, H, WB, V, DP.
void TForm1::showTexts(const hygrel::FieldTexts& Texts)
{
    for (const hygrel::Field field : {hygrel::Field::DB, hygrel::Field::RH, hygrel::Field::X, hygrel::Field::H,
                                      hygrel::Field::WB, hygrel::Field::V, hygrel::Field::DP})
        showText(field, Texts.of(field));
}

// The chart marks the state as the engine computed it, before rounding.
void TForm1::CALClick()
{
    const hygrel::Calculation result = model_.Calculate();
    if (!result.ok()) {
        ACClick();
        return;
    }
    showTexts(result.texts);
    shownState_ = result.state;
    if (chartForm_) {
        const VapcoreState& s = result.state;
        chartForm_->AddState(hygrel::chart::MoistAirState{s.DB, s.RH, s.AH, s.EN, s.SV, s.WB, s.DP});
    }
}

void TForm1::ACClick()
{
    showTexts(model_.Clear());
    shownState_.reset();
    DB->SetFocus();
}
