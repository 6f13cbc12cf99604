#include "scenery_index/merged_airport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "fsdata/runway.h"
#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool names_ident(const std::vector<std::string>& items, std::string_view ident) {
  if (ident.empty()) return false;
  for (const std::string& item : items)
    if (iequals(trim(item), ident)) return true;
  return false;
}

bool names_frequency(const std::vector<std::string>& items, double mhz) {
  for (const std::string& item : items) {
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    if (end != item.c_str() && std::fabs(v - mhz) < 0.0005) return true;
  }
  return false;
}

std::string frequency_text(double mhz) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", mhz);
  return buffer;
}

std::string position_text(const fsdata::GeoPoint& at) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "at %.6f,%.6f", at.lat, at.lon);
  return buffer;
}

std::string joined(const std::string& a, const std::string& b) {
  return a.empty() ? b : b.empty() ? a : a + " " + b;
}

// The indices one definition's taxiway network uses of one kind (points,
// parking spots or names), renumbered densely after `base` in their order:
// equal indices stay equal and an index no element has stays dangling, but
// no index of one definition meets another definition's.
class Renumbering {
 public:
  void add(long index) { used_.push_back(index); }
  void finish(long base) {
    std::sort(used_.begin(), used_.end());
    used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
    base_ = base;
  }
  long operator()(long index) const {
    const auto at = std::lower_bound(used_.begin(), used_.end(), index);
    return base_ + static_cast<long>(at - used_.begin());
  }
  long next_base() const { return base_ + static_cast<long>(used_.size()); }

 private:
  std::vector<long> used_;
  long base_ = 0;
};

// A DeleteAirport record of a definition above the one being merged.
struct HigherDelete {
  const fsdata::AirportDelete* record;
  std::size_t definition;
};

class Merger {
 public:
  explicit Merger(MergedAirport& out) : out_(out) {}

  // Adds definition `k` (the first is in effect): its parts that no higher
  // delete removes, then its own deletes for the definitions below.
  void add(std::size_t k, fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    if (k == 0) header(a);
    keep_each(k, a.runways, m.runways, out_.origins.runways, [&](const fsdata::Runway& r) {
      const std::string ends[] = {fsdata::runway_ident(r.number, r.designator),
                                  fsdata::far_end_ident(r.number, r.designator)};
      return removal(k, r.offset, "runway", ends[0] + "/" + ends[1], [&](const fsdata::AirportDelete& d) {
        return has_word(d.all, "runways") || names_ident(d.runways, ends[0]) || names_ident(d.runways, ends[1]);
      });
    });
    keep_each(k, a.helipads, m.helipads, out_.origins.helipads, [&](const fsdata::Helipad& h) {
      return removal(k, h.offset, "helipad", joined(h.type, position_text(h.centre)),
                     [](const fsdata::AirportDelete& d) { return has_word(d.all, "helipads"); });
    });
    keep_each(k, a.coms, m.coms, out_.origins.coms, [&](const fsdata::Com& c) {
      return removal(k, c.offset, "frequency", c.type + " " + frequency_text(c.frequency),
                     [&](const fsdata::AirportDelete& d) {
                       return has_word(d.all, "frequencies") || names_frequency(d.frequencies, c.frequency);
                     });
    });
    keep_each(k, a.marks, m.marks, out_.origins.marks, [&](const fsdata::Mark& mark) {
      if (mark.kind == fsdata::MarkKind::Tower) return k != 0;  // the header's: the definition in effect's
      if (mark.kind != fsdata::MarkKind::Start) return false;
      return removal(k, mark.offset, "start", joined(mark.type, mark.runway), [&](const fsdata::AirportDelete& d) {
        return has_word(d.all, "starts") || names_ident(d.starts, mark.runway);
      });
    });
    network(k, a);
    aprons(k, a);
    keep_each(k, a.approaches, m.approaches, out_.origins.approaches, [&](const fsdata::Approach& p) {
      return removal(k, p.offset, "approach", joined(p.type, p.runway),
                     [](const fsdata::AirportDelete& d) { return has_word(d.all, "approaches"); });
    });
    if (k == 0) {
      for (const fsdata::AirportDelete& d : a.deletes) {
        m.deletes.push_back(d);
        out_.origins.deletes.push_back({k, -1});
      }
    }
    for (const fsdata::AirportDelete& d : a.deletes) higher_.push_back({&d, k});
  }

