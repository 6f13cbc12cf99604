// Facility files decoded in-process into the database: the records of a
// file as rows, each file's kind with its reason, re-scans that replace a
// file's rows, and hostile files that never stop a scan.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "scenery_index/content.h"
#include "scenery_index/database.h"
#include "scenery_index/decode.h"
#include "tests/support/generation_file.h"
#include "tests/support/navaid_records.h"
#include "scenery_index/paths.h"
#include "scenery_index/scan.h"
#include "tests/support/scenery_records.h"
#include "vexscan/vexscan.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {

using namespace vexscan;

namespace {


// Puts facility files built in memory, and the sample demo.bgl, through the scan and checks what
// reaches the database. airport_file() makes the usual input; Library writes files under one area,
// scans that area into its database and keeps the connection open, so a test can change files,
// scan again and compare. rows() turns a query into text that is compared whole. Two tests call
// decode_library_file() directly, without a database, and two go through run_vexscan() to check
// the printed report.
std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

constexpr LatLon kField{47.5, -122.3};

// An airport with two runways, a start, a tower frequency, parking and a
// DeleteAirport record; a VOR; a library object and an exclusion
// rectangle over it.
std::vector<std::uint8_t> airport_file(const std::string& ident, bool with_delete) {
  AirportFields a;
  a.ident = ident;
  a.name = "Harbor Field";
  a.position = kField;
  // In millimetres: 95000 is read back as an elevation of 95.0 m.
  a.alt_mm = 95000;
  // The idents of both runway ends come from number and designator: 16 with designator 1 is 16L,
  // and its other end is 16 + 18 = 34 with the side swapped, 34R. The second runway gives no
  // designator or surface and reads as 09/27, CONCRETE.
  a.subrecords = {
      runway_record({.surface = 4, .number = 16, .designator = 1, .center = kField, .alt_mm = 95000, .length = 3000,
                     .width = 45, .heading = 160}),
      runway_record({.number = 9, .center = {47.49, -122.31}, .length = 800, .width = 25, .heading = 90}),
      start_record({.number = 16, .type = 1, .designator = 1, .position = {47.51, -122.31}, .heading = 160}),
      com_record({.type = 1, .frequency_hz = 118300000, .name = "Harbor Tower"}),
      taxiway_parkings_record({{}}),
  };
  // The flags add up to 0x28, stored as 40, and read as frequencies and runways. The two lists
  // name single items besides: start 09 and the frequency 121.700.
  if (with_delete)
    a.delete_airport = {delete_airport_record({.flags = 0x0020 | 0x0008,
                                               .starts = {{.number = 9, .designator = 0, .type = 1}},
                                               .frequencies = {{.type = 1, .frequency_hz = 121700000}}})};
  BglBuilder bgl(4);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  // Frequencies are given in Hz and stored in MHz: 116800000 reads back as 116.8.
  bgl.add_section(0x13, {Subsection({vor_record({.kind = 3, .lat = 47.6, .lon = -122.2, .frequency_hz = 116800000,
                                                 .range_m = 100000, .ident = "HPT", .region = "K1",
                                                 .name = "Harbor"})})});
  bgl.add_section(kSceneryObjectSection, {Subsection({library_object({.lat = 47.501, .lon = -122.301}, {})})});
  // Added last, because the damaged-file test cuts the end off and expects the airport before it
  // to survive. The rectangle spans 47.4 to 47.6 and -122.4 to -122.2, so it covers the library
  // object at 47.501, -122.301, and the report can list that object under it.
  bgl.add_section(kExclusionSection,
                  {Subsection({exclusion_record({.flags = 0x0080, .lat_min = 47.4, .lat_max = 47.6,
                                                 .lon_min = -122.4, .lon_max = -122.2})})});
  return bgl.build();
}

// The rows of a query of one text column, one line each.
std::string rows(Database& db, const char* sql) {
  // Only column 0 is read, so the queries join their fields with ||. In SQL a NULL operand makes
  // the whole joined text NULL, which is why columns that may be NULL are wrapped in coalesce.
  std::string out;
  Statement s = db.prepare(sql);
  while (s.step()) out += s.text(0) + "\n";
  return out;
}

// The folder is declared before the database, so on destruction the connection closes first and
// the folder object goes after it.
struct Library {
  TempFolder t;
  std::unique_ptr<Database> db;

