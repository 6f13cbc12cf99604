// The writers of the scenery sub-objects: each writes the child element
// of one SceneryObject.
//
// Every writer takes the kind id, the element name of its SubObjectTable
// row (used as the tag name), the file offset of the sub-object data
// (record start + 28), the data length (record size - 28) and `limit`, the
// end of the bytes the object owns (its record, and for a library object
// the attached object behind it when that fits the subsection), and
// returns a byte count.  The walk uses the count only for library objects, where
// it covers an attached object that lies behind the record.
//
// Data is read inside the record only (for a library object, inside its
// record and the attached object that follows it): a writer whose fixed
// part does not fit writes nothing and reports the damage; a text or a
// vertex list that runs past the end is cut there, with a damage report.
#ifndef VEXOR_SCENERY_WRITERS_H
#define VEXOR_SCENERY_WRITERS_H

#include <cstdint>
#include <string>

struct Run;

inline constexpr std::uint64_t kSceneryHeaderSize = 28;

enum SceneryObjectKind : std::uint16_t {
  kKindGenericBuilding = 1,
  kKindLibraryObject = 2,
  kKindWindsock = 3,
  kKindEffect = 4,
  kKindTaxiwaySign = 5,
  kKindTrigger = 7,
};

std::int32_t write_generic_building(Run& run, std::uint16_t kind, const char* element, std::uint64_t data,
                                    std::int32_t length, std::uint64_t limit);
std::int32_t write_library_object(Run& run, std::uint16_t kind, const char* element, std::uint64_t data,
                                  std::int32_t length, std::uint64_t limit);
std::int32_t write_windsock(Run& run, std::uint16_t kind, const char* element, std::uint64_t data,
                            std::int32_t length, std::uint64_t limit);
std::int32_t write_effect(Run& run, std::uint16_t kind, const char* element, std::uint64_t data,
                          std::int32_t length, std::uint64_t limit);
std::int32_t write_trigger(Run& run, std::uint16_t kind, const char* element, std::uint64_t data,
                           std::int32_t length, std::uint64_t limit);
std::int32_t write_unknown_object(Run& run, std::uint16_t kind, const char* element, std::uint64_t data,
                                  std::int32_t length, std::uint64_t limit);

// The object behind a library object record.  Its marker (u16 at data
// offset 0x14) and length L (u16 at 0x1A) are read only inside `limit`;
// the attached object ends L + 8 bytes after the record.  Reports nothing.
struct Attachment {
  enum State { kNone, kFits, kPastEnd } state = kNone;
  std::uint64_t end = 0;     // kFits: the end of the attached object
  std::uint32_t length = 0;  // L
};
Attachment find_attachment(Run& run, std::uint64_t data, std::int32_t length, std::uint64_t limit);

// True when `needed` bytes of a sub-object's data lie inside its record;
// otherwise reports the damage.
bool sub_object_fits(Run& run, const char* element, std::uint64_t data, std::int32_t length,
                     std::uint64_t needed);

// Reads a zero-terminated text of at most `max_length` bytes that must
// end before `end`; a text without its zero before `end` is cut there
// and reported as `what`.
struct FileText {
  const char* bytes = nullptr;
  std::uint64_t length = 0;
  bool cut = false;  // no zero before the end
};
FileText read_terminated_text(Run& run, const char* what, std::uint64_t offset, std::uint64_t end,
                              std::uint64_t max_length);

// The object-name catalogue's text for a 32-digit object name, or null
// when it has none (an empty text counts as none).
const char* catalogue_text(Run& run, const std::string& object_name);

// Models: a catalogue name names the model file only when it is a plain
// file name; write_model_data writes the ModelData element and hands the
// bytes to the model sink.
bool is_plain_file_name(const char* name);
void write_model_data(Run& run, const std::string& source_name, const std::string& object_name,
                      std::uint64_t file_offset, std::uint32_t length);

// 65536 = 360 degrees.
inline double angle_from_u16(std::uint16_t v) { return v * 360.0 / 65536.0; }

#endif
