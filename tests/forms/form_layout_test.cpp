// The form-layout reader: values of every kind, the object tree, and the
// texts it must refuse with a message naming the line.
#include "FormLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using ui::FormObject;
using ui::FormValue;
using Kind = FormValue::Kind;

// A form with one property line (possibly spanning lines) between the header
// and "end".
std::string WithProperty(const std::string& lines)
{
    return "object Form1: TForm1\n  " + lines + "\nend\n";
}

// `levels` objects nested in each other, each with a name of its own.
std::string Nested(int levels)
{
    // All headers come first and all "end"s after them, so object i sits on line i + 1. With
    // kMaxFormDepth + 1 levels, the header that goes one level too deep is on line kMaxFormDepth +
    // 1, which is the line DepthBomb expects.
    std::string text;
    // The names O0, O1, … differ, so the check against a second object with the same name can
    // never be what refuses a nested text.
    for (int i = 0; i < levels; ++i)
        text += "object O" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < levels; ++i)
        text += "end\n";
    return text;
}

// Only the field that matches `kind` is compared: `integer` for Integer, `text` for Identifier and
// String, `items` for Set. The other fields are left zero or empty.
struct ValueCase {
    const char* what;
    std::string lines;
    Kind kind;
    long long integer;
    std::string text;
    std::vector<std::string> items;
};

class FormValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormValueTest, ReadsTheValueOfTheProperty)
{
    // Each case is parsed as the form's only property, so the parse must succeed and leave `error`
    // empty.
    const ValueCase& c = GetParam();
    FormObject root;
    std::string error;
    ASSERT_TRUE(ui::ParseFormLayout(WithProperty(c.lines), root, error)) << error;
    EXPECT_TRUE(error.empty());
    // More than one property would mean a value's continuation, such as a set over lines or a
    // string after "+", was read as a new property.
    ASSERT_EQ(root.properties.size(), 1u);
    const FormValue& v = root.properties[0].second;
    EXPECT_EQ(v.kind, c.kind);
    // The switch has no default, so a kind not listed is checked only by the comparison of `kind`
    // above.
    switch (c.kind) {
    case Kind::Integer:
        EXPECT_EQ(v.integer, c.integer);
        break;
    case Kind::Identifier:
    case Kind::String:
        EXPECT_EQ(v.text, c.text);
        break;
    case Kind::Set:
        EXPECT_EQ(v.items, c.items);
        break;
    }
}

// The parameter name comes from `what`. It must be unique only within one instantiation, which is
// why "Plain" and "Empty" can recur under different prefixes.
std::string Name(const ::testing::TestParamInfo<ValueCase>& info) { return info.param.what; }

// "$" starts a hexadecimal number, for example $0411 = 4·256 + 1·16 + 1 = 1041. A sign may stand
// before the "$". Both ends of the long long range must be accepted, including -$8000000000000000,
// whose magnitude on its own is one above the largest positive value.
INSTANTIATE_TEST_SUITE_P(
    Integers, FormValueTest,
    ::testing::Values(ValueCase{"Plain", "Left = 168", Kind::Integer, 168, {}, {}},
                      ValueCase{"Negative", "Font.Height = -12", Kind::Integer, -12, {}, {}},
                      ValueCase{"Plus", "Tag = +7", Kind::Integer, 7, {}, {}},
                      ValueCase{"Zero", "TabOrder = 0", Kind::Integer, 0, {}, {}},
                      ValueCase{"Hex", "Tag = $0411", Kind::Integer, 1041, {}, {}},
                      ValueCase{"HexLowerCase", "Color = $00ff00", Kind::Integer, 0xFF00, {}, {}},
                      ValueCase{"NegativeHex", "Tag = -$10", Kind::Integer, -16, {}, {}},
                      ValueCase{"Largest", "Tag = 9223372036854775807", Kind::Integer, 9223372036854775807LL, {}, {}},
                      ValueCase{"Smallest", "Tag = -9223372036854775808", Kind::Integer, -9223372036854775807LL - 1, {}, {}},
                      ValueCase{"SmallestHex", "Tag = -$8000000000000000", Kind::Integer, -9223372036854775807LL - 1, {}, {}},
                      ValueCase{"NoBlanks", "Left=5", Kind::Integer, 5, {}, {}}),
    Name);