 private:
  void header(const fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    m.ident = a.ident;
    m.name = a.name;
    m.at = a.at;
    m.elevation = a.elevation;
    m.magvar = a.magvar;
    m.region = a.region;
    m.city = a.city;
    m.state = a.state;
    m.country = a.country;
    m.offset = a.offset;
  }

  // The first higher delete for which `deletes` holds, or null.
  template <typename Test>
  const HigherDelete* deleter(Test deletes) const {
    for (const HigherDelete& h : higher_)
      if (deletes(*h.record)) return &h;
    return nullptr;
  }

  // True, with the removal listed, when a higher delete removes the part.
  template <typename Test>
  bool removal(std::size_t k, std::uint64_t offset, const char* kind, std::string what, Test deletes) {
    const HigherDelete* by = deleter(deletes);
    if (!by) return false;
    out_.removed.push_back({kind, std::move(what), k, offset, by->definition, by->record->offset});
    return true;
  }

  // Moves the parts of `from` that `removed` does not take into `to`.
  template <typename T, typename Removed>
  static void keep_each(std::size_t k, std::vector<T>& from, std::vector<T>& to, std::vector<PartOrigin>& origins,
                        Removed removed) {
    for (T& part : from) {
      if (removed(part)) continue;
      to.push_back(std::move(part));
      origins.push_back({k, -1});
    }
  }

  void network(std::size_t k, fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    const fsdata::TaxiwayNetwork& n = a.network;
    const bool any = !n.points.empty() || !n.paths.empty() || !n.names.empty() || !a.parkings.empty();
    if (!any) return;
    const std::string what = std::to_string(n.points.size()) + " points, " + std::to_string(a.parkings.size()) +
                             " parking spots, " + std::to_string(n.paths.size()) + " paths, " +
                             std::to_string(n.names.size()) + " names";
    if (removal(k, a.offset, "taxiways", what,
                [](const fsdata::AirportDelete& d) { return has_word(d.all, "taxiways"); }))
      return;
    Renumbering points, parkings, names;
    for (const fsdata::TaxiwayPoint& p : n.points) points.add(p.index);
    for (const fsdata::Parking& p : a.parkings) parkings.add(p.index);
    for (const fsdata::TaxiName& t : n.names) names.add(t.index);
    for (const fsdata::TaxiwayPath& p : n.paths) {
      points.add(p.start);
      (p.type == "PARKING" ? parkings : points).add(p.end);
      if (p.name >= 0) names.add(p.name);
    }
    points.finish(next_point_);
    parkings.finish(next_parking_);
    names.finish(next_name_);
    next_point_ = points.next_base();
    next_parking_ = parkings.next_base();
    next_name_ = names.next_base();
    for (fsdata::TaxiwayPoint p : n.points) {
      out_.origins.points.push_back({k, p.index});
      p.index = points(p.index);
      m.network.points.push_back(std::move(p));
    }
    for (fsdata::Parking& p : a.parkings) {
      out_.origins.parkings.push_back({k, p.index});
      p.index = parkings(p.index);
      m.parkings.push_back(std::move(p));
    }
    for (fsdata::TaxiName t : n.names) {
      out_.origins.names.push_back({k, t.index});
      t.index = names(t.index);
      m.network.names.push_back(std::move(t));
    }
    for (fsdata::TaxiwayPath p : n.paths) {
      out_.origins.paths.push_back({k, -1});
      p.end = (p.type == "PARKING" ? parkings : points)(p.end);
      p.start = points(p.start);
      if (p.name >= 0) p.name = names(p.name);
      m.network.paths.push_back(std::move(p));
    }
    m.paths.insert(m.paths.end(), a.paths.begin(), a.paths.end());
    m.taxiway_points += a.taxiway_points;
    m.taxiway_paths += a.taxiway_paths;
    m.taxi_names += a.taxi_names;
  }