  // A constructor cannot use the ASSERT_ macros, so a failed open throws. That ends the test
  // before anything follows a null db.
  Library() {
    std::string error;
    db = Database::open(t / "lib.sqlite", "folders:test", {}, error);
    if (!db) throw std::runtime_error(error);
  }
  // Putting a name a second time gives that file new content. The returned path lets a test move
  // the file's modification time.
  fs::path put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return t.write("area/scenery/" + name, text_of(bytes));
  }
  // Expects success but does not stop on failure: the error is recorded and the summary returned
  // as it stands. A scan that should fail has to call scan_library() itself.
  ScanSummary scan() {
    ScanSummary summary;
    std::string error;
    // Qualified because the test struct of the same name hides the library type here.
    scenery_index::Library lib = place_folders({t / "area"});
    EXPECT_TRUE(scan_library(*db, lib, summary, error)) << error;
    return summary;
  }
};

TEST(Content, AFacilityFilesRecordsBecomeRows) {
  Library lib;
  lib.put("AF2_KHPF.bgl", airport_file("KHPF", true));
  ScanSummary summary = lib.scan();
  EXPECT_EQ(summary.decoded, 1u);
  Database& db = *lib.db;
  // The kind is stored as a number, 0 for a facility file. The 3 is the content level that the
  // current reader writes, and the test of older readings lowers it to force a new reading.
  EXPECT_EQ(rows(db, "SELECT kind || '|' || coalesce(reason, '') || '|' || content_level FROM files"), "0||3\n");
  EXPECT_EQ(rows(db, "SELECT ident || '|' || name || '|' || lat_deg || '|' || lon_deg || '|' || elevation_m "
                     "|| '|' || (record_offset > 0) FROM airports"),
            "KHPF|Harbor Field|47.5|-122.3|95.0|1\n");
  // Sorting by record offset keeps the runways in the order they have in the file, which fixes the
  // text to compare.
  EXPECT_EQ(rows(db, "SELECT designator || '|' || secondary || '|' || heading_deg || '|' || length_m || '|' || "
                     "width_m || '|' || coalesce(surface, '') FROM runways ORDER BY record_offset"),
            "16L|34R|160.0|3000.0|45.0|ASPHALT\n09|27|90.0|800.0|25.0|CONCRETE\n");
  EXPECT_EQ(rows(db, "SELECT type || '|' || runway || '|' || heading_deg FROM starts"), "RUNWAY|16L|160.0\n");
  // The type comes from the record's number and not from its text: type 1 reads as ATIS although
  // the name says Tower.
  EXPECT_EQ(rows(db, "SELECT type || '|' || frequency_mhz || '|' || name FROM coms"), "ATIS|118.3|Harbor Tower\n");
  EXPECT_EQ(rows(db, "SELECT flags || '|' || deletes FROM airport_deletes"), "40|frequencies,runways\n");
  EXPECT_EQ(rows(db, "SELECT kind || '|' || value FROM airport_delete_items ORDER BY kind"),
            "frequency|121.700\nstart|09\n");
  EXPECT_EQ(rows(db, "SELECT kind || '|' || ident || '|' || region || '|' || name || '|' || frequency_mhz "
                     "FROM navaids"),
            "VOR|HPT|K1|Harbor|116.8\n");
  EXPECT_EQ(rows(db, "SELECT category || '|' || lat_deg || '|' || lon_deg FROM scenery_objects"),
            "library|47.501|-122.301\n");
  // The flag 0x0080 is stored as 128 and read as the category library. The north edge is lat_max
  // and the west edge is lon_min.
  EXPECT_EQ(rows(db, "SELECT categories || '|' || flags || '|' || north_lat_deg || '|' || west_lon_deg FROM "
                     "exclusions"),
            "library|128|47.6|-122.4\n");
  // The parking record was built from one entry with default values, so it counts as one parking
  // and nothing else.
  EXPECT_EQ(rows(db, "SELECT points || '|' || parkings || '|' || paths || '|' || names FROM taxiway_counts"),
            "0|1|0|0\n");
}

