/*
 * Turns a decoded document into rows for each content table, then writes those rows under one file
 * id. The gathering half touches no database: since no rowids exist yet, the first column of a row
 * holds the place of its parent among the parents gathered so far. The writing half goes through
 * the tables in the order of Table, collects the rowids of parent rows as they are made and hands
 * them on with the rows of later tables. Table, kLayouts and the bind numbers in Gatherer
 * therefore have to agree. A rescan calls clear before write, and the index dropping frames a
 * whole scan rather than one file.
 */
#include "scenery_index/content.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "fsdata/runway.h"
#include "scenery_index/row_batch.h"

namespace scenery_index {

namespace {

// The category of a placed object by the element that says what it is;
// other elements are not kept.
struct ObjectCategory {
  std::string_view element;
  const char* category;
};
constexpr ObjectCategory kObjectCategories[] = {
    {"LibraryObject", "library"}, {"GenericBuilding", "generic_building"}, {"Effect", "effect"},
    {"Windsock", "windsock"},     {"Beacon", "beacon"},                   {"Trigger", "trigger"},
};

// The answer is null for an element outside the table, which is how document() drops marks it has
// no use for.
const char* object_category(std::string_view element) {
  for (const ObjectCategory& c : kObjectCategories)
    if (c.element == element) return c.category;
  return nullptr;
}

// The kinds of navaid the navaids table keeps, by the mark they come from.
const char* navaid_kind(fsdata::MarkKind kind) {
  // Null means that the mark is no navaid; callers use it as the test and as the stored word at
  // once.
  switch (kind) {
    case fsdata::MarkKind::Vor: return "VOR";
    case fsdata::MarkKind::Dme: return "DME";
    case fsdata::MarkKind::Ndb: return "NDB";
    case fsdata::MarkKind::Ils: return "ILS";
    case fsdata::MarkKind::Marker: return "MARKER";
    case fsdata::MarkKind::Waypoint: return "WAYPOINT";
    default: return nullptr;
  }
}

// An empty list gives an empty text and no comma; two words "a" and "b" give "a,b". Commas inside
// a word are not escaped.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ',';
    out += w;
  }
  return out;
}

// Binds text, or NULL for an empty text.
void bind_text(RowValues& s, int i, std::string_view text) {
  // Columns that go through here hold NULL for a missing text, while those bound directly, such as
  // an airport's ident, keep an empty text as ''.
  if (text.empty()) s.bind_null(i);
  else s.bind(i, text);
}

void run(RowValues& s) { s.end_row(); }

std::int64_t offset_of(std::uint64_t offset) { return static_cast<std::int64_t>(offset); }

// The words of boundary_steps.kind, by fsdata::OutlineStep::Kind.
constexpr const char* kStepKinds[] = {"start", "line", "origin", "arc_clockwise", "arc_counter_clockwise", "circle"};

}  // namespace

