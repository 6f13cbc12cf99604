#include "png_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace map {

namespace {

std::array<uint32_t, 256> crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

void put32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// One chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  put32(out, crc32(reinterpret_cast<const uint8_t*>(out.data() + start), out.size() - start));
}

constexpr size_t StoredBlockMax = 65535;

}  // namespace

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = crc_table();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::string encode_png(int width, int height, const uint8_t* rgb) {
  // Each row is a filter byte (0, none) and its pixels.
  if (width <= 0 || height <= 0 || width > 1 << 20 || height > 1 << 20) return {};
  const size_t row = 1 + 3 * static_cast<size_t>(width);
  if (row * static_cast<size_t>(height) > (size_t{1} << 31)) return {};
  std::string raw;
  raw.reserve(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(rgb) + static_cast<size_t>(y) * (row - 1), row - 1);
  }

  // zlib stream: header (deflate, 32K window, no preset dictionary, fastest),
  // stored blocks of at most 65535 bytes, then the Adler-32 of the raw data.
  std::string zlib("\x78\x01", 2);
  size_t offset = 0;
  do {
    const size_t n = std::min(StoredBlockMax, raw.size() - offset);
    const bool last = offset + n == raw.size();
    zlib.push_back(last ? '\x01' : '\x00');
    const uint16_t len = static_cast<uint16_t>(n), nlen = static_cast<uint16_t>(~len);
    for (uint16_t v : {len, nlen}) {
      zlib.push_back(static_cast<char>(v & 0xFF));
      zlib.push_back(static_cast<char>(v >> 8));
    }
    zlib.append(raw, offset, n);
    offset += n;
  } while (offset < raw.size());
  put32(zlib, adler32(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));

  std::string header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter method, no interlace

  std::string png("\x89PNG\r\n\x1a\n", 8);
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", zlib);
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace map