// Each kind of file with its reason; the records of a damaged file are
// kept, those of a later-generation file are not.
TEST(Content, EachKindWithItsReason) {
  Library lib;
  lib.put("good.bgl", airport_file("KAAA", false));
  std::vector<std::uint8_t> damaged = airport_file("KBBB", false);
  damaged.resize(damaged.size() - 30);  // the exclusion record and part of the object
  lib.put("damaged.bgl", damaged);
  lib.put("later.bgl", mixed_generation_file(true).bytes);
  // At 300 bytes it is longer than a 56-byte header, so it is turned down for its missing mark and
  // not for its length.
  lib.put("terrain.bgl", std::vector<std::uint8_t>(300, 0x42));
  lib.scan();
  // This pins the stored kind numbers: 0 facility, 1 later generation, 2 not a facility file, 3
  // damaged. The offsets in the reasons follow from the layout of the built files, so a change to
  // airport_file() can move them.
  EXPECT_EQ(rows(*lib.db, "SELECT name || '|' || kind || '|' || coalesce(reason, '') FROM files ORDER BY name"),
            "damaged.bgl|3|Damaged input at offset 0x00000216: subsection entry 0 of 1 goes past the end of the file\n"
            "good.bgl|0|\n"
            "later.bgl|1|3 airport records of another simulator generation, the first of id 0x003C at offset "
            "0x000002D7\n"
            "terrain.bgl|2|no facility mark in the header\n");
  EXPECT_EQ(rows(*lib.db, "SELECT ident FROM airports ORDER BY ident"), "KAAA\nKBBB\n");
}

// A file of models: the ModelData elements are indexed as they are, and
// no model file is written, which is no damage.
std::vector<std::uint8_t> models_file() {
  BglBuilder bgl(1);
  add_model_data_section(bgl, {{{1, 2, 3, 4}, {10, 20, 30}}, {{5, 6, 7, 8}, {40}}});
  return bgl.build();
}

