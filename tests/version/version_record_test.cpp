// ReadVersionRecord over real files: the built deliverables, files with
// chosen version blocks, and files that must be refused.
#include "TestElf.h"
#include "VersionRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

using testsupport::Bytes;
using testsupport::TempDir;

namespace {

// Every byte is 'S', so any field the reader writes stands out, and a refused read can be compared
// byte for byte. Fields it never writes have no terminator.
VersionRecord sentinelRecord()
{
    VersionRecord record;
    std::memset(&record, 'S', sizeof record);
    return record;
}

struct ExpectedRecord {
    // The same eight fields as the record; default-constructed, all are empty.
    std::string CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, OriginalFilename,
        ProductName, ProductVersion;
};

void expectRecord(const VersionRecord& r, const ExpectedRecord& e)
{
    EXPECT_STREQ(r.CompanyName, e.CompanyName.c_str());
    EXPECT_STREQ(r.FileDescription, e.FileDescription.c_str());
    EXPECT_STREQ(r.FileVersion, e.FileVersion.c_str());
    EXPECT_STREQ(r.InternalName, e.InternalName.c_str());
    EXPECT_STREQ(r.LegalCopyright, e.LegalCopyright.c_str());
    EXPECT_STREQ(r.OriginalFilename, e.OriginalFilename.c_str());
    EXPECT_STREQ(r.ProductName, e.ProductName.c_str());
    EXPECT_STREQ(r.ProductVersion, e.ProductVersion.c_str());
}

ExpectedRecord tableTexts(const std::string& table, const std::string& fileVersion = "2.0.0.1")
{
    // Mirrors the values scriptWithTable writes: "<key> of <table>", with fileVersion in place of
    // FileVersion.
    const auto of = [&](const char* key) { return std::string(key) + " of " + table; };
    return {of("CompanyName"), of("FileDescription"), fileVersion, of("InternalName"), of("LegalCopyright"),
            of("OriginalFilename"), of("ProductName"), of("ProductVersion")};
}

// What the reader gives when the chosen table is missing: every field empty, not left at 'S'.
const ExpectedRecord kEmpty{};

const std::string kCopyright = "Copyright (C) Tessmark. All rights reserved.";

} // namespace

TEST(DeliverableVersion, LibraryFileGivesItsOwnRecord)
{
    VersionRecord record = sentinelRecord();
    ASSERT_TRUE(ReadVersionRecord(record, VAPCORE_LIBRARY_FILE));
    // The expected texts are fixed by the library's own version resource; FileDescription is empty
    // there.
    expectRecord(record, {"Tessmark", "", "1.5.0.19", "libvapcore.so.1", kCopyright, "libvapcore.so.1", "Hygrel",
                          "1.5"});
}

TEST(DeliverableVersion, LibraryIsFoundByBareNameBesideTheProgram)
{
    VersionRecord record = sentinelRecord();
    // A bare name is found by the file search; the library is expected beside the test program.
    ASSERT_TRUE(ReadVersionRecord(record, "libvapcore.so.1"));
    EXPECT_STREQ(record.FileVersion, "1.5.0.19");
}

TEST(DeliverableVersion, ProgramResourceGivesProgramVersion)
{
    VersionRecord record = sentinelRecord();
    ASSERT_TRUE(ReadVersionRecord(record, PROGRAM_FIXTURE_FILE));
    expectRecord(record, {"Tessmark", "", "1.5.0.70", "hygrel", kCopyright, "hygrel", "Hygrel", "1.5"});
}

// Which string table is read, by the translation table of the block.
struct TranslationCase {
    const char* behaviour;
    std::string table;
    std::string translation;
    ExpectedRecord expected;
};

