// The checks over a scanned library: the merged airports' findings stored
// with the file of each element, --report checks, --icao and the JSON and
// GeoJSON that carry them, and re-scans that check only what changed.  A
// checker of the test's own stands in for the rules, whose texts are not
// this test's business; the demo goes through the real ones.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/findings.h"
#include "scenery_index/paths.h"
#include "scenery_index/scan.h"
#include "tests/support/temp_folder.h"
#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {
namespace {


// An airport with runways of these numbers along 160 degrees and one
// parking spot.
std::string airport_bgl(const std::string& ident, const std::vector<std::uint32_t>& numbers) {
  AirportFields a;
  a.ident = ident;
  a.name = ident + " Field";
  a.position = {47.5, -122.3};
  for (std::uint32_t n : numbers)
    a.subrecords.push_back(
        runway_record({.number = n, .center = {47.5, -122.3}, .length = 2000, .width = 30, .heading = 160}));
  a.subrecords.push_back(taxiway_parkings_record({{.radius = 18, .position = {47.501, -122.301}}}));
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  const std::vector<std::uint8_t> bytes = bgl.build();
  return std::string(bytes.begin(), bytes.end());
}

// The test's rules: an error for each runway 09, a warning for each
// parking spot; it counts the airports it is asked to check.
struct TestChecker {
  std::map<std::string, int> calls;

  AirportChecker checker() {
    return [this](const fsdata::Airport& a) {
      ++calls[a.ident];
      std::vector<airport_checks::Finding> found;
      for (std::size_t i = 0; i < a.runways.size(); ++i)
        if (a.runways[i].number == "09")
          found.push_back({"test-runway-09", airport_checks::Severity::error, "runway 09 is not wanted",
                           a.runways[i].centre, {{"runway", static_cast<long>(i), a.runways[i].offset, ""}}});
      for (const fsdata::Parking& p : a.parkings)
        found.push_back({"test-parking", airport_checks::Severity::warning, "a parking spot", p.centre,
                         {{"parking", p.index, p.offset, ""}}});
      return found;
    };
  }
};

struct CheckedLibrary {
  TempFolder t;
  TestChecker test;

