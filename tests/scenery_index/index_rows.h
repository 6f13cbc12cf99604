// A library database filled row by row, for the tests of the answers and
// of the report writers over them.
#ifndef SCENERY_INDEX_TESTS_INDEX_ROWS_H
#define SCENERY_INDEX_TESTS_INDEX_ROWS_H

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenery_index/answers.h"
#include "scenery_index/database.h"
#include "tests/support/temp_folder.h"

namespace library_test {

using scenery_index::Database;
using scenery_index::Rect;
using scenery_index::Statement;

// A database with the schema, filled by calls that read like its rows.
class Rows {
 public:
  // Throws when the database can't be opened, since a constructor has no result to return. After
  // that db_ is never null, so the other methods use it unchecked.
  Rows() {
    std::string error;
    db_ = Database::open(tree_ / "lib.sqlite", "test library", {}, error);
    if (!db_) throw std::runtime_error(error);
    db_->exec("PRAGMA synchronous = OFF");  // rows one by one, quickly
    // The mark a finished scan leaves: the answers are read only from such a database.
    db_->exec("INSERT INTO library (key, value) VALUES ('last_scan', '2026-01-01T00:00:00Z')");
  }
  // The reference is good only while this object lives, as db_ owns the database.
  Database& db() { return *db_; }
  std::string file_name() const { return (tree_ / "lib.sqlite").string(); }

  // One title fills four columns and the layer two. As the first area, area("Addon", 3) gets the
  // folder "/lib/Addon", cfg_number and layer 3, and position 0. The returned id is what file()
  // and cfg_exclude() take.
  std::int64_t area(const std::string& title, int layer, bool active = true) {
    // The count is taken before the new row is in, so positions run 0, 1, 2 in the order of the
    // calls.
    Statement s = db_->prepare(
        "INSERT INTO areas (area_key, cfg_number, title, local, folder, layer, active, required, position) "
        "VALUES (?1, ?2, ?1, ?1, '/lib/' || ?1, ?2, ?3, 0, (SELECT count(*) FROM areas))");
    s.bind(1, title).bind(2, std::int64_t{layer}).bind(3, std::int64_t{active}).step();
    return last();
  }
  // The path comes from the area's folder: "a.bgl" in the area above is stored as
  // "/lib/Addon/a.bgl". The area must be added first, or the subquery gives null and the whole
  // path with it.
  std::int64_t file(std::int64_t area, const std::string& name, int kind = 0, const char* reason = nullptr) {
    Statement s = db_->prepare(
        "INSERT INTO files (area_id, path, name, size_bytes, mtime_ns, kind, reason) "
        "VALUES (?1, (SELECT folder FROM areas WHERE area_id = ?1) || '/' || ?2, ?2, 1, 1, ?3, ?4)");
    s.bind(1, area).bind(2, name).bind(3, std::int64_t{kind});
    // A parameter left unbound is null in SQLite, so a file without a reason holds null, not an
    // empty text.
    if (reason) s.bind(4, std::string_view(reason));
    s.step();
    return last();
  }
  // The default position is also that of runway(), so the two agree when a test gives neither. A
  // name left out is stored as empty text, not null.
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
    // "16L/34R" becomes designator "16L" and secondary "34R". Without a slash, npos + 1 wraps to 0
    // and both columns get the whole text.
    std::size_t slash = ends.find('/');
    Statement s = db_->prepare(
        "INSERT INTO runways (airport_id, record_offset, designator, secondary, lat_deg, lon_deg, "
        "heading_deg, length_m, width_m, surface) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 3000, 45, 'ASPHALT')");
    s.bind(1, airport).bind(2, std::int64_t{offset}).bind(3, ends.substr(0, slash)).bind(4, ends.substr(slash + 1));
    s.bind(5, lat).bind(6, lon).bind(7, heading).step();
  }
  // The runway is one end's designator, stored as given; unlike in runway(), nothing is split.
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
  // Stores the totals alone; no single point or path gets a row.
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
    // Read before the loop, because each item inserted changes what last() returns.
    std::int64_t id = last();
    for (const std::string& item : items) {
      Statement i = db_->prepare("INSERT INTO airport_delete_items (delete_id, kind, value) VALUES (?1, ?2, ?3)");
      // Split at the first space: "frequency 119.900" gives kind "frequency" and value "119.900",
      // kept as text with its zeros.
      i.bind(1, id).bind(2, item.substr(0, item.find(' '))).bind(3, item.substr(item.find(' ') + 1)).step();
    }
  }
  void exclusion(std::int64_t file, int offset, Rect r, const std::string& categories) {
    Statement s = db_->prepare(
        "INSERT INTO exclusions (file_id, record_offset, north_lat_deg, west_lon_deg, south_lat_deg, "
        "east_lon_deg, flags, categories) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7)");
    // Bound by the names of the sides in the column order north, west, south, east.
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
  // Belongs to an area and a line, where exclusion() belongs to a file and a record offset.
  void cfg_exclude(std::int64_t area, int line, Rect r, const std::string& categories) {
    Statement s = db_->prepare(
        "INSERT INTO cfg_exclusions (area_id, line, north_lat_deg, west_lon_deg, south_lat_deg, east_lon_deg, "
        "categories) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, area).bind(2, std::int64_t{line}).bind(3, r.north).bind(4, r.west).bind(5, r.south);
    s.bind(6, r.east).bind(7, categories).step();
  }

 private:
  // SQLite keeps this id per connection, so it must be asked through db_ and before the next
  // insert.
  std::int64_t last() { return single("SELECT last_insert_rowid()"); }
  // For queries that always give a row: the result of step() is not looked at.
  std::int64_t single(const char* sql) {
    Statement s = db_->prepare(sql);
    s.step();
    return s.int64(0);
  }
  // Declared before db_ so that it is destroyed after it: the database is closed before its folder
  // object goes.
  TempFolder tree_;
  std::unique_ptr<Database> db_;
};

}  // namespace library_test

#endif
