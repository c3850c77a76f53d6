/*
 * Typing numbers into DB and RH readies a calculation; pressing Enter then rewrites both with two
 * decimals, fills X and moves the focus to X.
 */
#include "AppFixture.h"

using apptest::AppTest;

TEST_F(AppTest, TypedPairCalculatesOnEnter)
{
    StartWindow({"/JPN"});
    ShowWindow();
    Type(form->DB, "25");
    Type(form->RH, "50");
    EXPECT_TRUE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
    Press(form->RH, Qt::Key_Return);
    EXPECT_EQ(form->DB->Text(), "25.00");
    EXPECT_EQ(form->RH->Text(), "50.00");
    EXPECT_FALSE(form->X->Text().empty());
    EXPECT_EQ(Focused(), form->X);
}
