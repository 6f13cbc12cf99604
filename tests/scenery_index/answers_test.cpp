// The library index's answers over a database filled row by row: which
// definition is in effect, what deletes and exclusions hide, one airport's
// story, and the JSON and GeoJSON writers.
#include "scenery_index/answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/report.h"
#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {

using namespace vexscan;

namespace {


// A database with the schema, filled by calls that read like its rows.
class Rows {
 public:
  Rows() {
    std::string error;
    db_ = Database::open(tree_ / "lib.sqlite", "test library", {}, error);
    if (!db_) throw std::runtime_error(error);
    db_->exec("PRAGMA synchronous = OFF");  // rows one by one, quickly
    // The mark a finished scan leaves: the answers are read only from such a database.
    db_->exec("INSERT INTO library (key, value) VALUES ('last_scan', '2026-01-01T00:00:00Z')");
  }
  Database& db() { return *db_; }
  std::string file_name() const { return (tree_ / "lib.sqlite").string(); }

  std::int64_t area(const std::string& title, int layer, bool active = true) {
    Statement s = db_->prepare(
        "INSERT INTO areas (area_key, cfg_number, title, local, folder, layer, active, required, position) "
        "VALUES (?1, ?2, ?1, ?1, '/lib/' || ?1, ?2, ?3, 0, (SELECT count(*) FROM areas))");
    s.bind(1, title).bind(2, std::int64_t{layer}).bind(3, std::int64_t{active}).step();
    return last();
  }
  std::int64_t file(std::int64_t area, const std::string& name, int kind = 0, const char* reason = nullptr) {
    Statement s = db_->prepare(
        "INSERT INTO files (area_id, path, name, size_bytes, mtime_ns, kind, reason) "
        "VALUES (?1, (SELECT folder FROM areas WHERE area_id = ?1) || '/' || ?2, ?2, 1, 1, ?3, ?4)");
    s.bind(1, area).bind(2, name).bind(3, std::int64_t{kind});
    if (reason) s.bind(4, std::string_view(reason));
    s.step();
    return last();
  }
  std::int64_t airport(std::int64_t file, int offset, const std::string& ident, double lat = 47.45,
                       double lon = -122.31, const std::string& name = "") {
    Statement s = db_->prepare(
        "INSERT INTO airports (file_id, record_offset, ident, name, lat_deg, lon_deg, elevation_m) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)");
    s.bind(1, file).bind(2, std::int64_t{offset}).bind(3, ident).bind(4, name).bind(5, lat).bind(6, lon).step();
    return last();
  }
  void runway(std::int64_t airport, int offset, const std::string& ends, double heading = 160, double lat = 47.45,
              double lon = -122.31) {
    std::size_t slash = ends.find('/');
    Statement s = db_->prepare(
        "INSERT INTO runways (airport_id, record_offset, designator, secondary, lat_deg, lon_deg, "
        "heading_deg, length_m, width_m, surface) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 3000, 45, 'ASPHALT')");
    s.bind(1, airport).bind(2, std::int64_t{offset}).bind(3, ends.substr(0, slash)).bind(4, ends.substr(slash + 1));
    s.bind(5, lat).bind(6, lon).bind(7, heading).step();
  }
  void start(std::int64_t airport, int offset, const std::string& runway) {
    Statement s = db_->prepare(
        "INSERT INTO starts (airport_id, record_offset, type, runway, lat_deg, lon_deg) "
        "VALUES (?1, ?2, 'RUNWAY', ?3, 0, 0)");
    s.bind(1, airport).bind(2, std::int64_t{offset}).bind(3, runway).step();
  }
  void com(std::int64_t airport, int offset, const std::string& type, double mhz) {
    Statement s =
        db_->prepare("INSERT INTO coms (airport_id, record_offset, type, frequency_mhz) VALUES (?1, ?2, ?3, ?4)");
    s.bind(1, airport).bind(2, std::int64_t{offset}).bind(3, type).bind(4, mhz).step();
  }
  void taxiways(std::int64_t airport, int points, int paths) {
    Statement s = db_->prepare(
        "INSERT INTO taxiway_counts (airport_id, points, parkings, paths, names) VALUES (?1, ?2, 0, ?3, 0)");
    s.bind(1, airport).bind(2, std::int64_t{points}).bind(3, std::int64_t{paths}).step();
  }
  // A DeleteAirport record; items as "runway 16L", "frequency 119.900".
  void delete_airport(std::int64_t airport, int offset, const std::string& deletes,
                      const std::vector<std::string>& items = {}) {
    Statement s =
        db_->prepare("INSERT INTO airport_deletes (airport_id, record_offset, flags, deletes) VALUES (?1, ?2, 0, ?3)");
    s.bind(1, airport).bind(2, std::int64_t{offset}).bind(3, deletes).step();
    std::int64_t id = last();
    for (const std::string& item : items) {
      Statement i = db_->prepare("INSERT INTO airport_delete_items (delete_id, kind, value) VALUES (?1, ?2, ?3)");
      i.bind(1, id).bind(2, item.substr(0, item.find(' '))).bind(3, item.substr(item.find(' ') + 1)).step();
    }
  }
  void exclusion(std::int64_t file, int offset, Rect r, const std::string& categories) {
    Statement s = db_->prepare(
        "INSERT INTO exclusions (file_id, record_offset, north_lat_deg, west_lon_deg, south_lat_deg, "
        "east_lon_deg, flags, categories) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7)");
    s.bind(1, file).bind(2, std::int64_t{offset}).bind(3, r.north).bind(4, r.west).bind(5, r.south);
    s.bind(6, r.east).bind(7, categories).step();
  }
  void object(std::int64_t file, int offset, const std::string& category, double lat, double lon) {
    Statement s = db_->prepare(
        "INSERT INTO scenery_objects (file_id, record_offset, category, lat_deg, lon_deg) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, file).bind(2, std::int64_t{offset}).bind(3, category).bind(4, lat).bind(5, lon).step();
  }
  void navaid(std::int64_t file, int offset, const std::string& kind, const std::string& ident, double lat,
              double lon) {
    Statement s = db_->prepare(
        "INSERT INTO navaids (file_id, record_offset, kind, ident, lat_deg, lon_deg) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, file).bind(2, std::int64_t{offset}).bind(3, kind).bind(4, ident).bind(5, lat).bind(6, lon).step();
  }
  void cfg_exclude(std::int64_t area, int line, Rect r, const std::string& categories) {
    Statement s = db_->prepare(
        "INSERT INTO cfg_exclusions (area_id, line, north_lat_deg, west_lon_deg, south_lat_deg, east_lon_deg, "
        "categories) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, area).bind(2, std::int64_t{line}).bind(3, r.north).bind(4, r.west).bind(5, r.south);
    s.bind(6, r.east).bind(7, categories).step();
  }

 private:
  std::int64_t last() { return single("SELECT last_insert_rowid()"); }
  std::int64_t single(const char* sql) {
    Statement s = db_->prepare(sql);
    s.step();
    return s.int64(0);
  }
  TempFolder tree_;
  std::unique_ptr<Database> db_;
};

const Rect kSeattle{47.6, -122.5, 47.3, -122.1};

// "KSEA: *Addon/B.bgl Base/A.bgl" for each conflict, the one in effect starred.
std::string conflicts_line(Database& db) {
  std::string out;
  for (const Conflict& c : find_conflicts(db)) {
    out += (out.empty() ? "" : "; ") + c.ident + ":";
    for (const Definition& d : c.definitions)
      out += std::string(" ") + (d.in_effect ? "*" : "") + d.place.area_title + "/" + d.place.file_name;
  }
  return out;
}

TEST(Answers, TheDefinitionInEffect) {
  const struct {
    const char* name;
    std::function<void(Rows&)> fill;
    const char* expected;
  } cases[] = {
      {"a higher layer wins",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "Z.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Addon", 2), "A.bgl"), 0x40, "KSEA");
       },
       "KSEA: *Addon/A.bgl Base/Z.bgl"},
      // Windows' order: ASCII letters upper-cased, then bytes ('.' 0x2E <
      // 'P' 0x50 < '_' 0x5F); names equal so by their bytes ('A' before 'a').
      {"within an area the name last in Windows' order wins",
       [](Rows& r) {
         std::int64_t a = r.area("Base", 1);
         r.airport(r.file(a, "B.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "a.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "APX.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "A_B.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "A.bgl"), 0x40, "KSEA");
       },
       "KSEA: *Base/B.bgl Base/A_B.bgl Base/APX.bgl Base/a.bgl Base/A.bgl"},
      {"of two areas of one layer the later wins",
       [](Rows& r) {
         r.airport(r.file(r.area("First", 5), "Z.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Later", 5), "A.bgl"), 0x40, "KSEA");
       },
       "KSEA: *Later/A.bgl First/Z.bgl"},
      {"inactive areas do not count",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Off", 9, false), "A.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Addon", 2), "A.bgl"), 0x40, "KBFI");
       },
       ""},
      {"two records in one file are no conflict",
       [](Rows& r) {
         std::int64_t f = r.file(r.area("Base", 1), "A.bgl");
         r.airport(f, 0x40, "KSEA"), r.airport(f, 0x80, "KSEA");
       },
       ""},
      {"an Exclude= line of a higher area hides the highest",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA", 10, 10);
         r.airport(r.file(r.area("Addon", 3), "A.bgl"), 0x40, "KSEA");
         r.cfg_exclude(r.area("Cover", 4), 12, kSeattle, "objects,airports");
       },
       "KSEA: Addon/A.bgl *Base/A.bgl"},
      {"an Exclude= line of other categories hides nothing",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Addon", 3), "A.bgl"), 0x40, "KSEA");
         r.cfg_exclude(r.area("Cover", 4), 12, kSeattle, "objects");
       },
       "KSEA: *Addon/A.bgl Base/A.bgl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows;
    c.fill(rows);
    EXPECT_EQ(conflicts_line(rows.db()), c.expected);
  }
}

