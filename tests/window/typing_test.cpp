// What the seven fields show, key for key, for the same typing on every
// backend: each case types into fields and presses keys as a person does,
// then compares the seven texts and the field that has the focus.
#include "WindowTest.h"

#include <variant>

namespace windowtest {
namespace {

// One step of typing: text into a named field (after a click into it), text
// where the focus is, or a key where the focus is.
struct Into {
    const char* field;
    const char* text;
};
struct Here {
    const char* text;
};
using Step = std::variant<Into, Here, Key, TMenuItem* TForm1::*>;

struct TypingCase {
    const char* name;
    std::vector<Step> steps;
    FieldTexts shown;
    const char* focused;
};

std::ostream& operator<<(std::ostream& out, const TypingCase& c) { return out << c.name; }

class Typing : public WindowTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            if (const auto* into = std::get_if<Into>(&step))
                driver::Type(Field(into->field), into->text);
            else if (const auto* here = std::get_if<Here>(&step))
                driver::TypeHere(here->text);
            else if (const auto* key = std::get_if<Key>(&step))
                driver::Press(*key);
            else
                driver::Choose(*(form->*std::get<TMenuItem * TForm1::*>(step)));
        }
    }
};

TEST_P(Typing, FieldsShowTheSameTexts)
{
    Start();
    Run(GetParam().steps);
    EXPECT_EQ(Describe(Shown()), Describe(GetParam().shown));
    EXPECT_EQ(FocusedName(), GetParam().focused);
}

const TypingCase kTypingCases[] = {
    {"DryBulbAndHumidityInSI",
     {Into{"DB", "25"}, Into{"RH", "50"}, Key::Enter},
     {"25.00", "50.00", "0.00988", "13.87", "50.30", "17.89", "0.8580"},
     "X"},
    {"DryBulbAndHumidityInMKS",
     {&TForm1::T_MKS, Into{"DB", "25"}, Into{"RH", "50"}, Key::Enter},
     {"25.00", "50.00", "0.00988", "13.87", "12.01", "17.89", "0.8580"},
     "X"},
    {"DewPointEnterShowsHumidity",
     {Into{"DP", "10"}, Key::Enter},
     {"", "", "0.00763", "10", "", "", ""},
     "H"},
    {"HumidityEnterShowsDewPoint",
     {Into{"X", "0.01"}, Key::Enter},
     {"", "", "0.01", "14.04", "", "", ""},
     "DP"},
    {"DewPointStandsInForHumidity",
     {Into{"DB", "25"}, Into{"DP", "10"}, Key::Enter},
     {"25.00", "38.74", "0.00763", "10.00", "44.56", "15.99", "0.8550"},
     "H"},
    {"EnthalpyAndWetBulbClearTheWindow",
     {Into{"H", "50"}, Into{"WB", "18"}, Key::Enter},
     {"", "", "", "", "", "", ""},
     "RH"},
    {"TypingAfterAResultStartsOver",
     {Into{"DB", "25"}, Into{"RH", "50"}, Key::Enter, Into{"WB", "3"}},
     {"", "", "", "", "", "3", ""},
     "WB"},
    {"BackspaceAfterAResultStartsOver",
     {Into{"DB", "25"}, Into{"RH", "50"}, Key::Enter, Key::Backspace},
     {"", "", "", "", "", "", ""},
     "X"},
    {"CopyKeepsTheResult",
     {Into{"DB", "25"}, Into{"RH", "50"}, Key::Enter, Key::CtrlC, Key::Left, Key::Right},
     {"25.00", "50.00", "0.00988", "13.87", "50.30", "17.89", "0.8580"},
     "X"},
    {"ThreeGivenValuesDoNotCalculate",
     {Into{"DB", "25"}, Into{"RH", "50"}, Into{"X", "0.01"}, Key::Enter},
     {"25", "50", "0.01", "14.04", "", "", ""},
     "DP"},
    {"TextsThatAreNoNumbersDoNotCount",
     {Into{"DB", "1E3"}, Into{"RH", "50"}, Key::Enter, Here{" 5"}, Key::Enter},
     {"1E3", "50", " 5", "", "", "", ""},
     "DP"},
    {"NumberBeyondTheRangeOfADoubleDoesNotCount",
     {Into{"DB", "1e400"}, Into{"RH", "50"}, Key::Enter},
     {"1e400", "50", "", "", "", "", ""},
     "X"},
    {"HumidityOutOfRangeDoesNotCount",
     {Into{"DB", "25"}, Into{"RH", "150"}, Key::Enter},
     {"25", "150", "", "", "", "", ""},
     "X"},
    {"UpAndDownWrapRound",
     {Into{"DB", "1"}, Key::Up, Here{"2"}, Key::Down, Key::Down, Here{"3"}},
     {"1", "3", "", "", "", "", "2"},
     "RH"},
    {"EnterInTheLastFieldGoesToTheFirst",
     {Into{"V", "0.86"}, Key::Enter, Here{"20"}},
     {"20", "", "", "", "", "", "0.86"},
     "DB"},
    {"TabMovesAndSelects",
     {Into{"DB", "25"}, Key::Tab, Here{"50"}, Key::BackTab, Here{"30"}, Key::Tab, Key::Enter},
     {"30.00", "50.00", "0.01331", "18.45", "64.19", "22.00", "0.8772"},
     "X"},
    {"WideResultShowsItsBeginning",
     {Into{"DB", "-80"}, Into{"X", "0.01"}, Key::Enter},
     {"-80.00", "2929933.65", "0.01000", "14.04", "-56.85", "-52.22", "0.5560"},
     "DP"},
};

INSTANTIATE_TEST_SUITE_P(Window, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace windowtest