std::vector<std::uint8_t> demo_file() {
  // A file that cannot be opened gives an empty vector and no error. The models test therefore
  // asks for more than 56 bytes before it scans.
  std::ifstream in(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.bgl", std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Content, SoundFilesWithModelsAreNoProblem) {
  for (const auto& [name, bytes] : {std::pair{"demo.bgl", demo_file()}, std::pair{"models.bgl", models_file()}}) {
    ASSERT_GT(bytes.size(), 56u) << name;
    // A new library for each file, so the files table holds one row and the query needs no filter.
    Library lib;
    lib.put(name, bytes);
    ScanSummary summary = lib.scan();
    EXPECT_EQ(summary.decoded, 1u) << name;
    EXPECT_EQ(rows(*lib.db, "SELECT name || '|' || kind || '|' || coalesce(reason, '') FROM files"),
              std::string(name) + "|0|\n");
  }
}

// The airports and navaids of a document, one line each.
std::string airports_and_navaids(const fsdata::Document& d) {
  // The stream prints six significant digits, so positions are compared to about a thousandth of a
  // degree at these longitudes: -122.3456 and -122.3461 both print as -122.346.
  std::ostringstream out;
  for (const fsdata::Airport& a : d.airports)
    out << "airport " << a.ident << " " << a.at.lat << " " << a.at.lon << " runways " << a.runways.size() << "\n";
  // The marks also hold scenery objects and buildings, which are left out so that only navaids are
  // compared.
  for (const fsdata::Mark& m : d.marks)
    if (m.kind != fsdata::MarkKind::SceneryObject && m.kind != fsdata::MarkKind::Building)
      out << "navaid " << static_cast<int>(m.kind) << " " << m.ident << " " << m.at.lat << " " << m.at.lon << " "
          << m.frequency << "\n";
  return out.str();
}

TEST(Content, TheDemoFileDecodesToTheAirportsAndNavaidsOfItsDocument) {
  TempFolder t;
  DecodedFile d = decode_library_file(t.write("demo.bgl", text_of(demo_file())));
  EXPECT_EQ(d.kind.kind, FileKind::facility);
  EXPECT_EQ(d.kind.reason, "");
  fsdata::Document expected = fsdata::read_document(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.xml");
  // These two checks keep the comparison from passing on nothing: two documents without airports
  // and navaids would both print as empty text.
  ASSERT_TRUE(expected.wellFormed);
  ASSERT_FALSE(expected.airports.empty());
  EXPECT_EQ(airports_and_navaids(d.document), airports_and_navaids(expected));
}

TEST(Content, ADocumentOverTheLimitIsAProblemWithThatReason) {
  TempFolder t;
  fs::path file = t.write("big.bgl", text_of(airport_file("KCCC", true)));
  // A limit of 1000 is less than one whole MiB, so the message shows 0 MiB.
  DecodedFile d = decode_library_file(file, 1000);
  EXPECT_EQ(d.kind.kind, FileKind::damaged);
  EXPECT_EQ(d.kind.reason, "its document passes the 0 MiB one file may take in memory; its records are not indexed");
  // A file over the limit keeps no records at all, unlike a cut file, which has the same kind but
  // keeps the airports read before the damage.
  EXPECT_TRUE(d.document.airports.empty());
}

// A changed file's rows replace its old ones; a removed file's go.
TEST(Content, RescansReplaceAndDropAFilesRows) {
  Library lib;
  fs::path a = lib.put("a.bgl", airport_file("KAAA", false));
  lib.put("b.bgl", airport_file("KBBB", true));
  lib.scan();
  lib.put("a.bgl", airport_file("KXYZ", false));
  // The new content is as long as the old, since only a four-letter ident differs, and both writes
  // may fall within one tick of the file clock. Moving the time on by five seconds makes the
  // change visible to the scan.
  fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(5));
  fs::remove(lib.t / "area/scenery/b.bgl");
  ScanSummary again = lib.scan();
  // Only a.bgl is decoded; the removed b.bgl is dropped without being read.
  EXPECT_EQ(again.decoded, 1u);
  EXPECT_EQ(rows(*lib.db, "SELECT ident FROM airports"), "KXYZ\n");
  // One file brings two runways, one navaid and one object. Higher counts here or below would mean
  // rows left over from the old a.bgl or from b.bgl.
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM runways"), "2\n");
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM navaids"), "1\n");
  // Only b.bgl held a DeleteAirport record, so none may remain.
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM airport_deletes"), "0\n");
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM scenery_objects"), "1\n");
}

// A first scan writes its rows before the indexes: after it, and after a
// re-scan, the schema is the one a new database has, and the rows keep
// their foreign keys.
TEST(Content, AFirstScanLeavesTheSchemaAsItWas) {
  Library lib;
  // SQLite's own objects, such as automatic indexes, are left out by name. The rest are compared
  // with their full SQL, so an index rebuilt with other columns would show as a difference.
  const char* const kSchema = "SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master "
                              "WHERE name NOT LIKE 'sqlite_%' ORDER BY name";
  const std::string schema = rows(*lib.db, kSchema);
  // Makes sure that the reference text contains indexes at all. Without this, a schema that lacked
  // them before and after the scan would compare as equal.
  ASSERT_NE(schema.find("index taxiway_paths_airport "), std::string::npos);
  fs::path a = lib.put("a.bgl", airport_file("KAAA", true));
  lib.put("b.bgl", airport_file("KBBB", false));
  EXPECT_EQ(lib.scan().decoded, 2u);
  EXPECT_EQ(rows(*lib.db, kSchema), schema);
  // The database is no longer empty, so this scan takes the path of a re-scan. One file is
  // replaced while the rows of the other stay.
  lib.put("a.bgl", airport_file("KXYZ", true));
  fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(5));
  EXPECT_EQ(lib.scan().decoded, 1u);
  EXPECT_EQ(rows(*lib.db, kSchema), schema);
  EXPECT_EQ(rows(*lib.db, "SELECT ident FROM airports ORDER BY ident"), "KBBB\nKXYZ\n");
  // Two files with two runways each. The two delete items below come from a.bgl alone: one start
  // and one frequency.
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM runways"), "4\n");
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM airport_delete_items"), "2\n");
  // foreign_key_check returns a row for each reference without a parent, so 0 means that no row
  // was orphaned. The next line checks that the connection enforces foreign keys after the scans.
  EXPECT_EQ(rows(*lib.db, "SELECT count(*) FROM pragma_foreign_key_check"), "0\n");
  EXPECT_EQ(rows(*lib.db, "SELECT foreign_keys FROM pragma_foreign_keys"), "1\n");
}

