/*
 * Walks the section directory of a facility file and hands each subsection's records to the
 * decoder of its type. walk_sections orders the directory, claims each section's subsection table
 * in run.taken, and passes the two boundary types to walk_boundary_section and the others to
 * walk_subsections. That function trims each subsection to the file, claims its bytes and calls
 * the decoder found in kDispatchTable. look_at_subsections repeats this order and these refusals
 * with range sets of its own, so it can run before the walk without changing what the walk will
 * accept. check_header has to pass first, since the directory arithmetic relies on a whole header.
 */
#include "vexor/sections.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "vexor/decoders.h"
#include "vexor/run.h"

namespace {

// How far the records of one subsection reach, as the decoder of its type
// reads them: the entry's length, one record of a fixed size, or the
// entry's count of fixed-size entries.
enum class Extent { kLength, kOneRecord, kCountedEntries };

// One row of the dispatch: which decoder gets the records, and how to work out the bytes it will
// read, so they can be claimed before it runs.
struct DispatchEntry {
  std::uint32_t type;
  SectionDecoder decoder;
  Extent extent;
  std::uint64_t record_size;  // for kOneRecord and kCountedEntries
};

// The boundary types have no row, as walk_sections sends them elsewhere. The extent must match
// what the decoder really reads, because overlap is judged by it and not by the decoder's own
// reads.
constexpr DispatchEntry kDispatchTable[] = {
    {kSectionAirport, decode_airport_section, Extent::kLength, 0},
    {kSectionVor, decode_vor_section, Extent::kLength, 0},
    {kSectionNdb, decode_ndb_section, Extent::kLength, 0},
    {kSectionMarker, decode_marker_section, Extent::kLength, 0},
    {kSectionWaypoint, decode_waypoint_section, Extent::kLength, 0},
    {kSectionSceneryObject, decode_scenery_object_section, Extent::kLength, 0},
    {kSectionNameList, load_name_list, Extent::kLength, 0},
    {kSectionModelData, decode_model_data_section, Extent::kCountedEntries, kModelEntrySize},
    {kSectionExclusion, decode_exclusion_section, Extent::kOneRecord, kExclusionRecordSize},
};

// Null means the type has no decoder here: walk_subsections then only prints the entries, and
// look_at_subsections visits nothing.
const DispatchEntry* find_dispatch(std::uint32_t type) {
  for (const DispatchEntry& e : kDispatchTable)
    if (e.type == type) return &e;
  return nullptr;
}

// The first five fields follow the stored order of a 20-byte entry. The index is added because
// sorting loses the entry's place, which damage reports need to point back into the directory.
struct SectionEntry {
  std::uint32_t type;
  std::uint32_t unknown1;
  std::uint32_t count;
  std::uint32_t table_offset;
  std::uint32_t table_size;
  std::uint32_t index;  // its place in the directory
};

// The directory entries that lie inside the file.
std::uint64_t section_entries_in_file(const Input& in) { return (in.size() - kHeaderSize) / kSectionEntrySize; }

// The product is widened to 64 bits first, so a large index cannot wrap. With a 56-byte header,
// entry 2 starts at 56 + 20 * 2 = 96.
std::uint64_t directory_entry_offset(std::uint32_t index) {
  return kHeaderSize + std::uint64_t{kSectionEntrySize} * index;
}

// The first `n` directory entries in the order of the walk: largest type
// first, types compared as signed; equal types keep their directory order
// so the output is reproducible.
std::vector<SectionEntry> sorted_directory(const Input& in, std::uint32_t n) {
  // The caller must already have cut n to the entries that fit in the file: it sizes this vector
  // and bounds the reads below.
  std::vector<SectionEntry> sections(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint64_t at = directory_entry_offset(i);
    sections[i] = {in.peek_u32(at),      in.peek_u32(at + 4),  in.peek_u32(at + 8),
                   in.peek_u32(at + 12), in.peek_u32(at + 16), i};
  }
  // Largest first means name lists (0x27) are loaded before scenery objects (0x25) and airports
  // (0x03) are decoded. A type with the top bit set is negative and comes after these.
  std::stable_sort(sections.begin(), sections.end(), [](const SectionEntry& a, const SectionEntry& b) {
    return static_cast<std::int32_t>(a.type) > static_cast<std::int32_t>(b.type);
  });
  return sections;
}

// The bytes of a section's subsection table that its walk reads: the
// entries, and for the boundary types the index after them up to the
// table's size; never past the end of the file.
ByteRange subsection_table(const Input& in, const SectionEntry& s) {
  std::uint64_t length = std::uint64_t{kSubsectionEntrySize} * s.count;
  if (s.type == kSectionGeopol || s.type == kSectionBoundary) length = std::max<std::uint64_t>(length, s.table_size);
  // A table that starts past the end of the file would get an end before its beginning; the max
  // below turns that into an empty range.
  std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{s.table_offset} + length, in.size());
  return {s.table_offset, std::max<std::uint64_t>(end, s.table_offset)};
}

