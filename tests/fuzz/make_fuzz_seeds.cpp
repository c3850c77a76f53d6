// Writes the seed inputs of the fuzz targets:
//   make_fuzz_seeds <dir> <library .rc> <program .rc>
// <dir>/version_block_fuzzer  the version blocks of both deliverables and of
//                             scripts with other translation tables
// <dir>/elf_section_fuzzer    small ELF images holding those blocks, in both
//                             classes and byte orders
// <dir>/engine_fuzzer         every method at ordinary inputs, in both modes,
//                             and every hostile input in either place
// <dir>/engine_differential_fuzzer  the same and the flat functions, also at
//                             another pressure and with a caller's flag
// The engine's inputs come from the tables every engine test reads
// (tests/cases/OrdinaryInputs.h, tests/cases/HostileInputs.h).
#include "HostileInputs.h"
#include "OrdinaryInputs.h"
#include "TestElf.h"

#include <array>
#include <cstdint>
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

// The state methods' given places in the state vector, in export order.
constexpr int kStateMethodGiven[][2] = {
    {0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 4}, {1, 2}, {1, 3}, {1, 5},
    {1, 4}, {2, 3}, {2, 5}, {2, 4}, {3, 5}, {3, 4}, {5, 4},
};

// Ordinary inputs of the 24 relations and the 15 complete-state methods, in
// the fuzz targets' method order.
std::vector<std::array<double, 2>> ordinaryInputs()
{
    std::vector<std::array<double, 2>> inputs;
    for (const ordinary::Relation& r : ordinary::kRelations)
        inputs.push_back({r.a, r.b});
    for (const auto& given : kStateMethodGiven)
        inputs.push_back({ordinary::kState[given[0]], ordinary::kState[given[1]]});
    return inputs;
}

// Each hostile value twice: in the first input of one method and in the
// second of the next, the methods taken in turn, the unit mode alternating.
template <class Write>
void writeHostileSeeds(const std::vector<std::array<double, 2>>& inputs, std::size_t methodCount, Write write)
{
    std::size_t k = 0;
    for (const hostile::Value& h : hostile::kValues) {
        for (const int place : {0, 1}) {
            const std::size_t method = (2 * k + static_cast<std::size_t>(place)) % methodCount;
            std::array<double, 2> in = inputs[method % inputs.size()];
            in[static_cast<std::size_t>(place)] = h.value;
            write("hostile" + std::to_string(k) + "_" + std::to_string(place), method, in, static_cast<int>(k & 1));
        }
        ++k;
    }
}

Bytes engineSeed(std::size_t method, std::uint8_t mode, const std::array<double, 2>& in)
{
    Bytes seed(2 + 2 * sizeof(double));
    seed[0] = static_cast<std::uint8_t>(method);
    seed[1] = mode;
    std::memcpy(seed.data() + 2, &in[0], sizeof(double));
    std::memcpy(seed.data() + 2 + sizeof(double), &in[1], sizeof(double));
    return seed;
}

// byte 0 method, 1 mode, 3 pressure (0x80: another than the default), 4 the
// caller's flags, then the two inputs and the outputs' preset.
Bytes differentialSeed(std::size_t method, int variant, const std::array<double, 2>& in)
{
    Bytes seed(5 + 3 * sizeof(double));
    seed[0] = static_cast<std::uint8_t>(method);
    seed[1] = static_cast<std::uint8_t>(variant & 1);
    seed[3] = variant == 2 ? 0x80 : 0x00;
    seed[4] = variant == 1 ? 1 : 0;
    const double preset = 123.0;
    std::memcpy(seed.data() + 5, &in[0], sizeof(double));
    std::memcpy(seed.data() + 5 + sizeof(double), &in[1], sizeof(double));
    std::memcpy(seed.data() + 5 + 2 * sizeof(double), &preset, sizeof(double));
    return seed;
}

void writeEngineSeeds(const fs::path& root)
{
    const std::vector<std::array<double, 2>> inputs = ordinaryInputs();
    const fs::path dir = freshDirectory(root / "engine_fuzzer");
    for (std::size_t method = 0; method < inputs.size(); ++method) {
        for (const std::uint8_t mode : {0, 1})
            write(dir / ("method" + std::to_string(method) + "_mode" + std::to_string(mode)),
                  engineSeed(method, mode, inputs[method]));
    }
    writeHostileSeeds(inputs, inputs.size(), [&](const std::string& name, std::size_t method,
                                                 const std::array<double, 2>& in, int mode) {
        write(dir / name, engineSeed(method, static_cast<std::uint8_t>(mode), in));
    });

    // The comparison of both engines: the same inputs, then the 21 flat
    // functions over their relations, in both modes, on the default engine
    // and at 300 mmHg, with and without the caller's inexact flag.
    // Every relation has a flat function but these three.
    std::vector<std::array<double, 2>> all = inputs;
    for (const ordinary::Relation& r : ordinary::kRelations) {
        if (r.name != "F_PAPW2AH" && r.name != "F_PAAH2PW" && r.name != "F_DBWB2RH")
            all.push_back({r.a, r.b});
    }
    const fs::path differential = freshDirectory(root / "engine_differential_fuzzer");
    for (std::size_t method = 0; method < all.size(); ++method) {
        for (const int variant : {0, 1, 2})
            write(differential / ("method" + std::to_string(method) + "_" + std::to_string(variant)),
                  differentialSeed(method, variant, all[method]));
    }
    writeHostileSeeds(all, all.size(), [&](const std::string& name, std::size_t method,
                                           const std::array<double, 2>& in, int mode) {
        write(differential / name, differentialSeed(method, mode, in));
    });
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
