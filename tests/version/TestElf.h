// Test support: small ELF files with chosen sections, version blocks from
// script text, and temporary directories.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

struct ElfSectionPlan {
    std::string name;
    Bytes contents;
    std::uint32_t type = 1; // SHT_PROGBITS
};

struct ElfOptions {
    bool is64 = true;
    bool bigEndian = false;
};

// A relocatable-looking ELF image: header, the sections' contents, a
// section-name table and the section header table at the end.
Bytes makeElf(const std::vector<ElfSectionPlan>& sections, ElfOptions options = {});

// An ELF image whose ".version_resource" section holds `block`.
Bytes makeVersionElf(const Bytes& block, ElfOptions options = {});

// The block compiled from VERSIONINFO script text.
Bytes blockFromScript(std::string_view script);

// A VERSIONINFO script whose string table `table` holds the eight standard
// keys with values "<key> of <table>", except FileVersion = `fileVersion`;
// `translation` is the VALUE "Translation" list ("" for no VarFileInfo).
std::string scriptWithTable(std::string_view table, std::string_view translation,
                            std::string_view fileVersion = "2.0.0.1");

// Offsets of the ELF header fields the tests damage (64-bit little-endian).
struct Elf64Fields {
    static constexpr std::size_t shoff = 40;
    static constexpr std::size_t shentsize = 58;
    static constexpr std::size_t shnum = 60;
    static constexpr std::size_t shstrndx = 62;
    static constexpr std::size_t sectionHeaderSize = 64;
    // Within a section header.
    static constexpr std::size_t name = 0;
    static constexpr std::size_t type = 4;
    static constexpr std::size_t offset = 24;
    static constexpr std::size_t size = 32;
};

void putLittle(Bytes& bytes, std::size_t at, std::uint64_t value, std::size_t width);
std::uint64_t getLittle(const Bytes& bytes, std::size_t at, std::size_t width);

// Offset of section header `index` in a 64-bit little-endian image.
std::size_t sectionHeaderAt(const Bytes& elf, std::size_t index);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to the file `name` in this directory; returns its path.
    std::string write(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace testsupport
