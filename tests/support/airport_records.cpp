/*
 * Builds the bytes of airport records and of the records inside them, as input for tests. Each
 * builder writes its fields in order into a body and passes it to `nested`, which puts the id and
 * size in front. Finished records can therefore go into the list of a record that holds them. The
 * order and width of the writes are the layout, so changing one moves all that follows.
 * `point_along` stands apart and only computes positions.
 */
#include "tests/support/airport_records.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr std::uint32_t kNameRecordId = 0x19;

std::uint32_t u32_size(std::size_t n) { return static_cast<std::uint32_t>(n); }

// u16 id, u32 size (filled in from the body), then the body.
Bytes nested(std::uint32_t id, const Bytes& body) {
  // The size includes the 6 bytes of id and size themselves: a body of 10 bytes gives 16.
  Bytes b;
  b.u16(id).u32(u32_size(6 + body.size())).append(body);
  return b;
}

Bytes joined(const std::vector<Bytes>& parts) {
  Bytes b;
  for (const Bytes& p : parts) b.append(p);
  return b;
}

// Longitude goes first, although LatLon names latitude first. Returns `b` so that the altitude can
// be chained on.
Bytes& position(Bytes& b, LatLon p) { return b.u32(pack_lon(p.lon)).u32(pack_lat(p.lat)); }

// A negative count means the true number of items. Any other value is written as it is, so a test
// can claim 5 items and supply 2.
std::uint16_t list_count(int count, std::size_t n) {
  return static_cast<std::uint16_t>(count < 0 ? n : static_cast<std::size_t>(count));
}

}  // namespace

Bytes airport_name_record(const std::string& name) { return nested(kNameRecordId, Bytes().text(name)); }

Bytes airport_record(const AirportFields& a) {
  if (a.delete_airport.size() > 1) throw std::invalid_argument("at most one DeleteAirport before the name");
  Bytes body;  // from offset 6
  body.zeros(6);
  position(body, a.position).s32(a.alt_mm);
  // Without a tower the same 12 bytes are written as zeros, so the fields behind keep their
  // offsets.
  if (a.tower)
    position(body, a.tower_position).s32(a.tower_alt_mm);
  else
    body.zeros(12);
  body.f32(a.magvar).u32(pack_ident(a.ident, 0x41)).zeros(4).u32(a.services);
  // The name record always stands between the optional DeleteAirport and the other subrecords.
  body.append(joined(a.delete_airport)).append(airport_name_record(a.name)).append(joined(a.subrecords));
  return nested(a.record_id, body);
}

Bytes other_generation_airport_record(std::uint32_t id, const Bytes& body) { return nested(id, body); }

Bytes runway_record(const RunwayFields& r) {
  Bytes body;
  body.u16(r.surface).u8(r.number).u8(r.designator).zeros(2).zeros(8);
  position(body, r.center).s32(r.alt_mm);
  body.f32(r.length).f32(r.width).f32(r.heading).f32(r.pattern_altitude);
  body.u16(r.markings).u8(r.lights).u8(r.pattern).append(joined(r.nested));
  return nested(0x04, body);
}

// The caller gives the id, so one builder serves several records of the same layout. The VASI,
// approach lights and legs builders do the same.
Bytes runway_extension_record(const RunwayExtensionFields& e) {
  return nested(e.id, Bytes().u16(e.surface).f32(e.length).f32(e.width));
}

Bytes vasi_record(const VasiFields& v) {
  return nested(v.id, Bytes().u16(v.type).f32(v.bias_x).f32(v.bias_z).f32(v.spacing).f32(v.pitch));
}

Bytes approach_lights_record(const ApproachLightsFields& a) {
  return nested(a.id, Bytes().u8(a.flags).u8(a.strobes));
}

Bytes start_record(const StartFields& s) {
  Bytes body;
  // Type in the high four bits, designator in the low four: type 1 with designator 2 gives 0x12.
  body.u8(s.number).u8(s.type << 4 | (s.designator & 0x0F));
  position(body, s.position).s32(s.alt_mm).f32(s.heading);
  return nested(0x11, body);
}