  void aprons(std::size_t k, fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    for (std::size_t i = 0; i < a.aprons.size(); ++i) {
      const std::uint64_t offset = i < a.apron_offsets.size() ? a.apron_offsets[i] : 0;
      const std::string what = "apron " + std::to_string(i) + ", " + std::to_string(a.aprons[i].size()) + " vertices";
      if (removal(k, offset, "apron", what, [](const fsdata::AirportDelete& d) { return has_word(d.all, "aprons"); }))
        continue;
      m.aprons.push_back(std::move(a.aprons[i]));
      m.apron_offsets.push_back(offset);
      out_.origins.aprons.push_back({k, static_cast<long>(i)});
    }
  }

  MergedAirport& out_;
  std::vector<HigherDelete> higher_;  // highest first
  long next_point_ = 0, next_parking_ = 0, next_name_ = 0;
};

}  // namespace

MergedAirport merge_definitions(std::vector<Definition> definitions, std::vector<fsdata::Airport> airports) {
  MergedAirport out;
  out.definitions = std::move(definitions);
  Merger merger(out);
  for (std::size_t k = 0; k < airports.size() && k < out.definitions.size(); ++k) merger.add(k, airports[k]);
  return out;
}

// The statements that read one definition's rows, in their file's order.
struct DefinitionReader::Statements {
  explicit Statements(Database& db)
      : airport(db.prepare("SELECT ident, coalesce(name, ''), coalesce(region, ''), coalesce(city, ''), "
                           "coalesce(state, ''), coalesce(country, ''), lat_deg, lon_deg, elevation_m, "
                           "coalesce(magvar_deg, 0), record_offset FROM airports WHERE airport_id = ?1")),
        runways(db.prepare("SELECT record_offset, lat_deg, lon_deg, coalesce(elevation_m, 0), heading_deg, length_m, "
                           "width_m, coalesce(surface, ''), number_word, designator_word, primary_closed, "
                           "secondary_closed, primary_offset_m, secondary_offset_m FROM runways "
                           "WHERE airport_id = ?1 ORDER BY rowid")),
        helipads(db.prepare("SELECT record_offset, coalesce(type, ''), lat_deg, lon_deg, coalesce(elevation_m, 0), "
                            "coalesce(heading_deg, 0), coalesce(length_m, 0), coalesce(width_m, 0), "
                            "coalesce(surface, '') FROM helipads WHERE airport_id = ?1 ORDER BY rowid")),
        starts(db.prepare("SELECT record_offset, coalesce(type, ''), coalesce(runway, ''), lat_deg, lon_deg, "
                          "coalesce(elevation_m, 0), coalesce(heading_deg, 0) FROM starts WHERE airport_id = ?1 "
                          "ORDER BY rowid")),
        coms(db.prepare("SELECT record_offset, type, frequency_mhz, coalesce(name, '') FROM coms "
                        "WHERE airport_id = ?1 ORDER BY rowid")),
        parkings(db.prepare("SELECT record_offset, name, number, coalesce(type, ''), lat_deg, lon_deg, "
                            "coalesce(radius_m, 0), coalesce(heading_deg, 0), coalesce(airline_codes, ''), "
                            "parking_index, coalesce(push_back, '') FROM parking_spots WHERE airport_id = ?1 "
                            "ORDER BY rowid")),
        points(db.prepare("SELECT record_offset, point_index, type, coalesce(orientation, ''), lat_deg, lon_deg "
                          "FROM taxiway_points WHERE airport_id = ?1 ORDER BY rowid")),
        paths(db.prepare("SELECT record_offset, type, start_index, end_index, width_m, coalesce(surface, ''), "
                         "coalesce(runway_number, ''), coalesce(runway_designator, ''), name_index "
                         "FROM taxiway_paths WHERE airport_id = ?1 ORDER BY rowid")),
        names(db.prepare("SELECT record_offset, name_index, name FROM taxi_names WHERE airport_id = ?1 "
                         "ORDER BY rowid")),
        aprons(db.prepare("SELECT record_offset, apron, lat_deg, lon_deg FROM apron_vertices WHERE airport_id = ?1 "
                          "ORDER BY apron, rowid")),
        approaches(db.prepare("SELECT record_offset, type, runway FROM approaches WHERE airport_id = ?1 "
                              "ORDER BY rowid")),
        marks(db.prepare("SELECT record_offset, kind, coalesce(ident, ''), coalesce(label, ''), "
                         "coalesce(runway, ''), coalesce(runway_end, ''), lat_deg, lon_deg, coalesce(elevation_m, 0), "
                         "coalesce(heading_deg, 0), coalesce(width_deg, 0), coalesce(frequency_mhz, 0), "
                         "coalesce(range_m, 0), coalesce(magvar_deg, 0), coalesce(name, '') FROM airport_marks "
                         "WHERE airport_id = ?1 ORDER BY rowid")),
        deletes(db.prepare("SELECT delete_id, record_offset, flags, deletes FROM airport_deletes "
                           "WHERE airport_id = ?1 ORDER BY rowid")),
        delete_items(db.prepare("SELECT kind, value FROM airport_delete_items WHERE delete_id = ?1 ORDER BY rowid")) {}