namespace {

// What a row's first column names (none: no table is named by its rows).
enum class Parent : std::uint8_t { file, airport, airport_delete, boundary, none };

// The content tables in the order a file's rows are written: first those
// whose rowids later rows name, each after its own parent.
enum Table : std::size_t {
  // These numbers index kLayouts, ContentRows::tables and Statements::tables alike, so a new table
  // needs its layout at the same place. A parent must stand before its children, because write()
  // fills the id lists as it goes: airport_delete_rows needs the airports' ids and itself makes
  // the ids that delete_item_rows needs.
  airport_rows, airport_delete_rows, boundary_rows, runway_rows, helipad_rows, start_rows, com_rows, parking_rows,
  taxiway_count_rows, navaid_rows, delete_item_rows, exclusion_rows, object_rows, boundary_step_rows, point_rows,
  path_rows, taxi_name_rows, apron_vertex_rows, approach_rows, mark_rows, kTables
};

struct TableLayout {
  const char* columns;  // the table and its columns, as RowBatch takes them
  // Has to equal the number of columns named above and the highest number that Gatherer binds for
  // the table.
  int count;
  // Which list of ids the first column is a place in.
  Parent parent;
  Parent makes;  // what the table's rows are to later rows: those are written one at a time for their rowids
};

// Matched to Table by position alone. A missing entry would still compile, leaving a zeroed layout
// at the end and shifting the ones after the gap onto the wrong tables.
constexpr TableLayout kLayouts[kTables] = {
    {"airports (file_id, record_offset, ident, region, name, city, state, country, lat_deg, lon_deg, elevation_m, "
     "magvar_deg)", 12, Parent::file, Parent::airport},
    {"airport_deletes (airport_id, record_offset, flags, deletes)", 4, Parent::airport, Parent::airport_delete},
    {"boundaries (file_id, record_offset, type, name, min_altitude_type, max_altitude_type, min_altitude_m, "
     "max_altitude_m)", 8, Parent::file, Parent::boundary},
    {"runways (airport_id, record_offset, designator, secondary, lat_deg, lon_deg, elevation_m, heading_deg, "
     "length_m, width_m, surface, number_word, designator_word, primary_closed, secondary_closed, primary_offset_m, "
     "secondary_offset_m)", 17, Parent::airport, Parent::none},
    {"helipads (airport_id, record_offset, type, lat_deg, lon_deg, elevation_m, heading_deg, length_m, width_m, "
     "surface)", 10, Parent::airport, Parent::none},
    {"starts (airport_id, record_offset, type, runway, lat_deg, lon_deg, elevation_m, heading_deg)", 8,
     Parent::airport, Parent::none},
    {"coms (airport_id, record_offset, type, frequency_mhz, name)", 5, Parent::airport, Parent::none},
    {"parking_spots (airport_id, record_offset, name, number, type, lat_deg, lon_deg, radius_m, heading_deg, "
     "airline_codes, parking_index, push_back)", 12, Parent::airport, Parent::none},
    {"taxiway_counts (airport_id, points, parkings, paths, names)", 5, Parent::airport, Parent::none},
    {"navaids (file_id, record_offset, kind, ident, region, name, lat_deg, lon_deg, elevation_m, frequency_mhz, "
     "frequency_khz, range_m, magvar_deg, heading_deg, airport_ident, runway, type)", 17, Parent::file, Parent::none},
    {"airport_delete_items (delete_id, kind, value)", 3, Parent::airport_delete, Parent::none},
    {"exclusions (file_id, record_offset, north_lat_deg, west_lon_deg, south_lat_deg, east_lon_deg, flags, "
     "categories)", 8, Parent::file, Parent::none},
    {"scenery_objects (file_id, record_offset, category, name, lat_deg, lon_deg, heading_deg)", 7, Parent::file,
     Parent::none},
    {"boundary_steps (boundary_id, step, kind, lat_deg, lon_deg, radius_m)", 6, Parent::boundary, Parent::none},
    {"taxiway_points (airport_id, record_offset, point_index, type, orientation, lat_deg, lon_deg)", 7,
     Parent::airport, Parent::none},
    {"taxiway_paths (airport_id, record_offset, type, start_index, end_index, width_m, surface, runway_number, "
     "runway_designator, name_index)", 10, Parent::airport, Parent::none},
    {"taxi_names (airport_id, record_offset, name_index, name)", 4, Parent::airport, Parent::none},
    {"apron_vertices (airport_id, record_offset, apron, lat_deg, lon_deg)", 5, Parent::airport, Parent::none},
    {"approaches (airport_id, record_offset, type, runway)", 4, Parent::airport, Parent::none},
    {"airport_marks (airport_id, record_offset, kind, ident, label, runway, runway_end, lat_deg, lon_deg, "
     "elevation_m, heading_deg, width_deg, frequency_mhz, range_m, magvar_deg, name)", 16, Parent::airport,
     Parent::none},
};

// The file is the only parent of its kind: index 0.
constexpr std::int64_t kFile = 0;

std::int64_t index_of(std::size_t i) { return static_cast<std::int64_t>(i); }

// Gathers a document's rows, table by table, in the order they are written.
class Gatherer {
 public:
  // Keeps a reference to the tables, so the ContentRows must outlive the gatherer.
  explicit Gatherer(ContentRows& rows) : t_(rows.tables) {}

  void document(const fsdata::Document& doc);

