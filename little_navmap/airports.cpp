#include "little_navmap/airports.h"

#include <algorithm>
#include <unordered_map>

#include "scenery_index/answers.h"

namespace little_navmap {

using scenery_index::Database;
using scenery_index::Statement;

namespace {

std::optional<double> optional_real(const Statement& s, int column) {
  if (s.is_null(column)) return std::nullopt;
  return s.real(column);
}

Position position(const Statement& s, int first) { return {s.real(first), s.real(first + 1), optional_real(s, first + 2)}; }

using Index = std::unordered_map<std::int64_t, ExportAirport*>;

// Runs `sql` (its first column the airport id, ordered by it) and hands
// each row of an exported airport to `take`.
template <typename Take>
void each_part(Database& db, const char* sql, const Index& index, Take take) {
  Statement s = db.prepare(sql);
  while (s.step()) {
    auto it = index.find(s.int64(0));
    if (it != index.end()) take(*it->second, s);
  }
}

void read_parts(Database& db, const Index& index) {
  each_part(db,
            "SELECT a.airport_id, a.region, a.city, a.state, a.country, a.elevation_m, a.magvar_deg "
            "FROM airports a",
            index, [](ExportAirport& a, const Statement& s) {
              a.region = s.text(1), a.city = s.text(2), a.state = s.text(3), a.country = s.text(4);
              a.at.elevation_m = optional_real(s, 5);
              a.magvar_deg = optional_real(s, 6);
            });
  each_part(db,
            "SELECT airport_id, designator, secondary, lat_deg, lon_deg, elevation_m, heading_deg, length_m, "
            "width_m, coalesce(surface, '') FROM runways ORDER BY airport_id, record_offset",
            index, [](ExportAirport& a, const Statement& s) {
              a.runways.push_back({s.text(1), s.text(2), position(s, 3), s.real(6), s.real(7), s.real(8), s.text(9)});
            });
  each_part(db,
            "SELECT airport_id, coalesce(type, ''), coalesce(surface, ''), lat_deg, lon_deg, elevation_m, "
            "coalesce(heading_deg, 0), coalesce(length_m, 0), coalesce(width_m, 0) FROM helipads "
            "ORDER BY airport_id, record_offset",
            index, [](ExportAirport& a, const Statement& s) {
              a.helipads.push_back({s.text(1), s.text(2), position(s, 3), s.real(6), s.real(7), s.real(8)});
            });
  each_part(db,
            "SELECT airport_id, coalesce(type, ''), coalesce(runway, ''), lat_deg, lon_deg, elevation_m, "
            "coalesce(heading_deg, 0) FROM starts ORDER BY airport_id, record_offset",
            index, [](ExportAirport& a, const Statement& s) {
              a.starts.push_back({s.text(1), s.text(2), position(s, 3), s.real(6)});
            });
  each_part(db,
            "SELECT airport_id, type, coalesce(name, ''), frequency_mhz FROM coms ORDER BY airport_id, "
            "record_offset",
            index, [](ExportAirport& a, const Statement& s) { a.coms.push_back({s.text(1), s.text(2), s.real(3)}); });
  // Parking spots have no elevation: the NULL column stands for it.
  each_part(db,
            "SELECT airport_id, name, coalesce(type, ''), coalesce(airline_codes, ''), number, lat_deg, lon_deg, "
            "NULL, coalesce(radius_m, 0), coalesce(heading_deg, 0) FROM parking_spots "
            "ORDER BY airport_id, record_offset",
            index, [](ExportAirport& a, const Statement& s) {
              a.parkings.push_back({s.text(1), s.text(2), s.text(3), s.int64(4), position(s, 5), s.real(8), s.real(9)});
            });
}

}  // namespace

std::vector<ExportAirport> read_export_airports(Database& db) {
  std::vector<scenery_index::MapAirport> map = scenery_index::find_map_airports(db);
  Statement file_of = db.prepare("SELECT file_id FROM airports WHERE airport_id = ?1");
  std::vector<ExportAirport> out;
  std::unordered_map<std::string, std::vector<std::int64_t>> defining;
  std::vector<std::pair<std::int64_t, std::string>> ids;
  for (const scenery_index::MapAirport& m : map) {
    file_of.bind(1, m.definition.airport_id);
    const std::int64_t file = file_of.step() ? file_of.int64(0) : 0;
    file_of.reset();
    std::vector<std::int64_t>& files = defining[m.definition.ident];
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    if (!m.definition.in_effect) continue;
    ExportAirport a;
    a.file_id = file;
    a.ident = m.definition.ident;
    a.name = m.definition.name;
    a.at.lat = m.definition.lat_deg;
    a.at.lon = m.definition.lon_deg;
    ids.emplace_back(m.definition.airport_id, a.ident);
    out.push_back(std::move(a));
  }
  Index index;
  for (std::size_t i = 0; i < out.size(); ++i) {
    index[ids[i].first] = &out[i];
    out[i].defining_files = defining[out[i].ident];
  }
  read_parts(db, index);
  return out;
}

}  // namespace little_navmap
