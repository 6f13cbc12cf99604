#include "quillet/icon_image.h"

namespace {

void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

constexpr uint32_t IconDirSize = 6, IconEntrySize = 16, BitmapHeaderSize = 40;

// One image as the icon file stores it: a bitmap header whose height
// counts the colour rows and the mask rows, the colour rows bottom up in
// blue, green, red, alpha, then the 1-bit mask (all clear: alpha decides),
// each mask row padded to 4 bytes.
std::string ico_bitmap(const IconImage& image) {
  const uint32_t size = static_cast<uint32_t>(image.size);
  const uint32_t maskRow = (size + 31) / 32 * 4;
  std::string out;
  put32(out, BitmapHeaderSize);
  put32(out, size);
  put32(out, size * 2);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // no compression
  put32(out, size * size * 4 + maskRow * size);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused
  for (uint32_t row = size; row-- > 0;) {
    for (uint32_t x = 0; x < size; ++x) {
      const uint8_t* p = &image.rgba[(row * size + x) * 4];
      out += static_cast<char>(p[2]);
      out += static_cast<char>(p[1]);
      out += static_cast<char>(p[0]);
      out += static_cast<char>(p[3]);
    }
  }
  out.append(maskRow * size, '\0');
  return out;
}

}  // namespace

IconImage draw_app_icon(int size) {
  IconImage image;
  image.size = size;
  image.rgba.reserve(static_cast<size_t>(size) * size * 4);
  const double s = size / 32.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double fx = (x + 0.5) / s, fy = (y + 0.5) / s;
      const bool corner = (fx < 3 || fx > 29) && (fy < 3 || fy > 29);
      // The feather: a band along the diagonal from bottom left to top right.
      const double along = (fx + (32 - fy)) / 2.0, across = (fx - (32 - fy)) / 1.4142;
      const double half = along < 6 ? 0.8 : 0.8 + (along - 6) * 0.22;
      const bool feather = along > 4 && along < 28 && across > -half && across < half * 0.6;
      const uint8_t rgb[3] = {static_cast<uint8_t>(feather ? 250 : 40), static_cast<uint8_t>(feather ? 250 : 90),
                              static_cast<uint8_t>(feather ? 250 : 170)};
      image.rgba.insert(image.rgba.end(), rgb, rgb + 3);
      image.rgba.push_back(corner ? 0 : 255);
    }
  }
  return image;
}

std::string ico_file(const std::vector<IconImage>& images) {
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<uint32_t>(images.size()));
  std::vector<std::string> bitmaps;
  for (const IconImage& image : images) bitmaps.push_back(ico_bitmap(image));
  uint32_t offset = IconDirSize + IconEntrySize * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const uint32_t size = static_cast<uint32_t>(images[i].size);
    out += static_cast<char>(size >= 256 ? 0 : size);  // 0 stands for 256
    out += static_cast<char>(size >= 256 ? 0 : size);
    out += '\0';  // no palette
    out += '\0';
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<uint32_t>(bitmaps[i].size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(bitmaps[i].size());
  }
  for (const std::string& bitmap : bitmaps) out += bitmap;
  return out;
}

std::vector<IconImage> app_icon_images() { return {draw_app_icon(32), draw_app_icon(16)}; }
