// The export into the planner's scenery database: its schema against the
// planner's list, the rows of a small generated library read back against
// the index's answers, the consistency the planner needs, and a re-export.
#include "little_navmap/export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "little_navmap/airports.h"
#include "little_navmap/codes.h"
#include "little_navmap/geometry.h"
#include "little_navmap/magdec.h"
#include "scenery_index/answers.h"
#include "fsdata/runway.h"
#include "scenery_index/database.h"
#include "scenery_index/merged_airport.h"
#include "scenery_index/scan.h"
#include "scenery_index/scenery_cfg.h"
#include "tests/support/temp_folder.h"
#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"

namespace little_navmap {
namespace {

using scenery_index::Database;
using scenery_index::Statement;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string demo_bytes() {
  std::ifstream in(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.bgl", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An airport `ident` of one runway, a start, a tower frequency, a small
// taxiway network (two points, a gate, a taxi path, a path to the gate and
// a runway path), an apron and a tower: `number` names the runway and
// `lat` places it all, so that two definitions differ; `delete_flags`, when
// not 0, adds a DeleteAirport record of those flags.
AirportFields airport_fields(const std::string& ident, std::uint32_t number, double lat,
                             std::uint32_t delete_flags = 0) {
  AirportFields a;
  a.ident = ident;
  a.name = "Seattle Tacoma";
  a.position = {lat, -122.3};
  a.alt_mm = 130000;
  a.tower = true;
  a.tower_position = {lat + 0.003, -122.305};
  a.tower_alt_mm = 160000;
  if (delete_flags) a.delete_airport = {delete_airport_record({.flags = delete_flags})};
  a.subrecords = {
      runway_record({.surface = 4, .number = number, .designator = 1, .center = {lat, -122.3}, .alt_mm = 130000,
                     .length = 3000, .width = 45, .heading = 160}),
      start_record({.number = number, .type = 1, .designator = 1, .position = {lat + 0.01, -122.3}, .heading = 160}),
      com_record({.type = 6, .frequency_hz = 119900000, .name = "Seattle Tower"}),
      taxiway_points_record({{.type = 1, .orientation = 0, .position = {lat + 0.001, -122.302}},
                             {.type = 2, .orientation = 1, .position = {lat + 0.002, -122.302}}}),
      taxiway_parkings_record({{},
                               {.push_back = 1, .name = 12, .type = 9, .number = 3, .radius = 20, .heading = 90,
                                .position = {lat + 0.002, -122.303}}}),
      taxiway_paths_record({{.type = 1, .start = 0, .end = 1, .number_or_name = 0, .surface = 4, .width = 20},
                            {.type = 3, .start = 1, .end = 1, .surface = 4, .width = 15},
                            {.type = 2, .start = 0, .end = 1, .surface = 4, .width = 45}}),
      taxi_names_record({"A"}),
      apron_record(4, {{lat + 0.001, -122.304}, {lat + 0.002, -122.304}, {lat + 0.002, -122.303}}),
  };
  return a;
}

std::vector<std::uint8_t> airport_bgl(const AirportFields& a) {
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  return bgl.build();
}

std::vector<std::uint8_t> ksea(std::uint32_t number, double lat, std::uint32_t delete_flags = 0) {
  return airport_bgl(airport_fields("KSEA", number, lat, delete_flags));
}

const char* const kCfg =
    "[Area.001]\r\nTitle=Base\r\nLocal=Scenery\\Base\r\nActive=TRUE\r\nLayer=1\r\n\r\n"
    "[Area.002]\r\nTitle=Seattle\r\nLocal=Addon Scenery\\KSEA\r\nActive=TRUE\r\nLayer=2\r\n\r\n"
    "[Area.003]\r\nTitle=Off\r\nLocal=Addon Scenery\\Off\r\nActive=FALSE\r\nLayer=3\r\n";

// A small library: the demo file and a KSEA in the stock area, a KSEA of
// another runway in an add-on area over it that deletes the frequencies
// below it, a third in an inactive area; or the files given.
struct Library {
  TempFolder t;
  std::unique_ptr<Database> db;

  Library()
      : Library({{"Scenery/Base/scenery/demo.bgl", demo_bytes()},
                 {"Scenery/Base/scenery/AP_KSEA.bgl", text_of(ksea(16, 47.45))},
                 // It deletes every frequency below it.
                 {"Addon Scenery/KSEA/scenery/AF2_KSEA.bgl", text_of(ksea(17, 47.46, 0x08))},
                 {"Addon Scenery/Off/scenery/OFF_KSEA.bgl", text_of(ksea(18, 47.47))}}) {}

  // The files by their path under the library's folder, in the areas of kCfg.
  explicit Library(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, bytes] : files) t.write("fs9/" + path, bytes);
    t.write("fs9/scenery.cfg", kCfg);
    std::string error;
    db = Database::open(t / "index.sqlite", "test library", {}, error);
    if (!db) throw std::runtime_error(error);
    scenery_index::Library lib =
        scenery_index::place_cfg_areas(scenery_index::parse_scenery_cfg(kCfg), t / "fs9", "");
    scenery_index::ScanSummary summary;
    if (!scenery_index::scan_library(*db, lib, summary, error)) throw std::runtime_error(error);
  }

  // Exports into `name` under the tree; the error, empty when written.
  std::string export_to(const std::string& name, bool force = false) {
    ExportRequest request;
    request.file = t / name;
    request.force = force;
    ExportSummary summary;
    std::string error;
    export_library(*db, request, summary, error);
    return error;
  }
};

std::string fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", v);
  return text;
}

// The export's rows of one text column, one line each.
struct Export {
  // A connection of its own in memory, the export attached to it as x.
  explicit Export(const fs::path& file) {
    std::string error;
    db = Database::create_foreign(":memory:", error);
    if (!db) throw std::runtime_error(error);
    db->prepare("ATTACH DATABASE ?1 AS x").bind(1, file.string()).step();
  }
  std::string rows(const std::string& sql) {
    std::string out;
    Statement s = db->prepare(sql);
    while (s.step()) out += s.text(0) + "\n";
    return out;
  }
  // The rows' first `columns` columns joined by '|', decimals with five
  // places, NULL as '-'.
  std::string lines(int columns, const std::string& sql) {
    std::string out;
    Statement s = db->prepare(sql);
    while (s.step()) {
      for (int c = 0; c < columns; ++c) {
        const std::string text = s.is_null(c) ? "-" : s.text(c);
        char* end = nullptr;
        const bool decimal = text.find('.') != std::string::npos && (std::strtod(text.c_str(), &end), *end == '\0');
        out += (c ? "|" : "") + (decimal ? fixed(s.real(c)) : text);
      }
      out += "\n";
    }
    return out;
  }
  std::int64_t count(const std::string& sql) {
    Statement s = db->prepare(sql);
    return s.step() ? s.int64(0) : -1;
  }
  std::unique_ptr<Database> db;
};

// The planner's list of tables and columns, from the fixture.
struct Column {
  std::string table, name, type, constraint;
};

std::vector<Column> planner_columns() {
  std::ifstream in(std::string(VEXOR_SOURCE_DIR) + "/tests/little_navmap/planner_schema.txt");
  std::vector<Column> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Column c;
    words >> c.table >> c.name >> c.type >> c.constraint;
    out.push_back(c);
  }
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(LittleNavmapExport, SchemaHasEveryTableAndColumnOfThePlannersList) {
  Library lib;
  ASSERT_EQ(lib.export_to("out.sqlite"), "");
  Export x(lib.t / "out.sqlite");
  const std::vector<Column> expected = planner_columns();
  ASSERT_EQ(expected.size(), 328u);
  std::map<std::string, std::vector<Column>> by_table;
  for (const Column& c : expected) by_table[c.table].push_back(c);
  EXPECT_EQ(x.rows("SELECT name FROM x.sqlite_master WHERE type = 'table' ORDER BY name"), [&] {
    std::string names;
    for (const auto& [table, columns] : by_table) names += table + "\n";
    return names;
  }());
  for (const auto& [table, columns] : by_table) {
    Statement s = x.db->prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1, 'x') ORDER BY cid");
    s.bind(1, table);
    for (const Column& c : columns) {
      SCOPED_TRACE(table + "." + c.name);
      ASSERT_TRUE(s.step());
      EXPECT_EQ(s.text(0), c.name);
      const std::string type = lower(s.text(1)), want = lower(c.type);
      EXPECT_TRUE(type == want || (want == "varchar" && type.rfind("varchar(", 0) == 0)) << type;
      EXPECT_EQ(s.int64(2) == 1, c.constraint == "NN");
      EXPECT_EQ(s.int64(3) == 1, c.constraint == "PK");
    }
    EXPECT_FALSE(s.step()) << table << " has more columns than the planner's list";
  }
}

