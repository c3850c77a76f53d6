// What the seven fields show, key for key, for the same typing on every
// backend: each case types into fields and presses keys as a person does,
// then compares the seven texts and the field that has the focus. The cases
// are the table tests/cases/typing-cases.json, which the web page's tests
// read too; it is compiled in (TypingCasesText.h), so the test program needs
// no file at run time (the Windows build's runs under Wine).
#include "TypingCasesText.h"
#include "WindowTest.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

namespace windowtest {
namespace {

// ---- The table's JSON: texts, lists and objects are all it holds ----------

struct Json {
    // Which field is filled tells the kind: text for a string, list for an array, members for an
    // object. An empty string, an empty list and an empty object all give an empty Json.
    std::string text;
    std::vector<Json> list;
    // Members keep the order of the text, and duplicate keys are all kept.
    std::vector<std::pair<std::string, Json>> members;

    // The member of that name; throws when there is none.
    const Json& operator[](std::string_view name) const
    {
        // A linear scan in text order, so the first of duplicate keys wins.
        for (const auto& [key, value] : members) {
            if (key == name)
                return value;
        }
        throw std::runtime_error("no member \"" + std::string(name) + "\"");
    }
    bool has(std::string_view name) const
    {
        for (const auto& member : members) {
            if (member.first == name)
                return true;
        }
        return false;
    }
};

// Recursive descent over a string_view it does not own: the text must outlive the reader. at_ is
// the offset of the next unread character and appears in every error message.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    Json document()
    {
        // Reads one value, then only whitespace may remain: "{} x" fails with "text after the end
        // at offset 3".
        Json value = read();
        skipSpace();
        if (at_ != text_.size())
            fail("text after the end");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error(what + " at offset " + std::to_string(at_));
    }

    void skipSpace()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' ||
                                      text_[at_] == '\t'))
            ++at_;
    }

    // Skips whitespace before comparing, so any token may follow spaces or newlines. On a mismatch
    // nothing past the whitespace is consumed.
    bool next(char c)
    {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(char c)
    {
        if (!next(c))
            fail(std::string("'") + c + "' expected");
    }

    Json read()
    {
        Json value;
        // The first non-space character decides the kind. Anything but '{' or '[' is read as a
        // string, so numbers, true or null fail with "'\"' expected".
        if (next('{')) {
            if (next('}'))
                return value;
            // After a '{' not directly closed, at least one member must follow. A trailing comma,
            // as in {"a":"b",}, fails because string() then expects '"' and meets '}'.
            do {
                std::string key = string();
                expect(':');
                value.members.emplace_back(std::move(key), read());
            } while (next(','));
            expect('}');
        } else if (next('[')) {
            if (next(']'))
                return value;
            do
                value.list.push_back(read());
            while (next(','));
            expect(']');
        } else {
            value.text = string();
        }
        return value;
    }

    std::string string()
    {
        expect('"');
        std::string out;
        // An unterminated string runs to the end of the text, and the expect('"') below then
        // fails.
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character stops the loop, and the closing quote is then
            // missing.
            if (at_ >= text_.size())
                break;
            c = text_[at_++];
            switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'u': out += utf8(hex4()); break;
            default: out += c; break; // \" \\ \/
            }
        }
        expect('"');
        return out;
    }

    unsigned hex4()
    {
        // Checks that four characters remain before reading any of them.
        if (at_ + 4 > text_.size())
            fail("a short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                fail("a bad \\u escape");
            // For example, "00e9" gives 0, 0, 14, then 14*16+9 = 233 (0xE9).
            code = code * 16 + static_cast<unsigned>(digit);
        }
        return code;
    }

    static std::string utf8(unsigned code)
    {
        std::string out;
        // 0xE9 takes the two-byte branch: 0xC0|(233>>6) = 0xC3, then 0x80|(233&0x3F) = 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return out;
    }

    // Views the compiled-in table text, which lives for the whole program.
    std::string_view text_;
    std::size_t at_ = 0;
};

// ---- The cases --------------------------------------------------------------

// One step of typing: text into a named field (after a click into it), text
// where the focus is, a key where the focus is, or a menu item chosen.
struct Into {
    std::string field;
    std::string text;
};
struct Here {
    std::string text;
};
using Step = std::variant<Into, Here, Key, TMenuItem* TForm1::*>;

