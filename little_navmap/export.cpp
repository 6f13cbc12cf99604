/*
 * Builds the planner's database from the scenery index in a scratch file that takes the target's
 * name only once it is complete. export_library settles the path and reports errors, write_file
 * sets up the side file and the transactions, and Writer fills the tables. Its order matters: the
 * files written first decide which airports, navaids and boundaries are kept, and the airports
 * supply the runway end ids that the ILS rows refer to. Database errors travel up as exceptions,
 * and export_library turns them into its error text.
 */
#include "little_navmap/export.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "little_navmap/airport_rows.h"
#include "little_navmap/airports.h"
#include "little_navmap/codes.h"
#include "little_navmap/geometry.h"
#include "little_navmap/magdec.h"
#include "little_navmap/rows.h"
#include "little_navmap/schema.sql.h"
#include "little_navmap/taxi_path_file.h"
#include "scenery_index/paths.h"

namespace little_navmap {

using scenery_index::Database;
using scenery_index::DatabaseError;
using scenery_index::Statement;
using scenery_index::Transaction;

namespace {

// The name used in the planner's own folder when the request names no file.
constexpr const char* kFileName = "little_navmap_fsx.sqlite";

// Local time with milliseconds, as the planner stores its load time.
std::string local_timestamp() {
  // Seconds and milliseconds both come from this one reading of the clock, so they belong to the
  // same moment.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
#ifdef _WIN32
  // The two platform calls take their arguments in opposite order. Both fill the caller's struct
  // instead of a shared static one.
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
}

// Unix seconds of local midnight of a date, as the planner stores the
// grid's reference date.
std::int64_t local_midnight(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  // Lets mktime work out whether summer time held on that date; a fixed 0 could put the result an
  // hour off midnight.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

// The areas the planner counts as shipped with the simulator: Local under
// the simulator's Scenery folder.
bool is_addon_local(std::string local) {
  // Both separators and any case are accepted: "Scenery\World" becomes "scenery/world" and is not
  // an add-on. "Addon Scenery\Field" is one, since the prefix has to stand at the very start.
  std::replace(local.begin(), local.end(), '\\', '/');
  std::transform(local.begin(), local.end(), local.begin(), [](unsigned char c) { return std::tolower(c); });
  return local.rfind("scenery/", 0) != 0;
}

// The grid: the library's magdec.bgl when it has one that reads, else the model.
DeclinationGrid library_grid(Database& index) {
  // Active areas come first, then the higher layer, then the higher position. Files of inactive
  // areas are still tried, after the others.
  Statement s = index.prepare(
      "SELECT f.path FROM files f JOIN areas a USING (area_id) WHERE lower(f.name) = 'magdec.bgl' "
      "ORDER BY a.active DESC, a.layer DESC, a.position DESC");
  while (s.step()) {
    // A fresh grid for each file, so that a failed read leaves nothing behind for the next try.
    DeclinationGrid grid;
    std::string error;
    if (read_magdec_bgl(scenery_index::path_from_utf8(s.text(0)), grid, error)) return grid;
  }
  return model_grid();
}

// Serves one export. It holds references to both databases, the side file and the summary, so all
// four have to outlive it.
class Writer {
 public:
  Writer(Database& index, Database& out, TaxiPathFile& paths, ExportSummary& summary)
      : index_(index), out_(out), paths_(paths), summary_(summary), grid_(library_grid(index)) {}

  void write_all(const std::string& program) {
    // The tables have to exist before an insert into them can be prepared. kIndexSql runs last, so
    // that indexes are built once over full tables instead of being kept up row by row.
    out_.exec(kSchemaSql);
    write_metadata(program);
    write_magdecl();
    write_areas_and_files();
    write_airports();
    write_navaids();
    write_boundaries();
    out_.exec(kIndexSql);
  }

 private:
  void write_metadata(const std::string& program) {
    Statement s = insert(out_, "metadata",
                         "db_version_major, db_version_minor, last_load_timestamp, has_sid_star, data_source, "
                         "compiler_version",
                         6);
    s.bind(1, std::int64_t{kDbVersionMajor}).bind(2, std::int64_t{kDbVersionMinor}).bind(3, local_timestamp());
    s.bind(4, std::int64_t{0}).bind(5, std::string_view("FSX"));
    s.bind(6, program + " (FS2004 scenery library)");
    run(s);
  }

  // The table has a single row. write_navaids takes the variation of waypoints that have none of
  // their own from this same grid, so the two agree.
  void write_magdecl() {
    Statement s = insert(out_, "magdecl", "magdecl_id, reference_time, mag_var", 3);
    const std::vector<std::uint8_t> blob = float_list_blob(grid_.values);
    s.bind(1, std::int64_t{1}).bind(2, local_midnight(grid_.year, grid_.month, grid_.day));
    s.bind_blob(3, blob.data(), blob.size());
    run(s);
    summary_.declination = grid_.source;
  }

  void write_areas_and_files() {
    // An active area without a file of kind 0 or 3 is left out. The query for the files below uses
    // the same conditions, so each file it returns belongs to an area written here.
    Statement areas = index_.prepare(
        "SELECT area_id, cfg_number, layer, title, local, active, required FROM areas a WHERE active = 1 AND "
        "EXISTS (SELECT 1 FROM files f WHERE f.area_id = a.area_id AND f.kind IN (0, 3)) ORDER BY position");
    Statement area = insert(out_, "scenery_area",
                            "scenery_area_id, number, layer, title, local_path, active, required", 7);
    // Local path and add-on flag by area id, kept so that each file can be given its area's facts
    // without another query.
    std::unordered_map<std::int64_t, std::pair<std::string, bool>> locals;
    while (areas.step()) {
      area.bind(1, areas.int64(0)).bind(2, areas.int64(1)).bind(3, areas.int64(2)).bind(4, areas.text(3));
      area.bind(5, areas.text(4)).bind(6, areas.int64(5)).bind(7, areas.int64(6));
      run(area);
      locals[areas.int64(0)] = {areas.text(4), is_addon_local(areas.text(4))};
      ++summary_.areas;
    }
    Statement files = index_.prepare(
        "SELECT f.file_id, f.area_id, f.mtime_ns, f.path, f.name, f.size_bytes FROM files f JOIN areas a "
        "USING (area_id) WHERE a.active = 1 AND f.kind IN (0, 3) ORDER BY f.file_id");
    // The index keeps no header time of a file: 0 stands for it.
    Statement file = insert(out_, "bgl_file",
                            "bgl_file_id, scenery_area_id, bgl_create_time, file_modification_time, filepath, "
                            "filename, size",
                            7);
    while (files.step()) {
      // Nanoseconds to whole seconds, the fraction dropped: 2900000000 gives 2.
      const std::int64_t seconds = files.int64(2) / 1000000000;
      file.bind(1, files.int64(0)).bind(2, files.int64(1)).bind(3, std::int64_t{0}).bind(4, seconds);
      file.bind(5, files.text(3)).bind(6, files.text(4)).bind(7, files.int64(5));
      run(file);
      // The area is present, as both queries select alike; operator[] would otherwise add an empty
      // entry.
      const auto& [local, addon] = locals[files.int64(1)];
      // Besides giving the facts, files_ decides what is exported: airports, navaids and
      // boundaries whose file id is not in it are skipped.
      files_[files.int64(0)] = {files.text(4), local, addon};
      ++summary_.files;
    }
  }

  void write_airports();
  void write_navaids();
  void write_boundaries();

  Database& index_;
  Database& out_;
  TaxiPathFile& paths_;
  ExportSummary& summary_;
  DeclinationGrid grid_;
  std::unordered_map<std::int64_t, FileFacts> files_;
  // Runway end ids by airport ident and end name, for the ILS.
  std::map<EndKey, std::int64_t> end_ids_;
};

}  // namespace

// Streams the merged airports into their rows, then brings the taxi paths over from the side file.
// It has to run after write_areas_and_files, which fills files_, and before write_navaids, which
// reads end_ids_.
void Writer::write_airports() {
  // The ILS of each runway end, to name it on the end.
  Statement ils = index_.prepare(
      "SELECT airport_ident, runway, ident FROM navaids WHERE kind = 'ILS' AND airport_ident IS NOT NULL AND "
      "runway IS NOT NULL ORDER BY navaid_id");
  // Keyed by the normalised end name, so that an ILS for runway "4" meets the end "04". Where
  // several ILS share an end, the one with the highest navaid id stays, as later rows overwrite
  // earlier ones.
  std::map<EndKey, std::string> ils_of_end;
  while (ils.step()) ils_of_end[{ils.text(0), runway_end_name(ils.text(1))}] = ils.text(2);
  AirportRows rows(out_, grid_, files_, std::move(ils_of_end), paths_);
  std::int64_t airport_id = 0;
  each_export_airport(index_, [&](ExportAirport& a) {
    auto file = files_.find(a.file_id);
    // Every airport joins to its file and area: the planner fails on one that does not.
    if (file == files_.end()) return;
    // Ids are counted here and are not the index's. The count goes up only for an airport that is
    // written, so skipped ones leave no gap.
    rows.write(a, file->second, ++airport_id);
    ++summary_.airports;
  });
  rows.flush();
  // Comes before the copy, which reads the side file's rows through the attachment.
  paths_.finish();
  // SELECT * pairs columns by position, so both taxi_path tables must keep their columns in the
  // same order.
  out_.exec("INSERT INTO main.taxi_path SELECT * FROM side.taxi_path");
  summary_.runways = static_cast<std::size_t>(rows.runways());
  end_ids_ = rows.end_ids();
}

namespace {

// One row of the index's navaids table.
struct NavaidRow {
  // write_navaids fills this struct by position, so the order of the fields is part of its code: a
  // field moved or added here has to be moved or added there.
  std::int64_t id = 0, file_id = 0, offset = 0;
  std::string kind, ident, region, name, airport_ident, runway, type;
  double lat = 0, lon = 0;
  std::optional<double> elevation_m, mhz, khz_value, range_m, magvar, heading;
};

std::optional<double> opt_real(const Statement& s, int c) {
  return s.is_null(c) ? std::nullopt : std::optional<double>(s.real(c));
}

// An unknown elevation stays unknown instead of turning into 0 feet; opt_nm does the same for
// ranges.
std::optional<std::int64_t> opt_feet(std::optional<double> m) {
  return m ? std::optional<std::int64_t>(feet(*m)) : std::nullopt;
}

std::optional<std::int64_t> opt_nm(std::optional<double> m) {
  return m ? std::optional<std::int64_t>(nm(*m)) : std::nullopt;
}

// East positive, from the decoder's west-positive value.
double east_magvar(const NavaidRow& n) { return n.magvar ? -*n.magvar : 0.0; }

}  // namespace

// Works in two passes: the first reads all navaids and sets the DMEs apart, the second writes the
// rest. A single pass could reach a VOR or ILS before its DME, as rows come in the order of their
// ids.
void Writer::write_navaids() {
  Statement s = index_.prepare(
      "SELECT navaid_id, file_id, record_offset, kind, ident, coalesce(region, ''), coalesce(name, ''), lat_deg, "
      "lon_deg, elevation_m, frequency_mhz, frequency_khz, range_m, magvar_deg, heading_deg, "
      "coalesce(airport_ident, ''), coalesce(runway, ''), coalesce(type, '') FROM navaids ORDER BY navaid_id");
  std::vector<NavaidRow> rows;
  // A DME of a VOR or ILS is a row of its own at the same record.
  std::map<std::pair<std::int64_t, std::int64_t>, NavaidRow> dmes;
  while (s.step()) {
    // No row may refer to a file that was not exported.
    if (!files_.count(s.int64(1))) continue;
    NavaidRow n{s.int64(0), s.int64(1), s.int64(2), s.text(3), s.text(4), s.text(5), s.text(6), s.text(15),
                s.text(16), s.text(17), s.real(7), s.real(8), opt_real(s, 9), opt_real(s, 10), opt_real(s, 11),
                opt_real(s, 12), opt_real(s, 13), opt_real(s, 14)};
    // Keyed by file and record offset; emplace keeps the first DME of a record. A DME gets no row
    // of its own and appears only in the columns of the VOR or ILS that shares its key.
    if (n.kind == "DME") dmes.emplace(std::pair{n.file_id, n.offset}, std::move(n));
    else rows.push_back(std::move(n));
  }
  Statement vor = insert(out_, "vor",
                         "vor_id, file_id, ident, name, region, type, frequency, range, mag_var, dme_only, "
                         "dme_altitude, dme_lonx, dme_laty, altitude, lonx, laty",
                         16);
  Statement ndb = insert(out_, "ndb",
                         "ndb_id, file_id, ident, name, region, type, frequency, range, mag_var, altitude, lonx, "
                         "laty",
                         12);
  Statement marker = insert(out_, "marker", "marker_id, file_id, ident, region, type, heading, altitude, lonx, laty",
                            9);
  Statement waypoint = insert(out_, "waypoint",
                              "waypoint_id, file_id, ident, region, artificial, type, num_victor_airway, "
                              "num_jet_airway, mag_var, lonx, laty",
                              11);
  Statement ils = insert(out_, "ils",
                         "ils_id, ident, name, region, frequency, range, mag_var, has_backcourse, dme_range, "
                         "dme_altitude, dme_lonx, dme_laty, loc_runway_end_id, loc_airport_ident, loc_runway_name, "
                         "loc_heading, altitude, lonx, laty",
                         19);
  for (const NavaidRow& n : rows) {
    // A marker may go without an ident; no other navaid can be found without one.
    if (n.ident.empty() && n.kind != "MARKER") continue;
    const auto dme = dmes.find({n.file_id, n.offset});
    // Null when no DME shares the record; the DME columns are then NULL.
    const NavaidRow* d = dme == dmes.end() ? nullptr : &dme->second;
    if (n.kind == "VOR") {
      vor.bind(1, n.id).bind(2, n.file_id).bind(3, n.ident);
      bind_text(vor, 4, n.name), bind_text(vor, 5, n.region);
      bind_opt(vor, 6, code_of(CodeTable::vor_type, n.type));
      bind_opt(vor, 7, n.mhz ? std::optional<std::int64_t>(khz(*n.mhz)) : std::nullopt);
      bind_opt(vor, 8, opt_nm(n.range_m));
      vor.bind(9, east_magvar(n)).bind(10, std::int64_t{0});
      // Two cases are kept apart: no DME gives NULL, while a DME of unknown elevation gives 0
      // feet. The VOR's own unknown elevation stays NULL further down.
      bind_opt(vor, 11, d ? opt_feet(d->elevation_m.value_or(0)) : std::nullopt);
      if (d) vor.bind(12, d->lon).bind(13, d->lat);
      else vor.bind_null(12).bind_null(13);
      bind_opt(vor, 14, opt_feet(n.elevation_m));
      vor.bind(15, n.lon).bind(16, n.lat);
      run(vor);
    } else if (n.kind == "NDB") {
      ndb.bind(1, n.id).bind(2, n.file_id).bind(3, n.ident);
      bind_text(ndb, 4, n.name), bind_text(ndb, 5, n.region);
      bind_opt(ndb, 6, code_of(CodeTable::ndb_type, n.type));
      // Hundredths of a kilohertz: 350.5 kHz becomes 35050. A missing frequency is written as 0,
      // where the VOR and ILS columns take NULL.
      ndb.bind(7, n.khz_value ? whole(*n.khz_value * 100.0) : std::int64_t{0});
      bind_opt(ndb, 8, opt_nm(n.range_m));
      ndb.bind(9, east_magvar(n));
      bind_opt(ndb, 10, opt_feet(n.elevation_m));
      ndb.bind(11, n.lon).bind(12, n.lat);
      run(ndb);
    } else if (n.kind == "MARKER") {
      marker.bind(1, n.id).bind(2, n.file_id);
      bind_text(marker, 3, n.ident);
      bind_text(marker, 4, n.region);
      bind_opt(marker, 5, code_of(CodeTable::marker_type, n.type));
      // Heading and altitude fall back to 0 here, unlike the altitudes of VORs and NDBs, which
      // stay NULL.
      marker.bind(6, n.heading.value_or(0)).bind(7, feet(n.elevation_m.value_or(0)));
      marker.bind(8, n.lon).bind(9, n.lat);
      run(marker);
    } else if (n.kind == "WAYPOINT") {
      const std::optional<std::string> type = code_of(CodeTable::waypoint_type, n.type);
      waypoint.bind(1, n.id).bind(2, n.file_id).bind(3, n.ident);
      bind_text(waypoint, 4, n.region);
      // Tests the codes, not the index's words: VOR has become V and NDB has become N. Such
      // waypoints get 1, the others NULL.
      const bool artificial = type && (*type == "V" || *type == "N");
      bind_opt(waypoint, 5, artificial ? std::optional<std::int64_t>(1) : std::nullopt);
      bind_opt(waypoint, 6, type);
      waypoint.bind(7, std::int64_t{0}).bind(8, std::int64_t{0});
      // Tested here because east_magvar answers 0 for a missing value, which would pass for a real
      // variation. The grid is asked with longitude first.
      waypoint.bind(9, n.magvar ? east_magvar(n) : declination_at(grid_, n.lon, n.lat));
      waypoint.bind(10, n.lon).bind(11, n.lat);
      run(waypoint);
    } else if (n.kind == "ILS") {
      ils.bind(1, n.id).bind(2, n.ident);
      bind_text(ils, 3, n.name), bind_text(ils, 4, n.region);
      bind_opt(ils, 5, n.mhz ? std::optional<std::int64_t>(khz(*n.mhz)) : std::nullopt);
      bind_opt(ils, 6, opt_nm(n.range_m));
      ils.bind(7, east_magvar(n)).bind(8, std::int64_t{0});
      bind_opt(ils, 9, d ? opt_nm(d->range_m) : std::nullopt);
      bind_opt(ils, 10, d ? opt_feet(d->elevation_m.value_or(0)) : std::nullopt);
      if (d) ils.bind(11, d->lon).bind(12, d->lat);
      else ils.bind_null(11).bind_null(12);
      // The same normalising as for the runway ends, so "4" finds the end stored as "04".
      const std::string end_name = runway_end_name(n.runway);
      auto end = end_ids_.find({n.airport_ident, end_name});
      // An ILS whose airport or runway end was not exported is still written, only without the
      // link to an end.
      if (end != end_ids_.end()) ils.bind(13, end->second);
      else ils.bind_null(13);
      bind_text(ils, 14, n.airport_ident);
      bind_text(ils, 15, end_name);
      bind_opt(ils, 16, n.heading);
      ils.bind(17, feet(n.elevation_m.value_or(0))).bind(18, n.lon).bind(19, n.lat);
      run(ils);
    } else {
      // An unknown kind is neither written nor counted, as this passes over the counter below.
      continue;
    }
    ++summary_.navaids;
  }
}

namespace {

constexpr std::pair<std::string_view, OutlineStep::Kind> kStepKinds[] = {
    {"start", OutlineStep::start},
    {"line", OutlineStep::line},
    {"origin", OutlineStep::origin},
    {"arc_clockwise", OutlineStep::arc_clockwise},
    {"arc_counter_clockwise", OutlineStep::arc_counter_clockwise},
    {"circle", OutlineStep::circle},
};

OutlineStep::Kind step_kind(std::string_view word) {
  for (const auto& [w, kind] : kStepKinds)
    if (w == word) return kind;
  // An unknown word counts as a straight line, so its point still takes part in the outline.
  return OutlineStep::line;
}

}  // namespace

// Reads the outline of each boundary with a second statement, turns it into a polygon and stores
// that with its bounding box. One prepared statement serves the steps of all boundaries.
void Writer::write_boundaries() {
  Statement b = index_.prepare(
      "SELECT boundary_id, file_id, coalesce(type, ''), coalesce(name, ''), coalesce(min_altitude_type, ''), "
      "coalesce(max_altitude_type, ''), min_altitude_m, max_altitude_m FROM boundaries ORDER BY boundary_id");
  Statement steps = index_.prepare(
      "SELECT kind, lat_deg, lon_deg, coalesce(radius_m, 0) FROM boundary_steps WHERE boundary_id = ?1 ORDER BY step");
  Statement out = insert(out_, "boundary",
                         "boundary_id, file_id, type, name, time_code, min_altitude_type, max_altitude_type, "
                         "min_altitude, max_altitude, max_lonx, max_laty, min_lonx, min_laty, geometry",
                         14);
  while (b.step()) {
    if (!files_.count(b.int64(1))) continue;
    std::vector<OutlineStep> outline;
    steps.bind(1, b.int64(0));
    // The query gives latitude before longitude, while LonLat takes longitude first, hence column
    // 2 before column 1.
    while (steps.step())
      outline.push_back({step_kind(steps.text(0)), LonLat{steps.real(2), steps.real(1)}, steps.real(3)});
    // SQLite refuses new values on a statement that is still running, so it is reset before the
    // next boundary binds its id.
    steps.reset();
    const std::vector<LonLat> polygon = outline_polygon(outline);
    // Without points there is neither a shape to draw nor a box to compute, so the boundary is
    // left out and not counted.
    if (polygon.empty()) continue;
    Bounds bounds;
    for (const LonLat& p : polygon) bounds.add(p);
    const std::vector<std::uint8_t> blob = point_list_blob(polygon);
    out.bind(1, b.int64(0)).bind(2, b.int64(1));
    bind_opt(out, 3, code_of(CodeTable::boundary_type, b.text(2)));
    // A name spelled out as the word NULL is treated as no name.
    bind_text(out, 4, b.text(3) == "NULL" ? std::string() : b.text(3));
    out.bind(5, std::string_view("U"));
    bind_opt(out, 6, code_of(CodeTable::altitude_type, b.text(4)));
    bind_opt(out, 7, code_of(CodeTable::altitude_type, b.text(5)));
    out.bind(8, feet(b.real(6))).bind(9, feet(b.real(7)));
    // The columns run maximum before minimum, longitude before latitude: east, north, west, south.
    out.bind(10, bounds.east()).bind(11, bounds.north()).bind(12, bounds.west()).bind(13, bounds.south());
    out.bind_blob(14, blob.data(), blob.size());
    run(out);
    ++summary_.boundaries;
  }
}

std::optional<fs::path> planner_database_path(std::string& error) {
  fs::path base;
#ifdef _WIN32
  // The wide form keeps characters of a user's folder that the narrow code page may not hold.
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (appdata && *appdata) base = fs::path(appdata);
#else
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one falls back to .config under
  // HOME.
  if (xdg && *xdg == '/') base = fs::path(xdg);
  else if (home && *home) base = fs::path(home) / ".config";
#endif
  if (base.empty()) {
    error = "no settings folder of the planner is known (no HOME, XDG_CONFIG_HOME or APPDATA); name the file";
    return std::nullopt;
  }
  return base / "ABarthel" / "little_navmap_db" / kFileName;
}

namespace {

// For messages only. The path that goes into SQL is bound as a parameter in Attached.
std::string quoted(const fs::path& p) { return "'" + scenery_index::utf8_of(p) + "'"; }

// A transaction that locks only the files it touches, as it touches
// them: the side file attached stays free for its own connection to write
// until its rows are read.
class DeferredTransaction {
 public:
  explicit DeferredTransaction(Database& db) : db_(db) { db_.exec("BEGIN DEFERRED"); }
  // Undoes whatever was not committed, for instance when an exception leaves write_file. Errors
  // are swallowed, because one thrown from a destructor would end the program.
  ~DeferredTransaction() {
    if (!open_) return;
    try {
      db_.exec("ROLLBACK");
    } catch (const DatabaseError&) {
      // The file is discarded anyway.
    }
  }
  DeferredTransaction(const DeferredTransaction&) = delete;
  DeferredTransaction& operator=(const DeferredTransaction&) = delete;
  void commit() {
    db_.exec("COMMIT");
    // Cleared only after COMMIT has succeeded; if it throws, the destructor still rolls back.
    open_ = false;
  }