TEST(LittleNavmapExport, RowsAreWhatThePlannerNeeds) {
  Library lib;
  ASSERT_EQ(lib.export_to("out.sqlite"), "");
  Export x(lib.t / "out.sqlite");
  // Every NOT NULL column is filled, and coordinates are in range.
  for (const Column& c : planner_columns()) {
    SCOPED_TRACE(c.table + "." + c.name);
    if (c.constraint == "NN") {
      EXPECT_EQ(x.count("SELECT count(*) FROM x." + c.table + " WHERE " + c.name + " IS NULL"), 0);
    }
    const bool lon = c.name.find("lonx") != std::string::npos, lat = c.name.find("laty") != std::string::npos;
    if (lon || lat) {
      EXPECT_EQ(x.count("SELECT count(*) FROM x." + c.table + " WHERE abs(" + c.name + ") > " + (lon ? "180" : "90")),
                0);
    }
  }
  struct Case {
    const char* what;
    const char* sql;
    std::int64_t expected;
  };
  const Case kCases[] = {
      {"one metadata row", "SELECT count(*) FROM x.metadata WHERE db_version_major = 14 AND db_version_minor = 29 "
                           "AND last_load_timestamp IS NOT NULL AND data_source = 'FSX'", 1},
      {"one declination grid", "SELECT count(*) FROM x.magdecl WHERE length(mag_var) = 4 + 360 * 181 * 4", 1},
      {"airports without their file and area",
       "SELECT count(*) FROM x.airport a LEFT JOIN x.bgl_file f ON f.bgl_file_id = a.file_id LEFT JOIN "
       "x.scenery_area s ON s.scenery_area_id = f.scenery_area_id WHERE s.scenery_area_id IS NULL", 0},
      {"navaids without their file and area",
       "SELECT count(*) FROM (SELECT file_id FROM x.vor UNION ALL SELECT file_id FROM x.ndb UNION ALL "
       "SELECT file_id FROM x.waypoint UNION ALL SELECT file_id FROM x.marker UNION ALL SELECT file_id FROM "
       "x.boundary) n LEFT JOIN x.bgl_file f ON f.bgl_file_id = n.file_id WHERE f.bgl_file_id IS NULL", 0},
      {"runways without both ends",
       "SELECT count(*) FROM x.runway r WHERE NOT EXISTS (SELECT 1 FROM x.runway_end e WHERE e.runway_end_id = "
       "r.primary_end_id AND e.end_type = 'P') OR NOT EXISTS (SELECT 1 FROM x.runway_end e WHERE e.runway_end_id = "
       "r.secondary_end_id AND e.end_type = 'S')", 0},
      {"starts of ends that are not there",
       "SELECT count(*) FROM x.start s WHERE runway_end_id IS NOT NULL AND runway_end_id NOT IN "
       "(SELECT runway_end_id FROM x.runway_end)", 0},
      {"parts of airports that are not there",
       "SELECT count(*) FROM (SELECT airport_id FROM x.runway UNION ALL SELECT airport_id FROM x.start UNION ALL "
       "SELECT airport_id FROM x.com UNION ALL SELECT airport_id FROM x.parking UNION ALL SELECT airport_id FROM "
       "x.helipad UNION ALL SELECT airport_id FROM x.taxi_path UNION ALL SELECT airport_id FROM x.apron) p WHERE "
       "airport_id NOT IN (SELECT airport_id FROM x.airport)", 0},
      {"one row per ident", "SELECT count(*) - count(DISTINCT ident) FROM x.airport", 0},
      {"files of inactive areas", "SELECT count(*) FROM x.bgl_file WHERE filename = 'OFF_KSEA.bgl'", 0},
      {"airspaces with their outline", "SELECT count(*) FROM x.boundary WHERE length(geometry) > 4 + 8 * 3", 1},
  };
  for (const Case& c : kCases) EXPECT_EQ(x.count(c.sql), c.expected) << c.what;
}