// A dotted name such as Form1.Action1 stays one identifier, and blanks or tabs after the value are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, FormValueTest,
    ::testing::Values(ValueCase{"Enumeration", "Alignment = taRightJustify", Kind::Identifier, 0, "taRightJustify", {}},
                      ValueCase{"Boolean", "AutoSize = False", Kind::Identifier, 0, "False", {}},
                      ValueCase{"Handler", "OnChange = DBChange", Kind::Identifier, 0, "DBChange", {}},
                      ValueCase{"Underscore", "OnMouseDown = L_DBMouseDown", Kind::Identifier, 0, "L_DBMouseDown", {}},
                      ValueCase{"Dotted", "Action = Form1.Action1", Kind::Identifier, 0, "Form1.Action1", {}},
                      ValueCase{"TrailingBlanks", "Color = clBtnFace  \t", Kind::Identifier, 0, "clBtnFace", {}}),
    Name);

// Set elements are separated by commas with or without blanks and may continue over several lines.
// An empty set, with or without a blank inside, gives no items.
INSTANTIATE_TEST_SUITE_P(
    Sets, FormValueTest,
    ::testing::Values(ValueCase{"Empty", "Anchors = []", Kind::Set, 0, {}, {}},
                      ValueCase{"EmptyWithBlank", "Anchors = [ ]", Kind::Set, 0, {}, {}},
                      ValueCase{"One", "Font.Style = [fsBold]", Kind::Set, 0, {}, {"fsBold"}},
                      ValueCase{"Several", "Anchors = [akLeft, akTop,akRight]", Kind::Set, 0, {},
                                {"akLeft", "akTop", "akRight"}},
                      ValueCase{"OverLines", "BorderIcons = [\n    biSystemMenu,\n    biMinimize]", Kind::Set, 0, {},
                                {"biSystemMenu", "biMinimize"}}),
    Name);

// A doubled quote inside quotes stands for one quote. #n is a code point, in decimal or as #$ hex,
// written out as UTF-8: #176 gives two bytes and #1114111 (U+10FFFF) gives four. A high and low
// surrogate pair is joined into one code point: #55357#56832 is (0xD83D−0xD800)·0x400 +
// (0xDE00−0xDC00) + 0x10000 = U+1F600. Pieces are joined when they touch or by "+", across CRLF
// and blank lines. Comment marks inside quotes are plain text.
INSTANTIATE_TEST_SUITE_P(
    Strings, FormValueTest,
    ::testing::Values(
        ValueCase{"Plain", "Caption = 'Hygrel'", Kind::String, 0, "Hygrel", {}},
        ValueCase{"Empty", "Text = ''", Kind::String, 0, "", {}},
        ValueCase{"DoubledQuote", "Caption = 'kg/kg'''", Kind::String, 0, "kg/kg'", {}},
        ValueCase{"OnlyAQuote", "Caption = ''''", Kind::String, 0, "'", {}},
        ValueCase{"Utf8KeptAsItIs", "Caption = '二つの状態値を入力(101.325kPa)'", Kind::String, 0,
                  "二つの状態値を入力(101.325kPa)", {}},
        ValueCase{"CodesAndQuotedPieces", "Caption = #12539'乾球温度 DB['#8451']：'", Kind::String, 0,
                  "・乾球温度 DB[℃]：", {}},
        ValueCase{"HexCodes", "Caption = #$41#66", Kind::String, 0, "AB", {}},
        ValueCase{"LineEndCodes", "Caption = 'a'#13#10'b'", Kind::String, 0, "a\r\nb", {}},
        ValueCase{"NulCode", "Caption = 'a'#0'b'", Kind::String, 0, std::string("a\0b", 3), {}},
        ValueCase{"TwoByteCode", "Caption = #176", Kind::String, 0, "\xC2\xB0", {}},
        ValueCase{"LastCodePoint", "Caption = #1114111", Kind::String, 0, "\xF4\x8F\xBF\xBF", {}},
        ValueCase{"SurrogatePair", "Caption = #55357#56832", Kind::String, 0, "\xF0\x9F\x98\x80", {}},
        ValueCase{"LeadingZeros", "Caption = #0065", Kind::String, 0, "A", {}},
        ValueCase{"TabInside", "Caption = 'a\tb'", Kind::String, 0, "a\tb", {}},
        ValueCase{"ContinuedOnNextLine", "Caption = 'first, ' +\n    'second'", Kind::String, 0, "first, second", {}},
        ValueCase{"ContinuedSeveralTimes", "Hint = 'a' +\n 'b' +\r\n\n #67", Kind::String, 0, "abC", {}},
        ValueCase{"PlusOnOneLine", "Caption = 'a' + #66 + 'c'", Kind::String, 0, "aBc", {}},
        ValueCase{"CommentLookalike", "Caption = '// { not a comment }'", Kind::String, 0, "// { not a comment }",
                  {}}),
    Name);

