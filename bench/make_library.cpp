// Writes a scenery library shaped like a full FS2004 installation, for
// timing the library index: make_library DIR [--scale F].
//
// DIR gets a scenery.cfg (CR LF) with about a hundred areas and their
// folders: the world and terrain areas hold BGL files of other kinds
// only; twelve regional areas hold the stock facility files, from a
// handful of airports to a few hundred each, beside their object files;
// the add-on areas hold files of one airport or a few, some of them
// standing in for a stock airport (the same ident, often with a
// DeleteAirport record and an exclusion rectangle over the stock
// objects), some defined a third time.  A few add-on files are made for a
// later simulator generation and a few are damaged.  Some areas are named
// by absolute Windows folders, one is inactive, and a few carry Exclude=
// lines over generated airports.
//
// Everything comes from a fixed seed: a second run writes the same
// bytes.  Files of other kinds get a real header and 4 KiB of content;
// the rest of their size is a hole, so a library of 1.5 GB takes a few
// tens of megabytes of disk.  --scale multiplies the file and airport
// counts (not the areas), so a test can write a small library quickly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/airport_layout.h"
#include "bench/planted_errors.h"
#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/generation_file.h"
#include "tests/support/navaid_records.h"
#include "tests/support/scenery_records.h"

namespace {

namespace fs = std::filesystem;

// --- Deterministic choices ------------------------------------------------

using layout::Rng;

constexpr std::uint64_t kSeed = 0x5CE7E2004ull;

double g_scale = 1.0;

// What the airports' taxiway networks hold, for the summary.
struct NetworkTotals {
  long points = 0, parkings = 0, paths = 0;
  std::size_t most_points = 0;
} g_network;

// A count of the library at scale 1, scaled, and never below `least`.
int scaled(int count, int least = 0) {
  return std::max(least, static_cast<int>(std::llround(count * g_scale)));
}

// Splits `total` into parts in proportion to `weights`; every part gets at
// least one while there are enough.
std::vector<int> split_count(int total, const std::vector<std::uint64_t>& weights) {
  const int n = static_cast<int>(weights.size());
  std::vector<int> parts(weights.size(), 0);
  if (n == 0) return parts;
  int left = total;
  if (total >= n) {
    std::fill(parts.begin(), parts.end(), 1);
    left -= n;
  }
  std::uint64_t sum = 0;
  for (std::uint64_t w : weights) sum += w;
  int given = 0;
  for (int i = 0; i < n; ++i) {
    int share = static_cast<int>(static_cast<std::uint64_t>(left) * weights[static_cast<std::size_t>(i)] / sum);
    parts[static_cast<std::size_t>(i)] += share;
    given += share;
  }
  for (int i = 0; given < left; i = (i + 1) % n, ++given) ++parts[static_cast<std::size_t>(i)];
  return parts;
}

// --- The world: regions, airports ----------------------------------------

struct Region {
  const char* folder;  // under Scenery
  const char* title;
  char letter;         // first letter of its idents
  const char* icao_region;
  const char* country;
  double south, north, west, east;
};

constexpr Region kRegions[] = {
    {"NAMC", "North America Central", 'K', "K4", "United States", 30, 48, -105, -85},
    {"NAME", "North America East", 'C', "CY", "Canada", 42, 55, -85, -60},
    {"NAMW", "North America West", 'P', "K1", "United States", 32, 49, -124, -105},
    {"EURN", "Europe North", 'E', "ES", "Sweden", 54, 69, 5, 30},
    {"EURE", "Europe East", 'U', "UU", "Russia", 44, 60, 25, 60},
    {"EURW", "Europe West", 'L', "LF", "France", 36, 54, -9, 15},
    {"AFRI", "Africa", 'F', "FA", "South Africa", -34, 30, -15, 45},
    {"ASIA", "Asia", 'Z', "ZB", "China", 10, 50, 70, 140},
    {"OCEN", "Oceania", 'Y', "YM", "Australia", -43, -12, 114, 153},
    {"SAME", "South America East", 'S', "SB", "Brazil", -33, 0, -60, -35},
    {"SAMW", "South America West", 'R', "SC", "Chile", -45, -5, -80, -65},
    {"CARB", "Caribbean", 'M', "MM", "Mexico", 15, 30, -105, -62},
};
constexpr int kRegionCount = static_cast<int>(sizeof kRegions / sizeof kRegions[0]);

const char* const kNameStarts[] = {"Bel", "Mar", "Ston", "Ash", "Riv", "Elm", "Lake", "Glen", "Port",
                                   "Wood", "Hill", "Brook", "Red", "Oak", "Fair", "Green", "North", "Sal"};
const char* const kNameEnds[] = {"ton", "ville", "field", "burg", "dale", "ford", "mouth", "wick", "haven", "more"};
const char* const kKinds[] = {"Regional", "Municipal", "Intl", "Airstrip", "County", "Airpark"};
// Names as they are stored: code page 1252 bytes and '&' among them.
const char* const kOddNames[] = {"S\xE3o Jos\xE9", "Pine & Oak", "K\xF6nigsfeld", "Sainte-Ad\xE8le"};

struct Airport {
  std::string ident;
  std::string name;
  std::string city;
  LatLon position;
  int size = 0;  // 0 small, 1 medium, 2 large
  float heading = 0;
  std::int32_t alt_mm = 0;
  int region = 0;
};

// A short ident from a number: the first letter, then three or four more.
std::string ident_of(char first, int n) {
  std::string text(1, first);
  const int letters = n < 26 * 26 * 26 ? 3 : 4;
  for (int i = 0; i < letters; ++i) {
    text += static_cast<char>('A' + n % 26);
    n /= 26;
  }
  return text;
}

Airport make_airport(Rng& rng, int region, const std::string& ident) {
  const Region& r = kRegions[region];
  Airport a;
  a.ident = ident;
  a.region = region;
  // One draw per statement: the operands of + are evaluated in no fixed
  // order, and every compiler must draw the same names.
  if (rng.one_in(150)) {
    a.city = kOddNames[rng.below(std::size(kOddNames))];
  } else {
    a.city = kNameStarts[rng.below(std::size(kNameStarts))];
    a.city += kNameEnds[rng.below(std::size(kNameEnds))];
  }
  a.name = a.city + " " + kKinds[rng.below(std::size(kKinds))];
  a.position = {rng.real(r.south, r.north), rng.real(r.west, r.east)};
  std::uint64_t roll = rng.below(100);
  a.size = roll < 5 ? 2 : roll < 30 ? 1 : 0;
  a.heading = static_cast<float>(rng.below(360)) + 0.5f;
  a.alt_mm = static_cast<std::int32_t>(rng.below(1500)) * 1000;
  return a;
}

// --- Records of one airport ------------------------------------------------

// What a facility file holds, section by section.
struct Facility {
  NameListRecord names;
  std::vector<Bytes> airports, vors, ndbs, markers, waypoints, objects, exclusions;
};

const ObjectId kHangar{0x0a1b2c3d, 0x4e5f6071, 0x8293a4b5, 0xc6d7e8f9};
const ObjectId kFuelTruck{0x11223344, 0x55667788, 0x99aabbcc, 0xddeeff00};

std::uint32_t runway_number(float heading) {
  std::uint32_t n = static_cast<std::uint32_t>(heading / 10.0f + 0.5f) % 36;
  return n == 0 ? 36 : n;
}

std::int32_t com_frequency(Rng& rng) { return 118000000 + 25000 * static_cast<std::int32_t>(rng.below(760)); }

struct RunwayPlace {
  LatLon center;
  float heading;
};

// One runway for a small field, two for a medium one, three for a large one.
std::vector<RunwayPlace> runways_of(const Airport& a) {
  std::vector<RunwayPlace> runways{{a.position, a.heading}};
  if (a.size >= 1)
    runways.push_back({point_along(a.position, a.heading + 90.0, 700.0), std::fmod(a.heading + 60.0f, 360.0f)});
  if (a.size >= 2) runways.push_back({point_along(a.position, a.heading - 90.0, 900.0), a.heading});
  return runways;
}

// The airport's layout: the library's own draws first, in the order they
// have always been made (so every later airport stays where it was), then
// the rest from a generator seeded by the ident and `purpose`.
struct LaidOut {
  layout::Layout layout;
  float magvar = 0;
};

LaidOut lay_out(Rng& rng, const Airport& a, std::uint64_t purpose) {
  const layout::Plane plane(a.position);
  layout::Plan plan{.size = a.size, .heading = a.heading};
  for (const RunwayPlace& r : runways_of(a)) plan.runways.push_back({plane.at(r.center), r.heading});
  const int coms = 1 + a.size + (a.size == 2);
  for (int i = 0; i < coms; ++i) plan.com_hz.push_back(com_frequency(rng));
  if (a.size == 2)
    for (int i = 0; i < 8; ++i) plan.gate_airline.push_back(rng.one_in(2));
  plan.helipad = a.size == 2 && rng.one_in(3);
  plan.helipad_at = plane.at(point_along(a.position, 70.0, 600.0));
  const float magvar = 360.0f - static_cast<float>(rng.below(20));
  Rng own(layout::seed_of(a.ident, purpose));
  LaidOut laid{layout::make_layout(plan, own), magvar};
  // A layout the generator's own checks fault is our bug: the library
  // promises clean airports where nothing was planted.
  const std::vector<std::string> faults = layout::layout_faults(laid.layout);
  if (!faults.empty()) throw std::logic_error("the layout of " + a.ident + " is not clean: " + faults.front());
  g_network.points += static_cast<long>(laid.layout.points.size());
  g_network.parkings += static_cast<long>(laid.layout.parkings.size());
  g_network.paths += static_cast<long>(laid.layout.paths.size());
  g_network.most_points = std::max(g_network.most_points, laid.layout.points.size());
  return laid;
}

AirportFields fields_of(const Airport& a, const LaidOut& laid) {
  return {.ident = a.ident, .name = a.name, .position = a.position, .alt_mm = a.alt_mm, .tower = a.size > 0,
          .tower_position = point_along(a.position, a.heading + 70.0, 400.0), .tower_alt_mm = a.alt_mm + 25000,
          .magvar = laid.magvar, .services = a.size > 0 ? 0x80003000u : 0u,
          .subrecords = layout::layout_records(laid.layout, layout::Plane(a.position), a.alt_mm)};
}

// Layouts of stock airports and of add-ons differ: the purpose seeds them.
constexpr std::uint64_t kStockLayout = 1, kAddonLayout = 2, kModelSeed = 3, kPlantSeed = 4;

AirportFields airport_fields(Rng& rng, const Airport& a, std::uint64_t purpose = kStockLayout) {
  return fields_of(a, lay_out(rng, a, purpose));
}

// The navaids that serve an airport: an ILS on a large one's main runway
// with its outer marker, now and then a VOR-DME, an NDB, an intersection.
void add_navaids(Rng& rng, const Airport& a, Facility& f) {
  const char* region = kRegions[a.region].icao_region;
  const std::string tail = a.ident.substr(1);
  if (a.size == 2) {
    const LatLon at = point_along(a.position, a.heading, 2000.0);
    f.vors.push_back(ils_record({.flags = 0x1C, .lat = at.lat, .lon = at.lon, .alt_mm = a.alt_mm,
                                 .frequency_hz = 108100000 + 50000 * static_cast<std::int32_t>(rng.below(80)),
                                 .range_m = 50000.0f, .ident = "I" + tail, .region = region, .heading = a.heading,
                                 .width = 5.0f, .gs_lat = at.lat, .gs_lon = at.lon, .gs_alt_mm = a.alt_mm,
                                 .gs_range_m = 50000.0f, .gs_pitch = 3.0f, .dme_lat = at.lat, .dme_lon = at.lon,
                                 .dme_alt_mm = a.alt_mm, .dme_range_m = 50000.0f, .name = "ILS"}));
    const LatLon outer = point_along(a.position, a.heading + 180.0, 8000.0);
    f.markers.push_back(marker_record({.heading_byte = static_cast<std::uint32_t>(a.heading / 360.0f * 255.0f),
                                       .kind = 2, .lat = outer.lat, .lon = outer.lon, .alt_mm = a.alt_mm,
                                       .ident_word = pack_ident(tail.substr(0, 2), 0x47),
                                       .region_word = pack_region(region)}));
  }
  if (rng.one_in(4)) {
    const LatLon vor = point_along(a.position, 45.0, 5000.0);
    f.vors.push_back(vor_record({.kind = 2, .flags = 0x11, .lat = vor.lat, .lon = vor.lon, .alt_mm = a.alt_mm,
                                 .frequency_hz = 108000000 + 50000 * static_cast<std::int32_t>(rng.below(200)),
                                 .range_m = 74000, .ident = tail, .region = region, .name = a.city,
                                 .dme_lat = vor.lat, .dme_lon = vor.lon, .dme_alt_mm = a.alt_mm,
                                 .dme_range_m = 74000.0f}));
  }
  if (a.size < 2 && rng.one_in(3)) {
    const LatLon ndb = point_along(a.position, 200.0, 6000.0);
    f.ndbs.push_back(ndb_record({.kind = 1, .frequency_hz = 200000 + 1000 * static_cast<std::int32_t>(rng.below(300)),
                                 .lat = ndb.lat, .lon = ndb.lon, .alt_mm = a.alt_mm, .range_m = 46000.0f,
                                 .ident = tail.substr(0, 2), .region = region, .name = a.city}));
  }
  if (a.size > 0) {
    const LatLon fix = point_along(a.position, 300.0, 9000.0);
    f.waypoints.push_back(waypoint_record({.kind = 2, .lat = fix.lat, .lon = fix.lon, .ident = "W" + tail,
                                           .region = region}));
  }
}

// Objects about a stock airport, within 600 m of it: an exclusion
// rectangle over the airport hides them all.
void add_objects(Rng& rng, const Airport& a, Facility& f) {
  if (a.size == 0) return;
  auto at = [&a](double bearing, double distance, std::uint16_t heading = 0) {
    const LatLon p = point_along(a.position, bearing, distance);
    return ObjectPlacement{.lat = p.lat, .lon = p.lon, .heading = heading};
  };
  f.objects.push_back(windsock(at(160.0, 500.0), {.pole_height = 6.0f, .sock_length = 3.5f, .pole_red = 255,
                                                  .pole_green = 255, .pole_blue = 255, .sock_red = 255,
                                                  .sock_green = 128, .lighted = 1}));
  f.objects.push_back(library_object(at(a.heading + 90.0, 350.0, 0x2E00), {.id = kHangar, .scale = 1.0f}));
  if (a.size == 2) {
    f.objects.push_back(library_object(at(a.heading + 95.0, 330.0), {.id = kFuelTruck, .scale = 1.0f}));
    f.objects.push_back(generic_building(at(a.heading + 80.0, 450.0, static_cast<std::uint16_t>(rng.next())),
                                         {.scale = 1.0f, .shape = 4,
                                          .block = {30, 20, 1, 6, 1, 1, 2, 12, 4, 3, 2, 3, 2, 1, 1, 4, 1, 1}}));
  }
}

// A rectangle of about 2 km over the airport, hiding every stock object.
Bytes exclusion_over(const Airport& a) {
  const double lon = 0.01 / std::max(std::cos(a.position.lat * 3.141592653589793 / 180.0), 0.2);
  return exclusion_record({.flags = 0x08, .lat_min = a.position.lat - 0.01, .lat_max = a.position.lat + 0.01,
                           .lon_min = a.position.lon - lon, .lon_max = a.position.lon + lon});
}

// Deletes what the stock airport of the same ident has: everything, or
// its runways, starts and first frequency (`com`, when it has one) one by
// one; `single` says which.
Bytes delete_for(Rng& rng, const Airport& stock, const layout::Com* com, bool& single) {
  single = !rng.one_in(2);
  if (!single) return delete_airport_record({.flags = 0x20 | 0x40 | 0x08 | 0x80});
  DeleteAirportFields d;
  const std::vector<RunwayPlace> runways = runways_of(stock);
  for (std::size_t i = 0; i < runways.size(); ++i) {
    const std::uint32_t number = runway_number(runways[i].heading);
    const std::uint32_t designator = layout::runway_designator(stock.size, i);
    d.runways.push_back({.surface = stock.size == 0 ? 1u : 4u, .number = number, .designator = designator});
    d.starts.push_back({.number = number, .designator = designator, .type = 1});
  }
  if (com) d.frequencies.push_back({.type = com->type, .frequency_hz = static_cast<std::uint32_t>(com->hz)});
  return delete_airport_record(d);
}

// The name list: the file's region and country, its cities, and one index
// entry per airport pointing into the sorted lists.
void fill_names(const std::vector<Airport>& airports, Facility& f) {
  if (airports.empty()) return;
  const Region& r = kRegions[airports.front().region];
  f.names.regions = {r.icao_region};
  f.names.countries = {r.country};
  f.names.states = {r.title};
  for (const Airport& a : airports) {
    f.names.cities.push_back(a.city);
    f.names.airports.push_back(a.name);
  }
  for (auto* list : {&f.names.cities, &f.names.airports}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  for (const Airport& a : airports) {
    auto city = std::lower_bound(f.names.cities.begin(), f.names.cities.end(), a.city) - f.names.cities.begin();
    f.names.index.push_back({.city = static_cast<std::uint32_t>(city), .ident = pack_ident(a.ident, 0x41)});
  }
}

// Appends the records of one section when there are any.
struct SectionPlan {
  std::uint32_t type;
  const std::vector<Bytes>* records;
};

std::vector<std::uint8_t> facility_bytes(const Facility& f) {
  const SectionPlan plans[] = {{0x03, &f.airports}, {0x13, &f.vors},      {0x17, &f.ndbs},
                               {0x18, &f.markers},  {0x22, &f.waypoints}, {kSceneryObjectSection, &f.objects}};
  int sections = f.names.index.empty() ? 0 : 1;
  for (const SectionPlan& p : plans) sections += !p.records->empty();
  sections += !f.exclusions.empty();
  BglBuilder bgl(sections);
  if (!f.names.index.empty()) bgl.add_section(0x27, {Subsection({name_list_record(f.names)})});
  for (const SectionPlan& p : plans)
    if (!p.records->empty()) bgl.add_section(p.type, {Subsection(*p.records)});
  // One exclusion rectangle per subsection, as the simulator's files have them.
  std::vector<Subsection> exclusions;
  for (const Bytes& e : f.exclusions) exclusions.push_back(Subsection({e}));
  if (!exclusions.empty()) bgl.add_section(kExclusionSection, exclusions);
  return bgl.build();
}

// --- The library on disk ---------------------------------------------------

struct Totals {
  int areas = 0, active_areas = 0, cfg_excludes = 0;
  long files = 0, facility_files = 0, later_generation = 0, damaged = 0;
  long airports = 0, stock_airports = 0, redefined = 0, deletes = 0, exclusions = 0;
  long object_libraries = 0, models = 0, planted = 0;
  std::uint64_t facility_bytes = 0, other_bytes = 0, model_bytes = 0;
};

class LibraryWriter {
 public:
  explicit LibraryWriter(fs::path root) : root_(std::move(root)) {}

  void facility(const fs::path& relative, const std::vector<std::uint8_t>& bytes) {
    write(relative, bytes.data(), bytes.size(), bytes.size());
    ++totals.files;
    ++totals.facility_files;
    totals.facility_bytes += bytes.size();
  }

  // A BGL of another kind: `head` then zeros up to `size`; past the first
  // 4 KiB the file is a hole.
  void other(const fs::path& relative, const std::vector<std::uint8_t>& head, std::uint64_t size) {
    write(relative, head.data(), std::min<std::uint64_t>(head.size(), size), size);
    ++totals.files;
    totals.other_bytes += size;
  }

  void text(const fs::path& relative, const std::string& text) {
    write(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), text.size());
  }

  Totals totals;

 private:
  void write(const fs::path& relative, const std::uint8_t* data, std::size_t length, std::uint64_t size) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
      if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    }
    if (size > length) fs::resize_file(path, size);
  }

  fs::path root_;
};

