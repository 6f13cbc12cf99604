#include "scenery_index/content.h"

#include <array>
#include <string_view>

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

const char* object_category(std::string_view element) {
  for (const ObjectCategory& c : kObjectCategories)
    if (c.element == element) return c.category;
  return nullptr;
}

// The kinds of navaid the navaids table keeps, by the mark they come from.
const char* navaid_kind(fsdata::MarkKind kind) {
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

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ',';
    out += w;
  }
  return out;
}

// Binds text, or NULL for an empty text.
template <class Row>
void bind_text(Row& s, int i, std::string_view text) {
  if (text.empty()) s.bind_null(i);
  else s.bind(i, text);
}

void run(Statement& s) {
  s.step();
  s.reset();
}

void run(RowBatch& s) { s.end_row(); }

std::int64_t offset_of(std::uint64_t offset) { return static_cast<std::int64_t>(offset); }

// The words of boundary_steps.kind, by fsdata::OutlineStep::Kind.
constexpr const char* kStepKinds[] = {"start", "line", "origin", "arc_clockwise", "arc_counter_clockwise", "circle"};

}  // namespace

struct ContentWriter::Statements {
  explicit Statements(Database& db)
      : clear_airports(db.prepare("DELETE FROM airports WHERE file_id = ?1")),
        clear_navaids(db.prepare("DELETE FROM navaids WHERE file_id = ?1")),
        clear_exclusions(db.prepare("DELETE FROM exclusions WHERE file_id = ?1")),
        clear_objects(db.prepare("DELETE FROM scenery_objects WHERE file_id = ?1")),
        clear_boundaries(db.prepare("DELETE FROM boundaries WHERE file_id = ?1")),
        airport(db.prepare(
            "INSERT INTO airports (file_id, record_offset, ident, region, name, city, state, country, lat_deg, "
            "lon_deg, elevation_m, magvar_deg) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)")),
        runway(db,
                 "runways (airport_id, record_offset, designator, secondary, lat_deg, lon_deg, elevation_m, "
                 "heading_deg, length_m, width_m, surface, number_word, designator_word, primary_closed, "
                 "secondary_closed, primary_offset_m, secondary_offset_m)", 17),
        helipad(db,
                 "helipads (airport_id, record_offset, type, lat_deg, lon_deg, elevation_m, heading_deg, "
                 "length_m, width_m, surface)", 10),
        start(db, "starts (airport_id, record_offset, type, runway, lat_deg, lon_deg, elevation_m, heading_deg)", 8),
        com(db, "coms (airport_id, record_offset, type, frequency_mhz, name)", 5),
        parking(db,
                 "parking_spots (airport_id, record_offset, name, number, type, lat_deg, lon_deg, radius_m, "
                 "heading_deg, airline_codes, parking_index, push_back)", 12),
        taxiways(db, "taxiway_counts (airport_id, points, parkings, paths, names)", 5),
        navaid(db,
                 "navaids (file_id, record_offset, kind, ident, region, name, lat_deg, lon_deg, elevation_m, "
                 "frequency_mhz, frequency_khz, range_m, magvar_deg, heading_deg, airport_ident, runway, type)", 17),
        airport_delete(db.prepare("INSERT INTO airport_deletes (airport_id, record_offset, flags, deletes) "
                                  "VALUES (?1, ?2, ?3, ?4)")),
        delete_item(db, "airport_delete_items (delete_id, kind, value)", 3),
        exclusion(db,
                 "exclusions (file_id, record_offset, north_lat_deg, west_lon_deg, south_lat_deg, east_lon_deg, "
                 "flags, categories)", 8),
        object(db, "scenery_objects (file_id, record_offset, category, name, lat_deg, lon_deg, heading_deg)", 7),
        boundary(db.prepare(
            "INSERT INTO boundaries (file_id, record_offset, type, name, min_altitude_type, max_altitude_type, "
            "min_altitude_m, max_altitude_m) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")),
        boundary_step(db, "boundary_steps (boundary_id, step, kind, lat_deg, lon_deg, radius_m)", 6),
        point(db, "taxiway_points (airport_id, record_offset, point_index, type, orientation, lat_deg, lon_deg)", 7),
        path(db,
                 "taxiway_paths (airport_id, record_offset, type, start_index, end_index, width_m, surface, "
                 "runway_number, runway_designator, name_index)", 10),
        taxi_name(db, "taxi_names (airport_id, record_offset, name_index, name)", 4),
        apron_vertex(db, "apron_vertices (airport_id, record_offset, apron, lat_deg, lon_deg)", 5),
        approach(db, "approaches (airport_id, record_offset, type, runway)", 4),
        mark(db,
                 "airport_marks (airport_id, record_offset, kind, ident, label, runway, runway_end, lat_deg, "
                 "lon_deg, elevation_m, heading_deg, width_deg, frequency_mhz, range_m, magvar_deg, name)", 16) {}