// The airports in effect with their runways, starts and frequencies, as
// the index's answers give them, the parts merged: the add-on's KSEA keeps
// the stock runway and start but deletes the stock frequency.
TEST(LittleNavmapExport, AirportsReadBackAsTheIndexAnswers) {
  Library lib;
  ASSERT_EQ(lib.export_to("out.sqlite"), "");
  Export x(lib.t / "out.sqlite");
  std::string expected;
  scenery_index::Transaction read(*lib.db, scenery_index::Transaction::read);
  for (const scenery_index::MapAirport& m : scenery_index::find_map_airports(*lib.db)) {
    if (!m.definition.in_effect) continue;
    expected += m.definition.ident + "|" + m.definition.place.file_name;
    for (const scenery_index::RunwayFacts& r : m.runways) expected += "|" + r.designator + "/" + r.secondary;
    expected += "\n";
  }
  EXPECT_EQ(expected, "KHPF|demo.bgl|16/34|09/27\nKSEA|AF2_KSEA.bgl|17L/35R\n");
  // The merged airport: the lower definition's runway too.
  expected = "KHPF|demo.bgl|16/34|09/27\nKSEA|AF2_KSEA.bgl|17L/35R|16L/34R\n";
  EXPECT_EQ(x.rows("SELECT a.ident || '|' || f.filename || coalesce('|' || (SELECT group_concat(p.name || '/' || "
                   "s.name, '|') FROM x.runway r JOIN x.runway_end p ON p.runway_end_id = r.primary_end_id JOIN "
                   "x.runway_end s ON s.runway_end_id = r.secondary_end_id WHERE r.airport_id = a.airport_id), '') "
                   "FROM x.airport a JOIN x.bgl_file f ON f.bgl_file_id = a.file_id ORDER BY a.ident"),
            expected);
  EXPECT_EQ(x.rows("SELECT a.ident || '|' || s.runway_name || '|' || (s.runway_end_id IS NOT NULL) || '|' || "
                   "s.type FROM x.start s JOIN x.airport a USING (airport_id) ORDER BY a.ident"),
            "KHPF|16|1|R\nKSEA|17L|1|R\nKSEA|16L|1|R\n");
  EXPECT_EQ(x.rows("SELECT a.ident || '|' || c.type || '|' || c.frequency FROM x.com c JOIN x.airport a USING "
                   "(airport_id) ORDER BY a.ident, c.frequency"),
            "KHPF|T|118300\nKHPF|G|121700\nKHPF|ATIS|127650\nKSEA|T|119900\n");
  EXPECT_EQ(x.rows("SELECT ident || '|' || tower_frequency || '|' || num_runways || '|' || longest_runway_length "
                   "|| '|' || is_addon || '|' || (num_parking_gate + num_parking_ga_ramp) FROM x.airport "
                   "ORDER BY ident"),
            "KHPF|118300|2|9843|0|2\nKSEA|119900|2|9843|1|2\n");
  // Every active file that defines the ident, the one in effect among them.
  EXPECT_EQ(x.rows("SELECT af.ident || '|' || f.filename FROM x.airport_file af JOIN x.bgl_file f ON "
                   "f.bgl_file_id = af.file_id ORDER BY af.ident, f.filename"),
            "KHPF|demo.bgl\nKSEA|AF2_KSEA.bgl\nKSEA|AP_KSEA.bgl\n");
  EXPECT_EQ(x.rows("SELECT ident || '|' || type || '|' || frequency FROM x.vor ORDER BY ident"),
            "CDF|T|112400\nHPT|H|116800\n");
  EXPECT_EQ(x.rows("SELECT ident || '|' || loc_runway_name || '|' || (loc_runway_end_id IS NOT NULL) FROM x.ils"),
            "IHPF|16|1\n");
  EXPECT_EQ(x.rows("SELECT ils_ident FROM x.runway_end WHERE ils_ident IS NOT NULL"), "IHPF\n");
  EXPECT_EQ(x.rows("SELECT type || '|' || name || '|' || min_altitude_type || '|' || max_altitude || '|' || "
                   "hex(substr(geometry, 1, 12)) FROM x.boundary"),
            "CC|Harbor Class C|AGL|4000|0000005BC2F50000423E0000\n");
}

