// Reader of form layouts; the grammar and the limits are described in
// FormLayout.h. A hand-written recursive-descent reader over the text: every
// function consumes at least one byte or fails, and objects recurse at most
// kMaxFormDepth deep.
#include "FormLayout.h"

#include <cstdint>
#include <set>
#include <unordered_set>

namespace ui {

namespace {

// Counts the whole dotted name, dots included.
constexpr std::size_t kMaxNameLength = 255;
// A set may hold exactly this many names; the next one fails.
constexpr std::size_t kMaxSetItems = 1024;

char LowerAscii(char c)
{
    // Only A–Z are folded, so bytes of non-ASCII UTF-8 text compare unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::string LowerCopy(std::string_view s)
{
    // Gives the keys used for the case-insensitive duplicate checks on names and properties.
    std::string out(s);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII letters and "_" start a name, so a non-ASCII byte never begins one.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Also -1 for the '\0' that Peek returns past the end, which ends digit loops.
    return -1;
}

// Length of the well-formed UTF-8 sequence at the start of `s` (shortest
// form, no surrogates, at most U+10FFFF), or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s)
{
    // byte(0) assumes a non-empty view; the caller has already checked that it is not at the end.
    // cont is bounds-checked, so a sequence cut short by the end is invalid.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80)
        return 1;
    // Lead bytes 0xC0 and 0xC1 would only encode overlong forms, and 0x80–0xBF are continuation
    // bytes; all of these fall through to 0.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        // E0 80 80 fails here because 0x80 < 0xA0. ED A0 80 fails below because it would encode
        // U+D800.
        if (b0 == 0xE0 && byte(1) < 0xA0)
            return 0;  // overlong
        if (b0 == 0xED && byte(1) > 0x9F)
            return 0;  // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if (b0 == 0xF0 && byte(1) < 0x90)
            return 0;  // overlong
        if (b0 == 0xF4 && byte(1) > 0x8F)
            return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// Callers pass code points up to 0x10FFFF that are not surrogates. For example, 0x2103 gives E2 84
// 83: 0xE0|2, 0x80|0x04, then 0x80|0x03.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reader holds one pass over the text. The position and line, the object count and the lower-case
// component names are shared across the whole form. Only the first error message is kept.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Read(FormObject& root);
    const std::string& Error() const { return error_; }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek(std::size_t ahead = 0) const
    {
        // Past the end this yields '\0'. A caller that must tell it apart from a real NUL byte
        // checks AtEnd.
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    bool Fail(const std::string& message) { return FailAt(line_, message); }
    bool FailAt(int line, const std::string& message)
    {
        // Only the first failure is recorded, so callers that unwind and fail again do not replace
        // the precise message.
        if (error_.empty())
            error_ = "line " + std::to_string(line) + ": " + message;
        return false;
    }
    std::string DescribeHere() const;

    void SkipBlanks();
    void SkipSpace();
    bool EndStatement(const char* after);
    bool ReadName(std::string& out, bool dotted);

    bool ReadObject(FormObject& object, int depth);
    bool ReadValue(FormValue& value);
    bool ReadInteger(FormValue& value);
    bool ReadSet(FormValue& value);
    bool ReadString(FormValue& value);
    bool ReadQuoted(std::string& out);
    bool ReadCharacterCode(std::uint32_t& cp);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::size_t objects_ = 0;
    std::set<std::string> componentNames_;  // lower case
    std::string error_;
};

std::string Reader::DescribeHere() const
{
    if (AtEnd())
        return "the end of the text";
    const char c = Peek();
    if (c == '\n')
        return "the end of the line";
    const auto u = static_cast<unsigned char>(c);
    // Control bytes, DEL and every byte of multi-byte UTF-8 are shown in hex: a tab reads as "byte
    // 0x09".
    if (u < 0x20 || u >= 0x7F) {
        static const char digits[] = "0123456789ABCDEF";
        return std::string("byte 0x") + digits[u >> 4] + digits[u & 0xF];
    }
    return std::string("'") + c + "'";
}

// Blanks within a line.
void Reader::SkipBlanks()
{
    // Counting "\r" as a blank is what makes CRLF text read like LF text.
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r'))
        ++pos_;
}

// Blanks and line ends.
void Reader::SkipSpace()
{
    for (;;) {
        SkipBlanks();
        if (AtEnd() || Peek() != '\n')
            return;
        // Only here and in SkipSpace's callers does line_ advance, one step per "\n".
        ++pos_;
        ++line_;
    }
}

// A statement ends with its line (or the text). The line end itself is left
// for SkipSpace, so that errors about the statement name its own line.
bool Reader::EndStatement(const char* after)
{
    SkipBlanks();
    if (AtEnd() || Peek() == '\n')
        return true;
    return Fail("unexpected " + DescribeHere() + " after " + after);
}

// Returns false without an error when no name starts here, so each caller can report its own
// message. An error is set only when a name is too long. With dotted names, a dot joins only if a
// name starts right after it: "Font.Style" is one name, while in "a.1" the dot is left unread.
bool Reader::ReadName(std::string& out, bool dotted)
{
    out.clear();
    if (AtEnd() || !IsNameStart(Peek()))
        return false;
    for (;;) {
        while (!AtEnd() && IsNameChar(Peek()))
            out += text_[pos_++];
        if (!dotted || Peek() != '.' || !IsNameStart(Peek(1)))
            break;
        out += text_[pos_++];
    }
    if (out.size() > kMaxNameLength)
        return Fail("name longer than " + std::to_string(kMaxNameLength) + " characters");
    return true;
}

bool Reader::Read(FormObject& root)
{
    // The size limit is checked before any reading, so an oversized text costs no parsing.
    if (text_.size() > kMaxFormText)
        return FailAt(1, "text longer than " + std::to_string(kMaxFormText) + " bytes");
    if (text_.substr(0, 3) == "\xEF\xBB\xBF")
        pos_ = 3;
    SkipSpace();
    if (AtEnd())
        return Fail("empty text, expected \"object\"");
    std::string word;
    if (!ReadName(word, false) || !EqualNoCase(word, "object")) {
        // ReadName may have failed on a too-long name; that message is kept.
        if (!error_.empty())
            return false;
        return Fail("expected \"object\" at the start of the form");
    }
    root.line = line_;
    if (!ReadObject(root, 1))
        return false;
    SkipSpace();
    if (!AtEnd())
        return Fail("unexpected " + DescribeHere() + " after the end of the form");
    return true;
}

// Reads the rest of an object block; the keyword "object" has been read.
bool Reader::ReadObject(FormObject& object, int depth)
{
    // The depth is checked before the object is counted. The counter covers the whole form, not
    // one level, so a form holds at most kMaxFormObjects objects in all.
    if (depth > kMaxFormDepth)
        return Fail("objects nested more than " + std::to_string(kMaxFormDepth) + " deep");
    if (++objects_ > kMaxFormObjects)
        return Fail("more than " + std::to_string(kMaxFormObjects) + " objects");

    SkipBlanks();
    if (!ReadName(object.name, false))
        return Fail("expected the object's name after \"object\", found " + DescribeHere());
    SkipBlanks();
    if (Peek() != ':')
        return Fail("expected \":\" and a class name after \"" + object.name + "\", found " + DescribeHere());
    ++pos_;
    SkipBlanks();
    if (!ReadName(object.className, false))
        return Fail("expected a class name for \"" + object.name + "\", found " + DescribeHere());
    if (!EndStatement("the class name"))
        return false;
    // The name is registered only after the header line is fully read. "Label1" and "LABEL1"
    // anywhere in the form collide.
    if (!componentNames_.insert(LowerCopy(object.name)).second)
        return Fail("a second object named \"" + object.name + "\"");

    // Each object has its own set, so a child may repeat a property of its parent.
    std::unordered_set<std::string> propertyNames;  // lower case
    for (;;) {
        SkipSpace();
        if (AtEnd())
            return Fail("missing \"end\" of \"" + object.name + "\" (begun on line " + std::to_string(object.line) + ")");
        // A set or string value may span lines and move line_, so duplicate errors report the line
        // the statement began on.
        const int statementLine = line_;
        std::string word;
        if (!ReadName(word, true)) {
            if (!error_.empty())
                return false;
            return Fail("unexpected " + DescribeHere() + ", expected a property, \"object\" or \"end\"");
        }
        // The whole dotted word is compared, so "End.X" is read as a property name.
        if (EqualNoCase(word, "end"))
            return EndStatement("\"end\"");
        if (EqualNoCase(word, "object")) {
            object.children.emplace_back();
            FormObject& child = object.children.back();
            child.line = statementLine;
            if (!ReadObject(child, depth + 1))
                return false;
            continue;
        }
        SkipBlanks();
        if (Peek() != '=')
            return Fail("expected \"=\" after \"" + word + "\", found " + DescribeHere());
        ++pos_;
        SkipBlanks();
        FormValue value;
        if (!ReadValue(value) || !EndStatement("the value"))
            return false;
        // The value is parsed first, so a malformed value is reported before a duplicate.
        // "Caption" and "caption" count as the same property.
        if (!propertyNames.insert(LowerCopy(word)).second)
            return FailAt(statementLine, "\"" + word + "\" set a second time in \"" + object.name + "\"");
        object.properties.emplace_back(std::move(word), std::move(value));
    }
}

bool Reader::ReadValue(FormValue& value)
{
    const char c = Peek();
    // The first character picks the kind. At the end of the text Peek gives '\0', which matches
    // none and fails below.
    if (IsDigit(c) || c == '-' || c == '+' || c == '$')
        return ReadInteger(value);
    if (c == '[')
        return ReadSet(value);
    if (c == '\'' || c == '#')
        return ReadString(value);
    if (IsNameStart(c)) {
        value.kind = FormValue::Kind::Identifier;
        // IsNameStart has already passed, so this fails only on a name that is too long.
        return ReadName(value.text, true);
    }
    return Fail("expected a value after \"=\", found " + DescribeHere());
}

bool Reader::ReadInteger(FormValue& value)
{
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
        negative = Peek() == '-';
        ++pos_;
    }
    const bool hex = Peek() == '$';
    if (hex)
        ++pos_;
    const unsigned base = hex ? 16 : 10;
    // The magnitude may reach 2^63 only for a negative number.
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    for (;;) {
        const int d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
        if (AtEnd() || d < 0)
            break;
        // Overflow is checked before multiplying. For a positive decimal with magnitude
        // 922337203685477580, the digit 8 gives (2^63-1-8)/10 = 922337203685477579, which is
        // smaller, so it fails. The digit 7 passes and yields 2^63-1.
        if (magnitude > (limit - static_cast<unsigned>(d)) / base)
            return Fail("number out of range");
        magnitude = magnitude * base + static_cast<unsigned>(d);
        ++digits;
        ++pos_;
    }
    // Rejects a sign or "$" with no digits ("-", "$", "+-5"), a number glued to a name ("12px",
    // "$1G") and decimals ("1.5").
    if (digits == 0 || IsNameChar(Peek()) || Peek() == '.')
        return Fail("malformed number");
    value.kind = FormValue::Kind::Integer;
    // Two's complement wrap gives the right value for -2^63 as well.
    value.integer = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool Reader::ReadSet(FormValue& value)
{
    const int startLine = line_;
    value.kind = FormValue::Kind::Set;
    // Items may be separated by line ends. A comma right before "]" fails, because a name is then
    // expected.
    ++pos_;  // '['
    SkipSpace();
    if (Peek() == ']') {
        ++pos_;
        return true;
    }
    for (;;) {
        std::string item;
        if (!ReadName(item, false)) {
            if (!error_.empty())
                return false;
            return Fail("expected a name in the set begun on line " + std::to_string(startLine) + ", found " +
                        DescribeHere());
        }
        // The count is checked before pushing, so the 1025th name fails.
        if (value.items.size() == kMaxSetItems)
            return Fail("more than " + std::to_string(kMaxSetItems) + " names in a set");
        value.items.push_back(std::move(item));
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return true;
        }
        if (Peek() != ',')
            return Fail("expected \",\" or \"]\" in the set begun on line " + std::to_string(startLine) +
                        ", found " + DescribeHere());
        ++pos_;
        SkipSpace();
    }
}

// A quoted piece; the opening quote is next.
bool Reader::ReadQuoted(std::string& out)
{
    // Appends to out without clearing it, so successive pieces of one string accumulate. 'it''s'
    // yields it's.
    ++pos_;
    for (;;) {
        if (AtEnd() || Peek() == '\n')
            return Fail("unterminated string");
        const char c = Peek();
        if (c == '\'') {
            if (Peek(1) != '\'') {
                ++pos_;
                return true;
            }
            out += '\'';
            pos_ += 2;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r') || u == 0x7F)
            return Fail("control character in a string (write it as #" + std::to_string(u) + ")");
        // A "\r" before "\n" or at the end of the text is a line end inside the string; any other
        // "\r" is a stray control character.
        if (c == '\r') {
            // Only as part of a line end, which leaves the string open.
            if (Peek(1) == '\n' || pos_ + 1 >= text_.size())
                return Fail("unterminated string");
            return Fail("control character in a string (write it as #13)");
        }
        // Valid sequences are copied byte for byte; tabs are the only control character kept.
        const std::size_t n = Utf8SequenceLength(text_.substr(pos_));
        if (n == 0)
            return Fail("a string that is not valid UTF-8");
        out.append(text_.substr(pos_, n));
        pos_ += n;
    }
}

// A character code #NNN or #$HHHH; the '#' is next.
bool Reader::ReadCharacterCode(std::uint32_t& cp)
{
    ++pos_;
    const bool hex = Peek() == '$';
    if (hex)
        ++pos_;
    cp = 0;
    std::size_t digits = 0;
    for (;;) {
        const int d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
        if (AtEnd() || d < 0)
            break;
        // The range check after each digit keeps cp at most 0x10FFFF. The next product, at most
        // 0x10FFFF*16+15, therefore cannot overflow 32 bits.
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        if (cp > 0x10FFFF)
            return Fail("character code beyond U+10FFFF");
        ++digits;
        ++pos_;
    }
    if (digits == 0)
        return Fail("expected a character code after \"#\"");
    return true;
}

bool Reader::ReadString(FormValue& value)
{
    // Pieces written together are concatenated; a quoted piece and a character code may alternate
    // freely.
    value.kind = FormValue::Kind::String;
    std::string& out = value.text;
    for (;;) {
        if (Peek() == '\'') {
            if (!ReadQuoted(out))
                return false;
        } else {
            std::uint32_t cp = 0;
            if (!ReadCharacterCode(cp))
                return false;
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return Fail("character code of a lone low surrogate");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                std::uint32_t low = 0;
                // The low surrogate must be the very next piece and written as a "#" code.
                // Example: #$D800#$DC00 gives 0x10000 + (0 << 10) + 0 = U+10000.
                if (Peek() != '#' || !ReadCharacterCode(low) || low < 0xDC00 || low > 0xDFFF)
                    return Fail("character code of a high surrogate without its low surrogate");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, cp);
        }
        if (Peek() == '\'' || Peek() == '#')
            continue;
        // A '+' joins the next piece, on this line or the next ones.
        const std::size_t before = pos_;
        SkipBlanks();
        if (Peek() != '+') {
            // Without a "+", the position is restored, so the caller sees the text after the
            // string unchanged.
            pos_ = before;
            return true;
        }
        ++pos_;
        // SkipSpace lets the next piece stand on a later line and keeps the line count right.
        SkipSpace();
        if (Peek() != '\'' && Peek() != '#')
            return Fail("expected a string after \"+\", found " + DescribeHere());
    }
}

const FormObject* FindObjectIn(const FormObject& object, std::string_view name)
{
    // Depth-first in the order of the text, checking the object itself before its children; the
    // first match wins.
    if (EqualNoCase(object.name, name))
        return &object;
    for (const FormObject& child : object.children)
        if (const FormObject* found = FindObjectIn(child, name))
            return found;
    return nullptr;
}

}  // namespace

const FormValue* FormObject::find(std::string_view property) const
{
    // The first match is returned. The reader rejects case-insensitive duplicates, so a parsed
    // object has at most one.
    for (const auto& [name, value] : properties)
        if (EqualNoCase(name, property))
            return &value;
    return nullptr;
}

const FormObject* FormObject::findObject(std::string_view objectName) const
{
    return FindObjectIn(*this, objectName);
}

bool ParseFormLayout(std::string_view text, FormObject& root, std::string& error)
{
    error.clear();
    Reader reader(text);
    // Parsing into a local object leaves root untouched until the end; on failure root is reset to
    // its default state rather than left half built.
    FormObject result;
    if (!reader.Read(result)) {
        root = FormObject{};
        error = reader.Error();
        return false;
    }
    root = std::move(result);
    return true;
}

}  // namespace ui