// A runway of designator byte 5 (the decoder's BOTH) is runway A at both
// ends; the rows of a file read by the version before, which called it B,
// are read again although the file has not changed.
TEST(Content, RunwayIdentsOfAnOlderReadingAreReadAgain) {
  AirportFields a;
  a.ident = "KRWY";
  a.position = kField;
  a.subrecords = {runway_record({.number = 4, .designator = 5, .center = kField, .length = 900, .width = 30,
                                 .heading = 40}),
                  start_record({.number = 4, .type = 1, .designator = 5, .position = kField, .heading = 40})};
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  Library lib;
  lib.put("AF2_KRWY.bgl", bgl.build());
  lib.scan();
  const char* const kIdents = "SELECT designator || '/' || secondary FROM runways UNION ALL SELECT runway FROM starts";
  // Designator 5 gives A, and the other end is 4 + 18 = 22 with the same letter, hence 04A/22A.
  // The start names the end that it belongs to.
  EXPECT_EQ(rows(*lib.db, kIdents), "04A/22A\n04A\n");
  // Puts the database into the state that an older reading left: the idents with B and a lower
  // content level. The file on disk is not touched, so the level is the only thing that can make
  // the next scan decode it.
  lib.db->exec("UPDATE runways SET designator = '04B', secondary = '22B'; UPDATE starts SET runway = '04B'; "
               "UPDATE files SET content_level = 1");
  EXPECT_EQ(lib.scan().decoded, 1u);
  EXPECT_EQ(rows(*lib.db, kIdents), "04A/22A\n04A\n");
  EXPECT_EQ(rows(*lib.db, "SELECT content_level FROM files"), "3\n");
  // The second scan stored the current level, so a third finds nothing to do. If the level were
  // not written back, the file would be decoded on every scan.
  EXPECT_EQ(lib.scan().decoded, 0u);
}

