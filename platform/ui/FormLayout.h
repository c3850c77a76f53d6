// Reader of form layouts: the textual form description each window is built
// from. Plain C++, no window system; the form loader turns the tree it gives
// into components.
//
// The text holds one object block:
//
//     object Form1: TForm1
//       Left = 168
//       Caption = 'Hygrel'
//       Font.Style = [fsBold]
//       OnCreate = FormCreate
//       object L_DB: TLabel
//         Caption = #12539'乾球温度 DB['#8451']：'
//       end
//     end
//
// Grammar, one statement per line (blanks and tabs separate tokens; "\r" is
// ignored, so CRLF files read the same; a UTF-8 byte-order mark at the start
// is skipped):
//
//     object   = "object" Name ":" ClassName  { property | object }  "end"
//     property = PropertyName "=" value
//     value    = integer | identifier | set | string
//
// - "object" and "end" are keywords in any letter case. Name and ClassName
//   are identifiers (a letter or "_", then letters, digits and "_").
// - PropertyName is one or more identifiers joined by "." ("Font.Name").
// - integer: decimal digits or "$" and hexadecimal digits ("$0411"), with an
//   optional "-" or "+" before them; it must fit a long long.
// - identifier: as PropertyName ("taRightJustify", "True", "DBChange").
// - set: "[" identifiers separated by "," "]", possibly empty ("[]"); it may
//   run over several lines.
// - string: pieces written together without blanks: quoted text '...' (a
//   doubled '' stands for one quote; the bytes inside must be valid UTF-8 and
//   are kept as they are; a quoted piece ends on its own line) and character
//   codes #NNN or #$HHHH (a Unicode code point, stored as UTF-8; a high
//   surrogate followed at once by a #-coded low surrogate makes one code
//   point, a lone surrogate is an error). A "+" between two pieces joins
//   them, and may stand at the end of a line to continue the string on the
//   next one.
//
// Anything else is an error, comments included. Within one object a property
// may be set only once, and component names are unique within the whole form;
// both comparisons ignore ASCII letter case, as the class library does.
//
// Limits, so that a hostile text costs bounded time and memory: the text is
// at most kMaxFormText bytes, objects nest at most kMaxFormDepth deep (the
// root object is depth 1), and a form holds at most kMaxFormObjects objects.
// Every step of the reader consumes input, so it always ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

inline constexpr std::size_t kMaxFormText = 1u << 20;
inline constexpr int kMaxFormDepth = 32;
inline constexpr std::size_t kMaxFormObjects = 4096;

// One property value. Only the member of its kind is set: `integer` for an
// Integer, `text` for an Identifier (as written) or a String (UTF-8), `items`
// for a Set (identifiers in the order written).
struct FormValue {
    enum class Kind { Integer, Identifier, String, Set };
    Kind kind = Kind::Identifier;
    long long integer = 0;
    std::string text;
    std::vector<std::string> items;
};

// One object block: a component (or the form itself) with its properties in
// the order of the text and the objects nested in it, also in that order.
struct FormObject {
    std::string name;
    std::string className;
    std::vector<std::pair<std::string, FormValue>> properties;
    std::vector<FormObject> children;
    int line = 0;  // line of the "object" keyword, counted from 1

    // The value of the property with this name (ASCII case ignored), or null.
    const FormValue* find(std::string_view property) const;

    // This object or the first object nested in it, depth first in the order
    // of the text, with this name (ASCII case ignored), or null.
    const FormObject* findObject(std::string_view objectName) const;
};

// Reads `text` into `root`. On success returns true and leaves `error` empty.
// On a malformed text returns false, leaves `root` empty (default state) and
// puts a message into `error` that starts with the line, as in
// "line 7: unterminated string".
bool ParseFormLayout(std::string_view text, FormObject& root, std::string& error);

}  // namespace ui
