// DeleteAirport: which facilities of an existing airport go as a whole,
// and the single runways, starts and frequencies to remove.
#include <algorithm>
#include <string>

#include "vexor/airports/airport_subrecords.h"
#include "vexor/airports/airport_words.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/text.h"

// DeleteAirport record (id 0x33), written without a comment:
//
//   0x02  u32  size
//   0x06  u16  delete-all flags
//   0x08  u8   R runway entries    0x09  u8  S start entries
//   0x0A  u8   F frequency entries
//   0x0C  4 x R runway entries: surface, number, -, designator << 4
//         4 x S start entries: number, designator, start type, -
//         4 x F frequency entries: u32, bits 0-27 Hz, bits 28-31 type

namespace {

constexpr std::uint64_t kDeleteAirportFixedSize = 12;
constexpr std::uint64_t kEntrySize = 4;

struct DeleteAllFlag {
  std::uint32_t mask;
  const char* attribute;
};
// Bit 1 and bits 8 to 15 are not written.
constexpr DeleteAllFlag kDeleteAllFlags[] = {
    {0x01, "deleteAllApproaches"}, {0x04, "deleteAllAprons"}, {0x08, "deleteAllFrequencies"},
    {0x10, "deleteAllHelipads"},   {0x20, "deleteAllRunways"}, {0x40, "deleteAllStarts"},
    {0x80, "deleteAllTaxiways"},
};

}  // namespace

std::uint64_t decode_delete_airport(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                    std::uint32_t) {
  std::uint64_t size = run.in.u32(offset + 2);
  if (!record_fits(run, "DeleteAirport record", offset, size, kDeleteAirportFixedSize, end)) return 0;
  run.out.print<"\t\t<%s\n">(element);
  std::uint32_t flags = run.in.u16(offset + 6);
  for (const DeleteAllFlag& f : kDeleteAllFlags) {
    run.out.print<"\t\t\t%s = \"%s\"">(f.attribute, BooleanWords[(flags & f.mask) ? 1 : 0]);
    if (f.mask != 0x80) run.out.print<"\n">();
  }

  // Entries that run past the record are cut at its end, runways first.
  std::uint64_t room = (size - kDeleteAirportFixedSize) / kEntrySize;
  std::uint64_t runways = run.in.u8(offset + 8);
  std::uint64_t starts = run.in.u8(offset + 9);
  std::uint64_t frequencies = run.in.u8(offset + 10);
  if (runways + starts + frequencies > room) {
    run.in.report_damage(offset + kDeleteAirportFixedSize,
                         "DeleteAirport entries (%llu) go past the end of the record (room for %llu)",
                         static_cast<unsigned long long>(runways + starts + frequencies),
                         static_cast<unsigned long long>(room));
    runways = std::min(runways, room);
    starts = std::min(starts, room - runways);
    frequencies = std::min(frequencies, room - runways - starts);
  }
  if (runways == 0 && starts == 0 && frequencies == 0) {
    run.out.print<" />\n">();
    return size;
  }
  run.out.print<">\n">();
  std::uint64_t e = offset + kDeleteAirportFixedSize;
  for (std::uint64_t i = 0; i < runways; ++i, e += kEntrySize) {
    run.out.print<"\t\t\t<DeleteRunway surface=\"%s\" ">(surface_word(run.in.u8(e)));
    std::string number = runway_number_text(run.in.u8(e + 1));
    run.out.print<"number=\"%s\" designator=\"%s\" />\n">(number, side_word(run.in.u8(e + 3) >> 4));
  }
  for (std::uint64_t i = 0; i < starts; ++i, e += kEntrySize) {
    run.out.print<"\t\t\t<DeleteStart type=\"%s\" ">(start_type_word(run.in.u8(e + 2)));
    std::string number = runway_number_text(run.in.u8(e));
    run.out.print<"number=\"%s\" designator=\"%s\" />\n">(number, side_word(run.in.u8(e + 1)));
  }
  for (std::uint64_t i = 0; i < frequencies; ++i, e += kEntrySize) {
    std::uint32_t word = run.in.u32(e);
    run.out.print<"\t\t\t<DeleteFrequency frequency=\"%.3lf\" type=\"%s\" />\n">((word & 0x0FFFFFFF) * 0.000001,
                                                                                 frequency_type_word(word >> 28));
  }
  run.out.print<"\t\t</%s>\n">(element);
  return size;
}
