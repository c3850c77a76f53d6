// A small PNG encoder of our own: 8-bit RGB, no filtering, the image data in
// stored (uncompressed) deflate blocks inside the zlib stream, with the
// chunk CRCs and the zlib Adler-32. Enough for a picture saved once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// `rgb` holds width * height pixels, 3 bytes each (red, green, blue), row
// after row from the top. Returns the PNG file's bytes; empty when the size
// is not positive or does not match `rgb`.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

// The CRC-32 of PNG chunks (polynomial 0xEDB88320) and zlib's Adler-32.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

} // namespace ui
