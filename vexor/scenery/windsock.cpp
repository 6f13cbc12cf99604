// Windsocks (sub-object kind 3).
#include <string>

#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"
#include "vexor/text.h"

namespace {

// Sub-object data, 18 bytes:
//   D+0   f32  pole height
//   D+4   f32  sock length
//   D+8   u8   pole colour blue, D+9 green, D+10 red, D+11 not read
//   D+12  u8   sock colour blue, D+13 green, D+14 red, D+15 not read
//   D+16  u16  lighted: 0 FALSE, 1 TRUE
constexpr std::uint64_t kWindsockSize = 18;

}  // namespace

std::int32_t write_windsock(Run& run, std::uint16_t, const char* element, std::uint64_t data,
                            std::int32_t length, std::uint64_t) {
  if (!sub_object_fits(run, element, data, length, kWindsockSize)) return kWindsockSize;
  std::uint16_t lighted = run.in.u16(data + 16);
  std::string lighted_word = lighted < 2 ? BooleanWords[lighted] : std::to_string(lighted);
  run.out.print<"\t\t<%s poleHeight=\"%.2f\" sockLength=\"%.2f\" lighted=\"%s\">\n">(
      element, static_cast<double>(run.in.f32(data)), static_cast<double>(run.in.f32(data + 4)), lighted_word);
  run.out.print<"\t\t\t<PoleColor red=\"%d\" blue=\"%d\" green=\"%d\" />\n">(run.in.u8(data + 10), run.in.u8(data + 8),
                                                                             run.in.u8(data + 9));
  run.out.print<"\t\t\t<SockColor red=\"%d\" blue=\"%d\" green=\"%d\" />\n">(run.in.u8(data + 14), run.in.u8(data + 12),
                                                                             run.in.u8(data + 13));
  run.out.print<"\t\t</%s>\n">(element);
  return kWindsockSize;
}
