// Section 43: the 3D models of the file.  Each model gets a ModelData
// element, and its bytes go unchanged to the model sink, which writes
// them as a ".mdl" file beside the output.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "vexor/decoders.h"
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"
#include "vexor/sections.h"
#include "vexor/text.h"

namespace {

// Model entry (kModelEntrySize bytes), `count` of them back to back from
// the subsection offset:
//   0   4 x u32  model identifier
//   16  u32      start of the model's bytes, from the subsection offset
//   20  u32      length of the model's bytes

// Device names that the system would open instead of a file.
constexpr const char* kDeviceNames[] = {"con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4",
                                        "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3",
                                        "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

bool is_device_name(const char* name) {
  std::size_t base = std::strcspn(name, ".");
  while (base > 0 && name[base - 1] == ' ') --base;
  for (const char* device : kDeviceNames) {
    std::size_t n = std::strlen(device);
    if (base != n) continue;
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) same = (name[i] | 0x20) == device[i];
    if (same) return true;
  }
  return false;
}

}  // namespace

// A catalogue name becomes a model file name only when it names a plain
// file inside OutputDir: no separator, no drive or stream colon, no
// parent reference, none of the characters file systems refuse, and no
// device name.
bool is_plain_file_name(const char* name) {
  if (!name || !*name || std::strstr(name, "..") || is_device_name(name)) return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || std::strchr("/\\:<>\"|?*", c)) return false;
  }
  return true;
}

// Writes the ModelData element and hands the model's bytes to the model
// sink, when there is one.  A byte range outside the input is damage, and
// no file gets it.
void write_model_data(Run& run, const std::string& source_name, const std::string& object_name,
                      std::uint64_t file_offset, std::uint32_t length) {
  bool inside = run.in.contains(file_offset, length);
  if (!inside)
    run.in.report_damage(file_offset, "the model %s of 0x%X bytes goes past the end of the file; %s.mdl is not written",
                         object_name.c_str(), length, source_name.c_str());
  run.out.print<"\t<ModelData\n\t\tname=\"%s\"\n\t\tsourceFile=\"">(object_name);
  write_attribute_text(run.out, source_name);
  run.out.print<".mdl\"\n\t\tfileOffset=\"0\" />\n">();
  if (!inside || !run.models) return;
  run.models->write_model(source_name + ".mdl", run.in.data() + (length ? file_offset : 0), length);
}

void decode_model_data_section(Run& run, std::int32_t count, std::uint32_t offset, std::int32_t) {
  const std::size_t longest_name = run.models ? run.models->longest_file_name() : SIZE_MAX;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint64_t entry = offset + kModelEntrySize * static_cast<std::uint64_t>(i);
    if (!record_fits(run, "model data entry", entry, kModelEntrySize, kModelEntrySize, run.in.size())) break;
    std::string object_name = format_object_id(run.in, entry);
    std::uint64_t model = offset + std::uint64_t{run.in.u32(entry + 16)};
    std::uint32_t model_length = run.in.u32(entry + 20);
    // The bytes of one model go to one file: an entry whose model shares
    // bytes with one already written writes nothing.
    if (run.in.contains(model, model_length)) {
      char what[80];
      std::snprintf(what, sizeof what, "the model %s", object_name.c_str());
      if (!take_bytes(run, run.taken.models, {model, model + model_length}, entry, what)) continue;
    }
    std::string source_name = object_name;
    if (const char* text = catalogue_text(run, object_name)) {
      run.out.print<"\n\t<!-- Object \"">();
      write_comment_text(run.out, text);
      run.out.print<"\" -->\n">();
      // A name the model sink cannot take falls back to the identifier,
      // too.
      if (is_plain_file_name(text) && std::strlen(text) + 4 <= longest_name) source_name = text;
    }
    write_model_data(run, source_name, object_name, model, model_length);
  }
}
