// vexscan --check: the airport checks over BGL files with no database, as
// text and as JSON, and its exit codes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace vexscan {
namespace {


// Builds small BGL files in memory from synthetic airport records, writes them to a temporary
// folder and passes their paths to run_vexscan as command line arguments. Its output and exit code
// come back with the folder's own path masked, so whole reports can be compared as literals. Those
// literals hold byte offsets and computed coordinates, so a change to the fixtures or to the
// record layout shifts them. Each test has its own folder, and no state passes from one test to
// the next.
constexpr std::uint32_t kAirportSection = 0x03;

// All the airports go into one subsection of one section; with this layout the first airport
// record begins at 0x5C, which the JSON shows as 92.
std::string file_of(const std::vector<Bytes>& airports) {
  BglBuilder b(1);
  b.add_section(kAirportSection, {Subsection(airports)});
  const std::vector<std::uint8_t> bytes = b.build();
  // The iterator pair keeps zero bytes, where building from a C string would stop at the first
  // one.
  return std::string(bytes.begin(), bytes.end());
}

// An airport with a name and nothing else: nothing to find.
Bytes quiet_airport() { return airport_record({.ident = "KQQQ", .name = "Quiet", .position = {47.0, -122.0}}); }

// Runway 18 with no start on either end (two warnings); two gates on one
// place (an error) when `crowded`.
Bytes busy_airport(bool crowded) {
  AirportFields a{.ident = "KTST", .name = "Test Field", .position = {47.5, -122.3}};
  a.subrecords.push_back(runway_record(
      {.surface = 4, .number = 18, .center = {47.5, -122.3}, .length = 3000, .width = 45, .heading = 180}));
  // No taxi path is added, so each spot also brings a parking-not-linked warning: three warnings
  // in all with one gate, four warnings and the overlap error when crowded. The spot lies about
  // 300 m east of the runway's centre.
  std::vector<TaxiwayParkingFields> spots{
      {.name = 12, .type = 9, .number = 1, .radius = 20, .heading = 90, .position = {47.5, -122.296}}};
  // Only the number differs, so the centres are 0.0 m apart against radii that add up to 40 m.
  if (crowded) spots.push_back({.name = 12, .type = 9, .number = 2, .radius = 20, .heading = 90,
                                .position = {47.5, -122.296}});
  // Both spots share one record, so the reports give them the same offset, 0xD4, and only their
  // index tells them apart.
  a.subrecords.push_back(taxiway_parkings_record(spots));
  return airport_record(a);
}

struct Outcome {
  int code;
  std::string out, err;
};

Outcome run(const TempFolder& t, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = run_vexscan(args, out, err);
  std::string o = out.str();
  // Each search starts again from the beginning; the loop ends because the replacement does not
  // contain the root path. Only standard output is masked, not the error text.
  for (std::size_t at; (at = o.find(t.root().string())) != std::string::npos;) o.replace(at, t.root().string().size(), "{root}");
  return {code, o, err.str()};
}

TEST(CheckCommand, TextPerAirport) {
  TempFolder t;
  const std::string quiet = t.write("quiet.bgl", file_of({quiet_airport()})).string();
  const std::string busy = t.write("busy.bgl", file_of({busy_airport(true)})).string();
  const Outcome o = run(t, {"--check", quiet, busy});
  EXPECT_EQ(o.code, kExitCheckErrors);
  EXPECT_EQ(o.err, "");
  // The runway ends come from its centre: half of 3000 m is 1500 m, about 0.013498 degrees of
  // latitude, so end 18 lies north at 47.513498 and end 36 south at 47.486502.
  EXPECT_EQ(o.out,
            "{root}/quiet.bgl: 1 airport\n"
            "  KQQQ Quiet (offset 0x5C): no findings\n"
            "{root}/busy.bgl: 1 airport\n"
            "  KTST Test Field (offset 0x5C): 1 error, 4 warnings\n"
            "    error parking-overlap: parking GATE_A 1 and GATE_A 2 overlap: 0.0 m apart, radii 20.0 m and 20.0 m\n"
            "      at 47.500000 -122.296000; parking 0 at offset 0xD4; parking 1 at offset 0xD4\n"
            "    warning parking-not-linked: no PARKING path leads to parking GATE_A 1\n"
            "      at 47.500000 -122.296000; parking 0 at offset 0xD4\n"
            "    warning parking-not-linked: no PARKING path leads to parking GATE_A 2\n"
            "      at 47.500000 -122.296000; parking 1 at offset 0xD4\n"
            "    warning runway-end-without-start: runway end 18 has no start position\n"
            "      at 47.513498 -122.300000; runway 0 at offset 0xA0\n"
            "    warning runway-end-without-start: runway end 36 has no start position\n"
            "      at 47.486502 -122.300000; runway 0 at offset 0xA0\n"
            "Checked 2 files, 2 airports: 1 error, 4 warnings\n");
}

TEST(CheckCommand, Json) {
  TempFolder t;
  const std::string busy = t.write("busy.bgl", file_of({busy_airport(false)})).string();
  // Seven bytes of plain text, too short for a header: the file is still listed, with a reason and
  // an empty airport list, and adds nothing to the error and warning totals.
  const std::string other = t.write("terrain.bgl", "terrain").string();
  const Outcome o = run(t, {"--check", "--json", busy, other});
  EXPECT_EQ(o.code, kExitProblems);
  // Offsets are decimal here, 160 for 0xA0 and 212 for 0xD4, and coordinates keep their full
  // precision instead of six decimals.
  EXPECT_EQ(o.out,
            "{\"files\":[{\"file\":\"{root}/busy.bgl\",\"kind\":\"facility\",\"airports\":[{\"ident\":\"KTST\","
            "\"name\":\"Test Field\",\"offset\":92,\"lat\":47.5,\"lon\":-122.3,\"findings\":["
            "{\"rule\":\"parking-not-linked\",\"severity\":\"warning\",\"text\":\"no PARKING path leads to parking "
            "GATE_A 1\",\"lat\":47.5,\"lon\":-122.296,\"elements\":[{\"kind\":\"parking\",\"index\":0,\"offset\":212}]},"
            "{\"rule\":\"runway-end-without-start\",\"severity\":\"warning\",\"text\":\"runway end 18 has no start "
            "position\",\"lat\":47.51349763791337,\"lon\":-122.30000000000001,\"elements\":[{\"kind\":\"runway\",\"index\":0,\"offset\":160}]},"
            "{\"rule\":\"runway-end-without-start\",\"severity\":\"warning\",\"text\":\"runway end 36 has no start "
            "position\",\"lat\":47.48650236208663,\"lon\":-122.29999999999998,\"elements\":[{\"kind\":\"runway\",\"index\":0,\"offset\":160}]}"
            "]}]},{\"file\":\"{root}/terrain.bgl\",\"kind\":\"not a facility file\",\"reason\":\"shorter than a header (7 bytes)\",\"airports\":[]}],"
            "\"errors\":0,\"warnings\":3,\"notes\":0}\n");
}

// 0 without error or warning, 1 with warnings or a file that is not a
// sound facility file, 5 with an error, 2 for a command line it refuses.
TEST(CheckCommand, ExitCodes) {
  TempFolder t;
  const std::string quiet = t.write("quiet.bgl", file_of({quiet_airport()})).string();
  const std::string warned = t.write("warned.bgl", file_of({busy_airport(false)})).string();
  const std::string wrong = t.write("crowded.bgl", file_of({busy_airport(true)})).string();
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // The worst result decides, wherever it stands: the crowded file sits between a warned and a
  // quiet one and still gives kExitCheckErrors. A missing file counts as a problem, not as a
  // refused command line.
  const Case cases[] = {
      {{"--check", quiet}, kExitClean},
      {{"--check", warned}, kExitProblems},
      {{"--check", quiet, (t.root() / "missing.bgl").string()}, kExitProblems},
      {{"--check", warned, wrong, quiet}, kExitCheckErrors},
      {{"--check"}, kExitFailed},
      {{"--check", "--db", "x.db", quiet}, kExitFailed},
      {{"--check", "--report", "problems", quiet}, kExitFailed},
  };
  // The last argument labels a failure, since the cases have no names.
  for (const Case& c : cases) EXPECT_EQ(run(t, c.args).code, c.code) << c.args.back();
}

}  // namespace
}  // namespace vexscan