 private:
  RowValues& t(Table table) { return t_[table]; }
  void navaid(const fsdata::Mark& m, const char* kind, std::string_view airport_ident);
  void mark(std::int64_t airport, const fsdata::Mark& m, const char* kind);
  void object(const fsdata::Mark& m, const char* category);
  void airport_parts(std::int64_t airport, const fsdata::Airport& a);
  void network(std::int64_t airport, const fsdata::Airport& a);
  void deletes(std::int64_t airport, const fsdata::Airport& a);
  void boundary(const fsdata::Outline& o);

  std::vector<RowValues>& t_;
  // Each counter equals the rows gathered in its parent table over the whole document. They are
  // not reset for each airport, since the id lists they point into cover the whole file.
  std::int64_t deletes_ = 0, boundaries_ = 0;  // gathered so far
};

// Takes both the free-standing marks of the document and those inside an airport; only the latter
// come with an ident, and it is kept for an ILS alone.
void Gatherer::navaid(const fsdata::Mark& m, const char* kind, std::string_view airport_ident) {
  RowValues& s = t(navaid_rows);
  s.bind(1, kFile).bind(2, offset_of(m.offset)).bind(3, std::string_view(kind)).bind(4, m.ident);
  bind_text(s, 5, m.region);
  bind_text(s, 6, m.name);
  s.bind(7, m.at.lat).bind(8, m.at.lon).bind(9, m.elevation);
  // The frequency goes unconverted into the column of its unit: an NDB's into frequency_khz, any
  // other into frequency_mhz. A VOR at 116.8 fills column 10 and leaves 11 NULL; a frequency of 0
  // leaves both NULL.
  const bool ndb = m.kind == fsdata::MarkKind::Ndb;
  if (m.frequency > 0 && !ndb) s.bind(10, m.frequency);
  else s.bind_null(10);
  if (m.frequency > 0 && ndb) s.bind(11, m.frequency);
  else s.bind_null(11);
  if (m.range > 0) s.bind(12, m.range);
  else s.bind_null(12);
  s.bind(13, m.magvar);
  // Other kinds get NULL rather than 0, which would read as a heading of due north.
  const bool headed = m.kind == fsdata::MarkKind::Ils || m.kind == fsdata::MarkKind::Marker;
  if (headed) s.bind(14, m.heading);
  else s.bind_null(14);
  bind_text(s, 15, m.kind == fsdata::MarkKind::Ils ? airport_ident : std::string_view());
  bind_text(s, 16, m.runway);
  bind_text(s, 17, m.type);
  run(s);
}

// The marks of an airport that the airport_marks table keeps, by kind.
const char* airport_mark_kind(fsdata::MarkKind kind) {
  // An ILS and a sign are stored twice, here and through navaid() or object(); a tower is stored
  // only here.
  switch (kind) {
    case fsdata::MarkKind::Tower: return "tower";
    case fsdata::MarkKind::Ils: return "ils";
    case fsdata::MarkKind::TaxiwaySign: return "sign";
    default: return nullptr;
  }
}

// Unlike navaid(), this binds the numbers as they are, so a frequency or range of 0 is stored as 0
// and not as NULL.
void Gatherer::mark(std::int64_t airport, const fsdata::Mark& m, const char* kind) {
  RowValues& s = t(mark_rows);
  s.bind(1, airport).bind(2, offset_of(m.offset)).bind(3, std::string_view(kind));
  bind_text(s, 4, m.ident);
  bind_text(s, 5, m.label);
  bind_text(s, 6, m.runway);
  bind_text(s, 7, m.end);
  s.bind(8, m.at.lat).bind(9, m.at.lon).bind(10, m.elevation).bind(11, m.heading).bind(12, m.width);
  s.bind(13, m.frequency).bind(14, m.range).bind(15, m.magvar);
  bind_text(s, 16, m.name);
  run(s);
}

void Gatherer::object(const fsdata::Mark& m, const char* category) {
  RowValues& s = t(object_rows);
  s.bind(1, kFile).bind(2, offset_of(m.offset)).bind(3, std::string_view(category));
  bind_text(s, 4, m.name);
  s.bind(5, m.at.lat).bind(6, m.at.lon).bind(7, m.heading);
  run(s);
}

void Gatherer::document(const fsdata::Document& doc) {
  // The loop index doubles as the airport's id for its children. That holds because each airport
  // gathers exactly one row, in document order; skipping one here would attach later runways and
  // starts to the wrong airport.
  for (std::size_t i = 0; i < doc.airports.size(); ++i) {
    const fsdata::Airport& a = doc.airports[i];
    RowValues& s = t(airport_rows);
    s.bind(1, kFile).bind(2, offset_of(a.offset)).bind(3, a.ident);
    bind_text(s, 4, a.region);
    bind_text(s, 5, a.name);
    bind_text(s, 6, a.city);
    bind_text(s, 7, a.state);
    bind_text(s, 8, a.country);
    s.bind(9, a.at.lat).bind(10, a.at.lon).bind(11, a.elevation).bind(12, a.magvar);
    run(s);
    airport_parts(index_of(i), a);
  }
  for (const fsdata::Mark& m : doc.marks) {
    // The navaid test comes first, so the element name is looked at only for marks that are no
    // navaid. A mark that fails both tests leaves no row.
    if (const char* kind = navaid_kind(m.kind)) navaid(m, kind, {});
    else if (const char* category = object_category(m.type)) object(m, category);
  }
  for (const fsdata::Exclusion& e : doc.exclusions) {
    RowValues& s = t(exclusion_rows);
    s.bind(1, kFile).bind(2, offset_of(e.offset)).bind(3, e.north).bind(4, e.west).bind(5, e.south);
    s.bind(6, e.east).bind(7, std::int64_t{e.flags}).bind(8, joined(e.categories));
    run(s);
  }
  // Outlines that are not boundaries are passed over, so a boundary's id is its place among the
  // boundaries gathered, not its index in doc.outlines.
  for (const fsdata::Outline& o : doc.outlines)
    if (o.boundary) boundary(o);
}

void Gatherer::boundary(const fsdata::Outline& o) {
  RowValues& s = t(boundary_rows);
  s.bind(1, kFile).bind(2, offset_of(o.offset));
  bind_text(s, 3, o.type);
  bind_text(s, 4, o.name);
  bind_text(s, 5, o.min_altitude_type);
  bind_text(s, 6, o.max_altitude_type);
  s.bind(7, o.min_altitude).bind(8, o.max_altitude);
  run(s);
  // Read after the row is ended and then advanced: the first boundary is 0, the third is 2,
  // matching the order in which write_each collects rowids.
  const std::int64_t id = boundaries_++;
  // Counts from 0 within each boundary and keeps the order of the outline, which the step rows
  // would otherwise not state.
  std::int64_t step = 0;
  RowValues& steps = t(boundary_step_rows);
  for (const fsdata::OutlineStep& st : o.steps) {
    // The kind is used directly as an index, so kStepKinds must follow the order of
    // OutlineStep::Kind and grow with it.
    steps.bind(1, id).bind(2, step++).bind(3, std::string_view(kStepKinds[st.kind]));
    steps.bind(4, st.at.lat).bind(5, st.at.lon);
    if (st.kind == fsdata::OutlineStep::Circle) steps.bind(6, st.radius);
    else steps.bind_null(6);
    run(steps);
  }
}

// Points, paths and names keep the index numbers the document gives them. A path names its ends
// and its taxi name by such numbers, not by rowids, so they mean something only within one
// airport.
void Gatherer::network(std::int64_t id, const fsdata::Airport& a) {
  RowValues& point = t(point_rows);
  for (const fsdata::TaxiwayPoint& p : a.network.points) {
    point.bind(1, id).bind(2, offset_of(p.offset)).bind(3, std::int64_t{p.index}).bind(4, p.type);
    bind_text(point, 5, p.orientation);
    point.bind(6, p.at.lat).bind(7, p.at.lon);
    run(point);
  }
  RowValues& path = t(path_rows);
  for (const fsdata::TaxiwayPath& p : a.network.paths) {
    path.bind(1, id).bind(2, offset_of(p.offset)).bind(3, p.type).bind(4, std::int64_t{p.start});
    path.bind(5, std::int64_t{p.end}).bind(6, p.width);
    bind_text(path, 7, p.surface);
    bind_text(path, 8, p.runway_number);
    bind_text(path, 9, p.runway_designator);
    path.bind(10, std::int64_t{p.name});
    run(path);
  }
  RowValues& name = t(taxi_name_rows);
  for (const fsdata::TaxiName& n : a.network.names) {
    name.bind(1, id).bind(2, offset_of(n.offset)).bind(3, std::int64_t{n.index}).bind(4, n.name);
    run(name);
  }
}

// Parts deleted whole go as one joined text into the record's own row; parts deleted singly become
// item rows. A record with two runways and one frequency gives one row in airport_deletes and
// three in airport_delete_items.
void Gatherer::deletes(std::int64_t id, const fsdata::Airport& a) {
  for (const fsdata::AirportDelete& d : a.deletes) {
    RowValues& s = t(airport_delete_rows);
    s.bind(1, id).bind(2, offset_of(d.offset)).bind(3, std::int64_t{d.flags}).bind(4, joined(d.all));
    run(s);
    // Runs on across airports: if the first airport holds two records, they are 0 and 1, and the
    // next airport's first record is 2.
    const std::int64_t delete_id = deletes_++;
    const std::pair<const char*, const std::vector<std::string>*> items[] = {
        {"runway", &d.runways}, {"start", &d.starts}, {"frequency", &d.frequencies}};
    RowValues& item = t(delete_item_rows);
    for (const auto& [kind, values] : items) {
      for (const std::string& value : *values) {
        item.bind(1, delete_id).bind(2, std::string_view(kind)).bind(3, value);
        run(item);
      }
    }
  }
}

// Expects the airport's own row to be gathered already under the same id. The order of the blocks
// below does not matter to the database, since each table is written separately, but the order of
// rows within a table is kept.
void Gatherer::airport_parts(std::int64_t id, const fsdata::Airport& a) {
  RowValues& runway = t(runway_rows);
  for (const fsdata::Runway& r : a.runways) {
    // One record gives both names of the runway, this end and the far end, from the same number
    // and designator; the two raw values are stored as well in columns 12 and 13.
    runway.bind(1, id).bind(2, offset_of(r.offset)).bind(3, fsdata::runway_ident(r.number, r.designator));
    runway.bind(4, fsdata::far_end_ident(r.number, r.designator));
    runway.bind(5, r.centre.lat).bind(6, r.centre.lon).bind(7, r.elevation).bind(8, r.heading);
    runway.bind(9, r.length).bind(10, r.width);
    bind_text(runway, 11, r.surface);
    runway.bind(12, r.number).bind(13, r.designator).bind(14, std::int64_t{r.primary_closed});
    runway.bind(15, std::int64_t{r.secondary_closed}).bind(16, r.primary_offset).bind(17, r.secondary_offset);
    run(runway);
  }
  RowValues& helipad = t(helipad_rows);
  for (const fsdata::Helipad& h : a.helipads) {
    helipad.bind(1, id).bind(2, offset_of(h.offset));
    bind_text(helipad, 3, h.type);
    helipad.bind(4, h.centre.lat).bind(5, h.centre.lon).bind(6, h.elevation).bind(7, h.heading);
    helipad.bind(8, h.length).bind(9, h.width);
    bind_text(helipad, 10, h.surface);
    run(helipad);
  }
  RowValues& com = t(com_rows);
  for (const fsdata::Com& c : a.coms) {
    com.bind(1, id).bind(2, offset_of(c.offset)).bind(3, c.type).bind(4, c.frequency);
    bind_text(com, 5, c.name);
    run(com);
  }
  RowValues& parking = t(parking_rows);
  for (const fsdata::Parking& p : a.parkings) {
    parking.bind(1, id).bind(2, offset_of(p.offset)).bind(3, p.base_name).bind(4, std::int64_t{p.number});
    bind_text(parking, 5, p.type);
    parking.bind(6, p.centre.lat).bind(7, p.centre.lon).bind(8, p.radius).bind(9, p.heading);
    bind_text(parking, 10, p.airline_codes);
    parking.bind(11, std::int64_t{p.index});
    bind_text(parking, 12, p.push_back);
    run(parking);
  }
  RowValues& start = t(start_rows);
  for (const fsdata::Mark& m : a.marks) {
    // A start goes to its own table and nowhere else, as airport_mark_kind() below does not know
    // it.
    if (m.kind == fsdata::MarkKind::Start) {
      start.bind(1, id).bind(2, offset_of(m.offset));
      bind_text(start, 3, m.type);
      bind_text(start, 4, m.runway);
      start.bind(5, m.at.lat).bind(6, m.at.lon).bind(7, m.elevation).bind(8, m.heading);
      run(start);
    } else if (m.kind == fsdata::MarkKind::TaxiwaySign) {
      // The category is given outright because kObjectCategories has no entry for signs.
      object(m, "taxiway_sign");
    } else if (const char* kind = navaid_kind(m.kind)) {
      navaid(m, kind, a.ident);
    }
    // Stands outside the chain above on purpose of effect: an ILS that has just become a navaid,
    // or a sign that has become an object, gets its airport_marks row here too.
    if (const char* kind = airport_mark_kind(m.kind)) mark(id, m, kind);
  }
  network(id, a);
  RowValues& apron = t(apron_vertex_rows);
  for (std::size_t i = 0; i < a.aprons.size(); ++i) {
    // Apron offsets come in a list of their own, which may be shorter than the list of aprons; an
    // apron past its end gets offset 0.
    const std::uint64_t offset = i < a.apron_offsets.size() ? a.apron_offsets[i] : 0;
    // One row for each vertex, tied together by the apron's index. The rows carry no vertex
    // number, so the shape rests on their order. An apron without vertices leaves no row but still
    // uses up its index.
    for (const fsdata::GeoPoint& v : a.aprons[i]) {
      apron.bind(1, id).bind(2, offset_of(offset)).bind(3, index_of(i));
      apron.bind(4, v.lat).bind(5, v.lon);
      run(apron);
    }
  }
  RowValues& approach = t(approach_rows);
  for (const fsdata::Approach& p : a.approaches) {
    approach.bind(1, id).bind(2, offset_of(p.offset)).bind(3, p.type).bind(4, p.runway);
    run(approach);
  }
  // Written for every airport, even when all four counts are 0. Parkings are counted from the list
  // itself, the other three come from the airport's own totals.
  RowValues& counts = t(taxiway_count_rows);
  counts.bind(1, id).bind(2, static_cast<std::int64_t>(a.taxiway_points));
  counts.bind(3, static_cast<std::int64_t>(a.parkings.size())).bind(4, static_cast<std::int64_t>(a.taxiway_paths));
  counts.bind(5, static_cast<std::int64_t>(a.taxi_names));
  run(counts);
  deletes(id, a);
}

}  // namespace

