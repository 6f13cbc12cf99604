// Effects (sub-object kind 4): a named visual effect and its parameters.
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"
#include "vexor/text.h"

namespace {

// Sub-object data:
//   D+0   80 chars  effect name, up to its first zero (all 80 may be used)
//   D+80  text      parameters, zero-terminated; present when the data
//                   length - 80 is more than 1
constexpr std::uint64_t kEffectNameSize = 80;

}  // namespace

// Both texts end inside the record; one that does not is cut there.
std::int32_t write_effect(Run& run, std::uint16_t, const char* element, std::uint64_t data, std::int32_t length,
                          std::uint64_t) {
  std::uint64_t record_end = data + static_cast<std::uint64_t>(length > 0 ? length : 0);
  FileText name = read_terminated_text(run, "effect name", data, record_end, kEffectNameSize);
  run.out.print<"\t\t<%s\n\t\t\teffectName=\"">(element);
  write_attribute_text(run.out, name.bytes, name.length);
  run.out.put_char('"');
  std::int32_t result = length;
  if (length - static_cast<std::int32_t>(kEffectNameSize) > 1) {
    FileText params = read_terminated_text(run, "effect parameters", data + kEffectNameSize, record_end, ~0ull);
    run.out.print<"\n\t\t\teffectParams=\"">();
    write_attribute_text(run.out, params.bytes, params.length);
    run.out.put_char('"');
    result = static_cast<std::int32_t>(kEffectNameSize + params.length + 1);
  }
  run.out.print<" />\n">();
  return result;
}
