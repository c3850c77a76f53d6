// Lookups inside a version block: VerQueryValueA on buffers laid out as
// GetFileVersionInfoA lays them out, and the block parser on damaged blocks.
#include "TestElf.h"

#include "system/VersionBlock.h"
#include "system/WinVer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

using hygrel::win32::findBlockValue;
using hygrel::win32::versionBlockLength;
using testsupport::Bytes;

namespace {

// 932 is 0x03A4, so a translation of language 0x0411 and code page 932 names the table "041103A4":
// language, then code page, as eight hex digits.
const std::string kScript = testsupport::scriptWithTable("041103A4", "0x0411, 932");

// A buffer as GetFileVersionInfoA fills it.
Bytes versionBuffer(const Bytes& block)
{
    // The buffer is sized by versionBufferSize, not block.size(). BufferWithoutTextAreaGivesNoText
    // shows that text lookups depend on what prepareVersionBuffer writes beyond the raw block.
    Bytes buffer(hygrel::win32::versionBufferSize(block.size()));
    hygrel::win32::prepareVersionBuffer(block, buffer.data());
    return buffer;
}

std::optional<std::string> queryText(Bytes& buffer, const char* path)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(buffer.data(), path, &value, &length))
        return std::nullopt;
    const char* text = static_cast<const char*>(value);
    EXPECT_EQ(length, std::strlen(text) + 1);
    return std::string(text);
}

// Scans in 2-byte steps for the key as UTF-16LE and returns 6 bytes earlier, where wLength,
// wValueLength and wType stand. The first match wins, so the key must first occur as a node key.
// It throws if the key is absent.
std::size_t offsetOfKey(const Bytes& block, const std::u16string& key)
{
    for (std::size_t at = 0; at + 2 * key.size() <= block.size(); at += 2) {
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = testsupport::getLittle(block, at + 2 * i, 2) == key[i];
        if (same)
            return at - 6; // the node header stands before its key
    }
    throw std::runtime_error("key not in block");
}

} // namespace

TEST(VersionQuery, FixedInfoOfTheLibraryHoldsItsNumericVersions)
{
    // handle starts nonzero so the test can see that it is set to 0.
    DWORD handle = 1;
    const DWORD size = GetFileVersionInfoSizeA(VAPCORE_LIBRARY_FILE, &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    Bytes buffer(size);
    ASSERT_TRUE(GetFileVersionInfoA(VAPCORE_LIBRARY_FILE, handle, size, buffer.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, value, sizeof info);
    EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(info.dwFileVersionMS, 0x00010005u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00000013u);
    EXPECT_EQ(info.dwProductVersionMS, 0x00010005u);
    EXPECT_EQ(info.dwProductVersionLS, 0x00000013u);
    EXPECT_EQ(info.dwFileType, 2u); // a library
}

TEST(VersionQuery, SmallerBufferThanReportedIsRefusedUntouched)
{
    const DWORD size = GetFileVersionInfoSizeA(VAPCORE_LIBRARY_FILE, nullptr);
    ASSERT_GT(size, 0u);
    Bytes buffer(size, 0xAB);
    // One byte too few is refused and the buffer stays identical; a null buffer of the right size
    // is refused too.
    EXPECT_FALSE(GetFileVersionInfoA(VAPCORE_LIBRARY_FILE, 0, size - 1, buffer.data()));
    EXPECT_EQ(buffer, Bytes(size, 0xAB));
    EXPECT_FALSE(GetFileVersionInfoA(VAPCORE_LIBRARY_FILE, 0, size, nullptr));
}

TEST(VersionQuery, TranslationTableHoldsLanguageThenCodePage)
{
    Bytes buffer = versionBuffer(testsupport::blockFromScript(kScript));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &value, &length));
    // 4 bytes is one entry of two WORDs, language first, then code page.
    ASSERT_EQ(length, 4u);
    WORD entry[2];
    std::memcpy(entry, value, sizeof entry);
    EXPECT_EQ(entry[0], 0x0411);
    EXPECT_EQ(entry[1], 932);
}

