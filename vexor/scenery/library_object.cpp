// Library objects (sub-object kind 2): a model of the object library named
// by its identifier, and the object attached to it (a beacon).
#include "vexor/collections.h"
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"
#include "vexor/text.h"

namespace {

// Sub-object data:
//   D+0x00  4 x u32  object identifier
//   D+0x10  f32      scale
//   D+0x14  u16      0x1000: an attached object follows the record
//   D+0x16  4        not read
//   D+0x1A  u16      attachment length L; the walk steps over size + L + 8
//   D+0x1C  2        not read
//   D+0x1E  u16      attached object pitch (65536 = 360 degrees)
//   D+0x20  u16      attached object bank
//   D+0x22  u16      attached object heading
//   D+0x24  12       not read
//   D+0x30  u8       beacon code
//   D+0x31  3        not read
//   D+0x34  text     attach point name, zero-terminated
constexpr std::uint64_t kLibraryObjectSize = 20;
constexpr std::uint64_t kAttachPointName = 0x34;

struct BeaconWords {
  std::uint8_t code;
  const char* type;
  const char* base_type;
};

// Any other code: CIVILIAN, AIRPORT.
constexpr BeaconWords kBeaconTable[] = {
    {0xF5, "CIVILIAN", "AIRPORT"}, {0xF6, "CIVILIAN", "SEA_BASE"}, {0xF7, "CIVILIAN", "HELIPORT"},
    {0xF8, "MILITARY", "AIRPORT"}, {0xF9, "MILITARY", "SEA_BASE"}, {0xFA, "MILITARY", "HELIPORT"},
};

const BeaconWords& beacon_words(std::uint8_t code) {
  for (const BeaconWords& b : kBeaconTable)
    if (b.code == code) return b;
  return kBeaconTable[0];
}

// The AttachedObject element, a sibling of the LibraryObject element.
void write_attached_object(Run& run, std::uint64_t data, const Attachment& a) {
  if (data + kAttachPointName > a.end) {
    run.in.report_damage(data + 0x14, "the attached object of 0x%X bytes is too short for its fields",
                         a.length + 8);
    return;
  }
  FileText name = read_terminated_text(run, "attach point name", data + kAttachPointName, a.end, ~0ull);
  run.out.print<"\t\t\t<AttachedObject attachpointName=\"">();
  write_attribute_text(run.out, name.bytes, name.length);
  run.out.print<"\"\n">();
  run.out.print<"\t\t\t\tpitch=\"%.2f\" bank=\"%.2f\" heading=\"%.2f\">\n">(angle_from_u16(run.in.u16(data + 0x1E)),
                                                                            angle_from_u16(run.in.u16(data + 0x20)),
                                                                            angle_from_u16(run.in.u16(data + 0x22)));
  const BeaconWords& beacon = beacon_words(run.in.u8(data + 0x30));
  run.out.print<"\t\t\t\t<Beacon type=\"%s\" baseType=\"%s\" />\n">(beacon.type, beacon.base_type);
  run.out.print<"\t\t\t</AttachedObject>\n">();
}

}  // namespace

const char* catalogue_text(Run& run, const std::string& object_name) {
  return run.catalogue ? run.catalogue->find(object_name) : nullptr;
}

// 20 without an attached object, L + 28 with one.
std::int32_t write_library_object(Run& run, std::uint16_t, const char* element, std::uint64_t data,
                                  std::int32_t length, std::uint64_t limit) {
  if (!sub_object_fits(run, element, data, length, kLibraryObjectSize)) return kLibraryObjectSize;
  std::string name = format_object_id(run.in, data);
  if (const char* text = catalogue_text(run, name)) {
    run.out.print<"\n\t\t<!-- Object ">();
    write_comment_text(run.out, text);
    run.out.print<" -->\n">();
  }
  run.out.print<"\t\t<%s name=\"%s\" scale=\"%.2f\" />\n">(element, name, static_cast<double>(run.in.f32(data + 0x10)));
  Attachment a = find_attachment(run, data, length, limit);
  if (a.state != Attachment::kFits) return kLibraryObjectSize;
  write_attached_object(run, data, a);
  return static_cast<std::int32_t>(a.length) + 28;
}
