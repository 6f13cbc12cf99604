#include "sections.h"

#include <algorithm>
#include <vector>

#include "decoders.h"
#include "run.h"

namespace {

struct DispatchEntry {
  std::uint32_t type;
  SectionDecoder decoder;
};

constexpr DispatchEntry kDispatchTable[] = {
    {kSectionAirport, decode_airport_section},
    {kSectionVor, decode_vor_section},
    {kSectionNdb, decode_ndb_section},
    {kSectionMarker, decode_marker_section},
    {kSectionWaypoint, decode_waypoint_section},
    {kSectionSceneryObject, decode_scenery_object_section},
    {kSectionNameList, load_name_list},
    {kSectionModelData, decode_model_data_section},
    {kSectionExclusion, decode_exclusion_section},
};

SectionDecoder find_decoder(std::uint32_t type) {
  for (const DispatchEntry& e : kDispatchTable)
    if (e.type == type) return e.decoder;
  return nullptr;
}

struct SectionEntry {
  std::uint32_t type;
  std::uint32_t unknown1;
  std::uint32_t count;
  std::uint32_t table_offset;
  std::uint32_t table_size;
};

// The directory entries that lie inside the file.
std::uint64_t section_entries_in_file(const Input& in) { return (in.size() - kHeaderSize) / kSectionEntrySize; }

}  // namespace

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
  SectionDecoder decoder = find_decoder(type);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t entry = static_cast<std::uint64_t>(table_offset) + std::uint64_t{kSubsectionEntrySize} * i;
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
    if (!decoder) continue;
    if (offset >= run.in.size()) {
      run.in.report_damage(offset, "subsection %u of section type 0x%X starts past the end of the file", i,
                           type);
      continue;
    }
    if (length > 0 && !run.in.contains(offset, static_cast<std::uint32_t>(length))) {
      run.in.report_damage(offset, "subsection of length 0x%X goes past the end of the file (0x%X bytes left)",
                           static_cast<std::uint32_t>(length), run.in.size() - offset);
      length = static_cast<std::int32_t>(run.in.size() - offset);
    }
    // Name lists hold one record whatever the entry says.
    decoder(run, type == kSectionNameList ? 1 : records, offset, length);
  }
}

void walk_sections(Run& run) {
  std::uint32_t n = run.in.u32(20);
  std::uint64_t fit = section_entries_in_file(run.in);
  if (n > fit) {
    run.in.report_damage(kHeaderSize, "the section directory of %u entries goes past the end of the file", n);
    n = static_cast<std::uint32_t>(fit);
  }
  std::vector<SectionEntry> sections(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint64_t at = kHeaderSize + std::uint64_t{kSectionEntrySize} * i;
    sections[i] = {run.in.u32(at), run.in.u32(at + 4), run.in.u32(at + 8), run.in.u32(at + 12),
                   run.in.u32(at + 16)};
  }
  // Largest type first, types compared as signed; equal types keep their
  // directory order so the output is reproducible.
  std::stable_sort(sections.begin(), sections.end(), [](const SectionEntry& a, const SectionEntry& b) {
    return static_cast<std::int32_t>(a.type) > static_cast<std::int32_t>(b.type);
  });
  for (const SectionEntry& s : sections) {
    if (!run.switches.quiet)
      run.out.print<
          "<!--\n\tObject type: 0x%.8X\n\toffset: 0x%.8X\n\tgroup count: %d\n\tunknown1: "
          "0x%.8X\n\ttable size: 0x%.8X\n-->\n">(s.type, s.table_offset, static_cast<std::int32_t>(s.count), s.unknown1,
                                                 s.table_size);
    if (s.type == kSectionGeopol || s.type == kSectionBoundary)
      walk_boundary_section(run, s.type, s.count, s.table_offset, s.table_size);
    else
      walk_subsections(run, s.type, s.count, s.table_offset);
  }
}

// Equal types keep their directory order in the walk, so the sections of
// one type are met here in the walk's order.
void look_at_subsections(const Run& run, std::uint32_t type,
                         const std::function<bool(std::uint32_t offset, std::uint64_t end)>& visit) {
  const Input& in = run.in;
  std::uint64_t n = std::min<std::uint64_t>(in.peek_u32(20), section_entries_in_file(in));
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint64_t at = kHeaderSize + std::uint64_t{kSectionEntrySize} * i;
    if (in.peek_u32(at) != type) continue;
    std::uint32_t count = in.peek_u32(at + 8);
    std::uint32_t table_offset = in.peek_u32(at + 12);
    for (std::uint32_t j = 0; j < count; ++j) {
      std::uint64_t entry = std::uint64_t{table_offset} + std::uint64_t{kSubsectionEntrySize} * j;
      if (!in.contains(entry, kSubsectionEntrySize)) break;
      std::uint32_t offset = in.peek_u32(entry + 8);
      if (offset >= in.size()) continue;
      if (!visit(offset, subsection_end(run, offset, static_cast<std::int32_t>(in.peek_u32(entry + 12)))))
        return;
    }
  }
}
