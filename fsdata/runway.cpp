#include "fsdata/runway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vexor/units.h"

namespace fsdata {

namespace {

// The designator words the decoder writes for a runway end and the letter
// each adds to the number. The decoder's side-word table serves runways and
// VASI sides alike, so the runway's byte 5 comes out as BOTH and byte 6 as
// the bare number; the simulator letters them A and B. NONE adds nothing.
struct DesignatorLetter {
  std::string_view word;
  char letter;
};
constexpr DesignatorLetter kDesignatorLetters[] = {
    {"LEFT", 'L'}, {"RIGHT", 'R'}, {"CENTER", 'C'}, {"WATER", 'W'},
    {"BOTH", 'A'}, {"6", 'B'},     {"A", 'A'},      {"B", 'B'},
};

// Each letter and the letter of the same strip seen from its far end.
struct FarLetter {
  char letter;
  char far;
};
constexpr FarLetter kFarLetters[] = {{'L', 'R'}, {'R', 'L'}, {'C', 'C'}, {'W', 'W'}, {'A', 'A'}, {'B', 'B'}};

constexpr std::string_view kCompass[8] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST",
                                          "SOUTH", "SOUTHWEST", "WEST", "NORTHWEST"};

char letter_of(std::string_view designator) {
  for (const DesignatorLetter& d : kDesignatorLetters)
    if (d.word == designator) return d.letter;
  return 0;
}

// The far end's letter; 0 for a letter runway idents do not carry.
char far_letter(char letter) {
  for (const FarLetter& f : kFarLetters)
    if (f.letter == letter) return f.far;
  return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of the far end, in as many digits as `number` has; "" for a
// number that is neither 1 to 36 (one or two digits) nor a compass word.
std::string far_number(std::string_view number) {
  for (std::size_t i = 0; i < 8; ++i)
    if (number == kCompass[i]) return std::string(kCompass[(i + 4) % 8]);
  if (number.empty() || number.size() > 2 || !is_digit(number.front()) || !is_digit(number.back())) return {};
  const int n = number.size() == 2 ? (number[0] - '0') * 10 + (number[1] - '0') : number[0] - '0';
  if (n < 1 || n > 36) return {};
  const int other = (n + 17) % 36 + 1;
  std::string text = std::to_string(other);
  if (number.size() == 2 && text.size() == 1) text.insert(text.begin(), '0');
  return text;
}

std::string with_letter(std::string number, char letter) {
  if (letter != 0 && !number.empty()) number += letter;
  return number;
}

}  // namespace

std::string runway_ident(std::string_view number, std::string_view designator) {
  return with_letter(std::string(number), letter_of(designator));
}

std::string far_end_ident(std::string_view number, std::string_view designator) {
  return with_letter(far_number(number), far_letter(letter_of(designator)));
}

std::array<GroundOffset, 4> rectangle_offsets(double heading_deg, double length, double width) {
  // Exact radians: the decoder's own degree factor is a little short of pi/180.
  const double h = heading_deg * std::numbers::pi / 180.0;
  const GroundOffset along{std::sin(h), std::cos(h)};
  const GroundOffset left{-along.north, along.east};
  const double a = length / 2, w = width / 2;
  auto at = [&](double s, double t) {
    return GroundOffset{along.east * s + left.east * t, along.north * s + left.north * t};
  };
  return {at(-a, w), at(a, w), at(a, -w), at(-a, -w)};
}

std::array<GeoPoint, 4> rectangle_corners(GeoPoint centre, double heading_deg, double length, double width) {
  const double metres_per_degree = kEarthRadius * std::numbers::pi / 180.0;
  // Near a pole a degree of longitude shrinks to nothing; the floor keeps
  // the division finite.
  const double east_per_degree = metres_per_degree * std::max(0.01, std::cos(centre.lat * std::numbers::pi / 180.0));
  std::array<GeoPoint, 4> corners;
  const std::array<GroundOffset, 4> offsets = rectangle_offsets(heading_deg, length, width);
  for (std::size_t i = 0; i < 4; ++i)
    corners[i] = {centre.lat + offsets[i].north / metres_per_degree, centre.lon + offsets[i].east / east_per_degree};
  return corners;
}

}  // namespace fsdata