// The merged airports' parts as the export writes them, one line each:
// what the export's rows must read back as.
struct MergedLines {
  std::string airports, runways, coms, parking, taxi_paths;
};

std::string at_text(const fsdata::GeoPoint& p) { return fixed(p.lon) + "|" + fixed(p.lat); }

void add_taxi_lines(const fsdata::Airport& m, std::string& out) {
  auto point = [&](long index) -> const fsdata::TaxiwayPoint* {
    for (const fsdata::TaxiwayPoint& p : m.network.points)
      if (p.index == index) return &p;
    return nullptr;
  };
  for (const fsdata::TaxiwayPath& p : m.network.paths) {
    const std::optional<std::string> type = code_of(CodeTable::taxi_path_type, p.type);
    if (!type) continue;
    const fsdata::TaxiwayPoint* start = point(p.start);
    std::string end;
    if (p.type == "PARKING") {
      for (const fsdata::Parking& spot : m.parkings)
        if (spot.index == p.end && end.empty()) end = at_text(spot.centre) + "|P";
    } else if (const fsdata::TaxiwayPoint* e = point(p.end)) {
      end = at_text(e->at) + "|" + code_of(CodeTable::taxi_point_type, e->type).value_or("");
    }
    if (!start || end.empty()) continue;
    std::string name;
    for (const fsdata::TaxiName& n : m.network.names)
      if (n.index == p.name && name.empty()) name = n.name;
    out += m.ident + "|" + *type + "|" + (name.empty() ? "-" : name) + "|" + at_text(start->at) + "|" + end + "\n";
  }
}

