// Small pieces every navaid decoder shares: the record header, the name
// sub-record, word tables and the magnetic variation.
#ifndef VEXOR_NAVAID_FIELDS_H
#define VEXOR_NAVAID_FIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>

struct Run;

// Reads the size field of the record at `record` (u32 at +2, or only its
// low 16 bits when `low_16_bits` is set) once the 6-byte record header
// lies before `end`.  False, with the damage reported, when it does not.
bool read_record_size(Run& run, const char* what, std::uint64_t record, std::uint64_t end,
                      bool low_16_bits, std::uint64_t* size);

// A name sub-record at `at`: u16 id, s32 size, then size - 6 bytes of
// name, not terminated.  The name is cut at 63 bytes (the 64-byte name
// buffer with its terminator) and at its first zero byte; a size below 6
// gives an empty name.  False, with the damage reported, when the
// sub-record runs past `record_end`.
bool read_name_subrecord(Run& run, const char* what, std::uint64_t at, std::uint64_t record_end,
                         std::string* name);

inline constexpr std::size_t kNameBufferLength = 63;

// Decodes one record at `record`, sets its size, and returns false when
// the record is damaged and the walk must end.
using RecordDecoder = bool (*)(Run& run, std::uint64_t record, std::uint64_t end, std::uint64_t* size);

// Records lie back to back from `offset`, each size field giving the step
// to the next.  The walk stops at once when `count` is 0 or less, and
// otherwise ends after `count` records, at the end of the subsection, or
// at the first damaged record.
void walk_counted_records(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t length,
                          RecordDecoder decode);


#endif
