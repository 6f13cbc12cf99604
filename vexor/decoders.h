// The decoder of each section type.  The section walk calls them once
// per subsection with the subsection entry's record count, file offset
// and length; the boundary sections are walked whole through their index.
#ifndef VEXOR_DECODERS_H
#define VEXOR_DECODERS_H

#include <cstdint>

struct Run;

// The fixed sizes that tell the section walk how far the records of an
// exclusion or model-data subsection reach (those decoders do not read
// the entry's length).
inline constexpr std::uint64_t kExclusionRecordSize = 20;
inline constexpr std::uint64_t kModelEntrySize = 24;

using SectionDecoder = void (*)(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);

void decode_airport_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_vor_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_ndb_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_marker_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_waypoint_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_scenery_object_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void load_name_list(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_model_data_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);
void decode_exclusion_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length);

// The first airport record of another simulator generation (an id other
// than FS2004's), found by a look at the airport sections before the walk
// that writes and prints nothing.
struct OtherGenerationRecord {
  bool found = false;
  std::uint16_t id = 0;
  std::uint64_t offset = 0;
};
OtherGenerationRecord find_other_generation_airport(const Run& run);

// Sections 32 (airspace boundaries) and 35 (geopolitical lines).
void walk_boundary_section(Run& run, std::uint32_t type, std::uint32_t count, std::uint32_t table_offset,
                           std::uint32_t table_size);

#endif