MergedLines merged_lines(Database& db) {
  MergedLines out;
  scenery_index::Transaction read(db, scenery_index::Transaction::read);
  for (const std::vector<scenery_index::Definition>& group : scenery_index::ranked_definitions(db)) {
    const std::optional<scenery_index::MergedAirport> merged =
        scenery_index::find_merged_airport(db, group.front().ident);
    if (!merged) continue;
    const fsdata::Airport& m = merged->airport;
    out.airports += m.ident + "|" + merged->definitions.front().place.file_name + "|" +
                    std::to_string(m.runways.size()) + "|" + std::to_string(m.aprons.size()) + "\n";
    for (const fsdata::Runway& r : m.runways)
      out.runways += m.ident + "|" + runway_end_name(fsdata::runway_ident(r.number, r.designator)) + "/" +
                     runway_end_name(fsdata::far_end_ident(r.number, r.designator)) + "|" + at_text(r.centre) + "\n";
    for (const fsdata::Com& c : m.coms)
      out.coms += m.ident + "|" + code_of(CodeTable::com, c.type).value_or("-") + "|" +
                  std::to_string(std::llround(c.frequency * 1000)) + "\n";
    for (const fsdata::Parking& p : m.parkings)
      out.parking += m.ident + "|" + code_of(CodeTable::parking_name, p.base_name).value_or("-") + "|" +
                     std::to_string(p.number) + "|" + code_of(CodeTable::push_back, p.push_back).value_or("-") + "|" +
                     at_text(p.centre) + "\n";
    add_taxi_lines(m, out.taxi_paths);
  }
  return out;
}