TEST(Answers, TheDefinitionInEffectUnderAnExcludeLine) {
  // The Exclude= line covers the two lower ones; the one outside it wins.
  Rows r;
  r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
  r.airport(r.file(r.area("Addon", 3), "A.bgl"), 0x40, "KSEA");
  r.cfg_exclude(r.area("Cover", 4), 12, kSeattle, "");
  std::vector<Conflict> c = find_conflicts(r.db());
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FALSE(c[0].definitions[0].in_effect);
  EXPECT_FALSE(c[0].definitions[1].in_effect);
}

// "runway 16L/34R, start RUNWAY 16L" for each hidden definition.
std::string removed_line(Database& db) {
  std::string out;
  for (const DeleteEffect& e : find_hidden(db).deletes)
    for (const HiddenDefinition& h : e.hidden) {
      out += (out.empty() ? "" : "; ") + h.definition.place.area_title + ":";
      for (const RemovedPart& p : h.parts) out += " [" + p.kind + (p.what.empty() ? "" : " " + p.what) + "]";
    }
  return out;
}

TEST(Answers, WhatADeleteRemoves) {
  const struct {
    const char* name;
    const char* deletes;
    std::vector<std::string> items;
    const char* expected;
  } cases[] = {
      {"all runways", "runways", {}, "Base: [runway 16L/34R] [runway 16R/34L]"},
      {"one runway by either end", "", {"runway 34L"}, "Base: [runway 16R/34L]"},
      {"starts and a frequency", "starts", {"frequency 119.900"}, "Base: [start RUNWAY 16L] [frequency TOWER 119.900]"},
      {"parts not indexed one by one", "taxiways,approaches", {}, "Base: [taxiways 120 points, 80 paths] [approaches]"},
      {"nothing that is there", "", {"runway 09", "frequency 121.500"}, "Base:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows r;
    std::int64_t base = r.airport(r.file(r.area("Base", 1), "APX.bgl"), 0x40, "KSEA");
    r.runway(base, 0x60, "16L/34R"), r.runway(base, 0x90, "16R/34L");
    r.start(base, 0xC0, "16L");
    r.com(base, 0xD0, "TOWER", 119.9), r.com(base, 0xE0, "GROUND", 121.7);
    r.taxiways(base, 120, 80);
    std::int64_t addon = r.airport(r.file(r.area("Addon", 2), "AF2_KSEA.bgl"), 0x40, "KSEA");
    r.delete_airport(addon, 0x58, c.deletes, c.items);
    // Higher and other definitions are not touched.
    r.runway(r.airport(r.file(r.area("Top", 3), "T.bgl"), 0x40, "KSEA"), 0x60, "16L/34R");
    r.runway(r.airport(r.file(r.area("Base2", 1), "B.bgl"), 0x40, "KBFI"), 0x60, "16L/34R");
    EXPECT_EQ(removed_line(r.db()), c.expected);
  }
}

TEST(Answers, ADeleteWithinOneArea) {
  // The later file of one area deletes from the earlier one, not the reverse;
  // "a.bgl" comes before "B.bgl" as Windows lists them.
  Rows r;
  std::int64_t a = r.area("Base", 1);
  std::int64_t early = r.airport(r.file(a, "a.bgl"), 0x40, "KSEA");
  r.runway(early, 0x60, "16L/34R");
  r.delete_airport(early, 0x58, "runways");
  std::int64_t late = r.airport(r.file(a, "B.bgl"), 0x40, "KSEA");
  r.runway(late, 0x60, "16C/34C");
  r.delete_airport(late, 0x58, "runways");
  std::vector<DeleteEffect> d = find_hidden(r.db()).deletes;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].holder.place.file_name, "B.bgl");
  ASSERT_EQ(d[0].hidden.size(), 1u);
  EXPECT_EQ(d[0].hidden[0].parts.at(0).what, "16L/34R");
  EXPECT_TRUE(d[1].hidden.empty());
}