// The bytes the decoder of `d` reads for one subsection entry, never past
// the end of the file.
ByteRange subsection_records(const Run& run, const DispatchEntry& d, std::int32_t count, std::uint32_t offset,
                             std::int32_t length) {
  // Unlike subsection_table, nothing here keeps the end from falling before the offset, so callers
  // first refuse an offset at or past the end of the file.
  std::uint64_t end = offset;
  switch (d.extent) {
    case Extent::kLength:
      end = subsection_end(run, offset, length);
      break;
    case Extent::kOneRecord:
      end = offset + d.record_size;
      break;
    case Extent::kCountedEntries:
      // The entry's length plays no part for this extent. A negative count becomes 0 before the
      // cast, which would otherwise make it a huge number.
      end = offset + d.record_size * static_cast<std::uint64_t>(std::max(count, 0));
      break;
  }
  return {offset, std::min<std::uint64_t>(end, run.in.size())};
}

const char* repeat_word(ByteRange a, ByteRange b) {
  return a.begin == b.begin && a.end == b.end ? "repeats" : "overlaps";
}

}  // namespace

bool take_bytes(Run& run, ByteRanges& taken, ByteRange range, std::uint64_t report_at, const char* what,
                unsigned allowed_repeats) {
  // Receives the range already held that the new one collides with, for the report below.
  ByteRange before;
  if (taken.take(range, &before, allowed_repeats)) return true;
  run.in.report_damage(report_at, "%s (0x%llX to 0x%llX) %s bytes already read (0x%llX to 0x%llX); skipped", what,
                       static_cast<unsigned long long>(range.begin), static_cast<unsigned long long>(range.end),
                       repeat_word(range, before), static_cast<unsigned long long>(before.begin),
                       static_cast<unsigned long long>(before.end));
  return false;
}

bool check_header(Input& in) {
  // Comes before the reads at 0, 1 and 16, and also guarantees that section_entries_in_file can
  // subtract the header size without wrapping.
  if (in.size() < kHeaderSize) return false;
  // One of the two bytes is enough: 01 00 and 00 01 both pass, 00 00 does not.
  if (in.u8(0) != 1 && in.u8(1) != 1) return false;
  return in.u32(16) == kFacilityMark;
}

std::uint64_t subsection_end(const Run& run, std::uint32_t offset, std::int32_t length) {
  std::uint64_t end = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(std::max(length, 0));
  return std::min<std::uint64_t>(end, run.in.size());
}

bool record_fits(Run& run, const char* what, std::uint64_t record, std::uint64_t size, std::uint64_t min_size,
                 std::uint64_t end) {
  if (size < min_size) {
    run.in.report_damage(record, "%s of size 0x%llX is smaller than its 0x%llX bytes", what,
                         static_cast<unsigned long long>(size), static_cast<unsigned long long>(min_size));
    return false;
  }
  std::uint64_t limit = std::min<std::uint64_t>(end, run.in.size());
  // The first test keeps the subtraction from wrapping, and comparing with what is left avoids a
  // sum that could overflow. With limit 100 and record 90, a size of 10 fits and 12 does not.
  if (record > limit || size > limit - record) {
    run.in.report_damage(record, "%s of size 0x%llX goes past the end of %s (0x%llX bytes left)", what,
                         static_cast<unsigned long long>(size),
                         end < run.in.size() ? "what encloses it" : "the file",
                         static_cast<unsigned long long>(record > limit ? 0 : limit - record));
    return false;
  }
  return true;
}

