// Section 46: one exclusion rectangle per subsection, an area where the
// simulator's default scenery objects are suppressed.
#include "vexor/decoders.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// Exclusion record, the only one read, at the subsection offset:
//   0x00  u16  flags (table below)
//   0x02  2    not read
//   0x04  u32  longitude minimum, packed
//   0x08  u32  latitude maximum, packed
//   0x0C  u32  longitude maximum, packed
//   0x10  u32  latitude minimum, packed

// Low byte 0x08 excludes everything and stands alone.
constexpr std::uint16_t kExcludeAll = 0x08;

struct ExclusionFlag {
  std::uint16_t bit;
  const char* attribute;
};

constexpr ExclusionFlag kExclusionFlags[] = {
    {0x0010, "excludeBeaconObjects"},   {0x0020, "excludeEffectObjects"},
    {0x0040, "excludeGenericBuildingObjects"}, {0x0080, "excludeLibraryObjects"},
    {0x0100, "excludeTaxiwaySignObjects"}, {0x0200, "excludeTriggerObjects"},
    {0x0400, "excludeWindSockObjects"},
};

}  // namespace

void decode_exclusion_section(Run& run, std::int32_t, std::uint32_t offset, std::int32_t) {
  if (!record_fits(run, "exclusion record", offset, kExclusionRecordSize, kExclusionRecordSize, run.in.size())) return;
  std::uint16_t flags = run.in.u16(offset);
  const Switches& sw = run.switches;
  run.out.print<"\t<ExclusionRectangle\n\t\tlatitudeMinimum = \"%s\"\n\t\tlatitudeMaximum = \"%s\"\n">(
      format_latlon(sw, decode_latitude(run.in.s32(offset + 0x10))),
      format_latlon(sw, decode_latitude(run.in.s32(offset + 0x08))));
  run.out.print<"\t\tlongitudeMinimum = \"%s\"\n\t\tlongitudeMaximum = \"%s\"\n">(
      format_latlon(sw, decode_longitude(run.in.s32(offset + 0x04))),
      format_latlon(sw, decode_longitude(run.in.s32(offset + 0x0C))));
  if ((flags & 0xFF) == kExcludeAll) {
    run.out.print<"\t\texcludeAllObjects = \"TRUE\"">();
  } else {
    run.out.print<"\t\texcludeAllObjects = \"FALSE\"">();
    for (const ExclusionFlag& f : kExclusionFlags)
      run.out.print<"\n\t\t%s = \"%s\"">(f.attribute, BooleanWords[(flags & f.bit) ? 1 : 0]);
  }
  run.out.print<" />\n">();
}