std::string labels(const std::vector<HiddenThing>& things) {
  std::string out;
  for (const HiddenThing& t : things) out += (out.empty() ? "" : ", ") + t.kind + " " + t.label;
  return out;
}

TEST(Answers, WhatAnExclusionRectangleHides) {
  const Rect kAcross{10, 179, -10, -179};  // west above east: across 180°
  const struct {
    const char* name;
    Rect rect;
    const char* categories;
    const char* expected;
  } cases[] = {
      {"its categories only", kAcross, "library,windsock", "object library, object windsock"},
      {"all", kAcross, "all", "object library, object windsock, object beacon"},
      {"not across 180°", Rect{10, -1, -10, 1}, "all", "object library"},
      {"a category nothing has", kAcross, "trigger", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows r;
    std::int64_t low = r.file(r.area("Base", 1), "OBJ.bgl");
    r.object(low, 0x40, "library", 0, 179.5);
    r.object(low, 0x80, "windsock", 5, -179.5);
    r.object(low, 0xC0, "beacon", -9, 180);
    r.object(low, 0x100, "library", 0, 0.5);     // inside only the rectangle that does not cross
    r.object(low, 0x140, "library", 11, 179.5);  // north of it
    std::int64_t high = r.file(r.area("Addon", 2), "X.bgl");
    r.exclusion(high, 0x20, c.rect, c.categories);
    r.object(high, 0x40, "library", 0, 179.5);  // its own file: not hidden
    r.object(r.file(r.area("Top", 3), "T.bgl"), 0x40, "library", 0, 179.5);
    std::vector<ExclusionEffect> e = find_hidden(r.db()).exclusions;
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(labels(e[0].hidden), c.expected);
  }
}

TEST(Answers, WhatAnExcludeLineHides) {
  const struct {
    const char* categories;
    const char* expected;
  } cases[] = {
      {"", "airport KSEA, runway 16L/34R, navaid VOR SEA, navaid NDB BF, object library"},
      {"airports,vors", "airport KSEA, navaid VOR SEA"},
      {"objects, ndbs", "navaid NDB BF, object library"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.categories);
    Rows r;
    std::int64_t low = r.file(r.area("Base", 1), "APX.bgl");
    r.runway(r.airport(low, 0x40, "KSEA"), 0x60, "16L/34R");
    r.navaid(low, 0x100, "VOR", "SEA", 47.43, -122.3);
    r.navaid(low, 0x140, "NDB", "BF", 47.5, -122.2);
    r.object(low, 0x180, "library", 47.4, -122.4);
    r.airport(low, 0x200, "KPAE", 47.9, -122.28);  // outside
    std::int64_t cover = r.area("Cover", 2);
    r.cfg_exclude(cover, 12, kSeattle, c.categories);
    r.airport(r.file(cover, "OWN.bgl"), 0x40, "KSEA");  // its own area: not hidden
    r.airport(r.file(r.area("Top", 3), "T.bgl"), 0x40, "KSEA");
    std::vector<CfgExclusionEffect> e = find_hidden(r.db()).cfg_exclusions;
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(labels(e[0].hidden), c.expected);
  }
}

TEST(Answers, ProblemFilesByArea) {
  Rows r;
  std::int64_t base = r.area("Base", 1), addon = r.area("Addon", 2);
  r.file(base, "B.bgl", 3, "the section table runs past the end");
  r.file(base, "A.bgl", 4, "Permission denied");
  r.file(addon, "C.bgl", 1);
  r.file(addon, "D.bgl", 2);
  r.file(r.area("Off", 3, false), "E.bgl", 3, "x");
  std::ostringstream text;
  write_problems_text(find_problems(r.db()), text);
  EXPECT_EQ(text.str(),
            "Problem files: 3\n"
            "  layer 2, area \"Addon\"\n"
            "    later generation: /lib/Addon/C.bgl\n"
            "  layer 1, area \"Base\"\n"
            "    unreadable: /lib/Base/A.bgl: Permission denied\n"
            "    damaged: /lib/Base/B.bgl: the section table runs past the end\n");
}

// The story comes from the database alone, as vexscan --no-scan reads it.
TEST(Answers, OneAirportsStory) {
  Rows r;
  std::int64_t base = r.airport(r.file(r.area("Base", 1), "APX.bgl"), 0x40, "KSEA", 47.45, -122.31, "Seattle");
  r.runway(base, 0x60, "16L/34R");
  r.com(base, 0xD0, "TOWER", 119.9);
  std::int64_t addon_area = r.area("Addon", 2);
  std::int64_t addon_file = r.file(addon_area, "AF2_KSEA.bgl");
  std::int64_t addon = r.airport(addon_file, 0x40, "KSEA", 47.4499, -122.3118, "Seattle-Tacoma \"Intl\"");
  r.runway(addon, 0x60, "16C/34C", 161.5, 47.44, -122.31);
  r.delete_airport(addon, 0x58, "runways", {"frequency 119.900"});
  r.exclusion(addon_file, 0x400, kSeattle, "all");
  r.cfg_exclude(r.area("Cover", 3), 7, Rect{48, -123, 47, -122}, "airports");
  r.airport(r.file(r.area("Top", 4), "T.bgl"), 0x40, "KSEA", 48.5, -122.31, "Moved");
  std::ostringstream out, err;
  int code = run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "ksea"}, out, err);
  EXPECT_EQ(code, kExitClean);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(),
            "Airport KSEA: 3 definitions; * the one in effect: a higher layer wins; areas of one layer: the later in "
            "scenery.cfg; files of one area: the name last as Windows lists them, letter case aside (an "
            "approximation of the simulator)\n"
            "  * layer 4, area \"Top\": /lib/Top/T.bgl at 0x40 \"Moved\" at 48.500000,-122.310000\n"
            "    layer 2, area \"Addon\": /lib/Addon/AF2_KSEA.bgl at 0x40 \"Seattle-Tacoma \"Intl\"\" at "
            "47.449900,-122.311800\n"
            "      runway 16C/34C: centre 47.440000,-122.310000, heading 161.50, 3000.0 m x 45.0 m, ASPHALT\n"
            "      DeleteAirport at 0x58: deletes runways; frequency 119.900\n"
            "      hidden by scenery.cfg line 7 (layer 3, area \"Cover\"): airports\n"
            "    layer 1, area \"Base\": /lib/Base/APX.bgl at 0x40 \"Seattle\" at 47.450000,-122.310000\n"
            "      runway 16L/34R: centre 47.450000,-122.310000, heading 160.00, 3000.0 m x 45.0 m, ASPHALT\n"
            "      removed by the DeleteAirport in layer 2, area \"Addon\": /lib/Addon/AF2_KSEA.bgl at 0x58: runway "
            "16L/34R, frequency TOWER 119.900\n"
            "      under the exclusion rectangle in layer 2, area \"Addon\": /lib/Addon/AF2_KSEA.bgl at 0x400: all\n"
            "      hidden by scenery.cfg line 7 (layer 3, area \"Cover\"): airports\n");
  std::ostringstream unknown_out, unknown_err;
  EXPECT_EQ(run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "KXXX"}, unknown_out, unknown_err),
            kExitUnknownAirport);
  EXPECT_EQ(unknown_out.str(), "Airport KXXX: not defined in any active area\n");
}

