/*
 * Builds small ELF images in memory for the tests, turns version-script text into compiled version
 * blocks, and provides little-endian field helpers and a temporary directory that deletes itself.
 * makeElf first appends everything to one byte vector: a zeroed header area, each section's
 * contents on 4-byte boundaries, a section-name table, and a zeroed, 8-byte aligned section header
 * table. Only after that does it fill in the header and table fields, because their offsets are
 * known only once all the data is placed. ImageWriter keeps a reference to that vector, so appends
 * and later field writes all go into the same image. sectionHeaderAt and the Elf64Fields offsets
 * apply only to images built with the default 64-bit, little-endian options.
 */
#include "TestElf.h"

#include "VersionScript.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testsupport {
namespace {

// Writes integer fields in one fixed byte order into a vector it references but does not own, so
// that vector must outlive the writer.
class ImageWriter {
public:
    ImageWriter(Bytes& out, bool bigEndian) : out_(out), bigEndian_(bigEndian) {}

    // Writing past the end is allowed because the vector first grows with zero bytes. Byte i of
    // the value, counting from the least significant, goes to at+i for little-endian and to
    // at+width-1-i for big-endian. For example, 0x0102 with width 2 at offset 16 gives 02 01 or 01
    // 02. Bits above 8*width are dropped.
    void put(std::size_t at, std::uint64_t value, std::size_t width)
    {
        if (out_.size() < at + width)
            out_.resize(at + width);
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t index = bigEndian_ ? at + width - 1 - i : at + i;
            out_[index] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    // Adds zero bytes until the size is a multiple of alignment, then copies the data and returns
    // where it starts. For example, size 70 with alignment 8 is padded to 72 and 72 is returned.
    // An alignment of 1 adds no padding; 0 would divide by zero.
    std::size_t append(const Bytes& data, std::size_t alignment)
    {
        while (out_.size() % alignment != 0)
            out_.push_back(0);
        const std::size_t at = out_.size();
        out_.insert(out_.end(), data.begin(), data.end());
        return at;
    }

private:
    Bytes& out_;
    bool bigEndian_;
};

} // namespace

Bytes makeElf(const std::vector<ElfSectionPlan>& sections, ElfOptions options)
{
    // 64 and 52 are the ELF header sizes for the two classes, and 64 and 40 are their section
    // header sizes. word is the width of the offset and size fields, which are 8 bytes in 64-bit
    // files and 4 in 32-bit ones.
    const std::size_t headerSize = options.is64 ? 64 : 52;
    const std::size_t entrySize = options.is64 ? 64 : 40;
    const std::size_t word = options.is64 ? 8 : 4;
    // The header area is reserved as zeros first, so appended data starts after it; it is filled
    // in at the end.
    Bytes out(headerSize, 0);
    ImageWriter w(out, options.bigEndian);

    // The leading zero byte makes offset 0 the empty name, which the null section header at index
    // 0 uses.
    Bytes names(1, 0);
    std::vector<std::size_t> nameAt, dataAt;
    for (const auto& s : sections) {
        nameAt.push_back(names.size());
        names.insert(names.end(), s.name.begin(), s.name.end());
        names.push_back(0);
        // dataAt[i] records where section i's contents start, for its section header later.
        dataAt.push_back(w.append(s.contents, 4));
    }
    // The offset of ".shstrtab" within the name table is taken before that name is added.
    const std::size_t namesName = names.size();
    const std::string shstrtab = ".shstrtab";
    names.insert(names.end(), shstrtab.begin(), shstrtab.end());
    names.push_back(0);
    const std::size_t namesAt = w.append(names, 1);
    // The table has sections.size()+2 entries: the null entry 0, one entry per plan, and the name
    // table last. For example, two plans give four entries, which is 256 bytes in a 64-bit image.
    // All entries stay zero until header() fills them.
    const std::size_t tableAt = w.append(Bytes(entrySize * (sections.size() + 2), 0), 8);

    // Magic, then class (2 for 64-bit, 1 for 32-bit), data encoding (2 big-endian, 1
    // little-endian) and identification version 1. The rest of the 16 identification bytes stay
    // zero.
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', static_cast<std::uint8_t>(options.is64 ? 2 : 1),
                                  static_cast<std::uint8_t>(options.bigEndian ? 2 : 1), 1};
    std::copy(std::begin(ident), std::end(ident), out.begin());
    w.put(16, 1, 2);                                   // e_type: relocatable
    w.put(18, options.is64 ? 62 : 3, 2);               // e_machine
    w.put(20, 1, 4);                                   // e_version
    // Field offsets differ by class because e_entry, e_phoff and e_shoff are 8 bytes wide in
    // 64-bit files. That moves e_shoff from 32 to 40 and shifts every later field.
    w.put(options.is64 ? 40 : 32, tableAt, word);      // e_shoff
    w.put(options.is64 ? 52 : 40, headerSize, 2);      // e_ehsize
    w.put(options.is64 ? 58 : 46, entrySize, 2);       // e_shentsize
    // The entry count includes the null entry and the name table, and the name table's index is
    // the last one, sections.size()+1.
    w.put(options.is64 ? 60 : 48, sections.size() + 2, 2); // e_shnum
    w.put(options.is64 ? 62 : 50, sections.size() + 1, 2); // e_shstrndx