// The header of a BGL of another kind, with 4 KiB of content behind it.
// Each fails the facility check its own way: another mark, an older
// layout, or too short for a header at all.
std::vector<std::uint8_t> other_head(Rng& rng, std::uint64_t size) {
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, 4096)));
  for (std::uint8_t& b : head) b = static_cast<std::uint8_t>(rng.next() >> 56);
  if (head.size() < 20) return head;
  static const std::uint32_t kMarks[] = {0x0B2C0D04, 0x00000000, 0x19920201};
  const std::uint32_t mark = kMarks[rng.below(std::size(kMarks))];
  head[0] = mark == 0x19920201 ? 0x00 : 0x01;  // the older layout has neither byte 0 nor byte 1 set to 1
  head[1] = mark == 0x19920201 ? 0x00 : 0x02;
  for (int i = 0; i < 4; ++i) head[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(mark >> (8 * i));
  return head;
}

// Sizes spread evenly over powers of two: most files a few KiB, some
// hundreds of KiB, a few MiB; `big` in a hundred are in the MiB range.
std::uint64_t other_size(Rng& rng, int big, int medium) {
  const std::uint64_t roll = rng.below(1000);
  if (roll < 2) return 20 + rng.below(30);  // shorter than a header
  const std::uint64_t pct = roll / 10;
  const int octave = pct < static_cast<std::uint64_t>(big)                 ? rng.between(19, 21)
                     : pct < static_cast<std::uint64_t>(big + medium) ? rng.between(15, 18)
                                                                      : rng.between(10, 14);
  const std::uint64_t low = std::uint64_t{1} << octave;
  return low + rng.below(low);
}