// Makes an entry for every table, also those that stay empty, so that Gatherer and write() can
// index by Table without a check.
ContentRows::ContentRows() {
  tables.reserve(kTables);
  for (const TableLayout& layout : kLayouts) tables.emplace_back(layout.count);
}

// Needs no database and so can run on a decoding thread. The idents are in the same order as the
// airport ids that write() returns, so the two lists can be paired by index.
ContentRows content_rows(const fsdata::Document& document) {
  ContentRows rows;
  rows.idents.reserve(document.airports.size());
  for (const fsdata::Airport& a : document.airports) rows.idents.push_back(a.ident);
  Gatherer(rows).document(document);
  return rows;
}

struct ContentWriter::Statements {
  // The five DELETE statements cover exactly the tables whose layout has Parent::file. A new table
  // of that sort needs its own here, or a rescan would add its rows beside the old ones.
  explicit Statements(Database& db)
      : clear_airports(db.prepare("DELETE FROM airports WHERE file_id = ?1")),
        clear_navaids(db.prepare("DELETE FROM navaids WHERE file_id = ?1")),
        clear_exclusions(db.prepare("DELETE FROM exclusions WHERE file_id = ?1")),
        clear_objects(db.prepare("DELETE FROM scenery_objects WHERE file_id = ?1")),
        clear_boundaries(db.prepare("DELETE FROM boundaries WHERE file_id = ?1")) {
    tables.reserve(kTables);
    for (const TableLayout& layout : kLayouts) tables.emplace_back(db, layout.columns, layout.count);
  }