    // Fills only sh_name, sh_type, sh_offset and sh_size of entry index. Flags, address, link,
    // info, alignment and entry size stay zero. Offset and size sit at 24 and 32 in a 64-bit
    // header and at 16 and 20 in a 32-bit one.
    const auto header = [&](std::size_t index, std::size_t name, std::uint32_t type, std::size_t at,
                            std::size_t size) {
        const std::size_t base = tableAt + index * entrySize;
        w.put(base + 0, name, 4);
        w.put(base + 4, type, 4);
        w.put(base + (options.is64 ? 24 : 16), at, word);
        w.put(base + (options.is64 ? 32 : 20), size, word);
    };
    // Plans take entries 1 to n in their given order, leaving entry 0 as the null section.
    for (std::size_t i = 0; i < sections.size(); ++i)
        header(i + 1, nameAt[i], sections[i].type, dataAt[i], sections[i].contents.size());
    // Type 3 is the ELF string-table type. names.size() includes ".shstrtab" and its terminator.
    header(sections.size() + 1, namesName, 3, namesAt, names.size());
    return out;
}

Bytes makeVersionElf(const Bytes& block, ElfOptions options)
{
    // Placing ".text" first puts the version section at index 2, with its data after other
    // contents rather than at the first data offset.
    return makeElf({{".text", Bytes(16, 0x90)}, {".version_resource", block}}, options);
}

Bytes blockFromScript(std::string_view script)
{
    return hygrel::verrc::buildVersionBlock(hygrel::verrc::parseVersionScript(script));
}

// table and translation are pasted in with no quoting or escaping. The numeric FILEVERSION is
// always 2,0,0,1, whatever fileVersion says. For example, table "041103A4" gives CompanyName the
// value "CompanyName of 041103A4". An empty translation leaves out the VarFileInfo block entirely.
std::string scriptWithTable(std::string_view table, std::string_view translation, std::string_view fileVersion)
{
    std::string s = "1 VERSIONINFO\nFILEVERSION 2,0,0,1\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"";
    s += table;
    s += "\"\n  BEGIN\n";
    for (const char* key : {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                            "OriginalFilename", "ProductName", "ProductVersion"}) {
        s += "   VALUE \"";
        s += key;
        s += "\", \"";
        if (std::string_view(key) == "FileVersion") {
            s += fileVersion;
        } else {
            s += key;
            s += " of ";
            s += table;
        }
        s += "\"\n";
    }
    s += "  END\n END\n";
    if (!translation.empty()) {
        s += " BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", ";
        s += translation;
        s += "\n END\n";
    }
    s += "END\n";
    return s;
}

// Always little-endian, whatever the image's byte order, and it grows the vector when the field
// ends past it.
void putLittle(Bytes& bytes, std::size_t at, std::uint64_t value, std::size_t width)
{
    ImageWriter(bytes, false).put(at, value, width);
}

// bytes.at throws std::out_of_range if the field runs past the end; width must be at most 8 for
// the shifts to stay within 64 bits.
std::uint64_t getLittle(const Bytes& bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= std::uint64_t{bytes.at(at + i)} << (8 * i);
    return value;
}

std::size_t sectionHeaderAt(const Bytes& elf, std::size_t index)
{
    // Reads e_shoff as 8 little-endian bytes at offset 40 and uses 64-byte entries, so this works
    // only on 64-bit little-endian images.
    return static_cast<std::size_t>(getLittle(elf, Elf64Fields::shoff, 8)) + index * Elf64Fields::sectionHeaderSize;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hygrel-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why it needs the string's writable
    // buffer.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing; a failed removal is silently
    // ignored.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const
{
    const std::string file = (path_ / name).string();
    // trunc lets the tests rewrite the same name many times; a failure to open or to write leaves
    // the stream failed and is reported by the throw below.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

} // namespace testsupport