  Statement airport, runways, helipads, starts, coms, parkings, points, paths, names, aprons, approaches, marks,
      deletes, delete_items;
};

DefinitionReader::DefinitionReader(Database& db) : s_(std::make_unique<Statements>(db)) {}
DefinitionReader::~DefinitionReader() = default;

namespace {

std::uint64_t offset_at(const Statement& s, int column) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, s.int64(column)));
}

long index_at(const Statement& s, int column) {
  return static_cast<long>(std::clamp<std::int64_t>(s.int64(column), -1, 2147483647));
}

// Runs `row` for each row of `s` for airport `id`.
template <typename Row>
void each_row(Statement& s, std::int64_t id, Row row) {
  for (s.bind(1, id); s.step();) row(s);
  s.reset();
}

// The words of a comma-separated list.
std::vector<std::string> words_of(const std::string& list) {
  std::vector<std::string> out;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) out.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The marks an airport record holds besides its starts, by their kind word.
fsdata::MarkKind mark_kind(std::string_view word) {
  if (word == "tower") return fsdata::MarkKind::Tower;
  if (word == "ils") return fsdata::MarkKind::Ils;
  return fsdata::MarkKind::TaxiwaySign;
}

}  // namespace

fsdata::Airport DefinitionReader::read(std::int64_t id) {
  Statements& s = *s_;
  fsdata::Airport a;
  each_row(s.airport, id, [&](const Statement& r) {
    a.ident = r.text(0);
    a.name = r.text(1);
    a.region = r.text(2);
    a.city = r.text(3);
    a.state = r.text(4);
    a.country = r.text(5);
    a.at = {r.real(6), r.real(7)};
    a.elevation = r.real(8);
    a.magvar = r.real(9);
    a.offset = offset_at(r, 10);
  });
  each_row(s.runways, id, [&](const Statement& r) {
    fsdata::Runway w;
    w.offset = offset_at(r, 0);
    w.centre = {r.real(1), r.real(2)};
    w.elevation = r.real(3);
    w.heading = r.real(4);
    w.length = r.real(5);
    w.width = r.real(6);
    w.surface = r.text(7);
    w.number = r.text(8);
    w.designator = r.text(9);
    w.primary_closed = r.int64(10) != 0;
    w.secondary_closed = r.int64(11) != 0;
    w.primary_offset = r.real(12);
    w.secondary_offset = r.real(13);
    a.runways.push_back(std::move(w));
  });
  each_row(s.helipads, id, [&](const Statement& r) {
    a.helipads.push_back({{r.real(2), r.real(3)}, r.real(5), r.real(6), r.real(7), r.real(4), r.text(1), r.text(8),
                          offset_at(r, 0)});
  });
  each_row(s.starts, id, [&](const Statement& r) {
    fsdata::Mark m;
    m.kind = fsdata::MarkKind::Start;
    m.offset = offset_at(r, 0);
    m.type = r.text(1);
    m.runway = m.label = r.text(2);
    m.at = {r.real(3), r.real(4)};
    m.elevation = r.real(5);
    m.heading = r.real(6);
    a.marks.push_back(std::move(m));
  });
  each_row(s.marks, id, [&](const Statement& r) {
    fsdata::Mark m;
    m.offset = offset_at(r, 0);
    m.kind = mark_kind(r.text(1));
    m.ident = r.text(2);
    m.label = r.text(3);
    m.runway = r.text(4);
    m.end = r.text(5);
    m.at = {r.real(6), r.real(7)};
    m.elevation = r.real(8);
    m.heading = r.real(9);
    m.width = r.real(10);
    m.frequency = r.real(11);
    m.range = r.real(12);
    m.magvar = r.real(13);
    m.name = r.text(14);
    a.marks.push_back(std::move(m));
  });
  each_row(s.coms, id, [&](const Statement& r) {
    a.coms.push_back({r.real(2), r.text(1), r.text(3), offset_at(r, 0)});
  });
  each_row(s.parkings, id, [&](const Statement& r) {
    fsdata::Parking p;
    p.offset = offset_at(r, 0);
    p.base_name = r.text(1);
    p.number = index_at(r, 2);
    p.name = p.base_name + " " + std::to_string(p.number);
    p.type = r.text(3);
    p.centre = {r.real(4), r.real(5)};
    p.radius = r.real(6);
    p.heading = r.real(7);
    p.airline_codes = r.text(8);
    p.index = index_at(r, 9);
    p.push_back = r.text(10);
    a.parkings.push_back(std::move(p));
  });
  each_row(s.points, id, [&](const Statement& r) {
    a.network.points.push_back({index_at(r, 1), r.text(2), r.text(3), {r.real(4), r.real(5)}, offset_at(r, 0)});
  });
  each_row(s.paths, id, [&](const Statement& r) {
    a.network.paths.push_back({r.text(1), index_at(r, 2), index_at(r, 3), r.real(4), r.text(5), r.text(6), r.text(7),
                               index_at(r, 8), offset_at(r, 0)});
  });
  each_row(s.names, id, [&](const Statement& r) {
    a.network.names.push_back({index_at(r, 1), r.text(2), offset_at(r, 0)});
  });
  each_row(s.aprons, id, [&](const Statement& r) {
    const std::int64_t apron = r.int64(1);
    if (a.aprons.empty() || apron != static_cast<std::int64_t>(a.aprons.size()) - 1) {
      a.aprons.emplace_back();
      a.apron_offsets.push_back(offset_at(r, 0));
    }
    a.aprons.back().push_back({r.real(2), r.real(3)});
  });
  each_row(s.approaches, id, [&](const Statement& r) {
    a.approaches.push_back({r.text(1), r.text(2), offset_at(r, 0)});
  });
  each_row(s.deletes, id, [&](const Statement& r) {
    fsdata::AirportDelete d;
    d.offset = offset_at(r, 1);
    d.flags = static_cast<std::uint32_t>(r.int64(2));
    d.all = words_of(r.text(3));
    each_row(s.delete_items, r.int64(0), [&](const Statement& item) {
      const std::string kind = item.text(0);
      auto& list = kind == "runway" ? d.runways : kind == "start" ? d.starts : d.frequencies;
      list.push_back(item.text(1));
    });
    a.deletes.push_back(std::move(d));
  });
  a.taxiway_points = a.network.points.size();
  a.taxiway_paths = a.network.paths.size();
  a.taxi_names = a.network.names.size();
  return a;
}

