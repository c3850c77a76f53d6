// The web page's calculator: keys as the window's fields take them, the
// refusals said, the chart's click, and the answers as the page reads them.
#include "WebAnswers.h"
#include "WebCalculator.h"
#include "WindowTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

extern "C" {
const char* hygrel_web_start(int japanese, int si);
const char* hygrel_web_key(int field, int key, const char* texts);
void hygrel_web_changed(const char* texts);
const char* hygrel_web_chart(double width, double height);
const char* hygrel_web_chart_svg(double width, double height);
}

namespace {

using hygrel::Field;
using hygrel::FieldTexts;
using namespace hygrel::web;

// Types `texts` as the page would (the scan on the change), then presses a
// key in `field`.
KeyAnswer typeThenPress(WebCalculator& calculator, const FieldTexts& texts, Field field, PageKey key)
{
    calculator.Changed(texts);
    return calculator.KeyDown(field, key, texts);
}

TEST(WebCalculator, EnterCalculatesAsTheModelAndTheNextKeyStartsOver)
{
    WebCalculator calculator;
    FieldTexts typed;
    typed.DB = "25";
    typed.RH = "50";
    const KeyAnswer shown = typeThenPress(calculator, typed, Field::RH, PageKey::Enter);

    hygrel::CalculatorModel model;
    model.SIUnits = true;
    model.Scan(typed);
    EXPECT_EQ(shown.action, KeyAction::Show);
    EXPECT_EQ(shown.texts, model.Calculate().texts);
    EXPECT_EQ(shown.focus, Field::X);
    EXPECT_EQ(shown.message, "");
    EXPECT_TRUE(calculator.HasShownState());

    const KeyAnswer next = calculator.KeyDown(Field::WB, PageKey::Editing, shown.texts);
    EXPECT_EQ(next.action, KeyAction::ClearFirst);
    EXPECT_EQ(next.texts, FieldTexts{});
    EXPECT_EQ(next.focus, Field::WB);
    EXPECT_FALSE(calculator.HasShownState());
}

// Up and Down walk the tab order round its ends, as Tab and Shift+Tab do;
// Left, Right and the modifiers go on to the field.
TEST(WebCalculator, ArrowsAndTabsMoveInTheWindowsOrder)
{
    WebCalculator calculator;
    const struct {
        Field from;
        PageKey key;
        KeyAction action;
        Field to;
    } cases[] = {
        {Field::DB, PageKey::Up, KeyAction::Focus, Field::V},      {Field::V, PageKey::Down, KeyAction::Focus, Field::DB},
        {Field::X, PageKey::Down, KeyAction::Focus, Field::DP},    {Field::DP, PageKey::Tab, KeyAction::Focus, Field::H},
        {Field::DB, PageKey::ShiftTab, KeyAction::Focus, Field::V}, {Field::RH, PageKey::Left, KeyAction::Pass, Field::RH},
        {Field::RH, PageKey::Shift, KeyAction::Pass, Field::RH},   {Field::H, PageKey::Copy, KeyAction::Copy, Field::H},
    };
    for (const auto& c : cases) {
        const KeyAnswer a = calculator.KeyDown(c.from, c.key, {});
        EXPECT_EQ(a.action, c.action) << static_cast<int>(c.from) << " " << static_cast<int>(c.key);
        EXPECT_EQ(a.focus, c.to) << static_cast<int>(c.from) << " " << static_cast<int>(c.key);
    }
}

// A pair without a state clears the fields as the window does (the focus
// then after DB) and says why; a value the library refuses does not count,
// and Enter says so, leaving the texts.
TEST(WebCalculator, RefusalsClearAsTheWindowAndSayWhy)
{
    WebCalculator calculator;
    FieldTexts noState;
    noState.RH = "100";
    noState.X = "2.0";
    const KeyAnswer cleared = typeThenPress(calculator, noState, Field::X, PageKey::Enter);
    EXPECT_EQ(cleared.texts, FieldTexts{});
    EXPECT_EQ(cleared.focus, Field::RH);
    EXPECT_EQ(cleared.message, hygrel::StateRefusalText(VAPCORE_NO_STATE, false));
    FieldTexts noChain;
    noChain.H = "50";
    noChain.WB = "17";
    EXPECT_NE(typeThenPress(calculator, noChain, Field::WB, PageKey::Enter).message, "");

    FieldTexts wet;
    wet.DB = "25";
    wet.RH = "150";
    const KeyAnswer refused = typeThenPress(calculator, wet, Field::RH, PageKey::Enter);
    EXPECT_EQ(refused.texts, wet);
    EXPECT_EQ(refused.focus, Field::X);
    EXPECT_EQ(refused.message, "RH: outside 0 to 100 %");

    calculator.SetLanguage(true);
    EXPECT_EQ(typeThenPress(calculator, wet, Field::RH, PageKey::Enter).message, "RH: 0～100 % の外です");
}

// Enter in X shows its dew point, in DP the humidity of saturation there.
TEST(WebCalculator, EnterInXOrDPShowsTheOther)
{
    WebCalculator calculator;
    FieldTexts x;
    x.X = "0.01";
    const KeyAnswer dp = typeThenPress(calculator, x, Field::X, PageKey::Enter);
    EXPECT_FALSE(dp.texts.DP.empty());
    EXPECT_EQ(dp.focus, Field::DP);
    FieldTexts d;
    d.DP = "14";
    const KeyAnswer ah = typeThenPress(calculator, d, Field::DP, PageKey::Enter);
    EXPECT_FALSE(ah.texts.X.empty());
}

// A click inside the plot types its dry bulb and humidity and calculates;
// outside it nothing happens.
TEST(WebCalculator, AChartClickCalculatesThePointsState)
{
    WebCalculator calculator;
    calculator.Chart(800, 600);
    KeyAnswer a;
    EXPECT_FALSE(calculator.ClickChart(2, 2, a));
    ASSERT_TRUE(calculator.ClickChart(300, 400, a));
    EXPECT_EQ(a.action, KeyAction::Show);
    EXPECT_TRUE(hygrel::IsFilled(a.texts));
    EXPECT_EQ(a.focus, Field::DB);
    const std::string chart = ChartJson(calculator.Chart(800, 600), calculator.HasShownState());
    EXPECT_NE(chart.find("\"current\":true"), std::string::npos);
}

std::string formCaption(const std::string& form, const std::string& object)
{
    const std::size_t at = form.find("object " + object + ":");
    const std::size_t caption = form.find("Caption = '", at);
    const std::size_t end = form.find("'\n", caption + 11);
    std::string text = form.substr(caption + 11, end - caption - 11);
    for (std::size_t i = text.find("''"); i != std::string::npos; i = text.find("''", i + 1))
        text.erase(i, 1);
    return text;
}

// The labels the page gives are the window's: the Japanese ones of its form
// layout (the enthalpy's as the unit switch writes it).
TEST(WebCalculator, JapaneseLabelsAreTheFormsOwn)
{
    std::ifstream file(HYGREL_SOURCE_DIR "/resources/Main.form");
    std::stringstream text;
    text << file.rdbuf();
    const std::string form = text.str();
    const std::pair<Field, const char*> labels[] = {{Field::DB, "L_DB"}, {Field::RH, "L_RH"}, {Field::X, "L_X"},
                                                    {Field::DP, "L_DP"}, {Field::WB, "L_WB"}, {Field::V, "L_V"}};
    for (const auto& [field, name] : labels)
        EXPECT_EQ(hygrel::FieldLabel(field, true, true), formCaption(form, name)) << name;
}

TEST(WebAnswers, JsonAndFieldTextsRoundTheirEdges)
{
    EXPECT_EQ(JsonString("a\"b\\c\n\x01°"), "\"a\\\"b\\\\c\\u000a\\u0001°\"");
    const FieldTexts texts = ReadFieldTexts("1\n\n3");
    EXPECT_EQ(texts.DB, "1");
    EXPECT_EQ(texts.RH, "");
    EXPECT_EQ(texts.X, "3");
    EXPECT_EQ(texts.V, "");
    EXPECT_EQ(ReadFieldTexts("a\nb\nc\nd\ne\nf\ng\nh").V, "g");
}

// The C functions the page calls: a bad field or key passes the key on.
TEST(WebExports, AnswerInJson)
{
    EXPECT_NE(std::string(hygrel_web_start(0, 1)).find("\" Dry Bulb Temperature[°C]:\""), std::string::npos);
    EXPECT_EQ(std::string(hygrel_web_key(9, 0, "")), "{\"action\":\"pass\"}");
    hygrel_web_changed("20\n60\n\n\n\n\n");
    const std::string shown = hygrel_web_key(1, 0, "20\n60\n\n\n\n\n");
    EXPECT_EQ(shown.rfind("{\"action\":\"show\",\"texts\":[\"20.00\",\"60.00\"", 0), 0u) << shown;
    EXPECT_EQ(std::string(hygrel_web_chart(640, 480)).rfind("{\"width\":\"640\"", 0), 0u);
    // The saved chart is the window's SVG document, with the state marked.
    const std::string svg = hygrel_web_chart_svg(640, 480);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"640\""), std::string::npos);
    EXPECT_NE(svg.find("class=\"state-point\""), std::string::npos);
}

} // namespace
