// The scheme pictures: Windows bitmaps of 24 bits per pixel with a header that agrees with
// the file, the same bytes on every drawing, and a drawing in them (joints and angles).
#include "offscreen_gui.h"
#include "schemes/scheme_pictures.h"

#include <QImage>
#include <cstdint>
#include <gtest/gtest.h>

using namespace cardan;

namespace {

// Reads four bytes at `at` as an unsigned little-endian number, the byte order of BMP header
// fields; for example, bytes 36 00 00 00 give 54. The cast through unsigned char stops bytes above
// 0x7F from sign-extending.
std::uint32_t le32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// This is the two-byte form of le32: bytes 18 00 give 24.
std::uint16_t le16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Counts pixels whose QRgb equals `colour` exactly, so shades close to the colour are not counted.
int countColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                ++n;
    return n;
}

// The checks read fixed header offsets: 2 for file size, 10 for pixel data offset, 18 for width,
// 22 for height, 26 for planes, 28 for bits per pixel and 30 for compression. The headers take 54
// bytes in all.
TEST(Schemes, AreTwentyFourBitBitmapsWithAConsistentHeader) {
    ASSERT_GE(schemes::schemeFiles().size(), 1u);
    for (const schemes::SchemeFile& file : schemes::schemeFiles()) {
        SCOPED_TRACE(file.relativePath);
        EXPECT_EQ(file.relativePath.rfind("Images/", 0), 0u);
        const QImage drawn = file.draw();
        const QByteArray bmp = schemes::toBmp24(drawn);
        ASSERT_GT(bmp.size(), 54);
        EXPECT_EQ(bmp.left(2), QByteArray("BM"));
        EXPECT_EQ(le32(bmp, 2), static_cast<std::uint32_t>(bmp.size())) << "file size field";
        EXPECT_EQ(le32(bmp, 18), static_cast<std::uint32_t>(drawn.width()));
        EXPECT_EQ(le32(bmp, 22), static_cast<std::uint32_t>(drawn.height()));
        EXPECT_EQ(le16(bmp, 26), 1) << "planes";
        EXPECT_EQ(le16(bmp, 28), 24) << "bits per pixel";
        EXPECT_EQ(le32(bmp, 30), 0u) << "compressed";
        // Rows of 3 bytes a pixel, padded to 4 bytes.
        const std::uint32_t row = (3 * drawn.width() + 3) / 4 * 4;
        // The file must end exactly where the last padded row ends, with no bytes missing and none
        // left over.
        EXPECT_EQ(static_cast<std::uint32_t>(bmp.size()), le32(bmp, 10) + row * drawn.height());
    }
}

TEST(Schemes, DrawTheSameBytesEveryTime) {
    for (const schemes::SchemeFile& file : schemes::schemeFiles())
        EXPECT_EQ(schemes::toBmp24(file.draw()), schemes::toBmp24(file.draw()))
            << file.relativePath;
}

TEST(Schemes, ShowTheJointsAndTheAnglesInTheirColours) {
    for (const schemes::SchemeFile& file : schemes::schemeFiles()) {
        // The picture is read back through Qt's own BMP decoder, so a header Qt rejects gives a
        // null image here.
        const QImage read = QImage::fromData(schemes::toBmp24(file.draw()), "BMP");
        ASSERT_FALSE(read.isNull()) << file.relativePath;
        EXPECT_GT(countColour(read, qRgb(200, 30, 30)), 100) << file.relativePath << ": joints";
        EXPECT_GT(countColour(read, qRgb(20, 110, 40)), 100) << file.relativePath << ": angles";
        // White must cover less than 95 percent of the pixels; for a 400 by 300 image, that is
        // fewer than 114000.
        EXPECT_LT(countColour(read, qRgb(255, 255, 255)), read.width() * read.height() * 95 / 100)
            << file.relativePath << ": nearly blank";
    }
}

} // namespace