TEST(VersionQuery, PathsMatchKeysInAnyCaseAndIgnoreRepeatedSeparators)
{
    Bytes buffer = versionBuffer(testsupport::blockFromScript(kScript));
    // Matching ignores case, does not need the leading separator, and treats doubled separators as
    // one. A key prefix, a path below a text value, and a table that does not exist all give
    // nothing.
    EXPECT_EQ(queryText(buffer, "\\StringFileInfo\\041103A4\\FileVersion"), "2.0.0.1");
    EXPECT_EQ(queryText(buffer, "\\stringfileinfo\\041103a4\\FILEVERSION"), "2.0.0.1");
    EXPECT_EQ(queryText(buffer, "StringFileInfo\\\\041103A4\\FileVersion"), "2.0.0.1");
    EXPECT_EQ(queryText(buffer, "\\StringFileInfo\\041103A4\\FileVersio"), std::nullopt);
    EXPECT_EQ(queryText(buffer, "\\StringFileInfo\\041103A4\\FileVersion\\More"), std::nullopt);
    EXPECT_EQ(queryText(buffer, "\\StringFileInfo\\040904B0\\FileVersion"), std::nullopt);
}

TEST(VersionQuery, TextIsConvertedFromUtf16ToUtf8)
{
    const std::string script = "1 VERSIONINFO\nBEGIN BLOCK \"S\" BEGIN\n"
                               "VALUE \"Name\", \"Tessmark \xE6\xB9\xBF\xE5\xBA\xA6 \xF0\x9F\x8C\xA1\"\n"
                               "VALUE \"Empty\", \"\"\nEND END\n";
    // The script gives UTF-8 text, the block holds it as UTF-16, and lookups must return the same
    // UTF-8 bytes, including an empty value.
    Bytes buffer = versionBuffer(testsupport::blockFromScript(script));
    EXPECT_EQ(queryText(buffer, "\\S\\Name"), "Tessmark \xE6\xB9\xBF\xE5\xBA\xA6 \xF0\x9F\x8C\xA1");
    EXPECT_EQ(queryText(buffer, "\\S\\Empty"), "");
    // An earlier answer stays valid after later lookups.
    void* first = nullptr;
    UINT length = 0;
    // The pointer from this lookup must still hold its text after another lookup, so answers do
    // not share one reused slot.
    ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\S\\Name", &first, &length));
    EXPECT_EQ(queryText(buffer, "\\S\\Empty"), "");
    EXPECT_STREQ(static_cast<const char*>(first), "Tessmark \xE6\xB9\xBF\xE5\xBA\xA6 \xF0\x9F\x8C\xA1");
}

TEST(VersionQuery, BufferWithoutTextAreaGivesNoText)
{
    const Bytes block = testsupport::blockFromScript(kScript);
    // Only the raw block is copied into a zeroed buffer of the right size, without
    // prepareVersionBuffer, and text lookups then fail.
    Bytes buffer(hygrel::win32::versionBufferSize(block.size()), 0);
    std::memcpy(buffer.data(), block.data(), block.size());
    EXPECT_EQ(queryText(buffer, "\\StringFileInfo\\041103A4\\FileVersion"), std::nullopt);
}

TEST(Utf16Conversion, SurrogatesAndCapacity)
{
    const Bytes pair{0x3C, 0xD8, 0x21, 0xDF, 0x41, 0x00}; // U+1F321, 'A'
    char out[8];
    // Results count bytes written without the terminator: a 4-byte character plus 'A' is 5. A lone
    // surrogate becomes a 3-byte replacement, so with 'B' the result is 4. With capacity 4, the
    // 4-byte character needs 5 bytes with its terminator, so nothing is written. A trailing odd
    // byte is dropped.
    EXPECT_EQ(hygrel::win32::utf16ToUtf8(pair, out, sizeof out), 5u);
    EXPECT_STREQ(out, "\xF0\x9F\x8C\xA1" "A");
    const Bytes lone{0x00, 0xDC, 0x42, 0x00}; // a low surrogate alone, 'B'
    EXPECT_EQ(hygrel::win32::utf16ToUtf8(lone, out, sizeof out), 4u);
    EXPECT_STREQ(out, "\xEF\xBF\xBD" "B");
    EXPECT_EQ(hygrel::win32::utf16ToUtf8(pair, out, 4), 0u); // the 4-byte character does not fit
    EXPECT_STREQ(out, "");
    const Bytes oddTail{0x41, 0x00, 0x42}; // a trailing half unit is not text
    EXPECT_EQ(hygrel::win32::utf16ToUtf8(oddTail, out, sizeof out), 1u);
}

// Damage inside the block: the damaged node and what lies under it are not
// found; nothing is read outside the block.
struct DamagedBlock {
    // Case name used as the test's suffix.
    const char* behaviour;
    std::u16string node; // key of the node whose header is changed
    // Byte offset within the node header of the word that is overwritten, written as
    // little-endian.
    std::size_t field;   // 0 wLength, 2 wValueLength, 4 wType
    std::uint16_t value;
    const char* path;
    // Whether the lookup must still succeed after the damage.
    bool found;
};

class DamagedVersionBlock : public ::testing::TestWithParam<DamagedBlock> {};