// Every ident's merged airport read back from the export: the airport of
// the file in effect, and every runway, frequency, parking spot and taxi
// path of every definition that no higher DeleteAirport removes.
TEST(LittleNavmapExport, AirportsReadBackAsTheMergedAirports) {
  Library lib;
  ASSERT_EQ(lib.export_to("out.sqlite"), "");
  Export x(lib.t / "out.sqlite");
  const MergedLines expected = merged_lines(*lib.db);
  EXPECT_EQ(x.lines(4, "SELECT a.ident, f.filename, num_runways, num_apron FROM x.airport a JOIN x.bgl_file f ON "
                    "f.bgl_file_id = a.file_id ORDER BY a.airport_id"),
            expected.airports);
  EXPECT_EQ(x.lines(4, "SELECT a.ident, p.name || '/' || s.name, r.lonx, r.laty FROM x.runway r JOIN x.airport a USING "
                    "(airport_id) JOIN x.runway_end p ON p.runway_end_id = r.primary_end_id JOIN x.runway_end s ON "
                    "s.runway_end_id = r.secondary_end_id ORDER BY r.runway_id"),
            expected.runways);
  EXPECT_EQ(x.lines(3, "SELECT a.ident, c.type, c.frequency FROM x.com c JOIN x.airport a USING (airport_id) ORDER BY "
                    "c.com_id"),
            expected.coms);
  EXPECT_EQ(x.lines(6, "SELECT a.ident, p.name, p.number, pushback, p.lonx, p.laty FROM x.parking p JOIN x.airport a "
                    "USING (airport_id) ORDER BY p.parking_id"),
            expected.parking);
  EXPECT_EQ(x.lines(8, "SELECT a.ident, t.type, t.name, start_lonx, start_laty, end_lonx, end_laty, end_type FROM "
                    "x.taxi_path t JOIN x.airport a USING (airport_id) ORDER BY t.taxi_path_id"),
            expected.taxi_paths);
  // Both KSEA networks, the add-on's first, each path at its own
  // definition's points; the runway paths left out.
  EXPECT_EQ(x.lines(10, "SELECT t.type, t.name, surface, width, start_type, start_dir, start_laty, end_type, end_dir, "
                    "end_laty FROM x.taxi_path t JOIN x.airport a USING (airport_id) WHERE ident = 'KSEA' ORDER BY "
                    "taxi_path_id"),
            "T|A|A|66.00000|N|F|47.46100|HS|R|47.46200\nP|A|A|49.00000|HS|R|47.46200|P|-|47.46200\n"
            "T|A|A|66.00000|N|F|47.45100|HS|R|47.45200\nP|A|A|49.00000|HS|R|47.45200|P|-|47.45200\n");
  EXPECT_EQ(x.lines(7, "SELECT ident, num_taxi_path, num_apron, num_parking_gate, rating, tower_altitude, tower_laty "
                    "FROM x.airport ORDER BY ident"),
            "KHPF|2|1|1|3|394|47.50391\nKSEA|4|2|2|4|525|47.46300\n");
  EXPECT_EQ(x.lines(4, "SELECT count(*), hex(substr(vertices, 1, 4)), length(vertices), is_draw_surface FROM x.apron "
                    "JOIN x.airport USING (airport_id) WHERE ident = 'KSEA'"),
            "2|00000003|28|1\n");
  EXPECT_EQ(x.count("SELECT count(*) FROM x.taxi_path WHERE airport_id NOT IN (SELECT airport_id FROM x.airport) OR "
                    "width <= 0"),
            0);
}

// A file that is there stays unless the export is asked to replace it;
// replaced, it is the new export whole.
TEST(LittleNavmapExport, AReExportReplacesTheFileWhole) {
  Library lib;
  const fs::path file = lib.t / "out.sqlite";
  lib.t.write("out.sqlite", "the user's own file");
  EXPECT_NE(lib.export_to("out.sqlite"), "");
  {
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file");
  }
  ASSERT_EQ(lib.export_to("out.sqlite", true), "");
  {
    Export x(file);
    x.db->exec("CREATE TABLE x.left_over (a)");
  }
  ASSERT_EQ(lib.export_to("out.sqlite", true), "");
  Export x(file);
  EXPECT_EQ(x.count("SELECT count(*) FROM x.sqlite_master WHERE name = 'left_over'"), 0);
  EXPECT_EQ(x.count("SELECT count(*) FROM x.metadata"), 1);
  EXPECT_FALSE(fs::exists(fs::path(file).concat(".part")));
}

// A library of `count` airports in the stock area, one file each, every
// third defined again, of another runway, in the add-on area: more idents
// than the readers take at a time, more taxi paths than a batch of rows.
std::vector<std::pair<std::string, std::string>> many_airports(int count) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < count; ++i) {
    const std::string ident = std::string("K") + char('A' + i / 26 % 26) + char('A' + i % 26) + "X";
    const double lat = 30.0 + i * 0.1;
    files.push_back(
        {"Scenery/Base/scenery/AP_" + ident + ".bgl", text_of(airport_bgl(airport_fields(ident, 16, lat)))});
    if (i % 3 == 0)
      files.push_back({"Addon Scenery/KSEA/scenery/AF2_" + ident + ".bgl",
                       text_of(airport_bgl(airport_fields(ident, 17, lat + 0.01)))});
  }
  return files;
}

