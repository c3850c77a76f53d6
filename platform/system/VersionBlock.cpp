/*
 * Walks the version-information tree without trusting its lengths, and lays out the caller's
 * buffer that holds the block followed by its UTF-8 texts. parseNode reads one header and key and
 * checks them against an enclosing limit. childrenBegin, findChild and parseRoot build on it, so
 * findBlockValue can descend one path component at a time, parsing each child only within its
 * parent's end. valueOf turns the final node into a BlockValue. textInVersionBuffer converts a
 * text value through utf16ToUtf8 into the area that prepareVersionBuffer reserved behind the
 * block, and both must be given the same block length, since the tag and area positions derive
 * from it.
 */
#include "system/VersionBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace hygrel::win32 {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kMinNodeSize = kHeaderSize + 2; // header and an empty key
constexpr std::uint16_t kTextType = 1;
constexpr char kTextAreaTag[4] = {'U', 'T', 'F', '8'};

// All offsets are into the whole block, not the parent; end is begin plus wLength, so trailing
// padding lies outside it.
struct Node {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t keyBegin = 0;
    std::size_t keyEnd = 0; // the key's terminating unit
    std::size_t valueBegin = 0;
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;
};

constexpr std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Little-endian 16-bit read; callers must already know that offset + 1 lies inside the span.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The node starting at `begin`, which must end by `limit`.
std::optional<Node> parseNode(std::span<const std::uint8_t> block, std::size_t begin, std::size_t limit)
{
    // The first test also keeps the subtraction from wrapping; a node needs at least its header
    // and one zero key unit.
    if (begin > limit || limit - begin < kMinNodeSize)
        return std::nullopt;
    Node node;
    node.begin = begin;
    const std::size_t length = wordAt(block, begin);
    // wLength must cover the minimum node and stay within the limit, e.g. begin 8 and limit 100
    // accept lengths 8 to 92.
    if (length < kMinNodeSize || length > limit - begin)
        return std::nullopt;
    node.end = begin + length;
    node.valueLength = wordAt(block, begin + 2);
    node.type = wordAt(block, begin + 4);
    node.keyBegin = begin + kHeaderSize;
    std::size_t unit = node.keyBegin;
    // Scans whole UTF-16 units for the key's zero; a key that runs to the node's end without one
    // rejects the node.
    while (unit + 2 <= node.end && wordAt(block, unit) != 0)
        unit += 2;
    if (unit + 2 > node.end)
        return std::nullopt;
    node.keyEnd = unit;
    // The value starts at the next 4-byte boundary after the key terminator, clamped to end; e.g.
    // the root key of 15 units spans 6 to 36, the terminator ends at 38, and the value starts at
    // 40.
    node.valueBegin = std::min(align4(unit + 2), node.end);
    return node;
}

// Where the children start; the node's end when the declared value leaves
// no room for any.
std::size_t childrenBegin(const Node& node)
{
    // Text lengths count UTF-16 units, so 5 units take 10 bytes; a value that overruns the node
    // leaves no room for children instead of failing.
    const std::size_t valueBytes =
        node.type == kTextType ? std::size_t{2} * node.valueLength : std::size_t{node.valueLength};
    if (valueBytes > node.end - node.valueBegin)
        return node.end;
    return std::min(align4(node.valueBegin + valueBytes), node.end);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool keyMatches(std::span<const std::uint8_t> block, const Node& node, std::string_view name)
{
    // One UTF-16 unit yields at most 3 UTF-8 bytes, and a surrogate pair 4 for 2 units, so 3 per
    // unit plus the terminator always holds the key.
    const std::size_t units = (node.keyEnd - node.keyBegin) / 2;
    std::string key(3 * units + 1, '\0');
    const std::size_t length =
        utf16ToUtf8(block.subspan(node.keyBegin, node.keyEnd - node.keyBegin), key.data(), key.size());
    // After the lengths agree, only A to Z are folded, so other bytes must match exactly.
    if (length != name.size())
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (asciiLower(key[i]) != asciiLower(name[i]))
            return false;
    }
    return true;
}

std::optional<Node> findChild(std::span<const std::uint8_t> block, const Node& parent, std::string_view name)
{
    std::size_t offset = childrenBegin(parent);
    // Siblings follow at 4-byte boundaries; a child that fails to parse ends the search with no
    // result, even if a later sibling would match.
    while (offset < parent.end) {
        const auto child = parseNode(block, offset, parent.end);
        if (!child)
            return std::nullopt;
        if (keyMatches(block, *child, name))
            return child;
        offset = align4(child->end);
    }
    return std::nullopt;
}

std::optional<Node> parseRoot(std::span<const std::uint8_t> block)
{
    auto root = parseNode(block, 0, block.size());
    // The root is parsed against the whole span and must carry the VS_VERSION_INFO key.
    if (!root || !keyMatches(block, *root, kVersionRootKey))
        return std::nullopt;
    return root;
}

