/*
 * Checks record bounds and steps through back-to-back records. The walk hands each position to a
 * decoder, which fetches the size with read_record_size and checks it with record_fits before the
 * walk adds it to the position.
 */
#include "vexor/navaids/navaid_fields.h"

#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

bool read_record_size(Run& run, const char* what, std::uint64_t record, std::uint64_t end,
                      bool low_16_bits, std::uint64_t* size) {
  constexpr std::uint64_t kHeader = 6;  // u16 id, u32 size
  // Testing record > end first keeps the unsigned difference from wrapping to a huge value.
  if (record > end || end - record < kHeader) {
    run.in.report_damage(record, "%s header of 6 bytes goes past the end of its subsection (0x%llX bytes left)",
                         what, static_cast<unsigned long long>(record > end ? 0 : end - record));
    return false;
  }
  *size = low_16_bits ? run.in.u16(record + 2) : run.in.u32(record + 2);
  return true;
}

bool read_name_subrecord(Run& run, const char* what, std::uint64_t at, std::uint64_t record_end,
                         std::string* name) {
  name->clear();
  std::int32_t size = run.in.s32(at + 2);
  if (size < 6) return true;  // no room for a name: an empty one
  // Negative sizes have already left above, so the cast cannot turn one into a huge length.
  if (!record_fits(run, what, at, static_cast<std::uint64_t>(size), 6, record_end)) return false;
  *name = read_file_text(run.in, at + 6, size - 6, kNameBufferLength);
  return true;
}

void walk_counted_records(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length,
                          RecordDecoder decode) {
  // The loop tests its condition last, so without this a count of 0 would still decode one record.
  if (count <= 0) return;
  std::uint64_t end = subsection_end(run, offset, length);
  std::uint64_t record = offset;
  std::int32_t done = 0;
  // record_fits has made every size at least the header, so each step
  // advances and stays within the subsection.
  do {
    std::uint64_t size = 0;
    if (!decode(run, record, end, &size)) return;
    record += size;
    ++done;
  } while (done < count && record < end);
}