  Statement clear_airports, clear_navaids, clear_exclusions, clear_objects, clear_boundaries;
  // The rows whose ids are wanted at once are written one by one; the
  // others are gathered for a file and written in batches.
  Statement airport;
  RowBatch runway, helipad, start, com, parking, taxiways, navaid;
  Statement airport_delete;
  RowBatch delete_item, exclusion, object;
  Statement boundary;
  RowBatch boundary_step, point, path, taxi_name, apron_vertex, approach, mark;

  // Writes the rows gathered; throws DatabaseError.
  void flush() {
    for (RowBatch* b : batches()) b->flush();
  }
  void discard() {
    for (RowBatch* b : batches()) b->discard();
  }

 private:
  std::array<RowBatch*, 17> batches() {
    return {&runway, &helipad, &start, &com, &parking, &taxiways, &navaid, &delete_item, &exclusion, &object,
            &boundary_step, &point, &path, &taxi_name, &apron_vertex, &approach, &mark};
  }
};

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
  std::vector<std::string> names;
  while (s.step()) {
    names.push_back(s.text(0));
    sql_.push_back(s.text(1));
  }
  for (const std::string& name : names) db.exec(("DROP INDEX \"" + name + "\"").c_str());
}

void DeferredIndexes::restore() {
  for (const std::string& sql : sql_) db_.exec(sql.c_str());
  sql_.clear();
}

ContentWriter::ContentWriter(Database& db) : s_(std::make_unique<Statements>(db)), db_(db) {}
ContentWriter::~ContentWriter() = default;

void ContentWriter::clear(std::int64_t file_id) {
  for (Statement* s : {&s_->clear_airports, &s_->clear_navaids, &s_->clear_exclusions, &s_->clear_objects,
                       &s_->clear_boundaries}) {
    s->bind(1, file_id);
    run(*s);
  }
}

namespace {

void write_navaid(RowBatch& s, std::int64_t file_id, const fsdata::Mark& m, const char* kind,
                  std::string_view airport_ident) {
  s.bind(1, file_id).bind(2, offset_of(m.offset)).bind(3, std::string_view(kind)).bind(4, m.ident);
  bind_text(s, 5, m.region);
  bind_text(s, 6, m.name);
  s.bind(7, m.at.lat).bind(8, m.at.lon).bind(9, m.elevation);
  const bool ndb = m.kind == fsdata::MarkKind::Ndb;
  if (m.frequency > 0 && !ndb) s.bind(10, m.frequency);
  else s.bind_null(10);
  if (m.frequency > 0 && ndb) s.bind(11, m.frequency);
  else s.bind_null(11);
  if (m.range > 0) s.bind(12, m.range);
  else s.bind_null(12);
  s.bind(13, m.magvar);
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
  switch (kind) {
    case fsdata::MarkKind::Tower: return "tower";
    case fsdata::MarkKind::Ils: return "ils";
    case fsdata::MarkKind::TaxiwaySign: return "sign";
    default: return nullptr;
  }
}

void write_mark(RowBatch& s, std::int64_t airport_id, const fsdata::Mark& m, const char* kind) {
  s.bind(1, airport_id).bind(2, offset_of(m.offset)).bind(3, std::string_view(kind));
  bind_text(s, 4, m.ident);
  bind_text(s, 5, m.label);
  bind_text(s, 6, m.runway);
  bind_text(s, 7, m.end);
  s.bind(8, m.at.lat).bind(9, m.at.lon).bind(10, m.elevation).bind(11, m.heading).bind(12, m.width);
  s.bind(13, m.frequency).bind(14, m.range).bind(15, m.magvar);
  bind_text(s, 16, m.name);
  run(s);
}

void write_object(RowBatch& s, std::int64_t file_id, const fsdata::Mark& m, const char* category) {
  s.bind(1, file_id).bind(2, offset_of(m.offset)).bind(3, std::string_view(category));
  bind_text(s, 4, m.name);
  s.bind(5, m.at.lat).bind(6, m.at.lon).bind(7, m.heading);
  run(s);
}

}  // namespace

std::vector<std::int64_t> ContentWriter::write(std::int64_t file_id, const fsdata::Document& doc) {
  try {
    std::vector<std::int64_t> ids = write_rows(file_id, doc);
    s_->flush();
    return ids;
  } catch (...) {
    // A file's rows are written whole or not at all by this writer: none
    // is left over for the next file.
    s_->discard();
    throw;
  }
}