// What a story says of definitions outside the ranking and of lines over
// it: --icao from the database alone.
TEST(Answers, StoryMarks) {
  const char* const kRule =
      "; * the one in effect: a higher layer wins; areas of one layer: the later in scenery.cfg; files of one area: "
      "the name last as Windows lists them, letter case aside (an approximation of the simulator)\n";
  const struct {
    const char* name;
    std::function<void(Rows&)> fill;
    int code;
    std::string expected;
  } cases[] = {
      {"only in an inactive area",
       [](Rows& r) {
         std::int64_t off = r.airport(r.file(r.area("Off", 9, false), "A.bgl"), 0x40, "KSEA", 47.45, -122.31, "Old");
         r.runway(off, 0x60, "16L/34R");
         r.delete_airport(off, 0x58, "runways");
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA", 47.45, -122.31, "Seattle");
         r.delete_airport(r.airport(r.file(r.area("Off2", 2, false), "A.bgl"), 0x40, "KSEA"), 0x58, "runways");
       },
       kExitClean,
       std::string("Airport KSEA: 1 definition") + kRule +
           "  * layer 1, area \"Base\": /lib/Base/A.bgl at 0x40 \"Seattle\" at 47.450000,-122.310000\n"
           "  Not loaded (inactive areas, never in effect): 2 definitions\n"
           "    layer 9, area \"Off\": /lib/Off/A.bgl at 0x40 \"Old\" at 47.450000,-122.310000\n"
           "      runway 16L/34R: centre 47.450000,-122.310000, heading 160.00, 3000.0 m x 45.0 m, ASPHALT\n"
           "      DeleteAirport at 0x58: deletes runways\n"
           "    layer 2, area \"Off2\": /lib/Off2/A.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      DeleteAirport at 0x58: deletes runways\n"},
      {"defined in inactive areas alone",
       [](Rows& r) { r.airport(r.file(r.area("Off", 9, false), "A.bgl"), 0x40, "KSEA", 47.45, -122.31, "Old"); },
       kExitUnknownAirport,
       "Airport KSEA: not defined in any active area\n"
       "  Not loaded (inactive areas, never in effect): 1 definition\n"
       "    layer 9, area \"Off\": /lib/Off/A.bgl at 0x40 \"Old\" at 47.450000,-122.310000\n"},
      {"from a damaged file",
       [](Rows& r) {
         std::int64_t a = r.area("Base", 1);
         r.airport(r.file(a, "A.bgl", 3, "the section table runs past the end"), 0x40, "KSEA");
         r.airport(r.file(a, "B.bgl", 3), 0x40, "KSEA");
       },
       kExitClean,
       std::string("Airport KSEA: 2 definitions") + kRule +
           "  * layer 1, area \"Base\": /lib/Base/B.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      from a damaged file\n"
           "    layer 1, area \"Base\": /lib/Base/A.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      from a damaged file: the section table runs past the end\n"},
      {"Exclude= lines that hide only other things",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
         std::int64_t cover = r.area("Cover", 3);
         r.cfg_exclude(cover, 7, kSeattle, "objects");
         r.cfg_exclude(cover, 8, kSeattle, "navaids,library");
         r.cfg_exclude(cover, 9, Rect{10, 10, 9, 11}, "objects");   // not over it
         r.cfg_exclude(r.area("Under", 0), 3, kSeattle, "objects");  // below it
       },
       kExitClean,
       std::string("Airport KSEA: 1 definition") + kRule +
           "  * layer 1, area \"Base\": /lib/Base/A.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      under scenery.cfg line 7 (layer 3, area \"Cover\"): objects\n"
           "      under scenery.cfg line 8 (layer 3, area \"Cover\"): navaids,library\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows r;
    c.fill(r);
    std::ostringstream out, err;
    EXPECT_EQ(run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "KSEA"}, out, err), c.code);
    EXPECT_EQ(out.str(), c.expected);
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Answers, EveryAirportAskedIsAnswered) {
  Rows r;
  r.airport(r.file(r.area("Off", 9, false), "A.bgl", 3, "cut short"), 0x40, "KOFF");
  r.cfg_exclude(r.area("Cover", 10), 7, kSeattle, "objects");
  r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
  std::ostringstream text, text_err;
  EXPECT_EQ(run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "KSEA", "--icao", "KXXX", "--icao=koff"},
                        text, text_err),
            kExitUnknownAirport);
  EXPECT_EQ(text.str().substr(0, text.str().find(':')), "Airport KSEA");
  EXPECT_NE(text.str().find("\nAirport KXXX: not defined in any active area\n"
                            "Airport KOFF: not defined in any active area\n"
                            "  Not loaded (inactive areas, never in effect): 1 definition\n"),
            std::string::npos)
      << text.str();
  const std::string kNone = "\"runways\":[],\"deletes\":[],\"removed_by\":[],\"exclusions\":[],\"cfg_exclusions\":[]";
  const struct {
    std::vector<std::string> idents;
    int code;
    std::string airports;
  } cases[] = {
      {{"KXXX"}, kExitUnknownAirport, "\"airport\":null"},
      {{"ksea", "KOFF", "KXXX"},
       kExitUnknownAirport,
       "\"airports\":[{\"ident\":\"KSEA\",\"definitions\":[{\"definition\":{\"ident\":\"KSEA\",\"name\":\"\","
       "\"lat\":47.45,\"lon\":-122.31,\"file\":\"/lib/Base/A.bgl\",\"area\":\"Base\",\"layer\":1,\"offset\":64,"
       "\"in_effect\":true,\"loaded\":true,\"damage\":null}," +
           kNone +
           ",\"cfg_exclusions_over\":[{\"line\":7,\"area\":\"Cover\",\"layer\":10,\"north\":47.6,\"west\":-122.5,"
           "\"south\":47.3,\"east\":-122.1,\"categories\":\"objects\"}]}],\"not_loaded\":[]},"
           "{\"ident\":\"KOFF\",\"definitions\":[],\"not_loaded\":[{\"definition\":{\"ident\":\"KOFF\",\"name\":\"\","
           "\"lat\":47.45,\"lon\":-122.31,\"file\":\"/lib/Off/A.bgl\",\"area\":\"Off\",\"layer\":9,\"offset\":64,"
           "\"in_effect\":false,\"loaded\":false,\"damage\":\"cut short\"}," +
           kNone + ",\"cfg_exclusions_over\":[]}]},null]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.airports);
    std::vector<std::string> args = {"--no-scan", "--db", r.file_name(), "--json"};
    for (const std::string& ident : c.idents) args.insert(args.end(), {"--icao", ident});
    std::ostringstream out, err;
    EXPECT_EQ(run_vexscan(args, out, err), c.code);
    EXPECT_EQ(out.str(), "{\"database\":" + json_quoted(r.file_name()) + ",\"problems\":[]," + c.airports + "}\n");
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Answers, JsonStringsCannotBreakOut) {
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"control characters", std::string("\x01\b\t\n\f\r\x1f\0", 8), "\"\\u0001\\b\\t\\n\\f\\r\\u001f\\u0000\""},
      {"valid UTF-8 stays", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x9B\xAB",
       "\"Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x9B\xAB\""},
      {"a byte of code page 1252", "Z\xFCrich", "\"Z\xEF\xBF\xBDrich\""},
      {"overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"a surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"cut short before a quote", "\xE2\x82\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\\\"\""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_quoted(c.in), c.out) << c.name;
}