struct TypingCase {
    std::string name;
    std::vector<Step> steps;
    // caseOf fills this from the case's "shown" list, whose length must equal FieldTexts' own
    // size.
    FieldTexts shown;
    std::string focused;
    std::string tableError; // why the table could not be read; "" when it could
};

// Lets gtest print a failing parameter by its case name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const TypingCase& c) { return out << c.name; }

// An unknown name throws. TypingCases turns that throw into the one failing case.
Key keyNamed(const std::string& name)
{
    static const std::pair<const char*, Key> kKeys[] = {
        {"Enter", Key::Enter}, {"Tab", Key::Tab}, {"BackTab", Key::BackTab}, {"Up", Key::Up},
        {"Down", Key::Down}, {"Left", Key::Left}, {"Right", Key::Right}, {"Escape", Key::Escape},
        {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Home", Key::Home}, {"End", Key::End},
        {"CtrlC", Key::CtrlC}};
    for (const auto& [keyName, key] : kKeys) {
        if (name == keyName)
            return key;
    }
    throw std::runtime_error("no key \"" + name + "\"");
}

// Only the two unit items can be named by a case.
TMenuItem* TForm1::*menuItemNamed(const std::string& name)
{
    if (name == "T_SI")
        return &TForm1::T_SI;
    if (name == "T_MKS")
        return &TForm1::T_MKS;
    throw std::runtime_error("no menu item \"" + name + "\"");
}

// The kinds are tried in the order into, here, key, menu, so an object with several of these keys
// takes the first. An "into" step also needs "text", or operator[] throws.
Step stepOf(const Json& step)
{
    if (step.has("into"))
        return Into{step["into"].text, step["text"].text};
    if (step.has("here"))
        return Here{step["here"].text};
    if (step.has("key"))
        return keyNamed(step["key"].text);
    if (step.has("menu"))
        return menuItemNamed(step["menu"].text);
    throw std::runtime_error("a step of no kind");
}

TypingCase caseOf(const Json& entry)
{
    TypingCase c;
    // A missing "name", "steps", "shown" or "focused" throws from operator[].
    c.name = entry["name"].text;
    for (const Json& step : entry["steps"].list)
        c.steps.push_back(stepOf(step));
    const std::vector<Json>& shown = entry["shown"].list;
    if (shown.size() != c.shown.size())
        throw std::runtime_error(c.name + ": " + std::to_string(shown.size()) + " texts shown, not 7");
    for (std::size_t i = 0; i < shown.size(); ++i)
        c.shown[i] = shown[i].text;
    c.focused = entry["focused"].text;
    return c;
}

// The table's cases; a table that cannot be read gives one case that fails
// and says why.
std::vector<TypingCase> TypingCases()
{
    // Any exception while reading, including bad fields, keys or menu items, yields the single
    // case TableIsReadable that carries the message.
    try {
        const Json table = JsonReader(kTypingCasesJson).document();
        const std::vector<Json>& fields = table["fields"].list;
        // The table's first field names must match kFieldNames in order. A shorter list fails at
        // the i >= fields.size() check.
        for (std::size_t i = 0; i < std::size(kFieldNames); ++i) {
            if (i >= fields.size() || fields[i].text != kFieldNames[i])
                throw std::runtime_error("the fields are not DB, RH, X, DP, H, WB, V");
        }
        std::vector<TypingCase> cases;
        for (const Json& entry : table["cases"].list)
            cases.push_back(caseOf(entry));
        return cases;
    } catch (const std::exception& e) {
        TypingCase unreadable;
        unreadable.name = "TableIsReadable";
        unreadable.tableError = e.what();
        return {unreadable};
    }
}

class Typing : public WindowTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    // Plays the steps in order. The variant's alternative picks the driver call, and a menu step
    // resolves its member pointer against the started form.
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
    // Asserts before Start(), so an unreadable table fails with its message and no window is
    // opened.
    ASSERT_EQ(GetParam().tableError, "") << "tests/cases/typing-cases.json";
    Start();
    Run(GetParam().steps);
    // Both sides go through Describe, so a mismatch prints all seven texts side by side.
    EXPECT_EQ(Describe(Shown()), Describe(GetParam().shown));
    EXPECT_EQ(FocusedName(), GetParam().focused);
}

// Each test is named after its case, so case names must be unique and made only of letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Window, Typing, ::testing::ValuesIn(TypingCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace windowtest