class TranslationChoice : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationChoice, ReadsTheTableOfTheFirstEntryOrTheDefault)
{
    const TranslationCase& c = GetParam();
    TempDir dir;
    // The file holds one string table and one translation list; the record is filled from the
    // table the first complete translation entry names.
    const std::string file =
        dir.write("lib.so", testsupport::makeVersionElf(testsupport::blockFromScript(
                                testsupport::scriptWithTable(c.table, c.translation))));
    VersionRecord record = sentinelRecord();
    ASSERT_TRUE(ReadVersionRecord(record, file.c_str()));
    expectRecord(record, c.expected);
}

// "0x0409, 0x04B0" selects "040904B0", and only the first entry counts. With no translation table,
// or only half an entry, the "041103A4" table is used. Table keys match in any case. A named table
// that is absent gives all-empty fields.
INSTANTIATE_TEST_SUITE_P(
    VersionRecord, TranslationChoice,
    ::testing::Values(
        TranslationCase{"EnglishUnicodeEntry", "040904B0", "0x0409, 0x04B0", tableTexts("040904B0")},
        TranslationCase{"EntryWithoutTableGivesEmptyFields", "041103A4", "0x0409, 0x04B0", kEmpty},
        TranslationCase{"OnlyFirstOfTwoEntriesCounts", "040904B0", "0x0409, 0x04B0, 0x0411, 932",
                        tableTexts("040904B0")},
        TranslationCase{"SecondEntryIsNeverRead", "041103A4", "0x0409, 0x04B0, 0x0411, 932", kEmpty},
        TranslationCase{"NoTranslationTableUsesJapaneseDefault", "041103A4", "", tableTexts("041103A4")},
        TranslationCase{"NoTranslationTableAndOtherTableGivesEmpty", "040904B0", "", kEmpty},
        TranslationCase{"TableKeyMatchesInAnyCase", "040904b0", "0x0409, 0x04B0", tableTexts("040904b0")},
        TranslationCase{"HalfAnEntryUsesDefault", "041103A4", "0x0409", tableTexts("041103A4")}),
    [](const auto& info) { return std::string(info.param.behaviour); });

TEST(VersionRecordFields, MissingKeyLeavesItsFieldEmpty)
{
    const std::string script = "1 VERSIONINFO\nBEGIN BLOCK \"StringFileInfo\" BEGIN BLOCK \"041103A4\" BEGIN\n"
                               "VALUE \"FileVersion\", \"3.1\"\nVALUE \"ProductName\", \"P\"\nEND END END\n";
    TempDir dir;
    const std::string file = dir.write("x", testsupport::makeVersionElf(testsupport::blockFromScript(script)));
    VersionRecord record = sentinelRecord();
    ASSERT_TRUE(ReadVersionRecord(record, file.c_str()));
    // Keys absent from the table leave their fields empty rather than 'S'.
    expectRecord(record, {"", "", "3.1", "", "", "", "P", ""});
}

TEST(VersionRecordFields, LongTextIsCutTo259BytesAndStaysInsideItsField)
{
    const std::string script = "1 VERSIONINFO\nBEGIN BLOCK \"StringFileInfo\" BEGIN BLOCK \"041103A4\" BEGIN\n"
                               "VALUE \"CompanyName\", \"" + std::string(300, 'A') + "\"\n"
                               "VALUE \"FileDescription\", \"next\"\nEND END END\n";
    TempDir dir;
    const std::string file = dir.write("x", testsupport::makeVersionElf(testsupport::blockFromScript(script)));
    VersionRecord record = sentinelRecord();
    ASSERT_TRUE(ReadVersionRecord(record, file.c_str()));
    // 300 bytes are cut to 259, and the following field still reads "next", so the cut text does
    // not spill into it.
    EXPECT_EQ(std::string(record.CompanyName), std::string(259, 'A'));
    EXPECT_STREQ(record.FileDescription, "next");
}