TEST(Answers, JsonDocument) {
  std::string out;
  JsonWriter j(out);
  j.begin_object().key("a").begin_array().number(1.5).number(1.0 / 0.0).integer(-3).end_array();
  j.key("b").begin_object().end_object().key("c").boolean(false).key("d").null().end_object();
  EXPECT_EQ(out, "{\"a\":[1.5,null,-3],\"b\":{},\"c\":false,\"d\":null}");
}

// Twice the signed area of a ring in longitude, latitude order: positive
// when counter-clockwise.
double signed_area(const std::vector<std::pair<double, double>>& ring) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    sum += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
  return sum;
}

TEST(Answers, RunwayRings) {
  for (double heading : {0.0, 45.0, 161.5, 270.0, 359.9}) {
    SCOPED_TRACE(heading);
    RunwayFacts r{"16L", "34R", 47.45, -122.31, heading, 3000, 45, ""};
    std::vector<std::pair<double, double>> ring = runway_ring(r);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front(), ring.back());
    EXPECT_GT(signed_area(ring), 0);
    // The far ends lie half the length from the centre: 1500 m is 0.01350° of latitude
    // with the decoder's earth radius.
    double dlat = (ring[2].second + ring[3].second) / 2 - r.lat_deg;
    double dlon = ((ring[2].first + ring[3].first) / 2 - r.lon_deg) * std::cos(r.lat_deg * 3.14159265358979 / 180);
    EXPECT_NEAR(std::hypot(dlat, dlon), 1500 / 111130.56, 1e-6);
  }
  EXPECT_TRUE(runway_ring(RunwayFacts{"1", "19", 0, 0, 1.0 / 0.0, 10, 10, ""}).empty());
}

