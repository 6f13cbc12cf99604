#include "little_navmap/airports.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "fsdata/runway.h"
#include "scenery_index/answers.h"
#include "scenery_index/merged_airport.h"

namespace little_navmap {

using scenery_index::Database;
using scenery_index::Definition;
using scenery_index::MergedAirport;
using scenery_index::Statement;

namespace {

std::optional<double> optional_real(const Statement& s, int column) {
  if (s.is_null(column)) return std::nullopt;
  return s.real(column);
}

Position position(const fsdata::GeoPoint& at, double elevation_m) { return {at.lat, at.lon, elevation_m}; }

// What the export takes of a definition's own row: its file, and the
// header columns the index may leave empty (the merged airport reads an
// empty elevation or variation as 0, where the export wants nothing).
struct HeaderRow {
  std::int64_t file_id = 0;
  std::string region, city, state, country;
  std::optional<double> elevation_m, magvar_deg;
};

std::unordered_map<std::int64_t, HeaderRow> header_rows(Database& db) {
  std::unordered_map<std::int64_t, HeaderRow> out;
  Statement s = db.prepare(
      "SELECT airport_id, file_id, coalesce(region, ''), coalesce(city, ''), coalesce(state, ''), "
      "coalesce(country, ''), elevation_m, magvar_deg FROM airports");
  while (s.step())
    out[s.int64(0)] = {s.int64(1), s.text(2), s.text(3), s.text(4), s.text(5), optional_real(s, 6),
                       optional_real(s, 7)};
  return out;
}

void take_runways(const fsdata::Airport& m, ExportAirport& a) {
  for (const fsdata::Runway& r : m.runways)
    a.runways.push_back({fsdata::runway_ident(r.number, r.designator), fsdata::far_end_ident(r.number, r.designator),
                         position(r.centre, r.elevation), r.heading, r.length, r.width, r.surface});
}

void take_marks(const fsdata::Airport& m, ExportAirport& a) {
  for (const fsdata::Mark& k : m.marks) {
    if (k.kind == fsdata::MarkKind::Start)
      a.starts.push_back({k.type, k.runway, position(k.at, k.elevation), k.heading});
    else if (k.kind == fsdata::MarkKind::Tower && !a.tower)
      a.tower = position(k.at, k.elevation);
  }
}

void take_parts(const fsdata::Airport& m, ExportAirport& a) {
  for (const fsdata::Helipad& h : m.helipads)
    a.helipads.push_back({h.type, h.surface, position(h.centre, h.elevation), h.heading, h.length, h.width});
  for (const fsdata::Com& c : m.coms) a.coms.push_back({c.type, c.name, c.frequency});
  // Parking spots have no elevation.
  for (const fsdata::Parking& p : m.parkings)
    a.parkings.push_back({p.base_name, p.type, p.airline_codes, p.number, {p.centre.lat, p.centre.lon, std::nullopt},
                          p.radius, p.heading, p.push_back});
  for (const std::vector<fsdata::GeoPoint>& apron : m.aprons) {
    ApronPart part;
    for (const fsdata::GeoPoint& v : apron) part.vertices.push_back({v.lat, v.lon, std::nullopt});
    a.aprons.push_back(std::move(part));
  }
}

// The first element of each index: the network may repeat one, and the
// paths meet the first.
template <typename T>
std::unordered_map<long, const T*> by_index(const std::vector<T>& items) {
  std::unordered_map<long, const T*> out;
  for (const T& item : items) out.emplace(item.index, &item);
  return out;
}

void take_taxi_paths(const fsdata::Airport& m, ExportAirport& a) {
  const auto points = by_index(m.network.points);
  const auto parkings = by_index(m.parkings);
  const auto names = by_index(m.network.names);
  auto point_end = [&](long index) -> std::optional<TaxiEnd> {
    const auto p = points.find(index);
    if (p == points.end()) return std::nullopt;
    return TaxiEnd{p->second->type, p->second->orientation, {p->second->at.lat, p->second->at.lon, std::nullopt}};
  };
  for (const fsdata::TaxiwayPath& p : m.network.paths) {
    const std::optional<TaxiEnd> start = point_end(p.start);
    std::optional<TaxiEnd> end;
    if (p.type != "PARKING") end = point_end(p.end);
    else if (const auto s = parkings.find(p.end); s != parkings.end())
      end = TaxiEnd{"", "", {s->second->centre.lat, s->second->centre.lon, std::nullopt}, true};
    if (!start || !end) continue;
    const auto name = p.name >= 0 ? names.find(p.name) : names.end();
    a.taxi_paths.push_back(
        {p.type, p.surface, name == names.end() ? std::string() : name->second->name, p.width, *start, *end});
  }
}

ExportAirport export_airport(const MergedAirport& merged, const HeaderRow& header) {
  const fsdata::Airport& m = merged.airport;
  ExportAirport a;
  a.file_id = header.file_id;
  a.ident = m.ident;
  a.name = m.name;
  a.region = header.region, a.city = header.city, a.state = header.state, a.country = header.country;
  a.at = {m.at.lat, m.at.lon, header.elevation_m};
  a.magvar_deg = header.magvar_deg;
  take_runways(m, a);
  take_marks(m, a);
  take_parts(m, a);
  take_taxi_paths(m, a);
  return a;
}

}  // namespace

void each_export_airport(Database& db, const std::function<void(const ExportAirport&)>& take) {
  const std::unordered_map<std::int64_t, HeaderRow> headers = header_rows(db);
  const std::vector<scenery_index::CfgExclusionEffect> cfg = scenery_index::load_cfg_exclusions(db);
  // One ident at a time, each definition read through the index's indexes:
  // about as quick as reading whole tables, and the library is never in
  // memory at once.
  scenery_index::DefinitionReader reader(db);
  for (const std::vector<Definition>& group : scenery_index::ranked_definitions(db)) {
    const std::optional<MergedAirport> merged = scenery_index::merge_group(reader, group, cfg);
    if (!merged) continue;
    const auto header = headers.find(merged->definitions.front().airport_id);
    if (header == headers.end()) continue;
    ExportAirport a = export_airport(*merged, header->second);
    for (const Definition& d : group) {
      const auto row = headers.find(d.airport_id);
      if (row == headers.end()) continue;
      std::vector<std::int64_t>& files = a.defining_files;
      const std::int64_t file = row->second.file_id;
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    take(a);
  }
}

std::vector<ExportAirport> read_export_airports(Database& db) {
  std::vector<ExportAirport> out;
  each_export_airport(db, [&](const ExportAirport& a) { out.push_back(a); });
  return out;
}

}  // namespace little_navmap