// Two folders, the second over the first, each defining the airport; the
// add-on's DeleteAirport record removes the stock runways and frequencies.
TEST(Content, AnAirportsStoryFromDecodedFiles) {
  TempFolder t;
  t.write("stock/scenery/AP_STOCK.bgl", text_of(airport_file("KHPF", false)));
  t.write("addon/scenery/AF2_KHPF.bgl", text_of(airport_file("KHPF", true)));
  std::ostringstream out, err;
  const std::string root = t.root().string();
  // The folders are layered in the order given, stock as layer 1 and addon as layer 2. The ident
  // is passed in lower case and must still find KHPF.
  int code = run_vexscan({"--db", root + "/lib.sqlite", "--icao", "khpf", root + "/stock", root + "/addon"}, out, err);
  EXPECT_EQ(code, 0) << err.str();
  std::string text = out.str();
  // Replaces the temporary folder's name so that the text is the same on every run. The loop ends
  // because the replacement does not contain the name it replaces.
  for (std::size_t at; (at = text.find(root)) != std::string::npos;) text.replace(at, root.size(), "{root}");
  // The merged airport follows the story: the stock runways are gone, the add-on's are there.
  const std::size_t merged = text.find("  Merged airport KHPF (");
  ASSERT_NE(merged, std::string::npos) << text;
  // The search starts at the merged part, so a similar line in the list of definitions above
  // cannot satisfy it. Only these two lines of that part are checked; it is then cut off and the
  // rest compared whole.
  for (const char* line : {"\n    removed runway 16L/34R of {root}/stock/scenery/AP_STOCK.bgl at 0x",
                           "\n    runway 0 16L/34R ASPHALT: {root}/addon/scenery/AF2_KHPF.bgl at 0x"})
    EXPECT_NE(text.find(line, merged), std::string::npos) << line;
  text.resize(merged);
  // The flags delete by category: both stock runways and ATIS 118.300 go, although the record's
  // own lists name only start 09 and 121.700. The offsets 0x98 and 0x23A depend on what
  // airport_file() writes, so a change to that helper changes this text.
  EXPECT_EQ(text,
            "Library:  2 folders, 2 areas (2 active)\n"
            "Database: {root}/lib.sqlite\n"
            "Files:    2 BGL files: 2 facility\n"
            "Read:     2 new or changed (2 facility files decoded, 0 MB), 0 removed\n"
            "Indexed:  2 airports, 2 navaids, 2 placed objects\n"
            "Airport KHPF: 2 definitions; * the one in effect: a higher layer wins; areas of one layer: the later "
            "in scenery.cfg; files of one area: the name last as Windows lists them, letter case aside (an "
            "approximation of the simulator)\n"
            "  * layer 2, area \"{root}/addon\": {root}/addon/scenery/AF2_KHPF.bgl at 0x98 \"Harbor Field\" at "
            "47.500000,-122.300000\n"
            "      runway 16L/34R: centre 47.500000,-122.300000, heading 160.00, 3000.0 m x 45.0 m, ASPHALT\n"
            "      runway 09/27: centre 47.490000,-122.310000, heading 90.00, 800.0 m x 25.0 m, CONCRETE\n"
            "      DeleteAirport at 0x98: deletes frequencies,runways; start 09; frequency 121.700\n"
            "    layer 1, area \"{root}/stock\": {root}/stock/scenery/AP_STOCK.bgl at 0x98 \"Harbor Field\" at "
            "47.500000,-122.300000\n"
            "      runway 16L/34R: centre 47.500000,-122.300000, heading 160.00, 3000.0 m x 45.0 m, ASPHALT\n"
            "      runway 09/27: centre 47.490000,-122.310000, heading 90.00, 800.0 m x 25.0 m, CONCRETE\n"
            "      removed by the DeleteAirport in layer 2, area \"{root}/addon\": {root}/addon/scenery/AF2_KHPF.bgl "
            "at 0x98: runway 16L/34R, runway 09/27, frequency ATIS 118.300\n"
            "      under the exclusion rectangle in layer 2, area \"{root}/addon\": {root}/addon/scenery/AF2_KHPF.bgl "
            "at 0x23A: library\n");
}