  fs::path put(const std::string& layer, const std::string& name, const std::string& bytes) {
    return t.write(layer + "/scenery/" + name, bytes);
  }
  std::string db_file() const { return (t / "lib.sqlite").string(); }
  ScanSummary scan() {
    std::string error;
    auto db = Database::open(t / "lib.sqlite", "folders:test", {}, error);
    EXPECT_TRUE(db) << error;
    ScanSummary summary;
    if (!db) return summary;
    ScanOptions options;
    options.check = test.checker();
    EXPECT_TRUE(scan_library(*db, place_folders({t / "stock", t / "addon"}), summary, error, options)) << error;
    return summary;
  }
  std::string vexscan(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--no-scan", "--db", db_file()};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    vexscan::run_vexscan(all, out, err);
    EXPECT_EQ(err.str(), "");
    std::string text = out.str();
    const std::string root = t.root().string();
    for (std::size_t at; (at = text.find(root)) != std::string::npos;) text.replace(at, root.size(), "{root}");
    return text;
  }
  std::vector<std::string> rows(const char* sql) {
    std::string error;
    auto db = Database::open(t / "lib.sqlite", "folders:test", {}, error);
    std::vector<std::string> out;
    for (Statement s = db->prepare(sql); s.step();) out.push_back(s.text(0));
    return out;
  }
};

TEST(ChecksScan, FindingsOfTheMergedAirportsAreStoredWithTheirFiles) {
  CheckedLibrary lib;
  lib.put("stock", "KAAA.bgl", airport_bgl("KAAA", {16, 9}));
  lib.put("stock", "KBBB.bgl", airport_bgl("KBBB", {16}));
  lib.put("addon", "AF2_KAAA.bgl", airport_bgl("KAAA", {9}));
  EXPECT_EQ(lib.scan().checked, 2u);
  EXPECT_EQ(lib.test.calls, (std::map<std::string, int>{{"KAAA", 1}, {"KBBB", 1}}));
  // The add-on deletes nothing: the merged KAAA has both runways 09, each from its file.
  EXPECT_EQ(lib.rows("SELECT f.ident || ' ' || f.rule || ' ' || e.kind || ' ' || e.merged_index || ' ' || "
                     "e.element_index || ' ' || replace(e.path, rtrim(e.path, replace(e.path, '/', '')), '') "
                     "FROM findings f JOIN finding_elements e USING (finding_id) ORDER BY f.ident, f.finding_id"),
            (std::vector<std::string>{"KAAA test-runway-09 runway 0 -1 AF2_KAAA.bgl",
                                      "KAAA test-runway-09 runway 2 -1 KAAA.bgl",
                                      "KAAA test-parking parking 0 0 AF2_KAAA.bgl",
                                      "KAAA test-parking parking 1 0 KAAA.bgl",
                                      "KBBB test-parking parking 0 0 KBBB.bgl"}));
  EXPECT_EQ(lib.vexscan({"--report", "checks"}),
            "Airport checks: 2 merged airports checked, 1 with errors, 1 more with warnings\n"
            "  With errors:\n"
            "    KAAA: 2 errors, 2 warnings, 0 notes\n"
            "  With warnings:\n"
            "    KBBB: 1 warning, 0 notes\n"
            "  By rule:\n"
            "    error test-runway-09: 2 at 1 airport\n"
            "    warning test-parking: 3 at 2 airports\n");
  // After the story, the merged airport part by part and its findings, each element with its file.
  const std::string icao = lib.vexscan({"--icao", "kaaa"});
  const std::size_t merged = icao.find("  Merged airport KAAA (");
  ASSERT_NE(merged, std::string::npos) << icao;
  EXPECT_EQ(icao.substr(icao.find('\n', merged) + 1),
            "    header \"KAAA Field\": {root}/addon/scenery/AF2_KAAA.bgl at 0x5C (layer 2, area \"{root}/addon\")\n"
            "    runway 0 09/27 CONCRETE: {root}/addon/scenery/AF2_KAAA.bgl at 0xA0 (layer 2, area \"{root}/addon\")\n"
            "    runway 1 16/34 CONCRETE: {root}/stock/scenery/KAAA.bgl at 0xA0 (layer 1, area \"{root}/stock\")\n"
            "    runway 2 09/27 CONCRETE: {root}/stock/scenery/KAAA.bgl at 0xD4 (layer 1, area \"{root}/stock\")\n"
            "    parking 0 (0) NONE 0 0: {root}/addon/scenery/AF2_KAAA.bgl at 0xD4 (layer 2, area \"{root}/addon\")\n"
            "    parking 1 (0) NONE 0 0: {root}/stock/scenery/KAAA.bgl at 0x108 (layer 1, area \"{root}/stock\")\n"
            "  Findings: 4\n"
            "    error test-runway-09: runway 09 is not wanted at 47.500000,-122.300000\n"
            "      runway 0: {root}/addon/scenery/AF2_KAAA.bgl at 0xA0\n"
            "    error test-runway-09: runway 09 is not wanted at 47.500000,-122.300000\n"
            "      runway 2: {root}/stock/scenery/KAAA.bgl at 0xD4\n"
            "    warning test-parking: a parking spot at 47.501000,-122.301000\n"
            "      parking 0 (0): {root}/addon/scenery/AF2_KAAA.bgl at 0xD4\n"
            "    warning test-parking: a parking spot at 47.501000,-122.301000\n"
            "      parking 1 (0): {root}/stock/scenery/KAAA.bgl at 0x108\n");
  const std::string json = lib.vexscan({"--json", "--report", "checks", "--icao", "KBBB"});
  for (const char* part : {"\"checks\":{\"airports\":2,\"with_errors\":[{\"ident\":\"KAAA\",\"errors\":2,",
                           "\"findings\":[{\"rule\":\"test-parking\",\"severity\":\"warning\",",
                           "\"merged\":{\"ident\":\"KBBB\","})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  const fs::path geojson = lib.t / "map.geojson";
  lib.vexscan({"--geojson", geojson.string()});
  std::ifstream in(geojson, std::ios::binary);
  const std::string map(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(map.find("\"properties\":{\"kind\":\"finding\",\"ident\":\"KAAA\",\"rule\":\"test-runway-09\","),
            std::string::npos)
      << map;
}

// A re-scan checks the idents of the files that changed, and no other.
TEST(ChecksScan, ARescanChecksOnlyWhatChanged) {
  CheckedLibrary lib;
  const fs::path fixed = lib.put("stock", "KAAA.bgl", airport_bgl("KAAA", {16, 9}));
  lib.put("stock", "KBBB.bgl", airport_bgl("KBBB", {9}));
  lib.scan();
  const std::vector<std::string> kbbb = lib.rows("SELECT finding_id || ' ' || rule FROM findings WHERE ident = 'KBBB'");
  ASSERT_EQ(kbbb.size(), 2u);
  lib.test.calls.clear();
  EXPECT_EQ(lib.scan().checked, 0u);  // nothing changed: nothing checked
  EXPECT_TRUE(lib.test.calls.empty());
  lib.put("stock", "KAAA.bgl", airport_bgl("KAAA", {16}));
  fs::last_write_time(fixed, fs::last_write_time(fixed) + std::chrono::seconds(5));
  EXPECT_EQ(lib.scan().checked, 1u);
  EXPECT_EQ(lib.test.calls, (std::map<std::string, int>{{"KAAA", 1}}));
  EXPECT_EQ(lib.rows("SELECT ident || ' ' || errors || ' ' || warnings FROM merged_airports ORDER BY ident"),
            (std::vector<std::string>{"KAAA 0 1", "KBBB 1 1"}));
  EXPECT_EQ(lib.rows("SELECT finding_id || ' ' || rule FROM findings WHERE ident = 'KBBB'"), kbbb);
  // A file that goes takes its ident's merged airport with it.
  fs::remove(fixed);
  lib.test.calls.clear();
  lib.scan();
  EXPECT_TRUE(lib.test.calls.empty());
  EXPECT_EQ(lib.rows("SELECT ident FROM merged_airports"), (std::vector<std::string>{"KBBB"}));
}

// The demo BGL the project ships.
std::string demo_bgl() {
  std::ifstream demo(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.bgl", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(demo), {});
}

// Every stored finding with its elements, a line each, in the order written.
std::vector<std::string> stored_findings(Database& db) {
  std::vector<std::string> rows;
  Statement s = db.prepare(
      "SELECT f.ident || ' ' || f.rule || ' ' || f.severity || ' ' || f.text || ' ' || f.lat_deg || ' ' || "
      "f.lon_deg || ' ' || coalesce((SELECT group_concat(e.kind || ' ' || e.merged_index || ' ' || "
      "e.element_index || ' ' || e.record_offset || ' ' || coalesce(e.path, '-'), '; ') FROM finding_elements e "
      "WHERE e.finding_id = f.finding_id), '') FROM findings f ORDER BY f.finding_id");
  while (s.step()) rows.push_back(s.text(0));
  return rows;
}

// The demo's airport through the real rules: no error.
TEST(ChecksScan, TheDemoHasNoError) {
  TempFolder t;
  t.write("demo/scenery/demo.bgl", demo_bgl());
  std::string error;
  auto db = Database::open(t / "lib.sqlite", "folders:test", {}, error);
  ASSERT_TRUE(db) << error;
  ScanSummary summary;
  ASSERT_TRUE(scan_library(*db, place_folders({t / "demo"}), summary, error)) << error;
  EXPECT_EQ(summary.checked, 1u);
  const ChecksReport report = find_checks_report(*db);
  EXPECT_EQ(report.airports, 1u);
  EXPECT_TRUE(report.with_errors.empty());
}

// The demo in two areas: the scan keeps the definition it decodes second
// for the merged airport's checks, and reads the first back.  Checked
// again from the database alone, the merged airport gives the very same
// findings.  (Its stored inputs made stale stand for a change of the
// rules.)
TEST(ChecksScan, ADefinitionKeptFromTheScanChecksAsOneReadBack) {
  TempFolder t;
  const std::string bytes = demo_bgl();
  t.write("stock/scenery/demo.bgl", bytes);
  t.write("addon/scenery/demo.bgl", bytes);
  std::string error;
  auto db = Database::open(t / "lib.sqlite", "folders:test", {}, error);
  ASSERT_TRUE(db) << error;
  const Library lib = place_folders({t / "stock", t / "addon"});
  ScanSummary summary;
  ASSERT_TRUE(scan_library(*db, lib, summary, error)) << error;
  EXPECT_EQ(summary.checked, 1u);
  const std::vector<std::string> decoded = stored_findings(*db);
  ASSERT_FALSE(decoded.empty());
  db->exec("UPDATE library SET value = 'stale' WHERE key = 'checked_with'");
  db->exec("UPDATE merged_airports SET inputs = 'stale'");
  ASSERT_TRUE(scan_library(*db, lib, summary, error)) << error;
  EXPECT_EQ(summary.checked, 1u);
  EXPECT_EQ(stored_findings(*db), decoded);
}

// The demo in an inactive area decoded first, then in an active one: the
// active definition, seen second, is kept rather than checked alone; alone
// in its merged airport, it is checked there, with the findings it has in
// a library of its own.
TEST(ChecksScan, AKeptDefinitionAloneInItsAirportIsCheckedThere) {
  TempFolder t;
  const std::string bytes = demo_bgl();
  t.write("off/scenery/demo.bgl", bytes);
  t.write("on/scenery/demo.bgl", bytes);
  const auto findings_of = [&](const Library& lib, const std::string& name) {
    std::string error;
    auto db = Database::open(t / name, "folders:test", {}, error);
    EXPECT_TRUE(db) << error;
    ScanOptions options;
    options.threads = 1;  // the files decoded in their order
    ScanSummary summary;
    EXPECT_TRUE(scan_library(*db, lib, summary, error, options)) << error;
    return stored_findings(*db);
  };
  Library both = place_folders({t / "off", t / "on"});
  both.areas[0].active = false;
  const std::vector<std::string> alone = findings_of(place_folders({t / "on"}), "alone.sqlite");
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(findings_of(both, "both.sqlite"), alone);
}

}  // namespace
}  // namespace scenery_index
