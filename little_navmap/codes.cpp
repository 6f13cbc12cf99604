/*
 * Maps words to short codes through constant tables searched from the front, and derives a few
 * facts from names: the class of a surface code, the name of a runway end and whether an airport
 * is military. listed_code searches a table as it stands, and code_of adds the lettered gates on
 * top of it. Words match exactly, case included; only is_military_name folds case. Nothing here
 * throws for an unknown word: it comes back as null, nothing or an empty string.
 */
#include "little_navmap/codes.h"

#include <cctype>
#include <span>
#include <vector>

namespace little_navmap {

namespace {

// surface_class tests these codes, so a code changed here has to change there too. UNKNOWN has a
// code of its own here, where kAltitudeTypes gives it none.
constexpr Code kSurfaces[] = {
    {"CONCRETE", "C"},  {"GRASS", "G"},       {"WATER", "W"},        {"ASPHALT", "A"},  {"CLAY", "CL"},
    {"SNOW", "SN"},     {"ICE", "I"},         {"DIRT", "D"},         {"CORAL", "CR"},   {"GRAVEL", "GR"},
    {"OIL_TREATED", "OT"}, {"STEEL_MATS", "SM"}, {"BITUMINOUS", "B"}, {"BRICK", "BR"},  {"MACADAM", "M"},
    {"PLANKS", "PL"},   {"SAND", "S"},        {"SHALE", "SH"},       {"TARMAC", "T"},   {"UNKNOWN", "UNKNOWN"},
};

// Codes are distinct only within their table: G is GROUND here, GRASS among the surfaces and GATE
// among the parking names.
constexpr Code kComs[] = {
    {"ATIS", "ATIS"}, {"MULTICOM", "MC"}, {"UNICOM", "UC"},  {"CTAF", "CTAF"},    {"GROUND", "G"},
    {"TOWER", "T"},   {"CLEARANCE", "C"}, {"APPROACH", "A"}, {"DEPARTURE", "D"},  {"CENTER", "CTR"},
    {"FSS", "FSS"},   {"AWOS", "AWOS"},   {"ASOS", "ASOS"},
};

// The decoder writes the parking types 12 and 13, which its words do not
// name, as numbers: fuel and vehicle spots.
constexpr Code kParkingTypes[] = {
    {"RAMP_GA", "RGA"},       {"RAMP_GA_SMALL", "RGAS"},   {"RAMP_GA_MEDIUM", "RGAM"}, {"RAMP_GA_LARGE", "RGAL"},
    {"RAMP_CARGO", "RC"},     {"RAMP_MIL_CARGO", "RMC"},   {"RAMP_MIL_COMBAT", "RMCB"}, {"GATE_SMALL", "GS"},
    {"GATE_MEDIUM", "GM"},    {"GATE_HEAVY", "GH"},        {"DOCK_GA", "DGA"},         {"12", "FUEL"},
    {"13", "V"},
};

// GATE alone is listed; GATE_A to GATE_Z are made up by code_of.
constexpr Code kParkingNames[] = {
    {"NONE", "NONE"},      {"PARKING", "P"},      {"N_PARKING", "NP"},  {"NE_PARKING", "NEP"}, {"E_PARKING", "EP"},
    {"SE_PARKING", "SEP"}, {"S_PARKING", "SP"},   {"SW_PARKING", "SWP"}, {"W_PARKING", "WP"},  {"NW_PARKING", "NWP"},
    {"GATE", "G"},         {"DOCK", "D"},
};

constexpr Code kPushBacks[] = {{"NONE", nullptr}, {"LEFT", "L"}, {"RIGHT", "R"}, {"BOTH", "B"}};

// The planner's own loader keeps only these paths: runway paths lie on
// runways it draws anyway, and it has no code for a closed path.
constexpr Code kTaxiPathTypes[] = {{"TAXI", "T"}, {"PARKING", "P"}, {"PATH", "PT"}};

constexpr Code kTaxiPointTypes[] = {{"NORMAL", "N"}, {"HOLD_SHORT", "HS"}, {"ILS_HOLD_SHORT", "IHS"}};

constexpr Code kOrientations[] = {{"FORWARD", "F"}, {"REVERSE", "R"}};

// A null code and a missing word both reach the caller as no code. Listing NONE only records that
// the word is known.
constexpr Code kStartTypes[] = {{"NONE", nullptr}, {"RUNWAY", "R"}, {"WATER", "W"}, {"HELIPAD", "H"}};

constexpr Code kHelipadTypes[] = {
    {"NONE", nullptr}, {"H", "H"}, {"SQUARE", "SQUARE"}, {"CIRCLE", "CIRCLE"}, {"MEDICAL", "MEDICAL"},
};

constexpr Code kVorTypes[] = {{"TERMINAL", "T"}, {"LOW", "L"}, {"HIGH", "H"}, {"ILS", "I"}, {"VOT", "V"}};

constexpr Code kNdbTypes[] = {{"COMPASS_POINT", "CP"}, {"MH", "MH"}, {"H", "H"}, {"HH", "HH"}};

constexpr Code kMarkerTypes[] = {
    {"INNER", "INNER"}, {"MIDDLE", "MIDDLE"}, {"OUTER", "OUTER"}, {"BACKCOURSE", "BACKCOURSE"},
};

// write_navaids in export.cpp compares the codes V and N to mark a waypoint as artificial, so
// those two must stay in step with it.
constexpr Code kWaypointTypes[] = {
    {"NAMED", "WN"}, {"UNNAMED", "WU"}, {"VOR", "V"},   {"NDB", "N"},     {"OFFROUTE", "OA"},
    {"IAF", "IAF"},  {"FAF", "FAF"},    {"RNAV", "RNAV"}, {"VFR", "VFR"},
};

// The single letters are not the airspace classes: D is DEPARTURE and CLASS_D is CD, C is CENTER
// and CLASS_C is CC.
constexpr Code kBoundaryTypes[] = {
    {"NONE", nullptr},      {"CENTER", "C"},       {"CLASS_A", "CA"},    {"CLASS_B", "CB"},
    {"CLASS_C", "CC"},      {"CLASS_D", "CD"},     {"CLASS_E", "CE"},    {"CLASS_F", "CF"},
    {"CLASS_G", "CG"},      {"TOWER", "T"},        {"CLEARANCE", "CL"},  {"GROUND", "G"},
    {"DEPARTURE", "D"},     {"APPROACH", "A"},     {"MOA", "M"},         {"RESTRICTED", "R"},
    {"PROHIBITED", "P"},    {"WARNING", "W"},      {"ALERT", "AL"},      {"DANGER", "DA"},
    {"NATIONAL_PARK", "NP"}, {"MODEC", "MD"},      {"RADAR", "RD"},      {"TRAINING", "TR"},
};

constexpr Code kAltitudeTypes[] = {
    {"UNKNOWN", nullptr}, {"MEAN_SEA_LEVEL", "MSL"}, {"ABOVE_GROUND_LEVEL", "AGL"}, {"UNLIMITED", "UL"},
};

// The spans point at constant arrays that last as long as the program, which is why listed_code
// may hand out their pointers.
std::span<const Code> table_of(CodeTable table) {
  switch (table) {
    case CodeTable::surface: return kSurfaces;
    case CodeTable::com: return kComs;
    case CodeTable::parking_type: return kParkingTypes;
    case CodeTable::parking_name: return kParkingNames;
    case CodeTable::push_back: return kPushBacks;
    case CodeTable::taxi_path_type: return kTaxiPathTypes;
    case CodeTable::taxi_point_type: return kTaxiPointTypes;
    case CodeTable::orientation: return kOrientations;
    case CodeTable::start_type: return kStartTypes;
    case CodeTable::helipad_type: return kHelipadTypes;
    case CodeTable::vor_type: return kVorTypes;
    case CodeTable::ndb_type: return kNdbTypes;
    case CodeTable::marker_type: return kMarkerTypes;
    case CodeTable::waypoint_type: return kWaypointTypes;
    case CodeTable::boundary_type: return kBoundaryTypes;
    case CodeTable::altitude_type: return kAltitudeTypes;
  }
  // Reached only by a value outside the enumerators; an empty table then finds no word.
  return {};
}

constexpr Code kCompass[] = {
    {"NORTH", "N"},  {"NORTHEAST", "NE"}, {"EAST", "E"}, {"SOUTHEAST", "SE"},
    {"SOUTH", "S"},  {"SOUTHWEST", "SW"}, {"WEST", "W"}, {"NORTHWEST", "NW"},
};

// In capitals, because is_military_name compares them with the name raised to capitals.
constexpr std::string_view kMilitaryWords[] = {
    "AFB", "AAF", "NAS", "NAF", "RAF", "ARMY", "NAVAL", "MILITARY", "MCAS", "ANGB", "CFB", "AB",
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string upper(std::string_view text) {
  std::string out(text);
  // Through unsigned char: toupper is undefined for negative values other than EOF, which a plain
  // char of UTF-8 text can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const char* listed_code(CodeTable table, std::string_view word) {
  for (const Code& c : table_of(table))
    if (c.word == word) return c.code;
  return nullptr;
}

// Exactly six characters are asked for, so GATE_AB is no lettered gate and falls through to the
// table, which does not hold it.
std::optional<std::string> code_of(CodeTable table, std::string_view word) {
  // Gates A to Z: GATE_A gives GA.
  if (table == CodeTable::parking_name && word.size() == 6 && word.substr(0, 5) == "GATE_" && word[5] >= 'A' &&
      word[5] <= 'Z')
    return std::string("G") + word[5];
  const char* code = listed_code(table, word);
  return code ? std::optional<std::string>(code) : std::nullopt;
}

// Takes a code, not a word: "A" is hard, while "ASPHALT" would come out soft. Whatever is not
// listed is soft, the empty string and UNKNOWN included.
SurfaceClass surface_class(std::string_view code) {
  if (code == "W") return SurfaceClass::water;
  for (std::string_view hard : {"C", "A", "B", "T"})
    if (code == hard) return SurfaceClass::hard;
  return SurfaceClass::soft;
}

std::string runway_end_name(std::string_view ident) {
  for (const Code& c : kCompass)
    if (c.word == ident) return c.code;
  // Two digits at most are read as the number. In "160" the 0 is left over as the letter and is
  // refused below.
  std::size_t digits = 0;
  while (digits < ident.size() && digits < 2 && is_digit(ident[digits])) ++digits;
  if (digits == 0) return {};
  // "4" gives 4 and "16L" gives 16; the output then pads the number to two digits, so "4" and "04"
  // both become "04" and compare equal as keys.
  const int number = digits == 1 ? ident[0] - '0' : (ident[0] - '0') * 10 + (ident[1] - '0');
  const std::string_view letter = ident.substr(digits);
  // Numbers above 36 are refused, as is more than one character after the digits: "37" and "16LR"
  // give an empty name.
  if (number > 36 || letter.size() > 1) return {};
  if (!letter.empty() && std::string_view("LRCWAB").find(letter[0]) == std::string_view::npos) return {};
  // Appended, not summed: GCC 12 at -O3 misreads the sum as an overlapping
  // copy (-Wrestrict) in the Windows build.
  std::string out = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  out.append(letter);
  return out;
}

bool is_military_name(std::string_view name) {
  const std::string text = upper(name);
  std::size_t i = 0;
  // Each round skips separators, then takes one run of letters and digits. "Northfield AFB
  // (closed)" yields NORTHFIELD, AFB and CLOSED, and matches at the second. Whole words keep
  // "Abbey" from matching AB.
  while (i < text.size()) {
    while (i < text.size() && !std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t end = i;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = std::string_view(text).substr(i, end - i);
    for (std::string_view m : kMilitaryWords)
      if (!word.empty() && word == m) return true;
    // Continues after the word just tested. Trailing separators leave an empty word with end at
    // the end of the text, which finishes the loop.
    i = end;
  }
  return false;
}

}  // namespace little_navmap