void walk_subsections(Run& run, std::uint32_t type, std::uint32_t count, std::uint32_t table_offset) {
  const DispatchEntry* dispatch = find_dispatch(type);
  // One set for each type, shared by all sections of that type: bytes are decoded once per type,
  // yet two different types may read the same ones.
  ByteRanges* taken = dispatch ? &run.taken.records[type] : nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t entry = static_cast<std::uint64_t>(table_offset) + std::uint64_t{kSubsectionEntrySize} * i;
    // Later entries lie further on, so the first one outside ends the table; a huge count cannot
    // keep the loop running.
    if (!run.in.contains(entry, kSubsectionEntrySize)) {
      run.in.report_damage(entry, "subsection entry %u of %u goes past the end of the file", i, count);
      return;
    }
    std::uint32_t lat_info = run.in.u32(entry);
    std::int32_t records = run.in.s32(entry + 4);
    std::uint32_t offset = run.in.u32(entry + 8);
    std::int32_t length = run.in.s32(entry + 12);
    if (!run.switches.quiet)
      run.out.print<"<!--\n\tLatInfo: 0x%.8X, offset: 0x%.8X, length: 0x%.8X, count: %d\n-->\n">(
          lat_info, offset, static_cast<std::uint32_t>(length), records);
    if (!dispatch) continue;
    // Must precede the length check, whose size() - offset would wrap for an offset past the end.
    if (offset >= run.in.size()) {
      run.in.report_damage(offset, "subsection %u of section type 0x%X starts past the end of the file", i,
                           type);
      continue;
    }
    // A subsection that runs over the end is trimmed, not dropped: offset 0x100 and length 0x80 in
    // a file of 0x140 bytes leave 0x40. The cast is exact because the rest is shorter than a
    // positive 32-bit length. Zero and negative lengths go on unchanged.
    if (length > 0 && !run.in.contains(offset, static_cast<std::uint32_t>(length))) {
      run.in.report_damage(offset, "subsection of length 0x%X goes past the end of the file (0x%X bytes left)",
                           static_cast<std::uint32_t>(length), run.in.size() - offset);
      length = static_cast<std::int32_t>(run.in.size() - offset);
    }
    char what[80];
    std::snprintf(what, sizeof what, "subsection %u of section type 0x%X", i, type);
    // Claimed before decoding, so a later subsection that points at the same bytes is refused. A
    // refusal skips this subsection only.
    if (!take_bytes(run, *taken, subsection_records(run, *dispatch, records, offset, length), entry, what)) continue;
    // Name lists hold one record whatever the entry says.
    dispatch->decoder(run, type == kSectionNameList ? 1 : records, offset, length);
  }
}

void walk_sections(Run& run) {
  std::uint32_t n = run.in.u32(20);
  std::uint64_t fit = section_entries_in_file(run.in);
  // The count comes from the file, so it is cut before sorted_directory allocates by it. A file of
  // 100 bytes with a 56-byte header has room for (100 - 56) / 20 = 2 entries.
  if (n > fit) {
    run.in.report_damage(kHeaderSize, "the section directory of %u entries goes past the end of the file", n);
    n = static_cast<std::uint32_t>(fit);
  }
  for (const SectionEntry& s : sorted_directory(run.in, n)) {
    if (!run.switches.quiet)
      run.out.print<
          "<!--\n\tObject type: 0x%.8X\n\toffset: 0x%.8X\n\tgroup count: %d\n\tunknown1: "
          "0x%.8X\n\ttable size: 0x%.8X\n-->\n">(s.type, s.table_offset, static_cast<std::int32_t>(s.count), s.unknown1,
                                                 s.table_size);
    char what[80];
    std::snprintf(what, sizeof what, "section entry %u (type 0x%X): its subsection table", s.index, s.type);
    // Tables of every type share one set, those without a decoder too. A refusal skips the whole
    // section, though its comment is already written.
    if (!take_bytes(run, run.taken.subsection_tables, subsection_table(run.in, s), directory_entry_offset(s.index),
                    what))
      continue;
    if (s.type == kSectionGeopol || s.type == kSectionBoundary)
      walk_boundary_section(run, s.type, s.count, s.table_offset, s.table_size);
    else
      walk_subsections(run, s.type, s.count, s.table_offset);
  }
}

// The same order and the same refusals as the walk, quietly: every table
// and every record range of `type` that the walk would decode, once.
void look_at_subsections(const Run& run, std::uint32_t type,
                         const std::function<bool(std::uint32_t offset, std::uint64_t end)>& visit) {
  const Input& in = run.in;
  const DispatchEntry* dispatch = find_dispatch(type);
  if (!dispatch) return;
  std::uint64_t n = std::min<std::uint64_t>(in.peek_u32(20), section_entries_in_file(in));
  // Local sets: taking from run.taken here would make the walk refuse the same bytes as repeats.
  // One record set is enough, as a single type is looked at.
  ByteRanges tables, records;
  for (const SectionEntry& s : sorted_directory(in, static_cast<std::uint32_t>(n))) {
    // The take stands first so that it runs for sections of other types too: their tables can be
    // the reason the walk refuses a later table of this type.
    if (!tables.take(subsection_table(in, s), nullptr) || s.type != type) continue;
    for (std::uint32_t j = 0; j < s.count; ++j) {
      std::uint64_t entry = std::uint64_t{s.table_offset} + std::uint64_t{kSubsectionEntrySize} * j;
      if (!in.contains(entry, kSubsectionEntrySize)) break;
      std::int32_t count = static_cast<std::int32_t>(in.peek_u32(entry + 4));
      std::uint32_t offset = in.peek_u32(entry + 8);
      std::int32_t length = static_cast<std::int32_t>(in.peek_u32(entry + 12));
      if (offset >= in.size()) continue;
      // The length is not trimmed as in the walk, but subsection_records clips its end to the
      // file, which gives the same range.
      ByteRange range = subsection_records(run, *dispatch, count, offset, length);
      if (!records.take(range, nullptr)) continue;
      if (!visit(offset, subsection_end(run, offset, length))) return;
    }
  }
}