  Statement clear_airports, clear_navaids, clear_exclusions, clear_objects, clear_boundaries;
  std::vector<RowBatch> tables;  // by Table
};

// The test for sql IS NOT NULL leaves out the indexes SQLite makes by itself for UNIQUE and
// PRIMARY KEY, which have no statement to repeat and cannot be dropped.
DeferredIndexes::DeferredIndexes(Database& db) : db_(db) {
  std::string tables;
  for (const char* t : kContentTables) tables += std::string(tables.empty() ? "'" : ", '") + t + "'";
  // An index that begins with the parent's id (airport, file, boundary)
  // stays: parents are written in the order of their ids and each one's
  // rows right after it, so such an index only grows at its end, which
  // costs less than sorting it from the table afterwards.
  Statement s = db.prepare(
      "SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'index' AND m.sql IS NOT NULL AND m.tbl_name IN (" +
      tables +
      ") AND (SELECT i.name FROM pragma_index_info(m.name) i WHERE i.seqno = 0) NOT IN ('airport_id', 'file_id', "
      "'boundary_id') ORDER BY m.rowid");
  // The names are gathered first and the dropping waits until the query has run to its end,
  // because SQLite refuses to drop an index while a SELECT is still active on the connection.
  std::vector<std::string> names;
  while (s.step()) {
    names.push_back(s.text(0));
    sql_.push_back(s.text(1));
  }
  for (const std::string& name : names) db.exec(("DROP INDEX \"" + name + "\"").c_str());
}

