/*
 * Builds a PNG in memory. Each pixel row gets a leading filter byte, the rows go into a zlib
 * stream of stored deflate blocks, and the IHDR, IDAT and IEND chunks are each framed by a length
 * and a CRC. Crc32 and Adler32 supply the two checksums.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

const std::array<std::uint32_t, 256>& CrcTable()
{
    // Built once, on first use, as a function-local static holding the CRC of every byte value.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts only the data, while the CRC covers the four type bytes followed by the
    // data, so the two are joined first.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    PutBigEndian(out, Crc32(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()));
}

// The zlib stream of stored deflate blocks of at most 65535 bytes each.
std::string StoredZlib(const std::vector<std::uint8_t>& raw)
{
    constexpr std::size_t kBlock = 65535;
    std::string out;
    out.push_back(static_cast<char>(0x78));
    out.push_back(static_cast<char>(0x01));
    std::size_t at = 0;
    // A do-while, so empty input still gives one final empty block. For example, 70000 bytes give
    // a 65535-byte block with flag 0, then a 4465-byte block with flag 1.
    do {
        const std::size_t length = std::min(kBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        // A stored block's header is its length, little-endian, followed by the ones' complement
        // of that length.
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>((length >> 8) & 0xFF));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(reinterpret_cast<const char*>(raw.data()) + at, length);
        at += length;
    } while (at < raw.size());
    // The zlib trailer is the Adler-32 of the uncompressed bytes, written big-endian.
    PutBigEndian(out, Adler32(raw.data(), raw.size()));
    return out;
}

} // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    const auto& table = CrcTable();
    // Inverting on the way in and out lets the result of one call be passed back as crc to
    // continue over more bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    // The expected size is computed in size_t, so a large width times height does not overflow
    // int.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return {};
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw;
    // Each row takes one filter byte plus width * 3 pixel bytes.
    raw.reserve((stride + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter method, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

} // namespace ui