Bytes helipad_record(const HelipadFields& h) {
  Bytes body;
  body.u8(h.surface).u8(h.kind).zeros(4);
  position(body, h.position).s32(h.alt_mm).f32(h.length).f32(h.width).f32(h.heading);
  return nested(0x26, body);
}

Bytes com_record(const ComFields& c) {
  return nested(0x12, Bytes().u16(c.type).s32(c.frequency_hz).text(c.name));
}

Bytes taxiway_points_record(const std::vector<TaxiwayPointFields>& points, int count) {
  Bytes body;
  body.u16(list_count(count, points.size()));
  for (const TaxiwayPointFields& p : points) {
    body.u8(p.type).u8(p.orientation).zeros(2);
    position(body, p.position);
  }
  return nested(0x1A, body);
}

Bytes taxiway_parkings_record(const std::vector<TaxiwayParkingFields>& parkings, int count) {
  Bytes body;
  body.u16(list_count(count, parkings.size()));
  for (const TaxiwayParkingFields& p : parkings) {
    // Two packed fields. Push back 2 with name 12 gives 0x8C, and number 5 with type 3 gives
    // 0x0053. The number has 12 bits, so 4095 is the highest.
    body.u8(p.push_back << 6 | (p.name & 0x3F)).u16(p.number << 4 | (p.type & 0x0F));
    // Entries vary in length, by 4 bytes for each airline code, so a reader needs this count to
    // find the next one.
    body.u8(u32_size(p.airline_codes.size())).f32(p.radius).f32(p.heading);
    position(body, p.position);
    for (const std::string& code : p.airline_codes) {
      // Checked first because 4 - size() is unsigned and would wrap to a huge count. "AAL" gets
      // one zero.
      if (code.size() > 4) throw std::invalid_argument("airline code longer than 4 characters");
      body.text(code).zeros(4 - code.size());
    }
  }
  return nested(0x1B, body);
}

Bytes taxiway_paths_record(const std::vector<TaxiwayPathFields>& paths, int count) {
  Bytes body;
  body.u16(list_count(count, paths.size()));
  for (const TaxiwayPathFields& p : paths) {
    // The end index keeps 12 bits and the designator takes the four above: end 0x123 with
    // designator 2 gives 0x2123.
    body.u16(p.start).u16((p.end & 0x0FFF) | p.designator << 12);
    // The type shares its byte with two flags and must stay below 0x20. Type 1 with both flags
    // gives 0x61.
    body.u8(p.type | (p.draw_surface ? 0x20 : 0) | (p.draw_detail ? 0x40 : 0)).u8(p.number_or_name);
    body.u8(p.lines).u8(p.surface).f32(p.width).s32(p.weight_limit).zeros(4);
  }
  return nested(0x1C, body);
}

Bytes taxi_names_record(const std::vector<std::string>& names, int count) {
  Bytes body;
  body.u16(list_count(count, names.size()));
  for (const std::string& n : names) {
    if (n.size() > 8) throw std::invalid_argument("taxi name longer than 8 characters");
    body.text(n).zeros(8 - n.size());
  }
  return nested(0x1D, body);
}

Bytes apron_record(std::uint32_t surface, const std::vector<LatLon>& vertices) {
  Bytes body;
  body.u8(surface).u16(u32_size(vertices.size()));
  for (LatLon v : vertices) position(body, v);
  return nested(0x37, body);
}

Bytes apron_follower_record(std::uint32_t flags) { return nested(0x30, Bytes().u8(0).u8(flags)); }

Bytes apron_edge_lights_record(const std::vector<LatLon>& vertices) {
  Bytes body;
  // The count sits between zero bytes, and the vertices start at offset 24 of the record: 6 of
  // header and 18 here.
  body.zeros(2).u16(u32_size(vertices.size())).zeros(14);
  for (LatLon v : vertices) position(body, v);
  return nested(0x31, body);
}

