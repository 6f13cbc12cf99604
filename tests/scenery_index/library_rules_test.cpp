// The rules only a library view allows, each on a small library of two or
// three files: a stock area and two add-on areas of a scenery.cfg.  Each
// case lists what the library's rules find, and the cases where they must
// stay silent sit beside those that fire them.
#include "scenery_index/library_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "airport_checks/checks.h"
#include "scenery_index/database.h"
#include "scenery_index/findings.h"
#include "scenery_index/named_library.h"
#include "scenery_index/scan.h"
#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {

// The airport's own position and the centre of its runways, whatever their number. Two runways
// here therefore differ in place only by their heading, which is what lets one case lay 17 exactly
// on 16.
constexpr LatLon kField{47.5, -122.3};

// An airport: runways of these numbers (all along `heading`, on one
// centre), `parkings` spots, one start and one frequency each as given,
// and a DeleteAirport record when `deletes` is set.
struct AirportPlan {
  std::vector<std::uint32_t> runways;
  // One heading serves the runways of the plan and is not derived from their numbers. A case that
  // wants runway 09 to cross the stock 16 must set 90 itself; left alone, it would lie along 160
  // like the others.
  float heading = 160;
  int parkings = 0;
  std::vector<std::uint32_t> starts;
  // Whole hertz, so 122800000 is 122.800 MHz.
  std::vector<std::int32_t> coms_hz;
  // Unset writes no DeleteAirport record, which differs from a record whose flags are all clear
  // and whose lists are empty.
  std::optional<DeleteAirportFields> deletes;
};

// Builds the file in memory: the plan's parts become subrecords of one airport record, which is
// the sole entry of the one section. The bytes come back as a string, ready to be written into the
// temporary folder.
std::string airport_bgl(const std::string& ident, const AirportPlan& plan) {
  AirportFields a;
  a.ident = ident;
  a.name = ident + " Field";
  a.position = kField;
  for (std::uint32_t n : plan.runways)
    a.subrecords.push_back(
        runway_record({.number = n, .center = kField, .length = 2000, .width = 30, .heading = plan.heading}));
  for (std::uint32_t n : plan.starts)
    a.subrecords.push_back(start_record({.number = n, .type = 1, .position = kField, .heading = plan.heading}));
  for (std::int32_t hz : plan.coms_hz) a.subrecords.push_back(com_record({.type = 3, .frequency_hz = hz, .name = "Tower"}));
  // The spots are gathered first because they share a single record, and a plan without parking
  // gets no such record at all.
  std::vector<TaxiwayParkingFields> spots;
  // Spots are numbered from 1 and each lies 0.001 degrees north of the one before, so five spots
  // stand at 47.501 to 47.505 and none share a place.
  for (int i = 0; i < plan.parkings; ++i)
    spots.push_back({.number = static_cast<std::uint32_t>(i + 1), .radius = 18,
                     .position = {kField.lat + 0.001 * (i + 1), kField.lon}});
  if (!spots.empty()) a.subrecords.push_back(taxiway_parkings_record(spots));
  if (plan.deletes) a.delete_airport.push_back(delete_airport_record(*plan.deletes));
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  const std::vector<std::uint8_t> bytes = bgl.build();
  // The iterator pair keeps the zero bytes of the binary; a conversion through a C string would
  // stop at the first one.
  return std::string(bytes.begin(), bytes.end());
}

// The areas, bottom first: FS2004's own under Scenery, then two add-ons.
enum Area { kStock, kLow, kHigh };
// Indexed by Area, so the order must follow the enum. The folders are those the Local entries of
// kCfg name, written with forward slashes.
const char* const kAreaFolders[] = {"Scenery/Base", "Addon Scenery/Low", "Addon Scenery/High"};

struct File {
  Area area;
  const char* name;
  AirportPlan airport;
};

// Layers 1 to 3 follow the order of Area, so a later enumerator lies above an earlier one. The
// cases rely on this when they speak of a file above or below.
const char kCfg[] =
    "[General]\r\nTitle=FS9 World Scenery\r\n"
    "\r\n[Area.001]\r\nTitle=Base\r\nLocal=Scenery\\Base\r\nLayer=1\r\nActive=TRUE\r\nRequired=FALSE\r\n"
    "\r\n[Area.002]\r\nTitle=Low\r\nLocal=Addon Scenery\\Low\r\nLayer=2\r\nActive=TRUE\r\nRequired=FALSE\r\n"
    "\r\n[Area.003]\r\nTitle=High\r\nLocal=Addon Scenery\\High\r\nLayer=3\r\nActive=TRUE\r\nRequired=FALSE\r\n";

