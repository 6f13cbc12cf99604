// The section walk and the dispatch of each section type to its decoder.
#ifndef VEXOR_SECTIONS_H
#define VEXOR_SECTIONS_H

#include <cstdint>
#include <functional>

#include "vexor/io/byte_ranges.h"
#include "vexor/decode_bgl.h"

class Input;
struct Run;

// The header: at least kHeaderSize bytes, and the FS2004 facility mark.
inline constexpr std::uint32_t kFacilityMark = 0x08051803;
inline constexpr std::uint32_t kHeaderSize = kFacilityHeaderSize;

// Accepted when the input is at least 56 bytes, byte 0 or byte 1 is 1,
// and the u32 at 16 is the FS2004 facility mark.
bool check_header(Input& in);

// Section types.
enum SectionType : std::uint32_t {
  kSectionAirport = 0x03,
  kSectionVor = 0x13,
  kSectionNdb = 0x17,
  kSectionMarker = 0x18,
  kSectionBoundary = 0x20,
  kSectionWaypoint = 0x22,
  kSectionGeopol = 0x23,
  kSectionSceneryObject = 0x25,
  kSectionNameList = 0x27,
  kSectionModelData = 0x2B,
  kSectionExclusion = 0x2E,
};

inline constexpr std::uint32_t kSectionEntrySize = 20;
inline constexpr std::uint32_t kSubsectionEntrySize = 16;

void walk_sections(Run& run);
void walk_subsections(Run& run, std::uint32_t type, std::uint32_t count, std::uint32_t table_offset);

// A look at the file before the walk: calls `visit` with the record
// offset and the end of the records of every subsection that the walk
// will hand to the decoder of `type`, in the walk's order and within the
// walk's limits (a table or a record range the walk refuses as a repeat
// is left out here too), reading nothing outside the file and reporting
// nothing.
// `visit` returns false to end the look.
void look_at_subsections(const Run& run, std::uint32_t type,
                         const std::function<bool(std::uint32_t offset, std::uint64_t end)>& visit);

// Checks a record before it is decoded: at least `min_size` bytes, and
// `size` bytes from `record` inside both `end` (the end of what encloses
// it) and the file.  Otherwise reports the damage and returns false; the
// caller then ends its walk.
bool record_fits(Run& run, const char* what, std::uint64_t record, std::uint64_t size,
                 std::uint64_t min_size, std::uint64_t end);

// Takes `range` of the file from `taken` for decoding.  When it overlaps
// bytes already taken, reports "<what> (range) repeats (or overlaps) bytes
// already read (range); skipped" at `report_at` and returns false: the
// caller then skips what it was about to decode.
// A range that begins where a taken one begins may be taken again
// `allowed_repeats` times.
bool take_bytes(Run& run, ByteRanges& taken, ByteRange range, std::uint64_t report_at, const char* what,
                unsigned allowed_repeats = 0);

// The end of a subsection's records: offset + length, never past the end
// of the file (a negative length counts as 0).
std::uint64_t subsection_end(const Run& run, std::uint32_t offset, std::int32_t length);

#endif
