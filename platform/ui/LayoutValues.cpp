/*
 * Converts a parsed layout value into the typed value a control needs, checking its kind first. A
 * wrong kind, an out-of-range integer or an unknown name raises EReadError naming the property.
 * Named enumerations go through small name tables searched by lookup. color and charset also
 * accept a plain integer.
 */
#include "LayoutValues.h"

#include <algorithm>
#include <utility>

namespace ui::layout {

namespace {

// Marked noreturn, so callers such as boolean may end after it without a return.
[[noreturn]] void wrongKind(const String& property, const char* expected)
{
    throw EReadError("Property " + property + " needs " + expected);
}

template <class T, std::size_t N>
T lookup(const String& property, const String& name, const std::pair<const char*, T> (&table)[N], const char* what)
{
    // A linear scan with exact, case-sensitive comparison, where the first matching entry wins.
    // For example, "akTop" in kAnchors gives akTop, while "aktop" raises "unknown anchor".
    for (const auto& [key, value] : table)
        if (name == key)
            return value;
    throw EReadError("Property " + property + ": unknown " + what + " " + name);
}

const std::pair<const char*, TColor> kColors[] = {
    {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},     {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight}, {"clHighlight", clHighlight}, {"clNavy", clNavy},
    {"clMaroon", clMaroon},
    {"clBlack", clBlack},           {"clWhite", clWhite},
};

const std::pair<const char*, int> kCharsets[] = {
    {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"ANSI_CHARSET", ANSI_CHARSET}, {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET}};

const std::pair<const char*, TAlignment> kAlignments[] = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};

const std::pair<const char*, TAnchorKind> kAnchors[] = {
    {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};

} // namespace

int integer(const String& property, const FormValue& value)
{
    if (value.kind != FormValue::Kind::Integer)
        wrongKind(property, "an integer");
    // Limits the value to the 32-bit int range before narrowing: 2147483647 passes, while
    // 2147483648 raises "out of range".
    if (value.integer < -2147483648LL || value.integer > 2147483647LL)
        throw EReadError("Property " + property + " is out of range");
    return static_cast<int>(value.integer);
}

String text(const String& property, const FormValue& value)
{
    if (value.kind != FormValue::Kind::String)
        wrongKind(property, "a string");
    return value.text;
}

String identifier(const String& property, const FormValue& value)
{
    if (value.kind != FormValue::Kind::Identifier)
        wrongKind(property, "a name");
    return value.text;
}

bool boolean(const String& property, const FormValue& value)
{
    // Only the identifiers True and False, spelled exactly, are accepted; a quoted string fails
    // earlier, inside identifier.
    const String name = identifier(property, value);
    if (name == "True")
        return true;
    if (name == "False")
        return false;
    wrongKind(property, "True or False");
}

std::vector<String> set(const String& property, const FormValue& value)
{
    if (value.kind != FormValue::Kind::Set)
        wrongKind(property, "a set");
    return value.items;
}

TColor color(const String& property, const FormValue& value)
{
    // An integer is taken as the colour itself, after the same range check. Otherwise the value
    // must be a name in kColors.
    if (value.kind == FormValue::Kind::Integer)
        return integer(property, value);
    return lookup(property, identifier(property, value), kColors, "colour");
}

int charset(const String& property, const FormValue& value)
{
    if (value.kind == FormValue::Kind::Integer)
        return integer(property, value);
    return lookup(property, identifier(property, value), kCharsets, "character set");
}

TAlignment alignment(const String& property, const FormValue& value)
{
    return lookup(property, identifier(property, value), kAlignments, "alignment");
}

TAnchors anchors(const String& property, const FormValue& value)
{
    TAnchors result = 0;
    // Named anchors are ORed together, so an empty set gives 0 and a repeated name changes
    // nothing.
    for (const String& item : set(property, value))
        result |= lookup(property, item, kAnchors, "anchor");
    return result;
}

} // namespace ui::layout
