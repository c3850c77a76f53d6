// Helpers of the window tests that type into the seven fields and read what
// they show: the fields in tab order, their texts, and a field's text read
// back the way the window reads it.
#pragma once

#include "AppFixture.h"
#include "FieldText.h"
#include "ui/SysUtils.h"

#include <array>
#include <limits>
#include <ostream>
#include <string>

namespace apptest {

// The seven fields in tab order.
inline std::array<TEdit*, 7> Fields(const TForm1& form)
{
    return {form.DB, form.RH, form.X, form.DP, form.H, form.WB, form.V};
}

// The texts of the seven fields in tab order: DB, RH, X, DP, H, WB, V.
struct WindowTexts {
    std::array<std::string, 7> text;
    bool operator==(const WindowTexts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WindowTexts& shown)
{
    const char* names[] = {"DB", "RH", "X", "DP", "H", "WB", "V"};
    for (std::size_t i = 0; i < shown.text.size(); ++i)
        out << (i ? " " : "") << names[i] << "=\"" << shown.text[i] << "\"";
    return out;
}

inline WindowTexts Shown(const TForm1& form)
{
    WindowTexts shown;
    const auto fields = Fields(form);
    for (std::size_t i = 0; i < fields.size(); ++i)
        shown.text[i] = fields[i]->Text();
    return shown;
}

// A field's text as a number the way the window reads it; NaN when it is
// not one.
inline double ReadBack(const TForm1& form, const TEdit* field)
{
    double value = 0.0;
    if (!hygrel::ReadFieldNumber(field->Text(), form.Model().DecimalComma, value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// A typed enthalpy in kJ/kg as the kcal/kg the window keeps: times the
// reciprocal of 4.1868 held in single precision, in extended precision.
inline double KcalOfTypedKJ(double kj)
{
    return static_cast<double>(static_cast<long double>(kj) * 0.23884589645340120605L);
}

// The value members in tab order.
inline std::array<double, 7> Values(const TForm1& form)
{
    return {form.ValDB, form.Model().ValRH, form.Model().ValX, form.Model().ValDP, form.Model().ValH, form.Model().ValWB, form.Model().ValV};
}

// A window started in English and shown, with helpers that type and press
// keys where the focus is, as a person does.
class FieldsTest : public AppTest {
protected:
    // Starts the window; MKS units are chosen from the popup menu's item.
    void Start(bool si = true)
    {
        StartWindow({"/ENG"});
        ShowWindow();
        if (!si)
            form->T_MKS->Click();
        ASSERT_EQ(form->SIUnits, si);
    }
    // A key pressed in the field that has the focus.
    void KeyHere(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TEdit* field = Focused();
        ASSERT_NE(field, nullptr) << "no field has the focus";
        Press(field, key, modifiers);
    }
    void TypeHere(const std::string& text)
    {
        TEdit* field = Focused();
        ASSERT_NE(field, nullptr) << "no field has the focus";
        QTest::keyClicks(field->Widget(), QString::fromStdString(text));
    }
    // Clicks the field and presses Enter in it.
    void EnterIn(TEdit* field)
    {
        QTest::mouseClick(field->Widget(), Qt::LeftButton);
        Press(field, Qt::Key_Return);
    }
    // Types two values and presses Enter in the second field.
    void Calculate(TEdit* first, const std::string& firstText, TEdit* second, const std::string& secondText)
    {
        Type(first, firstText);
        Type(second, secondText);
        ASSERT_TRUE(form->CalcReady) << Shown(*form);
        KeyHere(Qt::Key_Return);
    }
    // The field after `field` in tab order, V wrapping round to DB.
    TEdit* NextOf(const TEdit* field) const
    {
        const auto fields = Fields(*form);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == field)
                return fields[(i + 1) % fields.size()];
        return nullptr;
    }
};

} // namespace apptest
