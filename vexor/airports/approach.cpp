// Approaches: the approach itself, its legs and missed-approach legs, and
// its transitions with their DME arcs and legs.
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

// Approach sub-record (id 0x24):
//
//   0x02  u32  size; the nested records run to its end
//   0x06  u8   suffix character         0x07  u8  runway number
//   0x08  u8   bits 0-3 type, 4-6 designator, 7 GPS overlay
//   0x0C  u32  final fix: bits 0-3 its type, the whole word its ident
//   0x10  u32  fix region               0x14  f32 altitude, metres
//   0x18  f32  heading                  0x1C  f32 missed-approach altitude
//   0x20  ...  nested records: 0x2C transition, 0x2D legs, 0x2E missed legs
//
// Legs record (0x2D, 0x2E, 0x2F): u16 id, u32 size, u16 count at 6, legs
// of 44 bytes from 8:
//
//    0 u8 leg type    1 u8 altitude descriptor    2 u8 turn direction
//    3 u8 bit 0 true course, bit 1 time (else distance), bit 2 fly over
//    4 u32 fix        8 u32 fix region
//   12 u32 recommended navaid   16 u32 its region
//   20 f32 theta     24 f32 rho     28 f32 course     32 f32 time or distance
//   36 f32 altitude 1            40 f32 altitude 2
//
// Transition record (0x2C):
//
//   0x02 u32 size    0x06 u8 type (2 DME arc, else full)
//   0x08 u32 fix     0x0C u32 fix region    0x10 f32 altitude
//   DME arc only: 0x14 u32 DME ident, 0x18 u32 DME region, 0x1C s32 radial,
//   0x20 f32 distance; nested records from 0x24 (0x14 without the arc).