TEST(Answers, GeoJson) {
  Rows r;
  std::int64_t a = r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA", 47.5, -122.25, "Sea\"ttle");
  r.runway(a, 0x60, "16L/34R", 0, 47.5, -122.25);
  r.airport(r.file(r.area("Addon", 2), "B.bgl"), 0x40, "KSEA", 47.5, -122.25);
  const std::string g = geojson_text(find_map_airports(r.db()));
  EXPECT_EQ(g.rfind("{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"geometry\":{\"type\":"
                    "\"Point\",\"coordinates\":[-122.25,47.5]},\"properties\":{\"kind\":\"airport\",\"ident\":\"KSEA\","
                    "\"name\":\"\",\"file\":\"/lib/Addon/B.bgl\",\"area\":\"Addon\",\"layer\":2,\"in_effect\":true,"
                    "\"conflicted\":true}}",
                    0),
            0u)
      << g;
  EXPECT_NE(g.find("\"name\":\"Sea\\\"ttle\",\"file\":\"/lib/Base/A.bgl\",\"area\":\"Base\",\"layer\":1,"
                   "\"in_effect\":false,\"conflicted\":true}"),
            std::string::npos);
  EXPECT_NE(g.find("{\"type\":\"Polygon\",\"coordinates\":[[["), std::string::npos);
  EXPECT_EQ(g.substr(g.size() - 3), "]}\n");
}

TEST(Answers, NoScanNeedsADatabase) {
  TempFolder t;
  std::ostringstream out, err;
  EXPECT_EQ(run_vexscan({"--no-scan", "--db", (t / "none.sqlite").string()}, out, err), kExitFailed);
  EXPECT_EQ(err.str(),
            "vexscan: there is no database '" + (t / "none.sqlite").string() + "': scan the library first\n");
  EXPECT_FALSE(fs::exists(t / "none.sqlite"));
}

}  // namespace
}  // namespace scenery_index
