// The seven fields' events: their texts go to the calculator model on every
// change, and their keys are mapped to the model's key rules.
#include "Main.h"

#include "ui/Clipbrd.h"
#include "ui/WinApi.h"

using namespace ui;

namespace {

hygrel::FieldKey FieldKeyOf(WORD Key, TShiftState Shift)
{
    switch (Key) {
    case VK_SHIFT: return hygrel::FieldKey::Shift;
    case VK_CONTROL: return hygrel::FieldKey::Control;
    case VK_LEFT: return hygrel::FieldKey::Left;
    case VK_RIGHT: return hygrel::FieldKey::Right;
    case VK_UP: return hygrel::FieldKey::Up;
    case VK_DOWN: return hygrel::FieldKey::Down;
    case VK_RETURN: return hygrel::FieldKey::Enter;
    default: break;
    }
    if (Key == 'C' && Contains(Shift, ssCtrl))
        return hygrel::FieldKey::Copy;
    return hygrel::FieldKey::Editing;
}

} // namespace

hygrel::FieldTexts TForm1::fieldTexts() const
{
    return {DB->Text(), RH->Text(), X->Text(), DP->Text(), H->Text(), WB->Text(), V->Text()};
}

std::optional<hygrel::Field> TForm1::fieldOf(const TObject* Sender) const
{
    for (const hygrel::Field field : {hygrel::Field::DB, hygrel::Field::RH, hygrel::Field::X, hygrel::Field::DP,
                                      hygrel::Field::H, hygrel::Field::WB, hygrel::Field::V})
        if (Sender == fieldEdit(field))
            return field;
    return std::nullopt;
}

// The input scan runs on every change of a field's text, except for the
// texts the model gave itself: it has already read those.
void TForm1::DBChange(TObject*)
{
    if (!showingModelTexts_)
        model_.Scan(fieldTexts());
}

void TForm1::DBKeyDown(TObject* Sender, WORD& Key, TShiftState Shift)
{
    auto* field = dynamic_cast<TEdit*>(Sender);
    switch (hygrel::RuleOfKeyDown(FieldKeyOf(Key, Shift), fieldTexts())) {
    case hygrel::KeyDownRule::Ignore:
    case hygrel::KeyDownRule::Edit: return;
    case hygrel::KeyDownRule::FocusPrevious: SelectNext(field, false); return;
    case hygrel::KeyDownRule::FocusNext: SelectNext(field, true); return;
    case hygrel::KeyDownRule::CopyText:
        if (field)
            Clipboard()->SetAsText(field->Text());
        return;
    case hygrel::KeyDownRule::ClearThenEdit:
        ACClick();
        if (field)
            field->SetFocus();
        return;
    }
}

// Enter calculates, or shows the dew point of X or the humidity of DP, and
// moves on to the next field.
void TForm1::DBKeyPress(TObject* Sender, char16_t& Key)
{
    if (Key != 13)
        return;
    const std::optional<hygrel::Field> field = fieldOf(Sender);
    const hygrel::EnterRule rule = model_.RuleOfEnterIn(field.value_or(hygrel::Field::DB));
    // The texts are read before Enter's calculation moves the focus.
    const hygrel::FieldTexts texts = fieldTexts();
    if (rule == hygrel::EnterRule::Calculate)
        CALClick();
    Key = 0;
    SelectNext(ActiveControl(), true);
    if (!field)
        return;
    if (rule == hygrel::EnterRule::ShowDewPoint) {
        if (const auto text = model_.DewPointOfHumidityText(texts))
            showText(hygrel::Field::DP, *text);
    } else if (rule == hygrel::EnterRule::ShowHumidity) {
        if (const auto text = model_.HumidityOfDewPointText(texts))
            showText(hygrel::Field::X, *text);
    }
}