// Type 2 gives 66, the same value that transition_record passes for its DME ident.
std::uint32_t pack_fix(std::uint32_t type, const std::string& ident) { return pack_ident(ident, 64 + type); }

Bytes legs_record(std::uint32_t id, const std::vector<LegFields>& legs) {
  Bytes body;
  body.u16(u32_size(legs.size()));
  // Each leg takes 44 bytes: four single bytes, four u32 and six floats.
  for (const LegFields& l : legs) {
    body.u8(l.type).u8(l.altitude_descriptor).u8(l.turn).u8(l.flags);
    body.u32(l.fix).u32(pack_region(l.fix_region)).u32(l.recommended).u32(pack_region(l.recommended_region));
    body.f32(l.theta).f32(l.rho).f32(l.course).f32(l.time_or_distance).f32(l.altitude1).f32(l.altitude2);
  }
  return nested(id, body);
}

Bytes transition_record(const TransitionFields& t) {
  Bytes body;
  body.u8(t.type).u8(0).u32(t.fix).u32(pack_region(t.fix_region)).f32(t.altitude);
  // These 16 bytes exist only for type 2. In other types the nested records follow the altitude
  // directly.
  if (t.type == 2)
    body.u32(pack_ident(t.dme_ident, 66)).u32(pack_region(t.dme_region)).s32(t.radial).f32(t.distance);
  body.append(joined(t.nested));
  return nested(0x2C, body);
}

Bytes approach_record(const ApproachFields& a) {
  Bytes body;
  // Type in the low four bits, designator above it, overlay in the top bit: type 4, designator 1
  // and overlay give 0x94.
  body.u8(a.suffix).u8(a.runway).u8(a.type | a.designator << 4 | (a.gps_overlay ? 0x80 : 0)).zeros(3);
  body.u32(a.fix).u32(pack_region(a.fix_region)).f32(a.altitude).f32(a.heading).f32(a.missed_altitude);
  body.append(joined(a.nested));
  return nested(0x24, body);
}

Bytes delete_airport_record(const DeleteAirportFields& d) {
  Bytes body;
  // All the counts come before the lists, one byte for each list, and the lists follow in the same
  // order with 4 bytes an entry.
  body.u16(d.flags).u8(u32_size(d.runways.size())).u8(u32_size(d.starts.size()));
  body.u8(u32_size(d.frequencies.size())).u8(0);
  for (const DeleteRunwayFields& r : d.runways) body.u8(r.surface).u8(r.number).u8(0).u8(r.designator << 4);
  for (const DeleteStartFields& s : d.starts) body.u8(s.number).u8(s.designator).u8(s.type).u8(0);
  // The type takes the top four bits and the frequency the other 28: type 1 with 118000000 Hz
  // gives 0x17088980.
  for (const DeleteFrequencyFields& f : d.frequencies) body.u32(f.type << 28 | (f.frequency_hz & 0x0FFFFFFF));
  return nested(0x33, body);
}

// Follows a great circle on a sphere. Bearing and positions are in degrees, with 0 as north and 90
// as east, and the distance is in the unit of kRadius. From the equator, a distance of about
// 111130.56 at bearing 0 gives latitude 1.
LatLon point_along(LatLon from, double bearing, double distance) {
  constexpr double kRad = 0.01745329251993889;
  constexpr double kRadius = 6367311.808279064484;
  double d = distance / kRadius;
  double lat1 = from.lat * kRad;
  double lon1 = from.lon * kRad;
  double b = bearing * kRad;
  double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(b));
  double lon2 = lon1 + std::atan2(std::sin(b) * std::sin(d) * std::cos(lat1), std::cos(d) - std::sin(lat1) * std::sin(lat2));
  // The longitude is not brought back into -180 to 180, so a path east from 179.9 can end above
  // 180.
  return {lat2 / kRad, lon2 / kRad};
}