// What the export takes of each airport, one line each.
std::string airport_digest(const std::vector<ExportAirport>& airports) {
  std::string out;
  for (const ExportAirport& a : airports) {
    out += a.ident + "|" + std::to_string(a.file_id) + "|" + std::to_string(a.defining_files.size()) + "|" +
           std::to_string(a.runways.size()) + "|" + std::to_string(a.coms.size()) + "|" +
           std::to_string(a.parkings.size()) + "|" + std::to_string(a.aprons.size());
    for (const TaxiPathPart& p : a.taxi_paths)
      out += "|" + p.type + ":" + fixed(p.start.at.lat) + ":" + fixed(p.end.at.lat);
    out += "\n";
  }
  return out;
}

// The airports read ahead on other threads, whatever their number, are
// those the caller's thread reads alone, in the same order.
TEST(LittleNavmapExport, AirportsReadOnSeveralThreadsAreThoseReadOnOne) {
  Library lib(many_airports(200));
  scenery_index::Transaction read(*lib.db, scenery_index::Transaction::read);
  const std::string alone = airport_digest(read_export_airports(*lib.db, 0));
  EXPECT_EQ(std::count(alone.begin(), alone.end(), '\n'), 200);
  for (unsigned readers : {1u, 3u, 8u}) EXPECT_EQ(airport_digest(read_export_airports(*lib.db, readers)), alone);
}

// A library of many airports and taxi paths read back from the export as
// its merged airports, with no side file left beside it.
TEST(LittleNavmapExport, ALargerLibraryReadsBackAsItsMergedAirports) {
  Library lib(many_airports(150));
  ASSERT_EQ(lib.export_to("out.sqlite"), "");
  Export x(lib.t / "out.sqlite");
  const MergedLines expected = merged_lines(*lib.db);
  const std::pair<std::string, int> cases[] = {
      {"SELECT a.ident, f.filename, num_runways, num_apron FROM x.airport a JOIN x.bgl_file f ON f.bgl_file_id = "
       "a.file_id ORDER BY a.airport_id",
       4},
      {"SELECT a.ident, p.name || '/' || s.name, r.lonx, r.laty FROM x.runway r JOIN x.airport a USING (airport_id) "
       "JOIN x.runway_end p ON p.runway_end_id = r.primary_end_id JOIN x.runway_end s ON s.runway_end_id = "
       "r.secondary_end_id ORDER BY r.runway_id",
       4},
      {"SELECT a.ident, c.type, c.frequency FROM x.com c JOIN x.airport a USING (airport_id) ORDER BY c.com_id", 3},
      {"SELECT a.ident, p.name, p.number, pushback, p.lonx, p.laty FROM x.parking p JOIN x.airport a USING "
       "(airport_id) ORDER BY p.parking_id",
       6},
      {"SELECT a.ident, t.type, t.name, start_lonx, start_laty, end_lonx, end_laty, end_type FROM x.taxi_path t "
       "JOIN x.airport a USING (airport_id) ORDER BY t.taxi_path_id",
       8},
  };
  const std::string* const lines[] = {&expected.airports, &expected.runways, &expected.coms, &expected.parking,
                                      &expected.taxi_paths};
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(x.lines(cases[k].second, cases[k].first), *lines[k]) << cases[k].first;
  EXPECT_EQ(x.count("SELECT count(*) FROM x.taxi_path"), 2 * (150 + 50));
  EXPECT_EQ(x.count("SELECT max(taxi_path_id) FROM x.taxi_path"), 2 * (150 + 50));
  EXPECT_EQ(x.count("SELECT count(*) FROM x.airport"), 150);
  for (const char* left : {".part", ".paths.part"})
    EXPECT_FALSE(fs::exists(fs::path(lib.t / "out.sqlite").concat(left))) << left;
}

// An export whose side file for the taxi paths cannot be made fails, and
// leaves neither the target nor its temporary file.
TEST(LittleNavmapExport, ASideFileThatCannotBeMadeFailsTheExport) {
  Library lib;
  lib.t.write("out.sqlite.paths.part/in the way", "a folder where the side file goes");
  EXPECT_NE(lib.export_to("out.sqlite"), "");
  EXPECT_FALSE(fs::exists(lib.t / "out.sqlite"));
  EXPECT_FALSE(fs::exists(lib.t / "out.sqlite.part"));
}