struct Area {
  std::string title;
  std::string local;  // as scenery.cfg names it
  fs::path folder;    // where its scenery folder is, under the library
  bool active = true;
  bool required = false;
  std::vector<std::string> excludes;
};

struct OtherMix {
  const char* stem;
  int big, medium;  // percentages
};

// `count` files of other kinds into the area's scenery folder.
void write_others(LibraryWriter& out, Rng& rng, const Area& area, int count, const OtherMix& mix) {
  for (int i = 0; i < count; ++i) {
    const std::uint64_t size = other_size(rng, mix.big, mix.medium);
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d.%s", mix.stem, i, rng.one_in(5) ? "BGL" : "bgl");
    out.other(area.folder / "scenery" / name, other_head(rng, size), size);
  }
}

// --- The library's parts ---------------------------------------------------

class Library {
 public:
  Library(fs::path root) : out_(std::move(root)) {}

  void write() {
    write_base_areas();
    write_regions();
    write_addons();
    write_kept_runways_truth();
    write_planted();
    out_.text("planted_errors.tsv", truth_);
    out_.text("scenery.cfg", cfg_text());
  }

  const Totals& totals() {
    out_.totals.areas = static_cast<int>(areas_.size());
    for (const Area& a : areas_) {
      out_.totals.active_areas += a.active;
      out_.totals.cfg_excludes += static_cast<int>(a.excludes.size());
    }
    return out_.totals;
  }

