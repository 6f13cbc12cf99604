// The index walk of sections 32 and 35.
//
// These sections are not laid out record after record: after the
// section's `count` subsection entries of 16 bytes comes, up to the end
// of its table, an index of 8-byte entries, and one record may be listed
// in several of them.
//
//   Index entry
//   +0  u32  file offset of the record (0 marks no record)
//   +4  u32  length of the record in bytes
#include <algorithm>
#include <cstdint>

#include "vexor/boundaries/boundaries.h"
#include "vexor/decoders.h"
#include "vexor/boundaries/record_set.h"
#include "vexor/run.h"
#include "vexor/sections.h"

namespace {

constexpr std::uint64_t kIndexEntrySize = 8;

void decode_listed_record(Run& run, std::uint32_t type, std::uint32_t record, std::uint32_t length) {
  if (type == kSectionGeopol)
    decode_geopol_record(run, record, length);
  else
    decode_boundary_record(run, record, length);
}

}  // namespace

// Writes every record the index lists, once, at its first listing.  Only
// whole entries inside the file are walked: an index that runs past the
// file or ends in a partial entry is reported after its last whole entry.
void walk_boundary_section(Run& run, std::uint32_t type, std::uint32_t count, std::uint32_t table_offset,
                           std::uint32_t table_size) {
  std::uint64_t start = std::uint64_t{table_offset} + std::uint64_t{kSubsectionEntrySize} * count;
  std::uint64_t end = std::uint64_t{table_offset} + table_size;
  if (start > end) {
    run.in.report_damage(table_offset,
                         "the %u subsection entries of section type 0x%X run past its table of 0x%X bytes", count,
                         type, table_size);
    return;
  }
  std::uint64_t listed = (end - start) / kIndexEntrySize;
  std::uint64_t in_file = start < run.in.size() ? (run.in.size() - start) / kIndexEntrySize : 0;
  std::uint64_t entries = std::min(listed, in_file);  // at most a file's size / 8: fits 32 bits

  RecordSet set;
  if (!record_set_create(set, static_cast<std::uint32_t>(entries))) {
    run.in.report_damage(start, "no memory for the index of %llu entries of section type 0x%X",
                         static_cast<unsigned long long>(entries), type);
    return;
  }
  for (std::uint64_t i = 0; i < entries; ++i) {
    std::uint64_t entry = start + i * kIndexEntrySize;
    std::uint32_t record = run.in.u32(entry);
    std::uint32_t length = run.in.u32(entry + 4);
    if (record == 0) continue;  // no record: 0 marks an empty slot
    if (record_set_insert(set, record)) decode_listed_record(run, type, record, length);
  }
  record_set_destroy(set);

  std::uint64_t rest = start + entries * kIndexEntrySize;
  if (entries < listed)
    run.in.report_damage(rest,
                         "the index of section type 0x%X goes past the end of the file (%llu of %llu entries inside)",
                         type, static_cast<unsigned long long>(entries), static_cast<unsigned long long>(listed));
  else if (rest < end)
    run.in.report_damage(rest, "the index of section type 0x%X ends in a partial entry of %llu bytes", type,
                         static_cast<unsigned long long>(end - rest));
}
