// Fuzz target of the form-layout reader. Every input must be answered without
// a crash, a hang or a sanitizer report; a refused input must leave an empty
// tree and a message naming the line; an accepted one, written back out in
// the form style and read again, must give the same tree.
#include "FormLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using ui::FormObject;
using ui::FormValue;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A string value as quoted pieces and character codes; long quoted pieces are
// continued on the next line after a '+', split only between ASCII bytes so
// that each piece stays valid UTF-8.
void WriteString(const std::string& text, std::string& out)
{
    if (text.empty()) {
        out += "''";
        return;
    }
    bool open = false;
    std::size_t pieceLength = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            if (open)
                out += '\'';
            open = false;
            out += '#' + std::to_string(u);
            continue;
        }
        if (open && u < 0x80 && pieceLength >= 40) {
            out += "' +\n    '";
            pieceLength = 0;
        }
        if (!open) {
            out += '\'';
            open = true;
            pieceLength = 0;
        }
        out += c;
        if (c == '\'')
            out += '\'';
        ++pieceLength;
    }
    if (open)
        out += '\'';
}

void WriteObject(const FormObject& object, int depth, std::string& out)
{
    const std::string pad(2 * static_cast<std::size_t>(depth), ' ');
    out += pad + "object " + object.name + ": " + object.className + "\n";
    for (const auto& [name, value] : object.properties) {
        out += pad + "  " + name + " = ";
        switch (value.kind) {
        case FormValue::Kind::Integer:
            out += std::to_string(value.integer);
            break;
        case FormValue::Kind::Identifier:
            out += value.text;
            break;
        case FormValue::Kind::String:
            WriteString(value.text, out);
            break;
        case FormValue::Kind::Set:
            out += '[';
            for (std::size_t i = 0; i < value.items.size(); ++i)
                out += (i == 0 ? "" : ", ") + value.items[i];
            out += ']';
            break;
        }
        out += '\n';
    }
    for (const FormObject& child : object.children)
        WriteObject(child, depth + 1, out);
    out += pad + "end\n";
}

bool Same(const FormObject& a, const FormObject& b)
{
    if (a.name != b.name || a.className != b.className || a.properties.size() != b.properties.size() ||
        a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
        const auto& [nameA, va] = a.properties[i];
        const auto& [nameB, vb] = b.properties[i];
        if (nameA != nameB || va.kind != vb.kind || va.integer != vb.integer || va.text != vb.text ||
            va.items != vb.items)
            return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!Same(a.children[i], b.children[i]))
            return false;
    return true;
}

int Depth(const FormObject& object)
{
    int deepest = 0;
    for (const FormObject& child : object.children) {
        const int d = Depth(child);
        deepest = d > deepest ? d : deepest;
    }
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FormObject root;
    std::string error;
    if (!ui::ParseFormLayout(text, root, error)) {
        Check(error.rfind("line ", 0) == 0);
        Check(root.name.empty() && root.properties.empty() && root.children.empty());
        return 0;
    }
    Check(error.empty());
    Check(!root.name.empty() && !root.className.empty());
    Check(Depth(root) <= ui::kMaxFormDepth);

    std::string written;
    WriteObject(root, 0, written);
    if (written.size() > ui::kMaxFormText)
        return 0;
    FormObject again;
    const bool reread = ui::ParseFormLayout(written, again, error);
    Check(reread);
    Check(Same(root, again));
    return 0;
}
