// Fuzz target of the version-block parser. The input is taken as a file's
// version block: it is laid out in a buffer exactly as GetFileVersionInfoA
// lays it out, and looked up with VerQueryValueA the way ReadVersionRecord
// does (the translation table, then the eight keys of the string table it
// names) and along fixed and input-made paths. The parser is also run on the
// raw input. Nothing may be read or written outside the buffer, every text
// answer must be terminated inside it with the length reported, and every
// binary answer must lie inside the block.
#include "system/VersionBlock.h"
#include "system/WinUser.h"
#include "system/WinVer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace hygrel::win32;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

const char* const kKeys[] = {"CompanyName",    "FileDescription", "FileVersion", "InternalName",
                             "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};

const char* const kFixedPaths[] = {
    "\\", "\\VarFileInfo\\Translation", "\\StringFileInfo", "\\StringFileInfo\\041103A4",
    "\\StringFileInfo\\041103A4\\FileVersion", "\\StringFileInfo\\040904B0\\FileVersion", "\\\\", "",
    "VarFileInfo\\\\Translation\\", "\\VS_VERSION_INFO",
};

// Looks `path` up and checks where the answer lies.
void query(std::vector<std::uint8_t>& buffer, std::size_t blockLength, const char* path)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(buffer.data(), path, &value, &length))
        return;
    const auto* at = static_cast<const std::uint8_t*>(value);
    Check(at >= buffer.data() && at < buffer.data() + buffer.size());
    const std::size_t offset = static_cast<std::size_t>(at - buffer.data());
    if (offset < blockLength) {
        // Binary data inside the block.
        Check(length > 0 && length <= blockLength - offset);
    } else {
        // Text in the text area, terminated inside the buffer.
        const std::size_t room = buffer.size() - offset;
        const std::size_t text = strnlen(static_cast<const char*>(value), room);
        Check(text < room);
        Check(length == text + 1);
    }
}

// The lookups of the version record: first translation entry, then the
// eight keys under the string table it names.
void readRecord(std::vector<std::uint8_t>& buffer, std::size_t blockLength)
{
    DWORD translation = 0x041103A4;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
        WORD entry[2];
        std::memcpy(entry, value, sizeof entry);
        translation = (static_cast<DWORD>(entry[0]) << 16) + entry[1];
    }
    char prefix[1024];
    wsprintfA(prefix, "\\StringFileInfo\\%08X\\", static_cast<unsigned>(translation));
    for (const char* key : kKeys)
        query(buffer, blockLength, (std::string(prefix) + key).c_str());
}

// A path made of the input's printable bytes, so that the fuzzer can reach
// keys it invents.
std::string pathFrom(std::span<const std::uint8_t> bytes)
{
    std::string path;
    for (std::uint8_t b : bytes.first(bytes.size() < 48 ? bytes.size() : 48)) {
        if (b >= 0x20 && b < 0x7F)
            path += static_cast<char>(b);
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    // The parser on the raw input, which may be longer or shorter than its
    // root node says.
    for (const char* path : kFixedPaths)
        (void)findBlockValue(input, path);

    const std::size_t blockLength = versionBlockLength(input);
    if (blockLength == 0)
        return 0;
    Check(blockLength <= size);
    // The buffer GetFileVersionInfoA fills, of exactly the size it reports,
    // so that any access past it is seen.
    std::vector<std::uint8_t> buffer(versionBufferSize(blockLength));
    prepareVersionBuffer(input.first(blockLength), buffer.data());
    readRecord(buffer, blockLength);
    for (const char* path : kFixedPaths)
        query(buffer, blockLength, path);
    if (size > blockLength)
        query(buffer, blockLength, pathFrom(input.subspan(blockLength)).c_str());
    return 0;
}
