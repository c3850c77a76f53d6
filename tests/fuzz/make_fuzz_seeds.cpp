// Writes the seed inputs of the fuzz targets:
//   make_fuzz_seeds <dir> <library .rc> <program .rc>
// <dir>/version_block_fuzzer  the version blocks of both deliverables and of
//                             scripts with other translation tables
// <dir>/elf_section_fuzzer    small ELF images holding those blocks, in both
//                             classes and byte orders
// <dir>/engine_fuzzer         every method at ordinary inputs, in both modes
// <dir>/engine_differential_fuzzer  the same and the flat functions, also at
//                             another pressure and with a caller's flag
#include "TestElf.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::Bytes;

namespace {

void write(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path freshDirectory(const fs::path& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeVersionSeeds(const fs::path& root, const char* libraryScript, const char* programScript)
{
    struct Block {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Block> blocks = {
        {"library", testsupport::blockFromScript(readText(libraryScript))},
        {"program", testsupport::blockFromScript(readText(programScript))},
        {"english_two_entries",
         testsupport::blockFromScript(testsupport::scriptWithTable("040904B0", "0x0409, 0x04B0, 0x0411, 932"))},
        {"no_translation", testsupport::blockFromScript(testsupport::scriptWithTable("041103A4", ""))},
    };

    const fs::path blockDir = freshDirectory(root / "version_block_fuzzer");
    for (const Block& b : blocks)
        write(blockDir / (std::string(b.name) + ".block"), b.bytes);
    // A block followed by a path of the target's own making.
    Bytes withPath = blocks[0].bytes;
    const std::string path = "\\StringFileInfo\\041103A4\\ProductName";
    withPath.insert(withPath.end(), path.begin(), path.end());
    write(blockDir / "library_and_path", withPath);

    const fs::path elfDir = freshDirectory(root / "elf_section_fuzzer");
    for (const bool is64 : {true, false}) {
        for (const bool bigEndian : {false, true}) {
            const std::string name =
                std::string("library_elf") + (is64 ? "64" : "32") + (bigEndian ? "_big" : "_little");
            write(elfDir / name, testsupport::makeVersionElf(blocks[0].bytes, {is64, bigEndian}));
        }
    }
    write(elfDir / "program_elf64_little", testsupport::makeVersionElf(blocks[1].bytes));
    write(elfDir / "no_version_section", testsupport::makeElf({{".text", Bytes(8, 0x90)}}));
}

void writeEngineSeeds(const fs::path& root)
{
    // Ordinary inputs of the 24 relations and the 15 complete-state methods,
    // in the target's method order; the state is 20 degC and 50 %.
    const double db = 20.0, rh = 50.0, ah = 0.0073, en = 9.9, sv = 0.84, wb = 13.8;
    const double inputs[][2] = {
        {db, 0},    {760, 10}, {10, 0},   {760, ah}, {en, db},  {db, wb}, {db, sv},  {sv, wb},
        {db, rh},   {db, ah},  {db, ah},  {db, ah},  {wb, ah},  {sv, ah}, {en, ah},  {rh, ah},
        {rh, en},   {rh, wb},  {rh, sv},  {sv, en},  {db, ah},  {db, wb}, {db, ah},  {ah, 0},
        {db, rh},   {db, ah},  {db, en},  {db, wb},  {db, sv},  {rh, ah}, {rh, en},  {rh, wb},
        {rh, sv},   {ah, en},  {ah, wb},  {ah, sv},  {en, wb},  {en, sv}, {wb, sv},
    };
    const fs::path dir = freshDirectory(root / "engine_fuzzer");
    for (std::size_t method = 0; method < std::size(inputs); ++method) {
        for (const std::uint8_t mode : {0, 1}) {
            Bytes seed(2 + 2 * sizeof(double));
            seed[0] = static_cast<std::uint8_t>(method);
            seed[1] = mode;
            std::memcpy(seed.data() + 2, &inputs[method][0], sizeof(double));
            std::memcpy(seed.data() + 2 + sizeof(double), &inputs[method][1], sizeof(double));
            write(dir / ("method" + std::to_string(method) + "_mode" + std::to_string(mode)), seed);
        }
    }

    // The comparison of both engines: the same inputs, then the 21 flat
    // functions over their relations, in both modes, on the default engine
    // and at 300 mmHg, with and without the caller's inexact flag.
    const std::size_t flatRelations[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23};
    const fs::path differential = freshDirectory(root / "engine_differential_fuzzer");
    const std::size_t methodCount = std::size(inputs) + std::size(flatRelations);
    for (std::size_t method = 0; method < methodCount; ++method) {
        const double* in = method < std::size(inputs) ? inputs[method] : inputs[flatRelations[method - std::size(inputs)]];
        for (const std::uint8_t variant : {0, 1, 2}) {
            Bytes seed(5 + 3 * sizeof(double));
            seed[0] = static_cast<std::uint8_t>(method);
            seed[1] = variant & 1;
            seed[3] = variant == 2 ? 0x80 : 0x00;
            seed[4] = variant == 1 ? 1 : 0;
            const double preset = 123.0;
            std::memcpy(seed.data() + 5, &in[0], sizeof(double));
            std::memcpy(seed.data() + 5 + sizeof(double), &in[1], sizeof(double));
            std::memcpy(seed.data() + 5 + 2 * sizeof(double), &preset, sizeof(double));
            write(differential / ("method" + std::to_string(method) + "_" + std::to_string(variant)), seed);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_fuzz_seeds <dir> <library .rc> <program .rc>\n";
        return 2;
    }
    try {
        const fs::path root = argv[1];
        writeVersionSeeds(root, argv[2], argv[3]);
        writeEngineSeeds(root);
    } catch (const std::exception& e) {
        std::cerr << "make_fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
