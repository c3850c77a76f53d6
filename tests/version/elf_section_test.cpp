// The ELF section reader on images built in memory.
#include "TestElf.h"

#include "system/ElfSection.h"

#include <gtest/gtest.h>

using hygrel::win32::MemorySource;
using hygrel::win32::readElfSection;
using testsupport::Bytes;

// Every combination of 32/64-bit and little/big-endian is tried. Names must match exactly:
// ".want", a prefix of the name, and ".wanted2", a longer name, both give nothing. The 1024 limit
// is larger than the data, so nothing is cut.
TEST(ElfSectionReader, ReadsNamedSectionInEveryClassAndByteOrder)
{
    const Bytes data{1, 2, 3, 4, 5};
    for (const testsupport::ElfOptions options :
         {testsupport::ElfOptions{true, false}, testsupport::ElfOptions{true, true},
          testsupport::ElfOptions{false, false}, testsupport::ElfOptions{false, true}}) {
        const Bytes elf = testsupport::makeElf({{".a", Bytes{9}}, {".wanted", data}}, options);
        const auto found = readElfSection(MemorySource(elf), ".wanted", 1024);
        // Streaming the two flags names the combination that failed.
        ASSERT_TRUE(found) << options.is64 << options.bigEndian;
        EXPECT_EQ(*found, data);
        EXPECT_FALSE(readElfSection(MemorySource(elf), ".want", 1024));
        EXPECT_FALSE(readElfSection(MemorySource(elf), ".wanted2", 1024));
    }
}

TEST(ElfSectionReader, FirstOfTwoSameNamedSectionsAndLimitOnBytes)
{
    const Bytes elf = testsupport::makeElf({{".v", Bytes{1, 2, 3, 4}}, {".v", Bytes{7}}});
    // With two sections named ".v", the first one wins, and the limit of 2 returns its first two
    // bytes instead of refusing the four-byte section.
    const auto found = readElfSection(MemorySource(elf), ".v", 2);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (Bytes{1, 2}));
}

TEST(ElfSectionReader, ExtendedSectionNumberingIsFollowedAndChecked)
{
    using F = testsupport::Elf64Fields;
    Bytes elf = testsupport::makeElf({{".v", Bytes{5, 6}}});
    // The real entry count and name-table index are saved before the header fields are
    // overwritten.
    const std::uint64_t count = testsupport::getLittle(elf, F::shnum, 2);
    const std::uint64_t names = testsupport::getLittle(elf, F::shstrndx, 2);
    // The header says "see section 0", which holds the count and the index.
    testsupport::putLittle(elf, F::shnum, 0, 2);
    testsupport::putLittle(elf, F::shstrndx, 0xFFFF, 2);
    testsupport::putLittle(elf, testsupport::sectionHeaderAt(elf, 0) + F::size, count, 8);
    // In a 64-bit section header, sh_link is at offset 40; section 0's sh_size and sh_link carry
    // the real count and the name-table index.
    testsupport::putLittle(elf, testsupport::sectionHeaderAt(elf, 0) + 40, names, 4); // sh_link
    const auto found = readElfSection(MemorySource(elf), ".v", 16);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (Bytes{5, 6}));

    // 2^30 entries of 64 bytes reach far beyond the image, and a count of 0 leaves no name table,
    // so both must be refused.
    testsupport::putLittle(elf, testsupport::sectionHeaderAt(elf, 0) + F::size, 1u << 30, 8);
    EXPECT_FALSE(readElfSection(MemorySource(elf), ".v", 16));
    testsupport::putLittle(elf, testsupport::sectionHeaderAt(elf, 0) + F::size, 0, 8);
    EXPECT_FALSE(readElfSection(MemorySource(elf), ".v", 16));
}

TEST(ElfSectionReader, NameRunningToTheEndOfTheNameTableDoesNotMatch)
{
    using F = testsupport::Elf64Fields;
    Bytes elf = testsupport::makeElf({{".v", Bytes{1}}});
    // Cut the name table just before the terminator of ".shstrtab", the
    // last name, and point the section's name at it.
    const std::size_t namesHeader = testsupport::sectionHeaderAt(elf, 2);
    const std::uint64_t size = testsupport::getLittle(elf, namesHeader + F::size, 8);
    testsupport::putLittle(elf, namesHeader + F::size, size - 1, 8);
    testsupport::putLittle(elf, testsupport::sectionHeaderAt(elf, 1) + F::name, size - 10, 4);
    EXPECT_FALSE(readElfSection(MemorySource(elf), ".shstrtab", 16));
}