// A scan stopped halfway leaves the database as the last scan left it.
TEST(Content, ACancelledScanLeavesTheDatabaseAsItWas) {
  Library lib;
  lib.put("a.bgl", airport_file("KAAA", false));
  lib.scan();
  for (const char* name : {"B", "C", "D"}) lib.put(std::string(name) + ".bgl", airport_file(name, false));
  std::atomic<bool> cancel{false};
  ScanOptions options;
  options.cancel = &cancel;
  // The flag is true only from the call that reports two files done, and a call with another count
  // would clear it again. The scan therefore has to look at it between files.
  options.progress = [&](const ScanProgress& p) { cancel = p.done == 2; };
  ScanSummary summary;
  std::string error;
  // Calls scan_library() directly, since Library::scan() expects success and takes no options.
  EXPECT_FALSE(scan_library(*lib.db, place_folders({lib.t / "area"}), summary, error, options));
  EXPECT_EQ(error, "cancelled");
  // The scan had already handled some of the new files when it stopped, and none of their rows may
  // stay.
  EXPECT_EQ(rows(*lib.db, "SELECT name FROM files"), "a.bgl\n");
  EXPECT_EQ(rows(*lib.db, "SELECT ident FROM airports"), "KAAA\n");
}

// Of two areas of one layer the later in scenery.cfg wins, also when the
// earlier one joined the library after the first scan.
TEST(Content, AreasOfOneLayerRankInScenerycfgOrder) {
  TempFolder t;
  t.write("fs9/Addon/Early/scenery/AF2_KHPF.bgl", text_of(airport_file("KHPF", false)));
  t.write("fs9/Addon/Late/scenery/AF2_KHPF.bgl", text_of(airport_file("KHPF", false)));
  const std::string late = "[Area.002]\r\nTitle=Late\r\nLocal=Addon\\Late\r\nLayer=5\r\n";
  const std::string early = "[Area.001]\r\nTitle=Early\r\nLocal=Addon\\Early\r\nLayer=5\r\n";
  const std::string root = t.root().string();
  // Runs the whole command and returns the title of the area marked as in effect. A failed run has
  // no such line and gives "none", so the comparison fails without a check of the exit code.
  auto in_effect = [&] {
    std::ostringstream out, err;
    run_vexscan({"--db", root + "/lib.sqlite", "--icao", "KHPF", root + "/fs9/scenery.cfg"}, out, err);
    const std::string text = out.str();
    const std::string mark = "  * layer 5, area \"";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return std::string("none");
    const std::size_t title = at + mark.size();
    return text.substr(title, text.find('"', title) - title);
  };
  t.write("fs9/scenery.cfg", late);
  EXPECT_EQ(in_effect(), "Late");
  // Both runs use the same database, so Late was stored there before Early. A rank taken from the
  // order of storing would now name Early; only the order in scenery.cfg keeps Late in front.
  t.write("fs9/scenery.cfg", early + late);
  EXPECT_EQ(in_effect(), "Late");
}

// Every third byte of a good file changed in turn, every other one cut
// there too: the whole scan reads each file to its end, whatever its kind,
// and nothing crashes.
TEST(Content, MutatedFilesNeverStopTheScan) {
  Library lib;
  const std::vector<std::uint8_t> good = airport_file("KHPF", true);
  std::size_t files = 0;
  // Steps of three make the offset alternate between even and odd. Offset 0 only has its byte
  // changed by XOR with 0x5A; offset 3 is changed with 0x5D and the file is cut to 4 bytes, so the
  // changed byte is its last.
  for (std::size_t at = 0; at < good.size(); at += 3, ++files) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] ^= static_cast<std::uint8_t>(0x5A + at);
    if (at % 2) bytes.resize(at + 1);
    // The offset in the name keeps the files apart and leads from a failing file to the byte that
    // was changed.
    lib.put("m" + std::to_string(at) + ".bgl", bytes);
  }
  ScanSummary summary = lib.scan();
  EXPECT_EQ(summary.read, files);
  // Both kinds must occur, or the changes would have exercised only one outcome: some leave a file
  // that still decodes, others break its structure.
  EXPECT_GT(summary.by_kind[static_cast<int>(FileKind::facility)], 0u);
  EXPECT_GT(summary.by_kind[static_cast<int>(FileKind::damaged)], 0u);
}

}  // namespace
}  // namespace scenery_index
