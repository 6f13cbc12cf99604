// A PNG encoder of our own for 8-bit RGB pictures: the pixel rows go into
// stored (uncompressed) deflate blocks, so no zlib or libpng is needed and
// the same code writes the map's PNG on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace map {

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t size);

// The PNG file of a `width` x `height` picture whose pixels are `rgb`, three
// bytes per pixel, rows from the top. Empty when the size is not positive
// or too large for one PNG.
std::string encode_png(int width, int height, const uint8_t* rgb);

}  // namespace map