std::vector<std::int64_t> ContentWriter::write_rows(std::int64_t file_id, const fsdata::Document& doc) {
  Statements& s = *s_;
  file_id_ = file_id;
  std::vector<std::int64_t> ids;
  for (const fsdata::Airport& a : doc.airports) {
    s.airport.bind(1, file_id).bind(2, offset_of(a.offset)).bind(3, a.ident);
    bind_text(s.airport, 4, a.region);
    bind_text(s.airport, 5, a.name);
    bind_text(s.airport, 6, a.city);
    bind_text(s.airport, 7, a.state);
    bind_text(s.airport, 8, a.country);
    s.airport.bind(9, a.at.lat).bind(10, a.at.lon).bind(11, a.elevation).bind(12, a.magvar);
    run(s.airport);
    ids.push_back(db_.last_insert_id());
    write_airport_parts(ids.back(), a);
  }
  for (const fsdata::Mark& m : doc.marks) {
    if (const char* kind = navaid_kind(m.kind)) write_navaid(s.navaid, file_id, m, kind, {});
    else if (const char* category = object_category(m.type)) write_object(s.object, file_id, m, category);
  }
  for (const fsdata::Exclusion& e : doc.exclusions) {
    s.exclusion.bind(1, file_id).bind(2, offset_of(e.offset)).bind(3, e.north).bind(4, e.west).bind(5, e.south);
    s.exclusion.bind(6, e.east).bind(7, std::int64_t{e.flags}).bind(8, joined(e.categories));
    run(s.exclusion);
  }
  for (const fsdata::Outline& o : doc.outlines)
    if (o.boundary) write_boundary(o);
  return ids;
}

void ContentWriter::write_boundary(const fsdata::Outline& o) {
  Statements& s = *s_;
  s.boundary.bind(1, file_id_).bind(2, offset_of(o.offset));
  bind_text(s.boundary, 3, o.type);
  bind_text(s.boundary, 4, o.name);
  bind_text(s.boundary, 5, o.min_altitude_type);
  bind_text(s.boundary, 6, o.max_altitude_type);
  s.boundary.bind(7, o.min_altitude).bind(8, o.max_altitude);
  run(s.boundary);
  const std::int64_t id = db_.last_insert_id();
  std::int64_t step = 0;
  for (const fsdata::OutlineStep& st : o.steps) {
    s.boundary_step.bind(1, id).bind(2, step++).bind(3, std::string_view(kStepKinds[st.kind]));
    s.boundary_step.bind(4, st.at.lat).bind(5, st.at.lon);
    if (st.kind == fsdata::OutlineStep::Circle) s.boundary_step.bind(6, st.radius);
    else s.boundary_step.bind_null(6);
    run(s.boundary_step);
  }
}

void ContentWriter::write_network(std::int64_t id, const fsdata::Airport& a) {
  Statements& s = *s_;
  for (const fsdata::TaxiwayPoint& p : a.network.points) {
    s.point.bind(1, id).bind(2, offset_of(p.offset)).bind(3, std::int64_t{p.index}).bind(4, p.type);
    bind_text(s.point, 5, p.orientation);
    s.point.bind(6, p.at.lat).bind(7, p.at.lon);
    run(s.point);
  }
  for (const fsdata::TaxiwayPath& p : a.network.paths) {
    s.path.bind(1, id).bind(2, offset_of(p.offset)).bind(3, p.type).bind(4, std::int64_t{p.start});
    s.path.bind(5, std::int64_t{p.end}).bind(6, p.width);
    bind_text(s.path, 7, p.surface);
    bind_text(s.path, 8, p.runway_number);
    bind_text(s.path, 9, p.runway_designator);
    s.path.bind(10, std::int64_t{p.name});
    run(s.path);
  }
  for (const fsdata::TaxiName& n : a.network.names) {
    s.taxi_name.bind(1, id).bind(2, offset_of(n.offset)).bind(3, std::int64_t{n.index}).bind(4, n.name);
    run(s.taxi_name);
  }
}