// An object's line is the 1-based line of its "object" header. Children keep the order of the
// text, and a property written after the children still belongs to the enclosing object.
TEST(FormLayout, KeepsObjectsAndPropertiesInTheOrderOfTheText)
{
    const std::string text = "object Form1: TForm1\n"
                             "  Left = 168\n"
                             "  Caption = 'Hygrel'\n"
                             "  Font.Style = [fsBold]\n"
                             "  object L_DB: TLabel\n"
                             "    Caption = 'x'\n"
                             "  end\n"
                             "  object PopupMenu1: TPopupMenu\n"
                             "    object T_MKS: TMenuItem\n"
                             "    end\n"
                             "    object T_SI: TMenuItem\n"
                             "      Checked = True\n"
                             "    end\n"
                             "  end\n"
                             "  OnCreate = FormCreate\n"
                             "end\n";
    FormObject root;
    std::string error;
    ASSERT_TRUE(ui::ParseFormLayout(text, root, error)) << error;
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    // The header is the first line of the text.
    EXPECT_EQ(root.line, 1);
    ASSERT_EQ(root.properties.size(), 4u);
    EXPECT_EQ(root.properties[0].first, "Left");
    EXPECT_EQ(root.properties[1].first, "Caption");
    EXPECT_EQ(root.properties[2].first, "Font.Style");
    EXPECT_EQ(root.properties[3].first, "OnCreate");  // after the children, still the form's own
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "L_DB");
    // L_DB's header is the fifth line of the text.
    EXPECT_EQ(root.children[0].line, 5);
    const FormObject& menu = root.children[1];
    EXPECT_EQ(menu.className, "TPopupMenu");
    ASSERT_EQ(menu.children.size(), 2u);
    EXPECT_EQ(menu.children[0].name, "T_MKS");
    EXPECT_TRUE(menu.children[0].properties.empty());
    EXPECT_EQ(menu.children[1].name, "T_SI");
    EXPECT_EQ(menu.children[1].line, 11);
}

