/*
 * Turns one airport at a time into rows of the airport tables. The write call runs the part
 * writers in turn; each binds its rows column by column, and several leave counts, runway end ids
 * and positions in a Facts value that lives for that one airport. Runways go first because starts
 * look up the end ids they leave, and the airport row comes after all the parts because it holds
 * their totals and rectangle. Row ids run on from 1 across airports, and rows may wait in their
 * batches until the flush.
 */
#include "little_navmap/airport_rows.h"

#include <cmath>
#include <span>
#include <vector>

#include "little_navmap/codes.h"
#include "little_navmap/geometry.h"
#include "little_navmap/rows.h"
#include "little_navmap/taxi_path_file.h"

namespace little_navmap {

using scenery_index::Database;
using scenery_index::Statement;

namespace {

// How far, in metres, a helipad start may lie from a helipad's centre and still be taken as its
// start; exactly 5 still counts.
constexpr double kHelipadStartMetres = 5.0;

// Parking codes in the order of their BGL values: the largest ramp or gate
// is the one of the highest value.
constexpr const char* kRampOrder[] = {"RGA", "RGAS", "RGAM", "RGAL", "RE"};
// Both orders serve twice: membership tells a gate from a ramp, and position tells which is
// larger. Moving an entry changes the largest parking an airport reports.
constexpr const char* kGateOrder[] = {"GS", "GM", "GH", "GE"};

// The code's place in the order, or -1 for a code not in it, so an unlisted code ranks below each
// listed one. In the gate order "GH" gives 2 and "RC" gives -1.
int rank_in(const std::string& code, std::span<const char* const> order) {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (code == order[i]) return static_cast<int>(i);
  return -1;
}

// Replaces the largest only on a strictly higher rank, so equal codes change nothing: gates GS,
// GH, GM in that order leave GH.
void take_largest(std::optional<std::string>& largest, const std::string& code, std::span<const char* const> order) {
  if (!largest || rank_in(code, order) > rank_in(*largest, order)) largest = code;
}

LonLat lon_lat(const Position& p) { return {p.lon, p.lat}; }

// Distance on a flat plane, good enough for the few metres it is compared with. A degree of
// latitude is taken as 111,320 metres; a degree of longitude shrinks with the cosine of the first
// point's latitude, to 55,660 metres at 60 degrees.
double metres_between(LonLat a, LonLat b) {
  const double north = (b.lat - a.lat) * 111320.0;
  const double east = normal_lon(b.lon - a.lon) * 111320.0 * std::cos(a.lat * 3.14159265358979 / 180.0);
  return std::hypot(east, north);
}

// The lowest frequency of a COM type, or nothing.
std::optional<std::int64_t> lowest(const ExportAirport& a, std::string_view type) {
  // Frequencies are compared as the kHz values that get written, and those of zero or less are
  // passed over, so a type with no usable frequency ends as null in the airport row.
  std::optional<std::int64_t> out;
  for (const ComPart& c : a.coms)
    if (c.type == type && c.frequency_mhz > 0 && (!out || khz(c.frequency_mhz) < *out)) out = khz(c.frequency_mhz);
  return out;
}

// The position's own elevation, else the airport's, else 0. An elevation given as 0 is a value and
// does not fall through to the airport's.
std::int64_t altitude_ft(const Position& p, const ExportAirport& a) {
  return feet(p.elevation_m.value_or(a.at.elevation_m.value_or(0)));
}

// A tower the planner can place: a finite position off the poles.
bool placeable(const Position& p) {
  return std::isfinite(p.lat) && std::isfinite(p.lon) && std::fabs(p.lat) < 90 && std::fabs(p.lon) <= 180;
}

// In these three lists a name's place, counted from 1, is the number its value is bound by. A
// column put in or taken out moves the numbers of those after it, in the writers below and in the
// column counts given to Inserts.
constexpr const char* kEndColumns =
    "runway_end_id, name, end_type, offset_threshold, blast_pad, overrun, has_closed_markings, has_stol_markings, "
    "is_takeoff, is_landing, is_pattern, has_end_lights, has_reils, has_touchdown_lights, ils_ident, heading, "
    "altitude, lonx, laty";
constexpr const char* kRunwayColumns =
    "runway_id, airport_id, primary_end_id, secondary_end_id, surface, length, width, heading, pattern_altitude, "
    "marking_flags, has_center_red, primary_lonx, primary_laty, secondary_lonx, secondary_laty, altitude, lonx, laty";
constexpr const char* kAirportColumns =
    "airport_id, file_id, ident, name, city, state, country, region, fuel_flags, has_avgas, has_jetfuel, "
    "has_tower_object, tower_frequency, atis_frequency, awos_frequency, asos_frequency, unicom_frequency, "
    "is_closed, is_military, is_addon, num_com, num_parking_gate, num_parking_ga_ramp, num_parking_cargo, "
    "num_parking_mil_cargo, num_parking_mil_combat, num_approach, num_runway_hard, num_runway_soft, "
    "num_runway_water, num_runway_light, num_runway_end_closed, num_runway_end_vasi, num_runway_end_als, "
    "num_runway_end_ils, num_apron, num_taxi_path, num_helipad, num_jetway, num_starts, longest_runway_length, "
    "longest_runway_width, longest_runway_heading, longest_runway_surface, num_runways, largest_parking_ramp, "
    "largest_parking_gate, rating, is_3d, scenery_local_path, bgl_filename, left_lonx, top_laty, right_lonx, "
    "bottom_laty, mag_var, tower_altitude, tower_lonx, tower_laty, altitude, lonx, laty";

}  // namespace

// Every insert of an airport's rows, prepared once, each table's rows
// written a batch at a time.
struct AirportRows::Inserts {
  // The last argument of each insert is the number of columns in its list and has to change with
  // it.
  explicit Inserts(Database& out)
      : airport(out, "airport", kAirportColumns, 62),
        runway(out, "runway", kRunwayColumns, 18),
        end(out, "runway_end", kEndColumns, 19),
        start(out, "start",
                     "start_id, airport_id, runway_end_id, runway_name, type, heading, number, altitude, lonx, laty",
                     10),
        helipad(out, "helipad",
                       "helipad_id, airport_id, start_id, surface, type, length, width, heading, is_transparent, "
                       "is_closed, altitude, lonx, laty",
                       13),
        com(out, "com", "com_id, airport_id, type, frequency, name", 5),
        parking(out, "parking",
                       "parking_id, airport_id, type, pushback, name, number, airline_codes, radius, heading, "
                       "has_jetway, lonx, laty",
                       12),
        apron(out, "apron", "apron_id, airport_id, surface, is_draw_surface, is_draw_detail, vertices", 6),
        airport_file(out, "airport_file", "airport_file_id, file_id, ident", 3) {}
  void flush() {
    for (BatchedInsert* b : {&airport, &runway, &end, &start, &helipad, &com, &parking, &apron,
                             &airport_file})
      b->flush();
  }
  BatchedInsert airport, runway, end, start, helipad, com, parking, apron, airport_file;
};

// The planner's facts of one airport that follow from its parts.
struct AirportRows::Facts {
  // Starts from the airport's own position and grows with the parts; it is read only when the
  // airport row is written.
  Bounds bounds;
  std::map<std::string, std::int64_t> ends;  // runway end ids by name
  std::int64_t gate = 0, ga_ramp = 0, cargo = 0, mil_cargo = 0, mil_combat = 0;
  std::int64_t hard = 0, soft = 0, water = 0, ends_with_ils = 0, taxi_paths = 0, aprons = 0;
  std::optional<std::string> largest_ramp, largest_gate;
  // Points into the airport's own runway list, so that list must not be changed or moved before
  // the airport row is written. Handing over the taxi paths leaves it alone.
  const RunwayPart* longest = nullptr;