TEST(LittleNavmapCodes, RunwayEndNames) {
  const std::pair<const char*, const char*> kCases[] = {
      {"16L", "16L"}, {"9", "09"}, {"04", "04"}, {"36W", "36W"}, {"04A", "04A"}, {"22B", "22B"},
      {"NORTH", "N"}, {"NORTHWEST", "NW"}, {"37", ""}, {"", ""}, {"16X", ""}, {"1LL", ""},
  };
  for (const auto& [ident, name] : kCases) EXPECT_EQ(runway_end_name(ident), name) << ident;
  EXPECT_EQ(code_of(CodeTable::parking_name, "GATE_Z").value_or("-"), "GZ");
  EXPECT_EQ(code_of(CodeTable::parking_name, "NONE").value_or("-"), "NONE");
  EXPECT_EQ(code_of(CodeTable::start_type, "NONE").value_or("-"), "-");
  EXPECT_EQ(code_of(CodeTable::surface, "UNKNOWN").value_or("-"), "UNKNOWN");
  EXPECT_EQ(code_of(CodeTable::com, "UNICOM").value_or("-"), "UC");
  EXPECT_TRUE(is_military_name("Fairchild AFB"));
  EXPECT_FALSE(is_military_name("Nashville Intl"));
}

// The planner's point list: count, then longitude and latitude per point,
// all big-endian; the note's probe of two points.
TEST(LittleNavmapGeometry, PointListBlob) {
  const std::vector<std::uint8_t> blob = point_list_blob({{-122.5, 47.25}, {10, -1}});
  const std::vector<std::uint8_t> expected = {0, 0, 0, 2, 0xc2, 0xf5, 0, 0, 0x42, 0x3d, 0, 0,
                                              0x41, 0x20, 0, 0, 0xbf, 0x80, 0, 0};
  EXPECT_EQ(blob, expected);
}

TEST(LittleNavmapGeometry, BoundsCrossTheMeridian) {
  Bounds b;
  b.add({179.5, 10}), b.add({-179.5, 11});
  EXPECT_DOUBLE_EQ(b.west(), 179.5);
  EXPECT_DOUBLE_EQ(b.east(), -179.5);
  EXPECT_DOUBLE_EQ(b.north(), 11);
}

// A magdec.bgl read back: its nodes in the grid's order, its date; a file
// of another shape is refused.
TEST(LittleNavmapMagdec, GridOfAMagdecBgl) {
  TempFolder t;
  std::string bytes(0x88 + 360 * 181 * 2, '\0');
  const unsigned char header[] = {0x68, 0x01, 0xB5, 0x00, 0x01, 0x01, 0x93, 0x19};
  for (std::size_t i = 0; i < sizeof header; ++i) bytes[0x80 + i] = static_cast<char>(header[i]);
  auto put = [&](int lon, int lat, std::int16_t v) {
    const std::size_t at = 0x88 + 2 * static_cast<std::size_t>(grid_index(lon, lat));
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put(-122, 47, static_cast<std::int16_t>(0xFF38));  // -1.1 degrees
  put(10, 50, 0x0B60);
  DeclinationGrid grid;
  std::string error;
  ASSERT_TRUE(read_magdec_bgl(t.write("magdec.bgl", bytes), grid, error)) << error;
  EXPECT_EQ(grid.year, 1993);
  EXPECT_EQ(grid.month, 1);
  EXPECT_NEAR(grid.values[static_cast<std::size_t>(grid_index(10, 50))], 2912 * 360.0 / 65536, 1e-4);
  EXPECT_NEAR(declination_at(grid, 10, 50), 2912 * 360.0 / 65536, 1e-4);
  EXPECT_NEAR(declination_at(grid, -122, 47), -1.1, 0.01);
  EXPECT_EQ(grid_index(-180, 0), grid_index(180, 0));
  EXPECT_FALSE(read_magdec_bgl(t.write("short.bgl", bytes.substr(0, 1000)), grid, error));
}

}  // namespace
}  // namespace little_navmap