// find matches a whole property name regardless of letter case, and a dotted name is never split
// into parts. findObject also matches the root itself and reaches a grandchild such as StayTop.
TEST(FormLayout, FindsPropertiesAndObjectsIgnoringLetterCase)
{
    const std::string text = "object Form1: TForm1\n"
                             "  Font.Name = 'Tahoma'\n"
                             "  object PopupMenu1: TPopupMenu\n"
                             "    object StayTop: TMenuItem\n"
                             "      Caption = 'a'\n"
                             "    end\n"
                             "  end\n"
                             "  object Other: TLabel\n"
                             "  end\n"
                             "end\n";
    FormObject root;
    std::string error;
    ASSERT_TRUE(ui::ParseFormLayout(text, root, error)) << error;
    ASSERT_NE(root.find("font.name"), nullptr);
    EXPECT_EQ(root.find("FONT.NAME")->text, "Tahoma");
    // Neither the part before the dot nor the part after it matches "Font.Name".
    EXPECT_EQ(root.find("Font"), nullptr);
    EXPECT_EQ(root.find("Name"), nullptr);
    EXPECT_EQ(root.findObject("form1"), &root);
    const FormObject* item = root.findObject("STAYTOP");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->find("Caption")->text, "a");
    EXPECT_EQ(root.findObject("Other"), &root.children[1]);
    EXPECT_EQ(root.findObject("Missing"), nullptr);
}

// Every variant must give the same tree as the plain text: CRLF line ends, a UTF-8 byte order
// mark, no final newline, keywords in any letter case, blanks around ":" or none, tab indents, and
// blank lines before and after.
TEST(FormLayout, ReadsLineEndsByteOrderMarkKeywordCaseAndBlankLinesAlike)
{
    const std::string unix = "object A: TA\n  Left = 1\n  object B: TB\n  end\nend\n";
    const std::string variants[] = {
        "object A: TA\r\n  Left = 1\r\n  object B: TB\r\n  end\r\nend\r\n",
        "\xEF\xBB\xBFobject A: TA\n  Left = 1\n  object B: TB\n  end\nend",
        "\n\nOBJECT A : TA\n\n\tLeft=1\n  Object B:TB\n  END\nEnd\n\n  \n",
    };
    FormObject expected;
    std::string error;
    ASSERT_TRUE(ui::ParseFormLayout(unix, expected, error)) << error;
    for (const std::string& text : variants) {
        FormObject root;
        // `error` is reused across iterations and printed together with the text that failed.
        ASSERT_TRUE(ui::ParseFormLayout(text, root, error)) << error << "\n" << text;
        EXPECT_EQ(root.name, "A");
        EXPECT_EQ(root.className, "TA");
        ASSERT_EQ(root.properties.size(), 1u);
        EXPECT_EQ(root.properties[0].first, "Left");
        EXPECT_EQ(root.properties[0].second.integer, 1);
        ASSERT_EQ(root.children.size(), 1u);
        EXPECT_EQ(root.children[0].className, "TB");
    }
}

// `depth` counts the root as 1 and follows each first child down. Exactly kMaxFormDepth levels
// must be accepted, while DepthBomb refuses one level more.
TEST(FormLayout, AcceptsNestingUpToTheLimit)
{
    FormObject root;
    std::string error;
    ASSERT_TRUE(ui::ParseFormLayout(Nested(ui::kMaxFormDepth), root, error)) << error;
    int depth = 1;
    for (const FormObject* o = &root; !o->children.empty(); o = &o->children[0])
        ++depth;
    EXPECT_EQ(depth, ui::kMaxFormDepth);
}

// The second parse must clear the target first, so no property of the earlier form is left in it.
TEST(FormLayout, ReplacesWhatTheTargetHeldBefore)
{
    FormObject root;
    std::string error;
    ASSERT_TRUE(ui::ParseFormLayout(WithProperty("Left = 1"), root, error)) << error;
    ASSERT_TRUE(ui::ParseFormLayout("object B: TB\nend\n", root, error)) << error;
    EXPECT_EQ(root.name, "B");
    EXPECT_TRUE(root.properties.empty());
}

// `line` is the 1-based line the message must begin with, as "line N: ".
struct BadCase {
    const char* what;
    std::string text;
    int line;
    const char* message;  // a part of the message after "line N: "
};

class MalformedFormTest : public ::testing::TestWithParam<BadCase> {};