  // A code in none of these groups adds to no count, though its parking row is still written.
  void count_parking(const std::string& code) {
    if (rank_in(code, kGateOrder) >= 0) ++gate, take_largest(largest_gate, code, kGateOrder);
    else if (rank_in(code, kRampOrder) >= 0) ++ga_ramp, take_largest(largest_ramp, code, kRampOrder);
    else if (code == "RC") ++cargo;
    else if (code == "RMC") ++mil_cargo;
    else if (code == "RMCB") ++mil_combat;
  }
  std::int64_t parkings() const { return gate + ga_ramp + cargo + mil_cargo + mil_combat; }
};

// The grid, the files and the taxi path file are kept by reference and must outlive this object;
// the ILS idents are taken over.
AirportRows::AirportRows(Database& out, const DeclinationGrid& grid,
                         const std::unordered_map<std::int64_t, FileFacts>& files,
                         std::map<EndKey, std::string> ils_of_end, TaxiPathFile& paths)
    : grid_(grid),
      files_(files),
      ils_of_end_(std::move(ils_of_end)),
      paths_(paths),
      s_(std::make_unique<Inserts>(out)) {}

// Defined here, where Inserts is complete: the header only declares it, and the unique_ptr needs
// the full type to delete it.
AirportRows::~AirportRows() = default;

void AirportRows::write(ExportAirport& a, const FileFacts& file, std::int64_t id) {
  Facts f;
  // Gives the rectangle a point even when the airport has no parts.
  f.bounds.add(lon_lat(a.at));
  write_runways(a, id, f);
  write_starts_and_helipads(a, id, f);
  write_coms(a, id);
  write_parking(a, id, f);
  write_taxi_paths(a, id, f);
  write_aprons(a, id, f);
  // The same test decides whether the airport row gets tower columns, so a tower that is left out
  // there does not stretch the rectangle either.
  if (a.tower && placeable(*a.tower)) f.bounds.add(lon_lat(*a.tower));
  write_airport_row(a, file, id, f);
  write_airport_files(a);
}

void AirportRows::flush() { s_->flush(); }

void AirportRows::write_runways(const ExportAirport& a, std::int64_t airport_id, Facts& f) {
  for (const RunwayPart& r : a.runways) {
    const LonLat centre = lon_lat(r.centre);
    // The primary end lies half the length behind the centre, the secondary half the length ahead.
    // With heading 90 and 3000 metres, the primary is 1500 metres west of the centre and the
    // secondary 1500 metres east.
    const LonLat at[2] = {moved(centre, r.heading_deg + 180.0, r.length_m / 2),
                          moved(centre, r.heading_deg, r.length_m / 2)};
    f.bounds.add(centre), f.bounds.add(at[0]), f.bounds.add(at[1]);
    const std::int64_t alt = altitude_ft(r.centre, a);
    const std::string idents[2] = {r.primary, r.secondary};
    std::int64_t ids[2] = {0, 0};
    BatchedInsert& end = s_->end;
    for (int i = 0; i < 2; ++i) {
      // Both ids are taken before the runway row is bound, since that row names its two ends.
      ids[i] = next_end_++;
      // A name the planner cannot read stays the index's ident.
      const std::string planner_name = runway_end_name(idents[i]);
      const std::string& name = planner_name.empty() ? idents[i] : planner_name;
      end.bind(1, ids[i]).bind(2, name).bind(3, std::string_view(i ? "S" : "P"));
      // Columns 4 to 14, from the threshold offset to the touchdown lights, get the same constants
      // for each end: open to takeoff and landing, no pattern, no lights.
      for (int c = 4; c <= 8; ++c) end.bind(c, std::int64_t{0});
      end.bind(9, std::int64_t{1}).bind(10, std::int64_t{1}).bind(11, std::string_view("N"));
      for (int c = 12; c <= 14; ++c) end.bind(c, std::int64_t{0});
      // Looked up by the same name the row carries, so the keys of the ILS map must use that
      // spelling too.
      const auto ils = ils_of_end_.find({a.ident, name});
      if (ils != ils_of_end_.end()) end.bind(15, ils->second), ++f.ends_with_ils;
      else end.bind_null(15);
      end.bind(16, std::fmod(r.heading_deg + (i ? 180.0 : 0.0), 360.0)).bind(17, alt);
      // Brings the secondary's heading back under 360: a runway of heading 250 gives 430, written
      // as 70. A primary heading of 360 becomes 0 here, while the runway row keeps 360.
      end.bind(18, at[i].lon).bind(19, at[i].lat);
      run(end);
      // Where a name comes twice, both ends get rows but both maps keep the first id, so starts
      // and the ILS refer to that one.
      f.ends.emplace(name, ids[i]);
      end_ids_.emplace(EndKey{a.ident, name}, ids[i]);
    }
    const std::optional<std::string> surface = code_of(CodeTable::surface, r.surface);
    BatchedInsert& runway = s_->runway;
    runway.bind(1, next_runway_++).bind(2, airport_id).bind(3, ids[0]).bind(4, ids[1]);
    bind_opt(runway, 5, surface);
    runway.bind(6, feet(r.length_m)).bind(7, feet(r.width_m)).bind(8, r.heading_deg);
    runway.bind(9, std::int64_t{0}).bind(10, std::int64_t{0}).bind(11, std::int64_t{0});
    runway.bind(12, at[0].lon).bind(13, at[0].lat).bind(14, at[1].lon).bind(15, at[1].lat);
    runway.bind(16, alt).bind(17, centre.lon).bind(18, centre.lat);
    run(runway);
    const SurfaceClass cls = surface_class(surface.value_or(""));
    // A class that is neither hard nor water counts as soft, so the three counts add up to the
    // number of runways.
    ++(cls == SurfaceClass::hard ? f.hard : cls == SurfaceClass::water ? f.water : f.soft);
  }
  // The longest runway; water runways only where there is no other.
  for (const RunwayPart& r : a.runways) {
    const bool water = surface_class(code_of(CodeTable::surface, r.surface).value_or("")) == SurfaceClass::water;
    // Needs the hard and soft counts of all the runways, hence a second loop. A 4000 metre water
    // runway is passed over beside a 600 metre grass one; of two equally long, the first stays.
    if (water && f.hard + f.soft > 0) continue;
    if (!f.longest || r.length_m > f.longest->length_m) f.longest = &r;
  }
}

void AirportRows::write_starts_and_helipads(const ExportAirport& a, std::int64_t id, Facts& f) {
  std::vector<std::pair<LonLat, std::int64_t>> helipad_starts;
  std::int64_t helipad_number = 0;
  BatchedInsert& start = s_->start;
  for (const StartPart& st : a.starts) {
    const std::optional<std::string> type = code_of(CodeTable::start_type, st.type);
    const bool helipad = type && *type == "H";
    const std::string name = helipad ? std::string() : runway_end_name(st.runway);
    const std::int64_t sid = next_start_++;
    start.bind(1, sid).bind(2, id);
    // The end ids are those write_runways left for this airport; a start whose name matches no end
    // is written with a null end.
    const auto end = f.ends.find(name);
    if (end != f.ends.end()) start.bind(3, end->second);
    else start.bind_null(3);
    bind_text(start, 4, name);
    bind_opt(start, 5, type);
    start.bind(6, st.heading_deg);
    // Helipad starts are numbered 1, 2, 3 within the airport in the order they come; other starts
    // get a null number.
    bind_opt(start, 7, helipad ? std::optional<std::int64_t>(++helipad_number) : std::nullopt);
    start.bind(8, altitude_ft(st.at, a)).bind(9, st.at.lon).bind(10, st.at.lat);
    run(start);
    f.bounds.add(lon_lat(st.at));
    if (helipad) helipad_starts.emplace_back(lon_lat(st.at), sid);
  }
  BatchedInsert& helipad = s_->helipad;
  for (const HelipadPart& h : a.helipads) {
    const LonLat at = lon_lat(h.centre);
    helipad.bind(1, next_helipad_++).bind(2, id);
    // The null stands unless a start is near enough. The first one within reach is taken, not the
    // nearest, so the order of the starts matters where pads lie close together.
    helipad.bind_null(3);
    for (const auto& [pos, sid] : helipad_starts)
      if (metres_between(at, pos) <= kHelipadStartMetres) {
        helipad.bind(3, sid);
        break;
      }
    bind_opt(helipad, 4, code_of(CodeTable::surface, h.surface));
    bind_opt(helipad, 5, code_of(CodeTable::helipad_type, h.type));
    helipad.bind(6, feet(h.length_m)).bind(7, feet(h.width_m)).bind(8, h.heading_deg);
    helipad.bind(9, std::int64_t{0}).bind(10, std::int64_t{0}).bind(11, altitude_ft(h.centre, a));
    helipad.bind(12, at.lon).bind(13, at.lat);
    run(helipad);
    f.bounds.add(at);
  }
}

void AirportRows::write_coms(const ExportAirport& a, std::int64_t id) {
  BatchedInsert& com = s_->com;
  for (const ComPart& c : a.coms) {
    com.bind(1, next_com_++).bind(2, id);
    bind_opt(com, 3, code_of(CodeTable::com, c.type));
    // A row is written whatever the frequency, while the airport's num_com counts only those above
    // zero and may be lower than the rows here.
    com.bind(4, khz(c.frequency_mhz));
    bind_text(com, 5, c.name);
    run(com);
  }
}

void AirportRows::write_parking(const ExportAirport& a, std::int64_t id, Facts& f) {
  BatchedInsert& parking = s_->parking;
  for (const ParkingPart& p : a.parkings) {
    const std::optional<std::string> type = code_of(CodeTable::parking_type, p.type);
    if (type && *type == "V") continue;  // vehicle spots are no parking for the planner
    if (type) f.count_parking(*type);
    parking.bind(1, next_parking_++).bind(2, id);
    bind_opt(parking, 3, type);
    bind_opt(parking, 4, code_of(CodeTable::push_back, p.push_back));
    bind_opt(parking, 5, code_of(CodeTable::parking_name, p.name));
    parking.bind(6, p.number);
    bind_text(parking, 7, p.airline_codes);
    // The index keeps no jetways.
    parking.bind(8, static_cast<double>(feet(p.radius_m))).bind(9, p.heading_deg).bind(10, std::int64_t{0});
    parking.bind(11, p.at.lon).bind(12, p.at.lat);
    run(parking);
    // Vehicle spots have been skipped by now, so they do not widen the rectangle.
    f.bounds.add(lon_lat(p.at));
  }
}

void AirportRows::write_taxi_paths(ExportAirport& a, std::int64_t id, Facts& f) {
  for (const TaxiPathPart& p : a.taxi_paths) {
    if (!kept_taxi_path(p)) continue;
    f.bounds.add(lon_lat(p.start.at)), f.bounds.add(lon_lat(p.end.at));
    ++f.taxi_paths;
  }
  // With no path kept, nothing is handed over and no id is used.
  if (f.taxi_paths == 0) return;
  // The list is moved away, so later steps must use the count in the facts and not the list.
  paths_.add(id, next_taxi_path_, std::move(a.taxi_paths));
  // Advances by the kept paths only. If the first id is 101 and 37 of 40 paths are kept, the next
  // airport's paths start at 138.
  next_taxi_path_ += f.taxi_paths;
}

void AirportRows::write_aprons(const ExportAirport& a, std::int64_t id, Facts& f) {
  BatchedInsert& apron = s_->apron;
  for (const ApronPart& p : a.aprons) {
    // An apron without vertices gets no row, no count and no part in the rating.
    if (p.vertices.empty()) continue;
    std::vector<LonLat> outline;
    for (const Position& v : p.vertices) outline.push_back(lon_lat(v)), f.bounds.add(lon_lat(v));
    const std::vector<std::uint8_t> blob = point_list_blob(outline);
    // The index keeps neither an apron's surface nor the record with its
    // drawing flags: without that record the planner's loader draws both.
    apron.bind(1, next_apron_++).bind(2, id).bind_null(3).bind(4, std::int64_t{1}).bind(5, std::int64_t{1});
    apron.bind_blob(6, blob.data(), blob.size());
    run(apron);
    ++f.aprons;
  }
}

void AirportRows::write_airport_row(const ExportAirport& a, const FileFacts& file, std::int64_t id, const Facts& f) {
  const std::int64_t helipads = static_cast<std::int64_t>(a.helipads.size());
  // One star each for taxiways, parking (helipads too), aprons and being an
  // add-on; the tower's star goes with a tower object, which FS2004
  // airports do not have.
  const std::int64_t rating =
      (f.taxi_paths > 0) + (f.parkings() + helipads > 0) + (f.aprons > 0) + std::int64_t{file.addon};
  BatchedInsert& s = s_->airport;
  s.bind(1, id).bind(2, a.file_id).bind(3, a.ident);
  bind_text(s, 4, a.name), bind_text(s, 5, a.city), bind_text(s, 6, a.state), bind_text(s, 7, a.country);
  bind_text(s, 8, a.region);
  for (int c = 9; c <= 12; ++c) s.bind(c, std::int64_t{0});
  // In the order of columns 13 to 17, as the loop binds them by position.
  const char* const kMainComs[] = {"TOWER", "ATIS", "AWOS", "ASOS", "UNICOM"};
  for (int i = 0; i < 5; ++i) bind_opt(s, 13 + i, lowest(a, kMainComs[i]));
  std::int64_t coms = 0;
  for (const ComPart& c : a.coms) coms += c.frequency_mhz > 0 ? 1 : 0;
  s.bind(18, std::int64_t{0}).bind(19, std::int64_t{is_military_name(a.name)}).bind(20, std::int64_t{file.addon});
  s.bind(21, coms).bind(22, f.gate).bind(23, f.ga_ramp).bind(24, f.cargo).bind(25, f.mil_cargo);
  s.bind(26, f.mil_combat).bind(27, std::int64_t{0}).bind(28, f.hard).bind(29, f.soft).bind(30, f.water);
  for (int c = 31; c <= 34; ++c) s.bind(c, std::int64_t{0});
  s.bind(35, f.ends_with_ils).bind(36, f.aprons).bind(37, f.taxi_paths).bind(38, helipads);
  s.bind(39, std::int64_t{0}).bind(40, static_cast<std::int64_t>(a.starts.size()));
  const RunwayPart* longest = f.longest;
  // Without a runway the length, width and heading are 0 and the surface is null.
  s.bind(41, longest ? feet(longest->length_m) : 0).bind(42, longest ? feet(longest->width_m) : 0);
  s.bind(43, longest ? longest->heading_deg : 0.0);
  bind_opt(s, 44, longest ? code_of(CodeTable::surface, longest->surface) : std::nullopt);
  s.bind(45, static_cast<std::int64_t>(a.runways.size()));
  bind_opt(s, 46, f.largest_ramp);
  bind_opt(s, 47, f.largest_gate);
  // The rating runs from 0 to 4: an add-on airport with taxi paths and one helipad, but no aprons
  // or parking, gets 3.
  s.bind(48, rating).bind(49, std::int64_t{0});
  bind_text(s, 50, file.local);
  bind_text(s, 51, file.name);
  s.bind(52, f.bounds.west()).bind(53, f.bounds.north()).bind(54, f.bounds.east()).bind(55, f.bounds.south());
  // The decoder writes west positive; the planner wants east positive.
  s.bind(56, a.magvar_deg ? -*a.magvar_deg : declination_at(grid_, a.at.lon, a.at.lat));
  // The tower's own altitude, where the planner's loader writes the airport's.
  if (a.tower && placeable(*a.tower))
    s.bind(57, altitude_ft(*a.tower, a)).bind(58, a.tower->lon).bind(59, a.tower->lat);
  else s.bind_null(57).bind_null(58).bind_null(59);
  s.bind(60, feet(a.at.elevation_m.value_or(0))).bind(61, a.at.lon).bind(62, a.at.lat);
  run(s);
}

void AirportRows::write_airport_files(const ExportAirport& a) {
  BatchedInsert& af = s_->airport_file;
  for (std::int64_t f : a.defining_files) {
    // Skips files that are not exported, so that a row does not name a file unknown to the export.
    // An airport defined by files 3, 7 and 9, with 7 not exported, gets two rows.
    if (!files_.count(f)) continue;
    af.bind(1, next_airport_file_++).bind(2, f).bind(3, a.ident);
    run(af);
  }
}

}  // namespace little_navmap