// The library's rules' findings at KAAA, one line each: rule, severity,
// text, then each element's kind, index and file name.
std::vector<std::string> library_findings(const std::vector<File>& files) {
  // A new folder for each call, so no case sees the files or the database of another.
  TempFolder t;
  t.write("fs9/scenery.cfg", kCfg);
  for (const File& f : files)
    t.write(std::string("fs9/") + kAreaFolders[f.area] + "/scenery/" + f.name, airport_bgl("KAAA", f.airport));
  NamedLibrary named;
  std::string error;
  EXPECT_TRUE(name_library({(t / "fs9/scenery.cfg").string()}, "", named, error)) << error;
  auto db = Database::open(t / "lib.sqlite", named.key, {}, error);
  EXPECT_TRUE(db) << error;
  // EXPECT_TRUE records a failure but goes on, so the null database must be caught before it is
  // dereferenced. The empty result may match a silent case, but the test has failed by then.
  if (!db) return {};
  ScanSummary summary;
  EXPECT_TRUE(scan_library(*db, named.lib, summary, error, {})) << error;
  std::vector<std::string> lines;
  for (const StoredFinding& f : findings_of(*db, "KAAA")) {
    // Findings at KAAA are kept only if their rule is among the library's own. What other checks
    // say about such bare airports would otherwise upset the exact comparison.
    bool ours = false;
    for (const airport_checks::RuleInfo& rule : library_rules()) ours |= f.rule == rule.id;
    if (!ours) continue;
    std::string line = f.rule + " " + f.severity + " " + f.text;
    // The merged index comes first, then the index in the element's own file, -1 where it has
    // none. In "runway 1 -1 APX.bgl" the stock runway is second in the merged airport, after the
    // add-on's at 0. The bare file name leaves out the temporary path, which changes from run to
    // run.
    for (const StoredElement& e : f.elements)
      line += " | " + e.kind + " " + std::to_string(e.merged_index) + " " + std::to_string(e.index) + " " +
              fs::path(e.path).filename().string();
    lines.push_back(line);
  }
  return lines;
}

struct Case {
  const char* what;
  std::vector<File> files;
  // Compared whole, so order and number count as well as the text; an empty list means the rules
  // stay silent.
  std::vector<std::string> found;
};

const DeleteAirportFields kDeleteAll{.flags = 0xFF};