// The target is filled beforehand with a name and a child, and `error` with "stale". This shows
// that a refusal empties the tree and replaces the message instead of appending to it.
TEST_P(MalformedFormTest, IsRefusedWithTheLineAndLeavesNoTree)
{
    const BadCase& c = GetParam();
    FormObject root;
    root.name = "Stale";
    root.children.emplace_back();
    std::string error = "stale";
    EXPECT_FALSE(ui::ParseFormLayout(c.text, root, error));
    const std::string prefix = "line " + std::to_string(c.line) + ": ";
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the prefix.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(root.name.empty());
    EXPECT_TRUE(root.children.empty());
    EXPECT_TRUE(root.properties.empty());
}

std::string BadName(const ::testing::TestParamInfo<BadCase>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(
    Structure, MalformedFormTest,
    ::testing::Values(
        BadCase{"EmptyText", "", 1, "empty"},
        BadCase{"OnlyBlanks", " \n\t\n", 3, "empty"},
        BadCase{"OnlyByteOrderMark", "\xEF\xBB\xBF", 1, "empty"},
        BadCase{"NoObjectKeyword", "Left = 1\n", 1, "expected \"object\""},
        BadCase{"EndFirst", "end\n", 1, "expected \"object\""},
        BadCase{"ObjectWithoutClass", "object Form1\nend\n", 1, "expected \":\""},
        BadCase{"ObjectWithColonOnly", "object Form1:\nend\n", 1, "expected a class name"},
        BadCase{"ObjectWithoutName", "object : TForm1\nend\n", 1, "expected the object's name"},
        BadCase{"ChildWithoutClass", "object A: TA\n  object B\n  end\nend\n", 2, "expected \":\""},
        BadCase{"MissingEnd", "object A: TA\n  Left = 1\n", 3, "missing \"end\" of \"A\" (begun on line 1)"},
        BadCase{"MissingEndOfChild", "object A: TA\n  object B: TB\n    Left = 1\nend\n", 5,
                "missing \"end\" of \"A\""},
        BadCase{"SecondRootObject", "object A: TA\nend\nobject B: TB\nend\n", 3, "after the end of the form"},
        BadCase{"TextAfterEnd", "object A: TA\nend\nx\n", 3, "after the end of the form"},
        BadCase{"StrayAfterValue", WithProperty("Left = 168 169"), 2, "unexpected '1' after the value"},
        BadCase{"StrayAfterEnd", "object A: TA\n  object B: TB\n  end end\nend\n", 3, "after \"end\""},
        BadCase{"StrayAfterHeader", "object A: TA TB\nend\n", 1, "after the class name"},
        BadCase{"TwoPropertiesOnALine", WithProperty("Left = 1 Top = 2"), 2, "after the value"},
        BadCase{"MissingEquals", WithProperty("Left 168"), 2, "expected \"=\" after \"Left\""},
        BadCase{"MissingValue", WithProperty("Left ="), 2, "expected a value"},
        BadCase{"DanglingDot", WithProperty("Font. = 1"), 2, "expected \"=\""},
        BadCase{"LineComment", WithProperty("// a note"), 2, "unexpected '/'"},
        BadCase{"BraceComment", WithProperty("{ a note }"), 2, "unexpected '{'"},
        BadCase{"NonAsciiOutsideQuotes", WithProperty("Caption = 乾"), 2, "byte 0xE4"},
        BadCase{"PropertySetTwice", WithProperty("Left = 1\n  left = 2"), 3, "\"left\" set a second time"},
        BadCase{"ComponentNamedTwice", "object A: TA\n  object B: TB\n  end\n  object b: TC\n  end\nend\n", 4,
                "a second object named \"b\""},
        BadCase{"DepthBomb", Nested(ui::kMaxFormDepth + 1), ui::kMaxFormDepth + 1, "nested more than 32"}),
    BadName);

// 9223372036854775808 is one above the largest long long, and the hex value has 17 digits. A
// number is digits only, and its sign must touch them. An unclosed set goes on reading the
// following lines and is refused where the text runs out, on the line of "end", with a message
// naming the line where the set began. A set holds plain names only.
INSTANTIATE_TEST_SUITE_P(
    Values, MalformedFormTest,
    ::testing::Values(
        BadCase{"IntegerTooLarge", WithProperty("Tag = 9223372036854775808"), 2, "number out of range"},
        BadCase{"IntegerTooSmall", WithProperty("Tag = -9223372036854775809"), 2, "number out of range"},
        BadCase{"HexTooLarge", WithProperty("Tag = $10000000000000000"), 2, "number out of range"},
        BadCase{"Fraction", WithProperty("Tag = 1.5"), 2, "malformed number"},
        BadCase{"DigitsThenLetters", WithProperty("Tag = 12px"), 2, "malformed number"},
        BadCase{"SignAlone", WithProperty("Tag = -"), 2, "malformed number"},
        BadCase{"DollarAlone", WithProperty("Tag = $"), 2, "malformed number"},
        BadCase{"BlankAfterSign", WithProperty("Tag = - 1"), 2, "malformed number"},
        BadCase{"UnterminatedSet", WithProperty("Anchors = [akTop"), 3, "expected \",\" or \"]\""},
        BadCase{"SetSwallowsNextLine", WithProperty("Anchors = [akTop\n  Left = 1"), 3, "begun on line 2"},
        BadCase{"SetTrailingComma", WithProperty("Anchors = [akTop,]"), 2, "expected a name in the set"},
        BadCase{"SetOfNumbers", WithProperty("Anchors = [1]"), 2, "expected a name in the set"},
        BadCase{"SetOfDottedNames", WithProperty("Anchors = [a.b]"), 2, "expected \",\" or \"]\""}),
    BadName);

INSTANTIATE_TEST_SUITE_P(
    Strings, MalformedFormTest,
    ::testing::Values(
        BadCase{"Unterminated", WithProperty("Caption = 'abc"), 2, "unterminated string"},
        BadCase{"UnterminatedAtEndOfText", "object A: TA\n  Caption = 'abc", 2, "unterminated string"},
        BadCase{"UnterminatedWithCrLf", "object A: TA\r\n  Caption = 'abc\r\nend\r\n", 2, "unterminated string"},
        BadCase{"EndsOnADoubledQuote", WithProperty("Caption = 'it''"), 2, "unterminated string"},
        BadCase{"BlankBetweenPieces", WithProperty("Caption = 'a' 'b'"), 2, "unexpected '''"},
        BadCase{"PlusWithoutPiece", WithProperty("Caption = 'a' +"), 3, "expected a string after \"+\""},
        BadCase{"PlusBeforeName", WithProperty("Caption = 'a' + b"), 2, "expected a string after \"+\""},
        BadCase{"CodeWithoutDigits", WithProperty("Caption = #'a'"), 2, "expected a character code"},
        BadCase{"CodeBeyondLastCodePoint", WithProperty("Caption = #1114112"), 2, "beyond U+10FFFF"},
        BadCase{"HexCodeBeyondLastCodePoint", WithProperty("Caption = #$110000"), 2, "beyond U+10FFFF"},
        BadCase{"HugeCode", WithProperty("Caption = #99999999999999999999999"), 2, "beyond U+10FFFF"},
        BadCase{"LoneHighSurrogate", WithProperty("Caption = #55357'x'"), 2, "high surrogate"},
        BadCase{"HighSurrogateAtEnd", WithProperty("Caption = #55357"), 2, "high surrogate"},
        BadCase{"TwoHighSurrogates", WithProperty("Caption = #55357#55357"), 2, "high surrogate"},
        BadCase{"LoneLowSurrogate", WithProperty("Caption = #56832"), 2, "low surrogate"},
        BadCase{"ControlCharacter", WithProperty("Caption = 'a\x01" "b'"), 2, "control character"},
        BadCase{"NulInsideQuotes", WithProperty(std::string("Caption = 'a\0b'", 15)), 2, "control character"},
        BadCase{"CarriageReturnInside", WithProperty("Caption = 'a\rb'"), 2, "control character"},
        BadCase{"TruncatedUtf8", WithProperty("Caption = '\xE4\xB9'"), 2, "not valid UTF-8"},
        BadCase{"OverlongUtf8", WithProperty("Caption = '\xC0\xAF'"), 2, "not valid UTF-8"},
        BadCase{"EncodedSurrogate", WithProperty("Caption = '\xED\xA0\x80'"), 2, "not valid UTF-8"},
        BadCase{"Latin1Byte", WithProperty("Caption = '\xB0'"), 2, "not valid UTF-8"},
        BadCase{"BeyondLastCodePointUtf8", WithProperty("Caption = '\xF4\x90\x80\x80'"), 2, "not valid UTF-8"}),
    BadName);

TEST(FormLayout, RefusesTextBeyondTheSizeLimit)
{
    std::string text = WithProperty("Caption = '");
    text.insert(text.size() - 6, ui::kMaxFormText, 'a');
    FormObject root;
    std::string error;
    EXPECT_FALSE(ui::ParseFormLayout(text, root, error));
    EXPECT_EQ(error.rfind("line 1: text longer than", 0), 0u) << error;
}

TEST(FormLayout, RefusesMoreObjectsThanTheLimit)
{
    // kMaxFormObjects children plus the root make one object more than the limit. The expected
    // message ties the limit to 4096.
    std::string text = "object Form1: TForm1\n";
    for (std::size_t i = 0; i < ui::kMaxFormObjects; ++i)
        text += "object C" + std::to_string(i) + ": TLabel\nend\n";
    text += "end\n";
    FormObject root;
    std::string error;
    EXPECT_FALSE(ui::ParseFormLayout(text, root, error));
    EXPECT_NE(error.find("more than 4096 objects"), std::string::npos) << error;
}

// Texts built to make a careless reader slow or deep: each must be answered
// at once and without running out of stack.
TEST(FormLayout, AnswersHostileTextsQuickly)
{
    // `big` stays 64 bytes under the size limit, so every text is actually read instead of being
    // refused for its length. `fill` appends `piece` as long as head, piece and tail together
    // still fit within `big`.
    constexpr std::size_t big = ui::kMaxFormText - 64;
    const auto fill = [](std::string head, const std::string& piece, const std::string& tail) {
        while (head.size() + piece.size() + tail.size() <= big)
            head += piece;
        return head + tail;
    };
    // These texts are: nesting far beyond the depth limit, one huge identifier, a run of codes,
    // many "+" continuations, a set that opens onto blank lines, a set of many items, and repeated
    // "object" keywords on one line.
    std::vector<std::string> texts = {
        Nested(30000),
        fill("object A: TA\n  Tag = ", "x", "\nend\n"),
        fill("object A: TA\n  Caption = ", "#65", "\nend\n"),
        fill("object A: TA\n  Caption = ", "'x'+\n", "'y'\nend\n"),
        fill("object A: TA\n  Anchors = [", "\n", "\nend\n"),
        fill("object A: TA\n  Anchors = [", "a,", "a]\nend\n"),
        fill("object A: TA\n", "object", "\n"),
    };
    std::string manyProperties = "object A: TA\n";
    // The property names are all different, so no line is refused as a duplicate and the whole
    // text must be read.
    for (int i = 0; manyProperties.size() < big; ++i)
        manyProperties += "P" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    texts.push_back(manyProperties + "end\n");

    for (const std::string& text : texts) {
        const auto start = std::chrono::steady_clock::now();
        FormObject root;
        std::string error;
        // Whether the parse succeeds is not checked here; only the time it takes is measured.
        ui::ParseFormLayout(text, root, error);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // The first 40 characters identify which text was slow.
        EXPECT_LT(elapsed, std::chrono::seconds(2)) << text.substr(0, 40);
    }
}

}  // namespace
