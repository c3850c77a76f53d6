// Fuzz target of the ELF section reader. The input is taken as a whole file:
// the reader looks for the version section (and two other names) in it, and
// a version block found there is parsed and looked up as the version
// functions do. Every answer must lie within the file and within the limit
// asked for; nothing may be read outside the image.
#include "system/ElfSection.h"
#include "system/VersionBlock.h"
#include "system/WinVer.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace {

using namespace hygrel::win32;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr std::size_t kMaxBlockLength = std::numeric_limits<WORD>::max();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that a read past the image is
    // seen by the address checks.
    const std::vector<std::uint8_t> image(data, data + size);
    const MemorySource file(image);

    for (const char* name : {".shstrtab", ""}) {
        const auto section = readElfSection(file, name, 16);
        if (section)
            Check(section->size() <= 16 && section->size() <= size);
    }

    auto section = readElfSection(file, ".version_resource", kMaxBlockLength);
    if (!section)
        return 0;
    Check(section->size() <= kMaxBlockLength && section->size() <= size);
    const std::size_t length = versionBlockLength(*section);
    if (length == 0)
        return 0;
    Check(length <= section->size());
    section->resize(length);
    std::vector<std::uint8_t> buffer(versionBufferSize(length));
    prepareVersionBuffer(*section, buffer.data());
    for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\041103A4\\FileVersion"}) {
        void* value = nullptr;
        UINT valueLength = 0;
        if (VerQueryValueA(buffer.data(), path, &value, &valueLength)) {
            const auto* at = static_cast<const std::uint8_t*>(value);
            Check(at >= buffer.data() && at + valueLength <= buffer.data() + buffer.size());
        }
    }
    return 0;
}