// Repeats the saved statements in the order the schema listed them. Clearing the list makes a
// second call do nothing. No destructor does this, so a scan that is to be kept must call it.
void DeferredIndexes::restore() {
  for (const std::string& sql : sql_) db_.exec(sql.c_str());
  sql_.clear();
}

ContentWriter::ContentWriter(Database& db) : s_(std::make_unique<Statements>(db)) {}
// Defined here, where Statements is complete; in the header the unique_ptr could not delete it.
ContentWriter::~ContentWriter() = default;

void ContentWriter::clear(std::int64_t file_id) {
  for (Statement* s : {&s_->clear_airports, &s_->clear_navaids, &s_->clear_exclusions, &s_->clear_objects,
                       &s_->clear_boundaries}) {
    s->bind(1, file_id);
    s->step();
    // A stepped statement has to be reset before SQLite accepts new values for it, and these serve
    // the next file too.
    s->reset();
  }
}

std::vector<std::int64_t> ContentWriter::write(std::int64_t file_id, const fsdata::Document& document) {
  return write(file_id, content_rows(document));
}

// As an example, if two airports get the rowids 40 and 41, a runway row whose first column is 1
// belongs to airport 41.
std::vector<std::int64_t> ContentWriter::write(std::int64_t file_id, const ContentRows& rows) {
  // The parents' ids by Parent, filled as their tables are written.
  std::array<std::vector<std::int64_t>, 4> ids;
  // A list of one, so that kFile, which is 0, finds the file's id in the same way as any other
  // parent.
  ids[static_cast<std::size_t>(Parent::file)] = {file_id};
  for (std::size_t t = 0; t < kTables; ++t) {
    const std::vector<std::int64_t>& parents = ids[static_cast<std::size_t>(kLayouts[t].parent)];
    // This test also guards the array: Parent::none is 4, one past the last list, and must never
    // be used as an index.
    if (kLayouts[t].makes == Parent::none)
      s_->tables[t].write(rows.tables[t], parents);
    else
      s_->tables[t].write_each(rows.tables[t], parents, ids[static_cast<std::size_t>(kLayouts[t].makes)]);
  }
  // One id for each airport in document order. The move is spelled out because an array element is
  // not moved by a plain return.
  return std::move(ids[static_cast<std::size_t>(Parent::airport)]);
}

}  // namespace scenery_index