namespace {

constexpr std::uint64_t kApproachFixedSize = 0x20;
constexpr std::uint64_t kLegsFixedSize = 8;
constexpr std::uint64_t kLegSize = 44;
constexpr std::uint64_t kTransitionFixedSize = 0x14;
constexpr std::uint64_t kDmeArcTransitionFixedSize = 0x24;
constexpr std::uint32_t kTransitionId = 0x2C;
constexpr std::uint32_t kApproachLegsId = 0x2D;
constexpr std::uint32_t kMissedApproachLegsId = 0x2E;
constexpr std::uint32_t kTransitionLegsId = 0x2F;
constexpr std::uint32_t kDmeArc = 2;
constexpr std::uint32_t kDmeIdentBias = 66;

const char* const kApproachTypeWords[12] = {
    nullptr, "GPS", "VOR", "NDB", "ILS", "LOCALIZER", "SDF", "LDA", "VORDME", "NDBDME", "RNAV", "LOCALIZER_BACKCOURSE",
};

const char* const kLegTypeWords[24] = {
    nullptr, "AF", "CA", "CD", "CF", "CI", "CR", "DF", "FA", "FC", "FD", "FM",
    "HA",    "HF", "HM", "IF", "PI", "RF", "TF", "VA", "VD", "VI", "VM", "VR",
};

// Which attributes each leg type carries; a leg type with masks 0, 0 is
// not written at all.
// A: 0x20 altitude1, 0x40 altitude2, 0x10 altitudeDescriptor, 0x01 theta,
//    0x02 rho, 0x04 course, 0x08 time or distance.
// B: 0x01 flyOver, 0x10 turnDirection, 0x02 fixType, 0x08 fixIdent,
//    0x04 fixRegion, 0x20 recommendedType, 0x80 recommendedIdent,
//    0x40 recommendedRegion.
struct LegMasks {
  std::uint8_t a;
  std::uint8_t b;
};
constexpr LegMasks kLegMasks[24] = {
    {0, 0},       {0x77, 0xFE}, {0x34, 0x10}, {0x3C, 0xF0}, {0, 0},       {0x7C, 0x11},
    {0x75, 0xE1}, {0x73, 0xFF}, {0, 0},       {0, 0},       {0x7F, 0xFF}, {0x37, 0xFE},
    {0x3F, 0xFE}, {0x3F, 0xFE}, {0x3F, 0xFE}, {0x73, 0xEE}, {0x3F, 0xFE}, {0x7D, 0xFF},
    {0x7F, 0xFF}, {0x34, 0x10}, {0x7C, 0xF0}, {0x04, 0x00}, {0x04, 0x00}, {0x75, 0xF1},
};

const char kAltitudeDescriptors[5] = {0, 'A', '+', '-', 'B'};

// The approach's own final fix: types 2 to 6 only.
const char* const kFinalFixWords[7] = {nullptr, nullptr, "VOR", "NDB", "TERMINAL_NDB", "WAYPOINT",
                                       "TERMINAL_WAYPOINT"};

// Fixes of legs and transitions; any other type is "TERMINAL_WAYPOINT".
const char* const kFixTypeWords[10] = {"TERMINAL_WAYPOINT", "TERMINAL_WAYPOINT", "VOR", "NDB",
                                       "TERMINAL_NDB",      "WAYPOINT",          "TERMINAL_WAYPOINT", " ",
                                       "LOCALIZER",         "RUNWAY"};

const char* fix_type_word(std::uint32_t fix) {
  std::uint32_t type = fix & 0x0F;
  return type < 10 ? kFixTypeWords[type] : "TERMINAL_WAYPOINT";
}

// The ident bias is 64 plus the fix type for the types that have one.
std::string fix_ident(std::uint32_t fix) {
  std::uint32_t type = fix & 0x0F;
  bool typed = (type >= 2 && type <= 6) || type == 8 || type == 9;
  return decode_ident(fix, typed ? 64 + type : 64);
}

const char* bit_word(std::uint32_t flags, std::uint32_t mask) { return BooleanWords[(flags & mask) ? 1 : 0]; }

void write_leg(Run& run, std::uint64_t leg) {
  std::uint32_t type = run.in.u8(leg);
  if (type >= 24 || (kLegMasks[type].a == 0 && kLegMasks[type].b == 0)) return;
  const LegMasks masks = kLegMasks[type];
  const Switches& sw = run.switches;
  std::uint32_t flags = run.in.u8(leg + 3);
  run.out.print<"\t\t\t\t<Leg type=\"%s\"">(kLegTypeWords[type]);
  if (masks.a & 0x20) run.out.print<"\n\t\t\t\t\taltitude1=%s">(format_altitude_m(sw, run.in.f32(leg + 36)));
  if (masks.a & 0x40) run.out.print<"\n\t\t\t\t\taltitude2=%s">(format_altitude_m(sw, run.in.f32(leg + 40)));
  if (masks.a & 0x10) {
    std::uint32_t descriptor = run.in.u8(leg + 1);
    if (descriptor >= 1 && descriptor <= 4)
      run.out.print<"\n\t\t\t\t\taltitudeDescriptor=\"%c\"">(kAltitudeDescriptors[descriptor]);
  }
  if (masks.a & 0x01) run.out.print<"\n\t\t\t\t\ttheta=\"%.4lf\"">(static_cast<double>(run.in.f32(leg + 20)));
  if (masks.a & 0x02) run.out.print<"\n\t\t\t\t\trho=\"%.4lf\"">(static_cast<double>(run.in.f32(leg + 24)));
  if (masks.a & 0x04) {
    run.out.print<"\n\t\t\t\t\t">();
    run.out.put((flags & 0x01) ? "trueCourse" : "magneticCourse");
    run.out.print<"=\"%.2lf\"">(static_cast<double>(run.in.f32(leg + 28)));
  }
  if (masks.a & 0x08) {
    run.out.print<"\n\t\t\t\t\t">();
    float value = run.in.f32(leg + 32);
    if (flags & 0x02)
      run.out.print<"time=\"%.2lf\"">(static_cast<double>(value));
    else
      run.out.print<"distance=%s">(format_range_m(sw, value));
  }
  if (masks.b & 0x01) {
    run.out.print<"\n\t\t\t\t\t">();
    run.out.print<"flyOver=\"%s\"">(YesNoWords[(flags & 0x04) ? 1 : 0]);
  }
  if (masks.b & 0x10) {
    std::uint32_t turn = run.in.u8(leg + 2);
    run.out.print<"\n\t\t\t\t\t">();
    run.out.print<"turnDirection=\"">();
    run.out.put(turn == 1 ? "L\"" : turn == 2 ? "R\"" : "E\"");
  }
  std::uint32_t fix = run.in.u32(leg + 4);
  if (masks.b & 0x02) {
    run.out.print<"\n\t\t\t\t\tfixType=\"">();
    run.out.put(fix_type_word(fix));
    run.out.print<"\"">();
  }
  if (masks.b & 0x08) {
    run.out.print<"\n\t\t\t\t\tfixIdent=\"">();
    run.out.print<"%s\"">(fix_ident(fix));
  }
  if (masks.b & 0x04) run.out.print<"\n\t\t\t\t\tfixRegion=\"%s\"">(decode_region(run.in.u32(leg + 8)));
  std::uint32_t recommended = run.in.u32(leg + 12);
  if (masks.b & 0x20) {
    run.out.print<"\n\t\t\t\t\trecommendedType=\"">();
    run.out.put(fix_type_word(recommended));
    run.out.print<"\"">();
  }
  if (masks.b & 0x80) {
    std::string ident = fix_ident(recommended);
    if (!ident.empty()) {
      run.out.print<"\n\t\t\t\t\trecommendedIdent=\"">();
      run.out.print<"%s\"">(ident);
    }
  }
  if (masks.b & 0x40) {
    std::string region = decode_region(run.in.u32(leg + 16));
    if (!region.empty()) run.out.print<"\n\t\t\t\t\trecommendedRegion=\"%s\"">(region);
  }
  run.out.print<" />\n">();
}

// The legs of one list; a count that runs past the list's record ends
// the list at its last whole leg.
void write_leg_entries(Run& run, std::uint64_t legs, std::uint64_t end) {
  std::uint64_t count = run.in.u16(legs + 6);
  std::uint64_t first = legs + kLegsFixedSize;
  std::uint64_t room = (end - first) / kLegSize;
  if (count > room) {
    run.in.report_damage(first, "a list of %llu approach legs goes past the end of its record (room for %llu)",
                         static_cast<unsigned long long>(count), static_cast<unsigned long long>(room));
    count = room;
  }
  for (std::uint64_t i = 0; i < count; ++i) write_leg(run, first + kLegSize * i);
}

void write_legs(Run& run, std::uint64_t legs, std::uint64_t size, const char* list) {
  run.out.print<"\t\t\t<%s>\n">(list);
  write_leg_entries(run, legs, legs + size);
  run.out.print<"\t\t\t</%s>\n">(list);
}

// Reads the header of the nested record at `at`; false (after the damage
// line) when it does not fit before `end`.
bool nested_fits(Run& run, const char* what, std::uint64_t at, std::uint64_t end, std::uint64_t min_size,
                 std::uint64_t* size) {
  if (at + kNestedHeaderSize > end) {
    run.in.report_damage(at, "a %s header goes past the end of what encloses it", what);
    return false;
  }
  *size = run.in.u32(at + 2);
  return record_fits(run, what, at, *size, min_size, end);
}

void write_transition(Run& run, std::uint64_t at, std::uint64_t size) {
  const Switches& sw = run.switches;
  bool dme_arc = run.in.u8(at + 6) == kDmeArc;
  std::uint32_t fix = run.in.u32(at + 8);
  run.out.print<
      "\t\t\t<Transition transitionType=\"%s\" fixType=\"%s\"  fixRegion=\"%s\"\n\t\t\t\tfixIdent=\"%s\" "
      "altitude=%s>\n">(dme_arc ? "DME" : "FULL", fix_type_word(fix), decode_region(run.in.u32(at + 0x0C)),
                        fix_ident(fix), format_altitude_m(sw, run.in.f32(at + 0x10)));
  if (dme_arc)
    run.out.print<"\t\t\t\t<DmeArc radial=\"%d\" distance=%s dmeRegion=\"%s\"\n\t\t\t\t\tdmeIdent=\"%s\" />\n">(
        run.in.s32(at + 0x1C), format_range_m(sw, run.in.f32(at + 0x20)), decode_region(run.in.u32(at + 0x18)),
        decode_ident(run.in.u32(at + 0x14), kDmeIdentBias));
  std::uint64_t end = at + size;
  std::uint64_t nested = at + (dme_arc ? kDmeArcTransitionFixedSize : kTransitionFixedSize);
  while (nested < end) {
    std::uint64_t nested_size;
    bool legs = nested + kNestedHeaderSize <= end && run.in.u16(nested) == kTransitionLegsId;
    if (!nested_fits(run, legs ? "transition legs record" : "transition record", nested, end,
                     legs ? kLegsFixedSize : kNestedHeaderSize, &nested_size))
      break;
    if (legs) write_legs(run, nested, nested_size, "TransitionLegs");
    nested += nested_size;
  }
  run.out.print<"\t\t\t</Transition>\n">();
}

// The approach's nested records from `at` up to the end of the approach.
void decode_approach_parts(Run& run, std::uint64_t at, std::uint64_t end) {
  while (at < end) {
    std::uint32_t id = at + kNestedHeaderSize <= end ? run.in.u16(at) : 0;
    std::uint64_t size;
    if (id == kTransitionId) {
      if (!nested_fits(run, "transition record", at, end, kTransitionFixedSize, &size)) return;
      if (run.in.u8(at + 6) == kDmeArc &&
          !record_fits(run, "DME arc transition record", at, size, kDmeArcTransitionFixedSize, end))
        return;
      write_transition(run, at, size);
    } else if (id == kApproachLegsId || id == kMissedApproachLegsId) {
      if (!nested_fits(run, "approach legs record", at, end, kLegsFixedSize, &size)) return;
      write_legs(run, at, size, id == kApproachLegsId ? "ApproachLegs" : "MissedApproachLegs");
    } else {
      if (!nested_fits(run, "approach record", at, end, kNestedHeaderSize, &size)) return;
    }
    at += size;
  }
}

}  // namespace