std::optional<MergedAirport> merge_group(DefinitionReader& reader, const std::vector<Definition>& group,
                                        const std::vector<CfgExclusionEffect>& cfg) {
  std::vector<Definition> shown;
  std::vector<fsdata::Airport> airports;
  for (const Definition& d : group) {
    if (hidden_by_cfg(d, cfg)) continue;
    shown.push_back(d);
    airports.push_back(reader.read(d.airport_id));
  }
  if (shown.empty()) return std::nullopt;
  return merge_definitions(std::move(shown), std::move(airports));
}

std::optional<MergedAirport> find_merged_airport(Database& db, const std::string& ident) {
  Statement exact = db.prepare("SELECT a.ident FROM airports a JOIN files f ON f.file_id = a.file_id "
                               "JOIN areas ar ON ar.area_id = f.area_id WHERE ar.active = 1 AND "
                               "a.ident = ?1 COLLATE NOCASE ORDER BY a.ident = ?1 DESC, a.ident LIMIT 1");
  if (!exact.bind(1, ident).step()) return std::nullopt;
  const std::string found = exact.text(0);
  const std::vector<std::vector<Definition>> groups = ranked_definitions(db, &found);
  if (groups.empty()) return std::nullopt;
  DefinitionReader reader(db);
  return merge_group(reader, groups.front(), load_cfg_exclusions(db));
}