TEST_P(DamagedVersionBlock, DamagedNodeIsNotFound)
{
    const DamagedBlock& c = GetParam();
    Bytes block = testsupport::blockFromScript(kScript);
    // The root node starts at offset 0, so its key is not searched for.
    const std::size_t at = c.node == u"VS_VERSION_INFO" ? 0 : offsetOfKey(block, c.node);
    testsupport::putLittle(block, at + c.field, c.value, 2);
    // The block is cut to the root's reported length when that length is valid (nonzero), so the
    // lookup gets exactly those bytes and any read outside them would leave the vector.
    const std::size_t length = versionBlockLength(block);
    const Bytes exact(block.begin(), block.begin() + (length ? length : block.size()));
    EXPECT_EQ(findBlockValue(exact, c.path).has_value(), c.found);
}

// A zero or oversized child length and a table too short for its key hide that node. A value
// length larger than its node hides the node's children but not its sibling VarFileInfo. A text
// node's value length is not used to find its text.
INSTANTIATE_TEST_SUITE_P(
    VersionBlock, DamagedVersionBlock,
    ::testing::Values(
        DamagedBlock{"ChildLengthZero", u"StringFileInfo", 0, 0, "\\StringFileInfo\\041103A4\\FileVersion", false},
        DamagedBlock{"ChildLengthPastParent", u"StringFileInfo", 0, 0xFFF0, "\\StringFileInfo\\041103A4\\FileVersion",
                     false},
        DamagedBlock{"TableLengthTooShortForKey", u"041103A4", 0, 10, "\\StringFileInfo\\041103A4\\FileVersion",
                     false},
        DamagedBlock{"TranslationValueLongerThanNode", u"Translation", 2, 0x4000, "\\VarFileInfo\\Translation",
                     false},
        DamagedBlock{"RootValueLongerThanBlock", u"VS_VERSION_INFO", 2, 0xFFFF, "\\", false},
        DamagedBlock{"BlockValueLongerThanNodeHidesChildren", u"StringFileInfo", 2, 0x7FFF,
                     "\\StringFileInfo\\041103A4\\FileVersion", false},
        DamagedBlock{"SiblingOfDamagedBlockStillFound", u"StringFileInfo", 2, 0x7FFF, "\\VarFileInfo\\Translation",
                     true},
        DamagedBlock{"TextLengthIgnoredForText", u"FileVersion", 2, 0x7FFF, "\\StringFileInfo\\041103A4\\FileVersion",
                     true}),
    [](const auto& info) { return std::string(info.param.behaviour); });

TEST(VersionBlock, RootMustFitAndBeNamedVersionInfo)
{
    const Bytes block = testsupport::blockFromScript(kScript);
    // A good block's root length is its whole size. One byte short, an empty buffer, an 8-byte
    // root with no key, and 40 bytes of 'A' whose key never ends all give 0.
    EXPECT_EQ(versionBlockLength(block), block.size());
    EXPECT_EQ(versionBlockLength(Bytes(block.begin(), block.end() - 1)), 0u);
    EXPECT_EQ(versionBlockLength(Bytes{}), 0u);
    EXPECT_EQ(versionBlockLength(Bytes{8, 0, 0, 0, 0, 0, 0, 0}), 0u); // empty key
    Bytes unterminated(40, 'A');
    testsupport::putLittle(unterminated, 0, 40, 2);
    EXPECT_EQ(versionBlockLength(unterminated), 0u);
}

TEST(VersionBlock, TextRunningToTheNodeEndIsCutThere)
{
    // A text node whose terminator was overwritten: the text ends at the
    // node's end instead of running on into the next node.
    const std::string script = "1 VERSIONINFO\nBEGIN BLOCK \"S\" BEGIN\nVALUE \"A\", \"abc\"\nVALUE \"B\", \"xyz\"\n"
                               "END END\n";
    Bytes block = testsupport::blockFromScript(script);
    const std::size_t a = offsetOfKey(block, u"A");
    // The 6-byte header, the key "A" and its terminator (4 bytes) and 2 bytes of padding make 12;
    // "abc" is 6 more, so the terminator is at a+18. The node ends at a+20, so the text becomes
    // "abcd".
    const std::size_t terminator = a + 12 + 6; // header, key "A\0" and padding, then "abc"
    testsupport::putLittle(block, terminator, 'd', 2);
    Bytes buffer = versionBuffer(block);
    EXPECT_EQ(queryText(buffer, "\\S\\A"), "abcd");
    // The next node is unaffected by the overrun of the previous one.
    EXPECT_EQ(queryText(buffer, "\\S\\B"), "xyz");
}
