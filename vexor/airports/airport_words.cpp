/*
 * Turns numeric codes into words by indexing fixed tables. The surface, side and runway functions
 * check the range first and fall back to the decimal number, so they return text for every input.
 * The fuel lookup instead compares whole words and can fail.
 */
#include "vexor/airports/airport_words.h"

namespace {

// Indexed directly by code, so order matters, and the length must agree with the bound in
// surface_word.
const char* const kSurfaceWords[25] = {
    "CONCRETE", "GRASS",  "WATER",       "UNKNOWN",    "ASPHALT",    "UNKNOWN", "UNKNOWN",
    "CLAY",     "SNOW",   "ICE",         "UNKNOWN",    "UNKNOWN",    "DIRT",    "CORAL",
    "GRAVEL",   "OIL_TREATED", "STEEL_MATS", "BITUMINOUS", "BRICK",  "MACADAM", "PLANKS",
    "SAND",     "SHALE",  "TARMAC",      "UNKNOWN",
};

const char* const kSideWords[6] = {"NONE", "LEFT", "RIGHT", "CENTER", "WATER", "BOTH"};

const char* const kCompassWords[8] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST",
                                      "SOUTH", "SOUTHWEST", "WEST", "NORTHWEST"};

// Each grade has a 2-bit availability field at a fixed shift inside its
// group; availability 0 exists only as the bare group bit of "100" and
// "JET".
struct FuelGrade {
  std::uint32_t group;
  const char* type;
  unsigned shift;
};
// MOGAS and JETA share shift 14; only the group bit tells them apart.
constexpr FuelGrade kFuelGrades[] = {
    {0x40000000u, "73", 0},     {0x40000000u, "87", 2},    {0x40000000u, "100", 4},
    {0x40000000u, "130", 6},    {0x40000000u, "145", 8},   {0x40000000u, "MOGAS", 14},
    {0x80000000u, "JET", 12},   {0x80000000u, "JETA", 14}, {0x80000000u, "JETA1", 16},
    {0x80000000u, "JETAP", 18}, {0x80000000u, "JETB", 20}, {0x80000000u, "JET4", 22},
    {0x80000000u, "JET5", 24},
};

const char* const kAvailabilityWords[4] = {"NO", "UNKNOWN", "PRIOR_REQUEST", "YES"};

}  // namespace

std::string surface_word(std::uint32_t code) {
  if (code == 254) code = 24;
  if (code < 25) return kSurfaceWords[code];
  return std::to_string(code);
}

std::string side_word(std::uint32_t code) {
  if (code < 6) return kSideWords[code];
  return std::to_string(code);
}

std::string runway_number_text(std::uint32_t number) {
  std::uint32_t n = number & 0xFF;
  if (n == 0) return "36";
  if (n <= 36) {
    // The two trailing zeros terminate the string; 9 gives "09".
    char text[4] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0, 0};
    return text;
  }
  // 37 is the first compass word, so 40 gives index 3, "SOUTHEAST".
  if (n <= 44) return kCompassWords[n - 37];
  return std::to_string(n);
}

// On false, *words is left untouched.
bool find_fuel_word(std::uint32_t word, FuelWords* words) {
  if (word == 0x40000000u) {
    *words = {"100", kAvailabilityWords[0]};
    return true;
  }
  if (word == 0x80000000u) {
    *words = {"JET", kAvailabilityWords[0]};
    return true;
  }
  for (const FuelGrade& g : kFuelGrades) {
    for (std::uint32_t a = 1; a <= 3; ++a) {
      // The whole word must match, so 0x40000030 is "100" with "YES" (3 << 4), while a word with
      // two grades' bits set matches nothing.
      if (word == (g.group | a << g.shift)) {
        *words = {g.type, kAvailabilityWords[a]};
        return true;
      }
    }
  }
  return false;
}