std::uint64_t decode_approach(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                              std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "Approach record", offset, size, kApproachFixedSize, end)) return 0;
  std::uint32_t fix = run.in.u32(offset + 0x0C);
  std::uint32_t fix_type = fix & 0x0F;
  // Only approaches to a navaid or waypoint fix are written.
  if (fix_type < 2 || fix_type > 6) return size;
  std::string ident = decode_ident(fix, 64 + fix_type);
  std::string region = decode_region(run.in.u32(offset + 0x10));
  const Switches& sw = run.switches;
  if (!sw.quiet) write_record_comment(run, element, offset);

  std::uint32_t kind = run.in.u8(offset + 0x08);
  run.out.print<"\t\t<%s type=\"%s\" runway=\"%s\" suffix=\"">(element, table_word(kApproachTypeWords, 12, kind & 0x0F),
                                                               runway_number_text(run.in.u8(offset + 0x07)));
  std::uint32_t suffix = run.in.u8(offset + 0x06);
  bool alnum = (suffix >= 'A' && suffix <= 'Z') || (suffix >= 'a' && suffix <= 'z') || (suffix >= '0' && suffix <= '9');
  if (alnum) run.out.print<"%c">(static_cast<char>(suffix));
  run.out.print<"\"\n">();
  run.out.print<"\t\t\tgpsOverlay=\"">();
  run.out.put(bit_word(kind, 0x80));
  run.out.print<"\" designator=\"%s\" fixType=\"%s\"\n\t\t\tfixRegion=\"%s\" ">(side_word((kind >> 4) & 0x07),
                                                                                kFinalFixWords[fix_type], region);
  run.out.print<"fixIdent=\"%s\" altitude=%s\n\t\t\theading=\"%.2lf\" ">(
      ident, format_altitude_m(sw, run.in.f32(offset + 0x14)), static_cast<double>(run.in.f32(offset + 0x18)));
  run.out.print<"missedAltitude=%s>\n">(format_altitude_m(sw, run.in.f32(offset + 0x1C)));
  // The nested walk runs to the very end of the approach, so a short last
  // record (an empty legs list, a bare transition) is written too.
  decode_approach_parts(run, offset + kApproachFixedSize, offset + size);
  run.out.print<"\t\t</%s>\n">(element);
  return size;
}