TEST(VersionRecordFields, LongTextIsNeverCutInsideAUtf8Character)
{
    std::string hiragana;
    for (int i = 0; i < 100; ++i)
        hiragana += "\xE3\x81\x82"; // U+3042, three bytes
    const std::string script = "1 VERSIONINFO\nBEGIN BLOCK \"StringFileInfo\" BEGIN BLOCK \"041103A4\" BEGIN\n"
                               "VALUE \"CompanyName\", \"" + hiragana + "\"\nEND END END\n";
    TempDir dir;
    const std::string file = dir.write("x", testsupport::makeVersionElf(testsupport::blockFromScript(script)));
    VersionRecord record = sentinelRecord();
    ASSERT_TRUE(ReadVersionRecord(record, file.c_str()));
    EXPECT_EQ(std::string(record.CompanyName), hiragana.substr(0, 258)); // 86 whole characters
}

// Files that hold no readable version resource: false, record untouched.
struct RefusedFile {
    const char* behaviour;
    Bytes contents;
};

// Works on a copy of the image. sectionHeaderAt limits it to 64-bit little-endian images, which
// goodVersionElf produces.
Bytes withSectionField(Bytes elf, std::size_t section, std::size_t field, std::uint64_t value, std::size_t width)
{
    testsupport::putLittle(elf, testsupport::sectionHeaderAt(elf, section) + field, value, width);
    return elf;
}

Bytes withHeaderField(Bytes elf, std::size_t field, std::uint64_t value, std::size_t width)
{
    testsupport::putLittle(elf, field, value, width);
    return elf;
}

Bytes goodVersionElf()
{
    return testsupport::makeVersionElf(
        testsupport::blockFromScript(testsupport::scriptWithTable("041103A4", "0x0411, 932")));
}

// Overwrites one little-endian word of the block: offset 0 is the root's wLength and offset 6 its
// first key character.
Bytes blockWithWord(std::size_t at, std::uint16_t value)
{
    Bytes block = testsupport::blockFromScript(testsupport::scriptWithTable("041103A4", "0x0411, 932"));
    testsupport::putLittle(block, at, value, 2);
    return block;
}