 private:
  Area& add_area(std::string title, std::string local, fs::path folder) {
    Area& area = areas_.emplace_back();
    area.title = std::move(title);
    area.local = std::move(local);
    area.folder = std::move(folder);
    return area;
  }

  // The world, terrain and city areas: files of other kinds only.
  void write_base_areas() {
    Area& world = add_area("Default Terrain", "scenery\\world", "Scenery/World");
    world.required = true;
    write_others(out_, rng_, world, scaled(1500), {"wld", 5, 30});
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 10; ++column) {
        char code[8];
        std::snprintf(code, sizeof code, "%02d%02d", row, column + 1);
        Area& a = add_area(std::string("Terrain ") + code, std::string("Scenery\\") + code,
                           fs::path("Scenery") / code);
        write_others(out_, rng_, a, scaled(200), {"mesh", 3, 27});
      }
    static const char* const kCities[] = {"Chicago", "Seattle", "Paris", "London", "Tokyo", "Sydney", "Rio", "Cairo"};
    for (const char* city : kCities) {
      Area& a = add_area(std::string(city) + " City", std::string("Scenery\\Cities\\") + city,
                         fs::path("Scenery") / "Cities" / city);
      write_others(out_, rng_, a, scaled(100), {"obj", 1, 14});
    }
  }

  // Twelve regions: the stock facility files, from one airport to a few
  // hundred each, and their object files.
  void write_regions() {
    const std::vector<int> per_region =
        split_count(scaled(23000, kRegionCount), std::vector<std::uint64_t>(kRegionCount, 1));
    for (int r = 0; r < kRegionCount; ++r) {
      const Region& region = kRegions[r];
      Area& area = add_area(std::string(region.title), std::string("Scenery\\") + region.folder,
                            fs::path("Scenery") / region.folder);
      std::vector<std::uint64_t> weights(static_cast<std::size_t>(scaled(25, 1)));
      for (std::uint64_t& w : weights) w = 1 + rng_.below(20) * rng_.below(20) * rng_.below(20);
      const std::vector<int> per_file = split_count(per_region[static_cast<std::size_t>(r)], weights);
      for (std::size_t k = 0; k < per_file.size(); ++k) {
        std::vector<Airport> airports;
        for (int i = 0; i < per_file[k]; ++i) {
          airports.push_back(make_airport(rng_, r, ident_of(region.letter, static_cast<int>(region_next_[r]++))));
          stock_.push_back(airports.back());
        }
        char name[32];
        std::snprintf(name, sizeof name, "APX%02d%03d.bgl", r, static_cast<int>(k));
        write_facility(area.folder / "scenery" / name, airports, {});
        out_.totals.stock_airports += static_cast<long>(airports.size());
      }
      write_others(out_, rng_, area, scaled(300), {"CVX", 1, 10});
    }
  }

  // An add-on airport: a stock one redone (same ident and place, more
  // detail, usually a DeleteAirport record), or a new field.
  struct AddonAirport {
    Airport airport;
    const Airport* replaces = nullptr;
    bool exclude = false;
  };

  AddonAirport new_addon(int region) {
    return {make_airport(rng_, region, ident_of('X', addon_next_++))};
  }

  AddonAirport redo(const Airport& stock, bool exclude) {
    AddonAirport a{stock, &stock, exclude};
    a.airport.size = std::max(stock.size, 1);
    a.airport.name = stock.name + " (add-on)";
    redone_.push_back(&stock);
    return a;
  }

  // The next stock airport no add-on has redone yet.
  const Airport* next_stock() {
    if (order_.empty()) {
      for (std::size_t i = 0; i < stock_.size(); ++i) order_.push_back(i);
      for (std::size_t i = order_.size(); i > 1; --i) std::swap(order_[i - 1], order_[rng_.below(i)]);
    }
    return cursor_ < order_.size() ? &stock_[order_[cursor_++]] : nullptr;
  }

  AddonAirport some_addon(int one_in_redone) {
    const Airport* stock = rng_.one_in(static_cast<std::uint64_t>(one_in_redone)) ? next_stock() : nullptr;
    return stock ? redo(*stock, rng_.one_in(3)) : new_addon(static_cast<int>(rng_.below(kRegionCount)));
  }

  void write_addon_file(const Area& area, const std::vector<AddonAirport>& addons) {
    std::vector<Airport> airports;
    for (const AddonAirport& a : addons) airports.push_back(a.airport);
    area_active_ = area.active;
    write_facility(area.folder / "scenery" / ("AF2_" + addons.front().airport.ident + ".bgl"), airports, addons);
    area_active_ = true;
  }

  // The add-ons that redo a stock airport with other runways and no
  // delete, where the stock runways stay: no other active add-on of the
  // ident deletes them (every add-on lies above the stock) and no
  // Exclude= line hides the lower definitions.
  void write_kept_runways_truth() {
    for (const auto& [file, ident] : kept_runways_)
      if (!stock_runways_deleted_.count(ident) && !cfg_hidden_.count(ident))
        truth("c6", "layering", "", file, "runway 0",
              "an add-on without a delete over a stock airport with a shorter runway", ident);
  }

  // The add-on areas: the common folder with hundreds of single files,
  // then packages of their own, a few named by absolute Windows folders.
  void write_addons() {
    common_ = areas_.size();
    Area& common = add_area("Addon Scenery", "Addon Scenery", "Addon Scenery");
    for (int i = 0, n = scaled(700, 1); i < n; ++i) {
      std::vector<AddonAirport> addons{some_addon(6)};
      if (rng_.one_in(4))
        for (int k = rng_.between(1, 4); k > 0; --k) addons.push_back(some_addon(6));
      write_addon_file(common, addons);
    }
    write_others(out_, rng_, common, scaled(100), {"obj", 0, 10});
    for (int p = 0; p < 17; ++p) write_package(p);
  }

  // One add-on package: its main airport redoes a stock one (every third
  // package one that another add-on redid already), then more files.
  void write_package(int p) {
    const Airport* stock = p % 3 == 0 && !redone_.empty() ? redone_[static_cast<std::size_t>(p * 37) % redone_.size()]
                                                          : next_stock();
    AddonAirport main = stock ? redo(*stock, true) : new_addon(p % kRegionCount);
    // Folder names in ASCII: on this side they are bytes, in scenery.cfg code page 1252.
    const bool ascii = std::all_of(main.airport.city.begin(), main.airport.city.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A publisher's word keeps apart two packages of one airport.
    static const char* const kPublishers[17] = {"Pro", "Freeware", "Deluxe", "X", "HD", "Classic", "Gold",
                                                "Plus", "Redux", "Lite", "Ultimate", "Scenery", "v2", "Expanded",
                                                "Reloaded", "Photoreal", "Legacy"};
    const std::string folder =
        main.airport.ident + " " + (ascii ? main.airport.city : "Field") + " " + kPublishers[p % 17];
    const bool absolute = p % 4 == 1;
    packages_.push_back(areas_.size());
    Area& area = add_area(main.airport.ident + " " + main.airport.name,
                          (absolute ? std::string(kWindowsRoot) + "\\" : std::string()) + "Addon Scenery\\" + folder,
                          fs::path("Addon Scenery") / folder);
    area.active = p != 16;
    if (p % 4 == 2) area.excludes.push_back(cfg_exclude(main.airport.position, p % 8 == 2));
    if (p % 4 == 2 && area.active) cfg_hidden_.insert(main.airport.ident);
    write_addon_file(area, {main});
    // The Exclude= line hides the stock airport: what the delete names
    // one by one, nothing below has.
    if (p % 4 == 2 && main.replaces && single_delete_)
      truth("c8", "layering", "", area.folder / "scenery" / ("AF2_" + main.airport.ident + ".bgl"), "delete 0",
            "single deletes of a stock airport that an Exclude= line of the add-on's area hides", main.airport.ident);
    for (int i = 1, n = scaled(29, 1); i < n; ++i) write_addon_file(area, {some_addon(4)});
    write_unsound_files(area, p);
    write_object_library(area, main.airport, scaled(26, 1));
    write_others(out_, rng_, area, scaled(30), {"obj", 0, 10});
  }

  // An add-on's object library: its models (a ModelData section) and the
  // library objects that place them about its airport.  Its own generator,
  // so the library's draws stay as they were.
  void write_object_library(const Area& area, const Airport& a, int models) {
    Rng rng(layout::seed_of(a.ident, kModelSeed));
    std::vector<ModelFields> list;
    std::vector<Bytes> objects;
    for (int i = 0; i < models; ++i) {
      ModelFields m;
      for (std::uint32_t& part : m.id) part = static_cast<std::uint32_t>(rng.next());
      m.bytes = model_bytes(rng);
      const LatLon at = point_along(a.position, rng.real(0, 360), rng.real(300, 900));
      objects.push_back(
          library_object({.lat = at.lat, .lon = at.lon, .heading = static_cast<std::uint16_t>(rng.next())},
                         {.id = m.id, .scale = 1.0f}));
      out_.totals.model_bytes += m.bytes.size();
      list.push_back(std::move(m));
    }
    BglBuilder bgl(2);
    bgl.add_section(kSceneryObjectSection, {Subsection(objects)});
    add_model_data_section(bgl, list);
    out_.facility(area.folder / "scenery" / ("OBJ_" + a.ident + ".bgl"), bgl.build());
    out_.totals.models += models;
    ++out_.totals.object_libraries;
  }

  // A model's bytes: a RIFF header that names an FS2004 model, then
  // content; 16 KiB to 1 MiB, most of them near the low end.
  static std::vector<std::uint8_t> model_bytes(Rng& rng) {
    const std::size_t size = (std::size_t{16384} << rng.below(7)) + rng.below(16384);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      const std::uint64_t v = rng.next();
      for (int k = 0; k < 8; ++k) bytes[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    static const char kHead[] = "RIFF....MDL9";  // the dots: the size of what follows them
    std::copy(kHead, kHead + 12, bytes.begin());
    for (int k = 0; k < 4; ++k)
      bytes[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>((size - 8) >> (8 * k));
    return bytes;
  }

  // A few files that are not sound FS2004 facility files: made for a
  // later generation, cut short, or with a section table past the end.
  void write_unsound_files(const Area& area, int p) {
    const fs::path scenery = area.folder / "scenery";
    if (p == 0) {
      out_.facility(scenery / "AF2_MIXED.bgl", mixed_generation_file(true).bytes);
    } else if (p < 3) {
      Facility f;
      AddonAirport a = new_addon(p);
      AirportFields fields = airport_fields(rng_, a.airport);
      fields.record_id = p == 1 ? 0x3C : 0x56;
      f.airports.push_back(airport_record(fields));
      fill_names({a.airport}, f);
      out_.facility(scenery / ("AF2_" + a.airport.ident + ".bgl"), facility_bytes(f));
    } else if (p < 7) {
      std::vector<std::uint8_t> bytes = sound_addon_bytes(p);
      if (p < 5) {
        bytes.resize(bytes.size() * 2 / 3);  // cut inside its records
      } else {
        // The first directory entry's table offset, past the end.
        const std::uint32_t past = static_cast<std::uint32_t>(bytes.size()) + 0x1000;
        for (int i = 0; i < 4; ++i)
          bytes[static_cast<std::size_t>(56 + 12 + i)] = static_cast<std::uint8_t>(past >> (8 * i));
      }
      out_.facility(scenery / ("AF2_DMG" + std::to_string(p) + ".bgl"), bytes);
    } else {
      return;
    }
    (p < 3 ? out_.totals.later_generation : out_.totals.damaged) += 1;
  }

  std::vector<std::uint8_t> sound_addon_bytes(int p) {
    std::vector<Airport> airports;
    for (int i = 0; i < 3; ++i) airports.push_back(new_addon(p).airport);
    Facility f;
    for (const Airport& a : airports) {
      f.airports.push_back(airport_record(airport_fields(rng_, a)));
      add_navaids(rng_, a, f);
      add_objects(rng_, a, f);
    }
    fill_names(airports, f);
    return facility_bytes(f);
  }

  // A stock file (no add-ons) or an add-on file.
  void write_facility(const fs::path& relative, const std::vector<Airport>& airports,
                      const std::vector<AddonAirport>& addons) {
    Facility f;
    single_delete_ = false;
    for (std::size_t i = 0; i < airports.size(); ++i) {
      const LaidOut laid = lay_out(rng_, airports[i], addons.empty() ? kStockLayout : kAddonLayout);
      AirportFields fields = fields_of(airports[i], laid);
      if (addons.empty() && !laid.layout.coms.empty()) stock_com_[airports[i].ident] = laid.layout.coms.front();
      const AddonAirport* addon = i < addons.size() ? &addons[i] : nullptr;
      if (addon && addon->replaces) {
        ++out_.totals.redefined;
        if (!rng_.one_in(4)) {
          const auto com = stock_com_.find(addon->replaces->ident);
          fields.delete_airport.push_back(
              delete_for(rng_, *addon->replaces, com == stock_com_.end() ? nullptr : &com->second, single_delete_));
          ++out_.totals.deletes;
          if (area_active_) stock_runways_deleted_.insert(airports[i].ident);
        } else if (addon->replaces->size != airports[i].size && area_active_) {
          kept_runways_.emplace_back(relative, airports[i].ident);
        }
        if (addon->exclude) {
          f.exclusions.push_back(exclusion_over(*addon->replaces));
          ++out_.totals.exclusions;
        }
      }
      f.airports.push_back(airport_record(fields));
      add_navaids(rng_, airports[i], f);
      if (!addon || !addon->replaces) add_objects(rng_, airports[i], f);
      ++out_.totals.airports;
    }
    fill_names(airports, f);
    out_.facility(relative, facility_bytes(f));
  }

  // Exclude= over an airport, 0.05 degrees each way, in one of the two
  // coordinate forms the simulator's own lines use.
  static std::string cfg_exclude(LatLon at, bool hemispheres) {
    const double north = at.lat + 0.05, south = at.lat - 0.05, west = at.lon - 0.05, east = at.lon + 0.05;
    char text[128];
    if (!hemispheres) {
      std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f,%.4f", north, west, south, east);
      return text;
    }
    // Degrees, minutes and seconds to a tenth, counted in whole tenths so
    // that no rounding gives 60 seconds.
    auto dms = [](double v, char positive, char negative) {
      const long long tenths = std::llround(std::fabs(v) * 36000.0);
      char part[40];
      std::snprintf(part, sizeof part, "%c%lld %lld %lld.%lld", v < 0 ? negative : positive, tenths / 36000,
                    tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
      return std::string(part);
    };
    return dms(north, 'N', 'S') + "," + dms(west, 'E', 'W') + "," + dms(south, 'N', 'S') + "," + dms(east, 'E', 'W');
  }

  std::string cfg_text() const {
    std::string t =
        "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nCache_size=100\r\n"
        "Clean_on_Exit=TRUE\r\n";
    for (std::size_t i = 0; i < areas_.size(); ++i) {
      const Area& a = areas_[i];
      char head[64];
      std::snprintf(head, sizeof head, "\r\n[Area.%03d]\r\n", static_cast<int>(i + 1));
      t += head;
      t += "Title=" + a.title + "\r\nTexture_ID=1\r\nRemote=\r\nLocal=" + a.local + "\r\nLayer=" +
           std::to_string(i + 1) + "\r\nActive=" + (a.active ? "TRUE" : "FALSE") +
           "\r\nRequired=" + (a.required ? "TRUE" : "FALSE") + "\r\n";
      for (std::size_t k = 0; k < a.excludes.size(); ++k)
        t += (k == 0 ? std::string("Exclude=") : "Exclude." + std::to_string(k + 1) + "=") + a.excludes[k] + "\r\n";
    }
    return t;
  }

  static constexpr const char* kWindowsRoot = "C:\\Program Files\\Games\\FS9";

  // --- Planted errors ---------------------------------------------------------

  // One line of planted_errors.tsv.
  void truth(const std::string& rule, const char* cause, const std::string& also, const fs::path& file,
             const std::string& where, const std::string& what, const std::string& ident = {}) {
    std::string id = ident;
    if (id.empty()) id = truth_ident_;
    if (std::string(cause) == "planted") ++out_.totals.planted;
    const layout::PlantedRule* fires = layout::planted_rule(rule);
    if (!fires) throw std::logic_error("no check is named for planted rule " + rule);
    truth_ += id + "\t" + rule + "\t" + cause + "\t" + (also.empty() ? "-" : also) + "\t" + file.generic_string() +
              "\t" + where + "\t" + what + "\t" + fires->id + "\t" + (fires->one_file ? "file" : "library") + "\n";
  }

  // A new airport for a planted error: its own ident (Q...), a place in
  // one of the regions, and the size the error needs.
  Airport planted_airport(Rng& rng, int n, int size) {
    const int region = n % kRegionCount;
    Airport a = make_airport(rng, region, ident_of('Q', n));
    a.size = size;
    return a;
  }

  // A clean layout of `a` drawn as `shape` says, its records and navaids.
  struct PlantedFile {
    Facility f;
    AirportFields fields;
    layout::Layout layout;
  };

  PlantedFile planted_file(Rng& rng, Airport& a, const layout::PlantShape& shape) {
    PlantedFile p;
    Rng own(layout::seed_of(a.ident, kPlantSeed));
    p.layout = layout::make_layout(layout::plant_plan(shape, a.heading, rng), own);
    return p;
  }

  // Writes the airport of `p` into `file`, with what the plant added.
  void write_planted_file(const fs::path& file, const Airport& a, PlantedFile& p, std::vector<Bytes> deletes) {
    p.fields = fields_of(a, {p.layout, 360.0f - 7.0f});
    if (!deletes.empty()) p.fields.delete_airport = {deletes.front()};
    p.f.airports.push_back(airport_record(p.fields));
    fill_names({a}, p.f);
    out_.facility(file, facility_bytes(p.f));
    ++out_.totals.airports;
  }

  // Every rule of the airport checks that FS2004 data can break, each in
  // an airport of its own in the common add-on area, then the rules of
  // the library view.  Their own generator: the library's draws stay as
  // they were.
  void write_planted() {
    Rng rng(kSeed ^ kPlantSeed);
    const fs::path common = areas_[common_].folder / "scenery";
    int n = 0;
    for (const layout::Plant& plant : layout::airport_plants()) {
      Airport a = planted_airport(rng, n++, plant.shape.size);
      PlantedFile p = planted_file(rng, a, plant.shape);
      std::vector<Bytes> deletes;
      const layout::Plane plane(a.position);
      layout::Site site{p.layout, a.name, deletes, p.f.vors, p.f.markers, plane, a.alt_mm, a.ident};
      const std::string where = plant.plant(site);
      const fs::path file = common / ("AF2_" + a.ident + ".bgl");
      write_planted_file(file, a, p, deletes);
      truth_ident_ = a.ident;
      truth(plant.rule, "planted", plant.also, file, where, plant.what);
    }
    write_library_plants(rng, n);
  }

  // The next stock airport no add-on redoes.
  const Airport& untouched_stock(Rng& rng) {
    for (;;) {
      const Airport& a = stock_[rng.below(stock_.size())];
      if (std::find(redone_.begin(), redone_.end(), &a) == redone_.end()) {
        redone_.push_back(&a);
        return a;
      }
    }
  }

  void write_library_plants(Rng& rng, int n) {
    const fs::path common = areas_[common_].folder / "scenery";
    const fs::path upper = areas_[packages_[5]].folder / "scenery", same = areas_[packages_[3]].folder / "scenery";
    // c6: a stock airport redone with other runways and no delete.
    {
      Airport a = untouched_stock(rng);
      a.size = 1;
      a.heading = std::fmod(a.heading + 30.0f, 360.0f);
      a.name += " (add-on)";
      PlantedFile p = planted_file(rng, a, {});
      const fs::path file = common / ("AF2_" + a.ident + ".bgl");
      write_planted_file(file, a, p, {});
      truth("c6", "planted", "", file, "runway 0",
            "an add-on with other runways over a stock airport, without a delete", a.ident);
    }
    // 55: a stock airport redone 25 NM from where it was, deleting it whole.
    {
      Airport a = untouched_stock(rng);
      a.size = 1;
      a.position = point_along(a.position, 0.0, 46300.0);
      PlantedFile p = planted_file(rng, a, {});
      const fs::path file = common / ("AF2_" + a.ident + ".bgl");
      write_planted_file(file, a, p, {delete_airport_record({.flags = 0x20 | 0x40 | 0x08 | 0x80})});
      truth("55", "planted", "", file, "airport", "an add-on 25 NM from the stock airport of its ident", a.ident);
    }
    // Two add-on files of one area define the same new airport.
    {
      Airport a = planted_airport(rng, n++, 1);
      for (const char* tail : {"", "_2"}) {
        PlantedFile p = planted_file(rng, a, {});
        write_planted_file(same / ("AF2_" + a.ident + tail + ".bgl"), a, p, {});
      }
      truth("L2", "planted", "", same / ("AF2_" + a.ident + "_2.bgl"), "airport",
            "the same airport in two add-on files of one area", a.ident);
    }
    // A file above an add-on that deletes it and brings default parking.
    {
      Airport a = planted_airport(rng, n++, 2);
      PlantedFile lower = planted_file(rng, a, {.size = 2});
      write_planted_file(common / ("AF2_" + a.ident + ".bgl"), a, lower, {});
      Airport top = a;
      top.size = 0;
      PlantedFile p = planted_file(rng, top, {.size = 0});
      const fs::path file = upper / ("AF2_" + a.ident + "_AFCAD.bgl");
      write_planted_file(file, top, p, {delete_airport_record({.flags = 0xFF})});
      truth("L1", "planted", "", file, "airport", "a file above an add-on that deletes it and has default parking only",
            a.ident);
    }
  }

  std::string truth_ = "ident\trule\tcause\talso\tfile\twhere\tplanted\tcheck\tview\n";
  std::string truth_ident_;
  std::size_t common_ = 0;
  std::vector<std::size_t> packages_;

  LibraryWriter out_;
  Rng rng_{kSeed};
  std::vector<Area> areas_;
  std::vector<Airport> stock_;
  std::vector<std::size_t> order_;
  std::size_t cursor_ = 0;
  std::vector<const Airport*> redone_;
  std::map<std::string, layout::Com> stock_com_;  // each stock airport's first frequency
  bool single_delete_ = false;  // the last facility file deleted parts of a stock airport one by one
  bool area_active_ = true;  // the area of the add-on file being written
  // What the c6 layering lines need: the add-on files without a delete
  // over a stock airport with other runways, the idents whose stock
  // runways an active add-on deletes, and those an Exclude= line hides.
  std::vector<std::pair<fs::path, std::string>> kept_runways_;
  std::set<std::string> stock_runways_deleted_, cfg_hidden_;
  std::uint64_t region_next_[kRegionCount] = {};
  int addon_next_ = 0;
};

// --- The command line ------------------------------------------------------

constexpr const char* kMark = ".make_library";

// DIR is made when missing; one that a former run wrote is emptied; any
// other folder with something in it is refused, so a wrong name cannot
// make us delete someone's files.
bool prepare(const fs::path& dir) {
  if (fs::exists(dir) && !fs::is_empty(dir)) {
    if (!fs::exists(dir / kMark)) {
      std::fprintf(stderr, "make_library: %s holds files this program did not write; give an empty folder\n",
                   dir.string().c_str());
      return false;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  }
  fs::create_directories(dir);
  std::ofstream(dir / kMark) << "written by make_library\n";
  return true;
}

std::string mib(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / 1048576.0);
  return text;
}

void report(const fs::path& dir, const Totals& t) {
  std::printf("Library:    %s\n", (dir / "scenery.cfg").string().c_str());
  std::printf("Areas:      %d (%d active), %d Exclude= lines\n", t.areas, t.active_areas, t.cfg_excludes);
  std::printf("Files:      %ld BGL files, %s (sparse)\n", t.files, mib(t.facility_bytes + t.other_bytes).c_str());
  std::printf("Facility:   %ld files, %s; %ld made for a later generation, %ld damaged\n", t.facility_files,
              mib(t.facility_bytes).c_str(), t.later_generation, t.damaged);
  std::printf("Models:     %ld in %ld object libraries, %s of the facility files\n", t.models, t.object_libraries,
              mib(t.model_bytes).c_str());
  std::printf("Other:      %ld files, %s\n", t.files - t.facility_files, mib(t.other_bytes).c_str());
  std::printf("Airports:   %ld (%ld stock); %ld redone by add-ons, %ld of them with a DeleteAirport record,"
              " %ld exclusion rectangles\n",
              t.airports, t.stock_airports, t.redefined, t.deletes, t.exclusions);
  std::printf("Taxiways:   %ld points (up to %zu at one airport), %ld parking spots, %ld paths\n", g_network.points,
              g_network.most_points, g_network.parkings, g_network.paths);
  std::printf("Planted:    %ld layout errors, each in an airport of its own, listed in %s\n", t.planted,
              (dir / "planted_errors.tsv").string().c_str());
}

int usage() {
  std::fprintf(stderr, "usage: make_library DIR [--scale F]   (F from 0.001 to 10, default 1)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return usage();
  if (argc == 4) {
    if (std::strcmp(argv[2], "--scale") != 0) return usage();
    char* end = nullptr;
    g_scale = std::strtod(argv[3], &end);
    if (*end != '\0' || !(g_scale >= 0.001 && g_scale <= 10.0)) return usage();
  }
  const fs::path dir = argv[1];
  try {
    if (!prepare(dir)) return 2;
    Library library(dir);
    library.write();
    report(dir, library.totals());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_library: %s\n", e.what());
    return 1;
  }
  return 0;
}