void ContentWriter::write_airport_parts(std::int64_t id, const fsdata::Airport& a) {
  Statements& s = *s_;
  for (const fsdata::Runway& r : a.runways) {
    s.runway.bind(1, id).bind(2, offset_of(r.offset)).bind(3, fsdata::runway_ident(r.number, r.designator));
    s.runway.bind(4, fsdata::far_end_ident(r.number, r.designator));
    s.runway.bind(5, r.centre.lat).bind(6, r.centre.lon).bind(7, r.elevation).bind(8, r.heading);
    s.runway.bind(9, r.length).bind(10, r.width);
    bind_text(s.runway, 11, r.surface);
    s.runway.bind(12, r.number).bind(13, r.designator).bind(14, std::int64_t{r.primary_closed});
    s.runway.bind(15, std::int64_t{r.secondary_closed}).bind(16, r.primary_offset).bind(17, r.secondary_offset);
    run(s.runway);
  }
  for (const fsdata::Helipad& h : a.helipads) {
    s.helipad.bind(1, id).bind(2, offset_of(h.offset));
    bind_text(s.helipad, 3, h.type);
    s.helipad.bind(4, h.centre.lat).bind(5, h.centre.lon).bind(6, h.elevation).bind(7, h.heading);
    s.helipad.bind(8, h.length).bind(9, h.width);
    bind_text(s.helipad, 10, h.surface);
    run(s.helipad);
  }
  for (const fsdata::Com& c : a.coms) {
    s.com.bind(1, id).bind(2, offset_of(c.offset)).bind(3, c.type).bind(4, c.frequency);
    bind_text(s.com, 5, c.name);
    run(s.com);
  }
  for (const fsdata::Parking& p : a.parkings) {
    s.parking.bind(1, id).bind(2, offset_of(p.offset)).bind(3, p.base_name).bind(4, std::int64_t{p.number});
    bind_text(s.parking, 5, p.type);
    s.parking.bind(6, p.centre.lat).bind(7, p.centre.lon).bind(8, p.radius).bind(9, p.heading);
    bind_text(s.parking, 10, p.airline_codes);
    s.parking.bind(11, std::int64_t{p.index});
    bind_text(s.parking, 12, p.push_back);
    run(s.parking);
  }
  for (const fsdata::Mark& m : a.marks) {
    if (m.kind == fsdata::MarkKind::Start) {
      s.start.bind(1, id).bind(2, offset_of(m.offset));
      bind_text(s.start, 3, m.type);
      bind_text(s.start, 4, m.runway);
      s.start.bind(5, m.at.lat).bind(6, m.at.lon).bind(7, m.elevation).bind(8, m.heading);
      run(s.start);
    } else if (m.kind == fsdata::MarkKind::TaxiwaySign) {
      write_object(s.object, file_id_, m, "taxiway_sign");
    } else if (const char* kind = navaid_kind(m.kind)) {
      write_navaid(s.navaid, file_id_, m, kind, a.ident);
    }
    if (const char* kind = airport_mark_kind(m.kind)) write_mark(s.mark, id, m, kind);
  }
  write_network(id, a);
  for (std::size_t i = 0; i < a.aprons.size(); ++i) {
    const std::uint64_t offset = i < a.apron_offsets.size() ? a.apron_offsets[i] : 0;
    for (const fsdata::GeoPoint& v : a.aprons[i]) {
      s.apron_vertex.bind(1, id).bind(2, offset_of(offset)).bind(3, static_cast<std::int64_t>(i));
      s.apron_vertex.bind(4, v.lat).bind(5, v.lon);
      run(s.apron_vertex);
    }
  }
  for (const fsdata::Approach& p : a.approaches) {
    s.approach.bind(1, id).bind(2, offset_of(p.offset)).bind(3, p.type).bind(4, p.runway);
    run(s.approach);
  }
  s.taxiways.bind(1, id).bind(2, static_cast<std::int64_t>(a.taxiway_points));
  s.taxiways.bind(3, static_cast<std::int64_t>(a.parkings.size())).bind(4, static_cast<std::int64_t>(a.taxiway_paths));
  s.taxiways.bind(5, static_cast<std::int64_t>(a.taxi_names));
  run(s.taxiways);
  for (const fsdata::AirportDelete& d : a.deletes) {
    s.airport_delete.bind(1, id).bind(2, offset_of(d.offset)).bind(3, std::int64_t{d.flags}).bind(4, joined(d.all));
    run(s.airport_delete);
    const std::int64_t delete_id = db_.last_insert_id();
    const std::pair<const char*, const std::vector<std::string>*> items[] = {
        {"runway", &d.runways}, {"start", &d.starts}, {"frequency", &d.frequencies}};
    for (const auto& [kind, values] : items) {
      for (const std::string& value : *values) {
        s.delete_item.bind(1, delete_id).bind(2, std::string_view(kind)).bind(3, value);
        run(s.delete_item);
      }
    }
  }
}

}  // namespace scenery_index
