// The drawn icon and the icon file the Windows resources carry.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "quillet/icon_image.h"

namespace {

uint32_t read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Little-endian: starts at the highest byte and works down to the one at `at`, so 28 00 00 00 in
  // hex reads as 40. The cast keeps bytes above 127 from being sign-extended.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

TEST(IconImage, TileWithTransparentCornersAndAWhiteFeather) {
  const IconImage image = draw_app_icon(32);
  ASSERT_EQ(image.rgba.size(), 32u * 32u * 4u);
  auto pixel = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * 32 + x) * 4]; };
  EXPECT_EQ(pixel(0, 0)[3], 0);
  EXPECT_EQ(pixel(31, 31)[3], 0);
  EXPECT_EQ(std::vector<uint8_t>(pixel(16, 1), pixel(16, 1) + 4), (std::vector<uint8_t>{40, 90, 170, 255}));
  EXPECT_EQ(std::vector<uint8_t>(pixel(16, 16), pixel(16, 16) + 4), (std::vector<uint8_t>{250, 250, 250, 255}));
}

TEST(IconImage, IcoFileHoldsBothSizesBottomUp) {
  const std::vector<IconImage> images = app_icon_images();
  const std::string ico = ico_file(images);
  // The explicit length is needed because the literal contains zero bytes, at the first of which
  // the string would otherwise end.
  ASSERT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\2\0", 6));
  const uint32_t sizes[] = {32, 16};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(sizes[i]);
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(static_cast<uint8_t>(ico[entry]), sizes[i]);
    const uint32_t length = read32(ico, entry + 8), offset = read32(ico, entry + 12);
    // One mask bit per pixel, each row padded to 32 bits: size 16 gives 1 * 4 * 16 = 64 bytes, and
    // so a length of 40 + 1024 + 64 = 1128.
    const uint32_t mask = (sizes[i] + 31) / 32 * 4 * sizes[i];
    EXPECT_EQ(length, 40 + sizes[i] * sizes[i] * 4 + mask);
    ASSERT_LE(size_t{offset} + length, ico.size());
    EXPECT_EQ(read32(ico, offset + 8), sizes[i] * 2);  // colour and mask rows
    // The first stored row is the image's last: its left corner is clear,
    // and the pixel is blue, green, red, alpha.
    const size_t row = offset + 40 + 4;  // the second pixel of the bottom row
    EXPECT_EQ(static_cast<uint8_t>(ico[offset + 40 + 3]), 0);
    // Rows in rgba run top down, so the bottom one starts at pixel (size - 1) * size; for 16 its
    // second pixel is at byte (15 * 16 + 1) * 4 = 964.
    const uint8_t* rgba = &images[i].rgba[((sizes[i] - 1) * sizes[i] + 1) * 4];
    EXPECT_EQ(static_cast<uint8_t>(ico[row]), rgba[2]);
    EXPECT_EQ(static_cast<uint8_t>(ico[row + 2]), rgba[0]);
  }
  // The second image begins right where the first ends.
  EXPECT_EQ(read32(ico, 6 + 16 + 12), read32(ico, 6 + 12) + read32(ico, 6 + 8));
}

TEST(IconImage, TheResourceFileMatchesTheDrawing) {
  std::ifstream in(QUILLET_ICON_FILE, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Compared inside EXPECT_TRUE so that a mismatch prints the message below, not both binary
  // strings.
  EXPECT_TRUE(bytes.str() == ico_file(app_icon_images()))
      << QUILLET_ICON_FILE << " is out of date: rebuild it with quillet_make_icon";
}

}  // namespace