TEST(LibraryRules, FireWhereTheLayersSayAndOnlyThere) {
  // The parking cases turn on counts and on whose parking goes: 5 spots replaced by 1 fires, 2
  // replaced by 2 does not, and 5 stock spots replaced by 1 does not either, since the definition
  // below is no add-on.
  const Case cases[] = {
      {"an add-on with runways of its own over stock runways, no delete",
       {{kStock, "APX.bgl", {.runways = {16}}}, {kLow, "AF2_KAAA.bgl", {.runways = {9}, .heading = 90}}},
       {"runways-kept-under-addon warning runway 16/34 of APX.bgl stays beside the runways of AF2_KAAA.bgl: no "
        "DeleteAirport record removes it | runway 1 -1 APX.bgl"}},
      {"the stock runway deleted singly",
       {{kStock, "APX.bgl", {.runways = {16}}},
        {kLow, "AF2_KAAA.bgl", {.runways = {9}, .heading = 90, .deletes = DeleteAirportFields{.runways = {{.number = 16}}}}}},
       {}},
      {"the add-on's runway on the stock one: runways-overlaid's",
       {{kStock, "APX.bgl", {.runways = {16}}}, {kLow, "AF2_KAAA.bgl", {.runways = {17}}}},
       {}},
      {"a file above an add-on deletes it whole and brings fewer parking spots",
       {{kLow, "AF2_KAAA.bgl", {.runways = {16}, .parkings = 5}},
        {kHigh, "KAAA_AFCAD.bgl", {.runways = {16}, .parkings = 1, .deletes = kDeleteAll}}},
       {"addon-parking-wiped warning KAAA_AFCAD.bgl deletes the taxiways of the add-on in AF2_KAAA.bgl: its 5 "
        "parking spots go, and the airport keeps 1 | delete 0 -1 KAAA_AFCAD.bgl | airport -1 -1 AF2_KAAA.bgl"}},
      {"an add-on on top that keeps the parking below",
       {{kLow, "AF2_KAAA.bgl", {.runways = {16}, .parkings = 5}},
        {kHigh, "KAAA_AFCAD.bgl", {.runways = {16}, .parkings = 1, .deletes = DeleteAirportFields{.flags = 0x20}}}},
       {}},
      {"a file on top that brings as many spots as it deletes",
       {{kLow, "AF2_KAAA.bgl", {.runways = {16}, .parkings = 2}},
        {kHigh, "KAAA_AFCAD.bgl", {.runways = {16}, .parkings = 2, .deletes = kDeleteAll}}},
       {}},
      {"an add-on that deletes the stock parking whole",
       {{kStock, "APX.bgl", {.runways = {16}, .parkings = 5}},
        {kLow, "AF2_KAAA.bgl", {.runways = {16}, .parkings = 1, .deletes = kDeleteAll}}},
       {}},
      {"single deletes of a runway, a start and a frequency, two of them of nothing there",
       {{kStock, "APX.bgl", {.runways = {16}, .starts = {16}, .coms_hz = {122800000}}},
        {kLow, "AF2_KAAA.bgl",
         {.runways = {16},
          .deletes = DeleteAirportFields{.runways = {{.number = 16}, {.number = 9}},
                                         .starts = {{.number = 16}},
                                         .frequencies = {{.type = 3, .frequency_hz = 122800000},
                                                         {.type = 3, .frequency_hz = 118300000}}}}}},
       {"delete-unmatched note the DeleteAirport record deletes runway 09, which no definition below has | delete 0 "
        "0 AF2_KAAA.bgl",
        "delete-unmatched note the DeleteAirport record deletes frequency 118.300, which no definition below has | "
        "delete 0 0 AF2_KAAA.bgl"}},
      {"a single delete in a file alone",
       {{kLow, "AF2_KAAA.bgl", {.runways = {16}, .deletes = DeleteAirportFields{.starts = {{.number = 34}}}}}},
       {"delete-unmatched note the DeleteAirport record deletes start 34, which no definition below has | delete 0 "
        "0 AF2_KAAA.bgl"}},
      {"one airport in two add-on files of one area",
       {{kLow, "AF2_KAAA.bgl", {.runways = {16}}}, {kLow, "AF2_KAAA_2.bgl", {.runways = {16}}}},
       {"defined-twice-in-area note defined in AF2_KAAA_2.bgl and in AF2_KAAA.bgl of Low: AF2_KAAA_2.bgl is taken "
        "to win, by the order of the names | airport -1 -1 AF2_KAAA_2.bgl | airport -1 -1 AF2_KAAA.bgl"}},
      {"two files of the stock area",
       {{kStock, "APX1.bgl", {.runways = {16}}}, {kStock, "APX2.bgl", {.runways = {16}}}},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(library_findings(c.files), c.found) << c.what;
}

// The library's rule ids are their own, beside the airport checks', and
// the rules' table in the docs lists each.
TEST(LibraryRules, IdsAreTheirOwnAndDocumented) {
  // Seeded with the airport checks' ids, then each library id is inserted into the same set. A
  // failed insert thus shows a clash with an airport check as well as one between two library
  // rules.
  std::set<std::string> ids;
  for (const airport_checks::Rule* rule : airport_checks::all_rules()) ids.insert(rule->info.id);
  std::ifstream in(std::string(VEXOR_SOURCE_DIR) + "/docs/checks.md");
  const std::string docs((std::istreambuf_iterator<char>(in)), {});
  for (const airport_checks::RuleInfo& rule : library_rules()) {
    EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
    // The search covers the start of a table row, id and severity word together, so changing a
    // rule's severity without changing its row fails too. An unreadable docs file leaves the text
    // empty and fails for each rule.
    EXPECT_NE(docs.find(std::string("| `") + rule.id + "` | " + airport_checks::severity_word(rule.severity) + " |"),
              std::string::npos)
        << rule.id;
  }
}

}  // namespace
}  // namespace scenery_index
