// The PNG encoder: the two checksums against their published check values,
// and the exact bytes of a small picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "png_writer.h"

namespace {

using namespace map;

const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

TEST(PngWriter, Checksums) {
  EXPECT_EQ(crc32(bytes("123456789"), 9), 0xCBF43926u);
  EXPECT_EQ(crc32(bytes(""), 0), 0u);
  EXPECT_EQ(adler32(bytes("Wikipedia"), 9), 0x11E60398u);
  EXPECT_EQ(adler32(bytes(""), 0), 1u);
}

uint32_t be32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 | static_cast<uint8_t>(s[at + 1]) << 16 |
         static_cast<uint8_t>(s[at + 2]) << 8 | static_cast<uint8_t>(s[at + 3]);
}

TEST(PngWriter, TwoByOnePicture) {
  const uint8_t rgb[] = {0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF};
  const std::string png = encode_png(2, 1, rgb);
  const std::string expected_start("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0", 8 + 8 + 13);
  ASSERT_EQ(png.substr(0, expected_start.size()), expected_start);
  // IDAT: zlib header, one final stored block of 7 bytes, the row, Adler-32.
  const size_t idat = 8 + 25;
  EXPECT_EQ(png.substr(idat + 4, 4), "IDAT");
  const std::string zlib = png.substr(idat + 8, be32(png, idat));
  const std::string row("\0\xFF\0\0\0\x80\xFF", 7);
  EXPECT_EQ(zlib, std::string("\x78\x01\x01\x07\x00\xF8\xFF", 7) + row + std::string("\x08\x00\x02\x7F", 4));
  // Every chunk's CRC covers its type and data; IEND closes the file.
  for (size_t at = 8; at < png.size();) {
    const uint32_t length = be32(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    EXPECT_EQ(be32(png, at + 8 + length), crc32(bytes(png.data() + at + 4), 4 + length));
    at += 12 + length;
  }
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
}

TEST(PngWriter, LargePicturesSplitIntoStoredBlocks) {
  const int width = 200, height = 200;  // 120200 bytes of rows: two blocks
  std::string rgb(3 * width * height, '\x55');
  const std::string png = encode_png(width, height, bytes(rgb.data()));
  const size_t zlib = 8 + 25 + 8;
  EXPECT_EQ(be32(png, 8 + 25), 2 + 5 + 65535 + 5 + (120200 - 65535) + 4u);
  EXPECT_EQ(png[zlib + 2], '\x00');                  // first block, not the last
  EXPECT_EQ(png[zlib + 2 + 5 + 65535], '\x01');      // the last block
  EXPECT_TRUE(encode_png(0, 10, bytes(rgb.data())).empty());
  EXPECT_TRUE(encode_png(10, -1, bytes(rgb.data())).empty());
}

}  // namespace