std::vector<RefusedFile> refusedFiles()
{
    using F = testsupport::Elf64Fields;
    const Bytes good = goodVersionElf();
    const std::size_t version = 2; // [0] null, [1] .text, [2] .version_resource
    // blockSize is the version section's sh_size, used to cut the section one byte short of the
    // root's length.
    const std::size_t blockSize = testsupport::getLittle(good, testsupport::sectionHeaderAt(good, version) + F::size, 8);
    // Each case damages one thing. The offset near the maximum makes offset plus table size
    // overflow. Type 8 is ELF's type for sections that take no file space. Byte 4 is the ELF class
    // and byte 5 the byte order, so 9 and 0 are invalid values for them.
    return {
        {"EmptyFile", {}},
        {"TextFile", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
        {"ElfWithoutVersionSection", testsupport::makeElf({{".text", Bytes(32, 0x90)}})},
        {"NoSectionTable", withHeaderField(good, F::shoff, 0, 8)},
        {"SectionTableBeyondEnd", withHeaderField(good, F::shoff, good.size(), 8)},
        {"SectionTableOffsetOverflows", withHeaderField(good, F::shoff, ~std::uint64_t{0} - 8, 8)},
        {"SectionCountBeyondEnd", withHeaderField(good, F::shnum, 0xFFF0, 2)},
        {"SectionEntryTooSmall", withHeaderField(good, F::shentsize, 16, 2)},
        {"NameTableIndexOutOfRange", withHeaderField(good, F::shstrndx, 99, 2)},
        {"SectionNameOutsideNameTable", withSectionField(good, version, F::name, 0x7FFFFFFF, 4)},
        {"SectionDataBeyondEnd", withSectionField(good, version, F::offset, good.size() - 4, 8)},
        {"SectionSizeBeyondEnd", withSectionField(good, version, F::size, good.size() * 2, 8)},
        {"SectionSizeOverflows", withSectionField(good, version, F::size, ~std::uint64_t{0}, 8)},
        {"SectionWithoutFileSpace", withSectionField(good, version, F::type, 8, 4)},
        {"EmptyVersionSection", testsupport::makeVersionElf({})},
        {"BlockShorterThanItsRootLength", withSectionField(good, version, F::size, blockSize - 1, 8)},
        {"RootLengthZero", testsupport::makeVersionElf(blockWithWord(0, 0))},
        {"RootLengthBelowHeader", testsupport::makeVersionElf(blockWithWord(0, 7))},
        {"RootKeyNotVersionInfo", testsupport::makeVersionElf(blockWithWord(6, 'X'))},
        {"WrongElfClass", withHeaderField(good, 4, 9, 1)},
        {"WrongByteOrder", withHeaderField(good, 5, 0, 1)},
    };
}

class RefusedVersionFile : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedVersionFile, GivesFalseAndLeavesRecordAsItWas)
{
    TempDir dir;
    const std::string file = dir.write("damaged.so", GetParam().contents);
    VersionRecord record = sentinelRecord();
    // Reading the real library first gives the record real values, which the refused read must
    // then leave unchanged.
    ASSERT_TRUE(ReadVersionRecord(record, VAPCORE_LIBRARY_FILE));
    const VersionRecord before = record;
    EXPECT_FALSE(ReadVersionRecord(record, file.c_str()));
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

INSTANTIATE_TEST_SUITE_P(VersionRecord, RefusedVersionFile, ::testing::ValuesIn(refusedFiles()),
                         [](const auto& info) { return std::string(info.param.behaviour); });

TEST(RefusedVersionFile, EveryTruncationOfAGoodFileIsRefused)
{
    const Bytes good = goodVersionElf();
    TempDir dir;
    VersionRecord record = sentinelRecord();
    const VersionRecord before = record;
    // Every strict prefix is tried, including cuts that drop only the last bytes of the section
    // header table; the same file name is rewritten each time.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const std::string file = dir.write("cut.so", Bytes(good.begin(), good.begin() + length));
        ASSERT_FALSE(ReadVersionRecord(record, file.c_str())) << "cut at " << length;
    }
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    const std::string whole = dir.write("cut.so", good);
    // The full file must still read, so the refusals come from the cuts.
    EXPECT_TRUE(ReadVersionRecord(record, whole.c_str()));
}

TEST(RefusedVersionFile, MissingFileDirectoryPipeAndNullNameAreRefused)
{
    TempDir dir;
    const std::string pipe = (dir.path() / "pipe").string();
    // A FIFO with mode 0600 is added to the missing file, the directory, the unfound bare name and
    // the empty name.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    VersionRecord record = sentinelRecord();
    const VersionRecord before = record;
    for (const std::string& name : {(dir.path() / "absent.so").string(), dir.path().string(), pipe,
                                    std::string("no-such-library-anywhere.so.7"), std::string()})
        EXPECT_FALSE(ReadVersionRecord(record, name.c_str())) << name;
    // A null name must give false as well, and none of these attempts may change the record.
    EXPECT_FALSE(ReadVersionRecord(record, nullptr));
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST(VersionRecordFiles, OtherElfClassesAndByteOrdersAreRead)
{
    const Bytes block = testsupport::blockFromScript(testsupport::scriptWithTable("041103A4", "0x0411, 932"));
    TempDir dir;
    // 32-bit little-endian, 32-bit big-endian and 64-bit big-endian; the default 64-bit
    // little-endian image is read in the other tests.
    for (const testsupport::ElfOptions options : {testsupport::ElfOptions{false, false},
                                                  testsupport::ElfOptions{false, true},
                                                  testsupport::ElfOptions{true, true}}) {
        const std::string file = dir.write("other.so", testsupport::makeVersionElf(block, options));
        VersionRecord record = sentinelRecord();
        ASSERT_TRUE(ReadVersionRecord(record, file.c_str())) << options.is64 << options.bigEndian;
        EXPECT_STREQ(record.FileVersion, "2.0.0.1");
    }
}