 private:
  Database& db_;
  bool open_ = true;
};

// The side file attached to `out` as `side` while it lives.
class Attached {
 public:
  // Has to be made before the transaction on `out` and to outlive it, since SQLite neither
  // attaches nor detaches a database inside one.
  Attached(Database& out, const fs::path& side) : out_(out) {
    // Outside a transaction, as SQLite wants; its schema read now, so that
    // no statement of the transaction takes a lock of it before its rows.
    Statement attach = out_.prepare("ATTACH ?1 AS side");
    attach.bind(1, scenery_index::utf8_of(side));
    attach.step();
    out_.exec("SELECT count(*) FROM side.sqlite_master");
  }
  ~Attached() {
    try {
      out_.exec("DETACH side");
    } catch (const DatabaseError&) {
      // Closing the connection detaches it.
    }
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  Database& out_;
};

// Writes the whole export into the new file `out`, its taxi paths through
// the side file `side`.
void write_file(Database& index, Database& out, const fs::path& side, const ExportRequest& request,
                ExportSummary& summary) {
  // The file is new and renamed into place only when whole: a journal on
  // disk would guard nothing, and the commit still syncs the file.
  out.exec("PRAGMA journal_mode = MEMORY");
  // Large pages: fewer of them to fill, link and write for the same rows.
  out.exec("PRAGMA page_size = 16384");
  // The order of these locals is deliberate, as they are destroyed in reverse: the write
  // transaction ends first, then the read, then the side file is detached, and `paths` goes last.
  // Moving one breaks either the attaching or the cleaning up.
  TaxiPathFile paths(side);
  Attached attached(out, side);
  Transaction read(index, Transaction::read);  // one view of the index; nothing is written to it
  DeferredTransaction write(out);
  // The connections that read airports ahead begin their own transactions during this call, while
  // `read` is still open, and so see the same index.
  Writer(index, out, paths, summary).write_all(request.program);
  write.commit();
}

}  // namespace

// Returns false with `error` set when the target is refused or a step fails. `summary` is reset
// once the target is known and may be partly filled after a failure, so it counts only when true
// comes back.
bool export_library(Database& index, const ExportRequest& request, ExportSummary& summary, std::string& error) {
  fs::path target = request.file;
  if (target.empty()) {
    std::optional<fs::path> found = planner_database_path(error);
    if (!found) return false;
    target = *found;
  }
  summary = ExportSummary{};
  summary.file = target;
  std::error_code ec;
  // symlink_status does not follow links, so a link that points nowhere also counts as an existing
  // file and is not replaced without force.
  if (fs::exists(fs::symlink_status(target, ec)) && !request.force) {
    error = quoted(target) + " exists; it is left as it is (--force replaces it)";
    return false;
  }
  // The comma drops the result of create_directories and tests `ec` instead: the function also
  // returns false when the folder was there already, which is no error.
  if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec) &&
      (fs::create_directories(target.parent_path(), ec), ec)) {
    error = "cannot make the folder " + quoted(target.parent_path()) + ": " + ec.message();
    return false;
  }
  // Beside the target, so that the final rename stays within one file system. The suffix is added
  // to the whole name: a.sqlite gives a.sqlite.part and a.sqlite.paths.part.
  fs::path temp = fs::path(target).concat(".part");
  const fs::path side = fs::path(target).concat(".paths.part");
  fs::remove(temp, ec);  // what an export that was stopped left
  std::unique_ptr<Database> out = Database::create_foreign(temp, error);
  if (!out) return false;
  try {
    write_file(index, *out, side, request, summary);
  } catch (const SideFileError& e) {
    error = "cannot write " + quoted(side) + ", the taxi paths' scratch file beside it: " + e.what();
    scenery_index::close_and_discard_if_created(out);
    fs::remove(side, ec);
    return false;
  } catch (const DatabaseError& e) {
    // The message is made first, because explain needs the connection that the next line closes.
    error = "cannot write " + quoted(temp) + ": " + out->explain(e.code);
    scenery_index::close_and_discard_if_created(out);
    fs::remove(side, ec);  // where the side file could not be removed while attached
    return false;
  }
  // Closes the database before the rename; Windows does not normally rename a file that is still
  // open.
  out.reset();
  // Asked again because writing takes a while and the first answer may be out of date.
  if (fs::exists(fs::symlink_status(target, ec)) && !request.force) {
    fs::remove(temp, ec);
    error = quoted(target) + " appeared while the export was written; it is left as it is (--force replaces it)";
    return false;
  }
  // Replaces an existing target in one step, so with force the old file stays until the new one is
  // whole.
  fs::rename(temp, target, ec);
  if (ec) {
    // The text is made before the removal, which reuses `ec` and would wipe out the reason.
    error = "cannot put the export in place as " + quoted(target) + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace little_navmap
