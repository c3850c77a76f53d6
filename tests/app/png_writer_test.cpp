// Our PNG encoder (used by the Windows build to save the chart) read back by
// an independent decoder: sizes, every pixel, the stored blocks of a picture
// larger than one block, and the checksums against known values.
#include "ui/PngWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<std::uint8_t> Pattern(int width, int height)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            rgb.push_back(static_cast<std::uint8_t>(x * 7 + y));
            rgb.push_back(static_cast<std::uint8_t>(y * 3));
            rgb.push_back(static_cast<std::uint8_t>((x ^ y) & 0xFF));
        }
    return rgb;
}

TEST(PngWriter, DecodesToTheSamePixels)
{
    // One pixel, a row, a column, and a picture of several stored blocks.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{300, 1}, std::pair{1, 200}, std::pair{321, 257}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<std::uint8_t> rgb = Pattern(width, height);
        const std::string png = ui::EncodePng(width, height, rgb);
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
        ASSERT_EQ(image.width(), width);
        ASSERT_EQ(image.height(), height);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb p = image.pixel(x, y);
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                wrong += qRed(p) != rgb[at] || qGreen(p) != rgb[at + 1] || qBlue(p) != rgb[at + 2];
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngWriter, RefusesASizeThatDoesNotMatchThePixels)
{
    EXPECT_TRUE(ui::EncodePng(0, 5, {}).empty());
    EXPECT_TRUE(ui::EncodePng(-1, 1, {1, 2, 3}).empty());
    EXPECT_TRUE(ui::EncodePng(2, 2, Pattern(2, 1)).empty());
}

TEST(PngWriter, ChecksumsOfKnownTexts)
{
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    EXPECT_EQ(ui::Crc32(bytes, 9), 0xCBF43926u);
    EXPECT_EQ(ui::Adler32(bytes, 9), 0x091E01DEu);
    const auto* iend = reinterpret_cast<const std::uint8_t*>("IEND");
    EXPECT_EQ(ui::Crc32(iend, 4), 0xAE426082u);
}

} // namespace