std::optional<BlockValue> valueOf(const Node& node)
{
    // A text value runs to the node's end, and its text stops at the first zero unit; a binary
    // value must fit inside the node.
    if (node.type == kTextType)
        return BlockValue{node.valueBegin, node.end - node.valueBegin, true};
    if (node.valueLength > node.end - node.valueBegin)
        return std::nullopt;
    return BlockValue{node.valueBegin, node.valueLength, false};
}

// Appends the UTF-8 form of a code point when it fits before `capacity`
// (one byte is kept free for the terminator).
bool appendUtf8(char32_t code, char* out, std::size_t& written, std::size_t capacity)
{
    char bytes[4];
    std::size_t count = 0;
    if (code < 0x80) {
        bytes[count++] = static_cast<char>(code);
    } else if (code < 0x800) {
        bytes[count++] = static_cast<char>(0xC0 | (code >> 6));
        bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes[count++] = static_cast<char>(0xE0 | (code >> 12));
        bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes[count++] = static_cast<char>(0xF0 | (code >> 18));
        bytes[count++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    // The + 1 keeps a byte for the terminator; e.g. capacity 4 with 2 bytes written takes a
    // one-byte character but not a two-byte one.
    if (count + 1 > capacity - written)
        return false;
    std::memcpy(out + written, bytes, count);
    written += count;
    return true;
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::size_t versionBlockLength(std::span<const std::uint8_t> bytes)
{
    const auto root = parseRoot(bytes);
    return root ? root->end : 0;
}

std::optional<BlockValue> findBlockValue(std::span<const std::uint8_t> block, std::string_view path)
{
    auto node = parseRoot(block);
    while (node) {
        // Leading and repeated backslashes are skipped; once only backslashes remain, the current
        // node's value is returned, so "\" gives the root's own value.
        const std::size_t first = path.find_first_not_of('\\');
        if (first == std::string_view::npos)
            return valueOf(*node);
        path.remove_prefix(first);
        const std::size_t separator = path.find('\\');
        const std::string_view name = path.substr(0, separator);
        path.remove_prefix(name.size());
        // A component that is not found leaves node empty, which ends the loop with nullopt.
        node = findChild(block, *node, name);
    }
    return std::nullopt;
}

std::size_t utf16ToUtf8(std::span<const std::uint8_t> units, char* out, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    std::size_t written = 0;
    const std::size_t count = units.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t code = wordAt(units, 2 * i);
        if (code == 0)
            break;
        if (isHighSurrogate(code) && i + 1 < count && isLowSurrogate(wordAt(units, 2 * i + 2))) {
            // A high surrogate followed by a low one combines; e.g. D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (wordAt(units, 2 * i + 2) - 0xDC00);
            ++i;
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            code = 0xFFFD;
        }
        // A character that does not fit stops the conversion instead of being split.
        if (!appendUtf8(code, out, written, capacity))
            break;
    }
    // appendUtf8 leaves written at most capacity - 1, so the terminator stays inside out.
    out[written] = '\0';
    return written;
}

std::size_t versionBufferSize(std::size_t blockLength)
{
    // E.g. L = 6: 8 bytes for the padded block, 4 for the tag and 13 for the text area, 25 in all.
    return align4(blockLength) + sizeof kTextAreaTag + 2 * blockLength + 1;
}

void prepareVersionBuffer(std::span<const std::uint8_t> block, std::uint8_t* buffer)
{
    const std::size_t total = versionBufferSize(block.size());
    // Zeroing first leaves the padding and the whole text area empty.
    std::memset(buffer, 0, total);
    std::memcpy(buffer, block.data(), block.size());
    std::memcpy(buffer + align4(block.size()), kTextAreaTag, sizeof kTextAreaTag);
}

const char* textInVersionBuffer(std::uint8_t* buffer, std::size_t blockLength, const BlockValue& value)
{
    std::uint8_t* tag = buffer + align4(blockLength);
    if (std::memcmp(tag, kTextAreaTag, sizeof kTextAreaTag) != 0)
        return nullptr;
    char* area = reinterpret_cast<char*>(tag + sizeof kTextAreaTag);
    const std::size_t areaSize = 2 * blockLength + 1;
    // Text from block offset o goes to 2*o in the area, so texts from different offsets cannot
    // overlap; the UTF-16 source is the block copy at the buffer's start.
    const std::size_t at = 2 * value.offset;
    // Checks that the value lies in the block without computing offset + size, which could wrap.
    if (value.offset > blockLength || value.size > blockLength - value.offset)
        return nullptr;
    utf16ToUtf8(std::span<const std::uint8_t>(buffer + value.offset, value.size), area + at, areaSize - at);
    return area + at;
}

} // namespace hygrel::win32
