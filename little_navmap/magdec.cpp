/*
 * Supplies a worldwide grid of declinations in degrees, one node per whole degree, and reads
 * values between the nodes. The grid comes either from a file's 16-bit angles or, with no file,
 * from the bearing to one fixed pole. File values are copied in their own order, which grid_index
 * has to match, since the model is written and both kinds are sampled through it.
 */
#include "little_navmap/magdec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace little_navmap {

namespace {

constexpr std::size_t kHeader = 0x80;
constexpr std::size_t kValues = 0x88;
constexpr std::size_t kCount = static_cast<std::size_t>(kGridLons) * kGridLats;
constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kPoleLat = 79.54, kPoleLon = -71.57;

unsigned u16_at(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// A number written as hex digits (0x1993 is 1993); -1 for a digit above 9.
int hex_digits(unsigned v) {
  // Digits are taken from the top: 1, 19, 199, 1993. The -1 fails the date check's ranges and so
  // leads to the fallback date.
  int out = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const unsigned d = (v >> shift) & 0xF;
    if (d > 9) return -1;
    out = out * 10 + static_cast<int>(d);
  }
  return out;
}

double bearing_to_pole(double lon, double lat) {
  // Initial great-circle bearing, positive when the pole lies to the east; from longitude 0,
  // latitude 0 it is about -9.9°.
  const double p1 = lat * kRad, p2 = kPoleLat * kRad, dl = (kPoleLon - lon) * kRad;
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  return std::atan2(y, x) / kRad;
}

}  // namespace

int grid_index(int lon, int lat) {
  if (lon == -180) lon = 180;
  // Columns run east from longitude 0, each from south to north: longitude -1, latitude 0 is 359 *
  // 181 + 90 = 65069. Callers must keep within ±180 and ±90, as nothing is checked here.
  const int column = lon >= 0 ? lon : lon + 360;
  return column * kGridLats + (lat + 90);
}

bool read_magdec_bgl(const std::filesystem::path& file, DeclinationGrid& grid, std::string& error) {
  // The grid is 130 KB; a file of that name far larger is something else.
  constexpr std::uintmax_t kMaxSize = 1 << 22;
  std::error_code ec;
  if (const std::uintmax_t size = std::filesystem::file_size(file, ec); ec || size > kMaxSize) {
    error = file.string() + " is no declination grid of a size we read";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (!in.good() && !in.eof()) {
    error = "cannot read " + file.string();
    return false;
  }
  // The size is tested first, so the header reads stay within the string. A refusal up to here
  // leaves the grid untouched.
  if (bytes.size() < kValues + kCount * 2 || u16_at(bytes, kHeader) != kGridLons ||
      u16_at(bytes, kHeader + 2) != kGridLats) {
    error = file.string() + " holds no declination grid of 360 by 181 values";
    return false;
  }
  grid.day = hex_digits(static_cast<unsigned char>(bytes[kHeader + 4]));
  grid.month = hex_digits(static_cast<unsigned char>(bytes[kHeader + 5]));
  grid.year = hex_digits(u16_at(bytes, kHeader + 6));
  if (grid.year < 1900 || grid.month < 1 || grid.month > 12 || grid.day < 1 || grid.day > 31) {
    // The date is only the grid's reference; a value we cannot read is
    // taken as the start of its year, or of 2000.
    if (grid.year < 1900) grid.year = 2000;
    grid.month = grid.day = 1;
  }
  grid.values.resize(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    // The signed value divides a full turn into 65536 steps: 0x4000 is 90° and 0xC000 is -90°.
    const auto raw = static_cast<std::int16_t>(u16_at(bytes, kValues + 2 * i));
    grid.values[i] = static_cast<float>(raw * 360.0 / 65536.0);
  }
  grid.source = file.string();
  return true;
}

DeclinationGrid model_grid() {
  DeclinationGrid grid;
  grid.values.resize(kCount);
  for (int lon = -179; lon <= 180; ++lon)
    for (int lat = -90; lat <= 90; ++lat)
      grid.values[static_cast<std::size_t>(grid_index(lon, lat))] = static_cast<float>(bearing_to_pole(lon, lat));
  grid.year = 2000;
  grid.month = grid.day = 1;
  grid.source = "model";
  return grid;
}

double declination_at(const DeclinationGrid& grid, double lon, double lat) {
  if (grid.values.size() != kCount || !std::isfinite(lon) || !std::isfinite(lat)) return 0;
  lat = std::clamp(lat, -90.0, 90.0);
  lon = std::clamp(lon, -180.0, 180.0);
  // Longitude 180 falls in the last cell, as node 179 with fx 1, so lon0 + 1 never passes 180;
  // latitude 90 likewise.
  const int lon0 = std::min(static_cast<int>(std::floor(lon)), 179), lat0 = std::min(static_cast<int>(std::floor(lat)), 89);
  const double fx = lon - lon0, fy = lat - lat0;
  auto at = [&](int x, int y) { return static_cast<double>(grid.values[static_cast<std::size_t>(grid_index(x, y))]); };
  // Nodes on both sides of the 180° meridian: unwrap their difference.
  auto mix = [](double a, double b, double t) {
    // Halfway between 179 and -179 the difference -358 becomes 2 and the result 180, where a plain
    // mean would give 0.
    double d = b - a;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * t;
  };
  return mix(mix(at(lon0, lat0), at(lon0 + 1, lat0), fx), mix(at(lon0, lat0 + 1), at(lon0 + 1, lat0 + 1), fx), fy);
}

}  // namespace little_navmap