namespace {

// The index-th mark of one kind, as the checks count a kind's marks.
std::optional<std::size_t> nth_mark(const fsdata::Airport& a, fsdata::MarkKind kind, long index) {
  long seen = 0;
  for (std::size_t i = 0; i < a.marks.size(); ++i)
    if (a.marks[i].kind == kind && seen++ == index) return i;
  return std::nullopt;
}

// A list's part by its place in the list.
template <typename T>
std::optional<std::pair<PartOrigin, std::uint64_t>> at_place(const std::vector<T>& parts,
                                                             const std::vector<PartOrigin>& origins, long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= parts.size() || parts.size() != origins.size())
    return std::nullopt;
  const auto i = static_cast<std::size_t>(index);
  return std::make_pair(origins[i], parts[i].offset);
}

// A part found by its (merged) index field.
template <typename T>
std::optional<std::pair<PartOrigin, std::uint64_t>> by_index(const std::vector<T>& parts,
                                                             const std::vector<PartOrigin>& origins, long index) {
  for (std::size_t i = 0; i < parts.size() && i < origins.size(); ++i)
    if (parts[i].index == index) return std::make_pair(origins[i], parts[i].offset);
  return std::nullopt;
}

}  // namespace

std::optional<PartSource> part_source(const MergedAirport& merged, const std::string& kind, long index) {
  const fsdata::Airport& a = merged.airport;
  const MergedOrigins& o = merged.origins;
  std::optional<std::pair<PartOrigin, std::uint64_t>> found;
  if (kind == "runway") found = at_place(a.runways, o.runways, index);
  else if (kind == "helipad") found = at_place(a.helipads, o.helipads, index);
  else if (kind == "com" || kind == "frequency") found = at_place(a.coms, o.coms, index);
  else if (kind == "taxiway path") found = at_place(a.network.paths, o.paths, index);
  else if (kind == "approach") found = at_place(a.approaches, o.approaches, index);
  else if (kind == "delete") found = at_place(a.deletes, o.deletes, index);
  else if (kind == "parking") found = by_index(a.parkings, o.parkings, index);
  else if (kind == "taxiway point") found = by_index(a.network.points, o.points, index);
  else if (kind == "taxi name") found = by_index(a.network.names, o.names, index);
  else if (kind == "apron" && index >= 0 && static_cast<std::size_t>(index) < o.aprons.size())
    found = std::make_pair(o.aprons[static_cast<std::size_t>(index)],
                           a.apron_offsets.size() == o.aprons.size() ? a.apron_offsets[static_cast<std::size_t>(index)]
                                                                     : 0);
  else {
    static const std::pair<const char*, fsdata::MarkKind> kMarks[] = {
        {"start", fsdata::MarkKind::Start}, {"ils", fsdata::MarkKind::Ils},
        {"sign", fsdata::MarkKind::TaxiwaySign}, {"tower", fsdata::MarkKind::Tower}};
    for (const auto& [word, mark] : kMarks)
      if (kind == word)
        if (auto i = nth_mark(a, mark, index)) found = at_place(a.marks, o.marks, static_cast<long>(*i));
  }
  if (!found || found->first.definition >= merged.definitions.size()) return std::nullopt;
  PartSource source{merged.definitions[found->first.definition].place, found->first.index};
  source.place.record_offset = static_cast<std::int64_t>(found->second);
  return source;
}

}  // namespace scenery_index
