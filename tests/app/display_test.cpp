// The calculation on Enter as the window shows it: the model's texts in the
// seven fields, the focus afterwards, and the failing pair clearing the
// window. Which texts a pair gives is the model's (tests/model).
#include "WindowFields.h"

using apptest::FieldsTest;
using apptest::KcalOfTypedKJ;
using apptest::Shown;
using apptest::Values;
using apptest::WindowTexts;

namespace {

TEST_F(FieldsTest, DryBulbAndHumidityShowTheWholeStateInTheFieldFormats)
{
    Start();
    Calculate(form->DB, "25", form->RH, "50");

    EXPECT_EQ(Shown(*form), (WindowTexts{{"25.00", "50.00", "0.00988", "13.87", "50.30", "17.89", "0.8580"}}));
    EXPECT_EQ(form->ValDB, 25.0);
    EXPECT_EQ(form->Model().ValRH, 50.0);
    EXPECT_EQ(form->Model().ValX, 0.00988);
    EXPECT_EQ(form->Model().ValH, KcalOfTypedKJ(50.30));
    EXPECT_EQ(form->Model().ValWB, 17.89);
    EXPECT_EQ(form->Model().ValV, 0.8580);
    EXPECT_NEAR(form->Model().ValDP, 13.87, 0.005);
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
    EXPECT_EQ(Focused(), form->X);

    // A further Enter does not calculate again: it is the first editing key
    // after a result and starts a new entry.
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(Shown(*form), WindowTexts{});
}

TEST_F(FieldsTest, EnthalpyWithWetBulbClearsTheWindow)
{
    Start();
    Type(form->H, "50");
    Type(form->WB, "17");
    ASSERT_TRUE(form->CalcReady);
    ASSERT_EQ(form->PairCode, 34);
    KeyHere(Qt::Key_Return);

    EXPECT_EQ(Shown(*form), WindowTexts{});
    for (double value : Values(*form))
        EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, -11);
    // The clear puts the focus on DB and Enter moves it on.
    EXPECT_EQ(Focused(), form->RH);
}

} // namespace
