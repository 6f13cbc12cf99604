#include "little_navmap/airports.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "fsdata/runway.h"
#include "scenery_index/answers.h"
#include "scenery_index/merged_airport.h"
#include "vexor/platform/platform.h"

namespace little_navmap {

using scenery_index::Database;
using scenery_index::Definition;
using scenery_index::DefinitionReader;
using scenery_index::MergedAirport;
using scenery_index::Statement;
using scenery_index::Transaction;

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

// What every reader shares, only read: the groups in their order, the
// definitions' rows and the cfg exclusions.
struct Plan {
  std::vector<std::vector<Definition>> groups;
  std::unordered_map<std::int64_t, HeaderRow> headers;
  std::vector<scenery_index::CfgExclusionEffect> cfg;
};

// The export airport of a group, or nothing.
std::optional<ExportAirport> group_airport(DefinitionReader& reader, const Plan& plan,
                                           const std::vector<Definition>& group) {
  const std::optional<MergedAirport> merged = scenery_index::merge_group(reader, group, plan.cfg);
  if (!merged) return std::nullopt;
  const auto header = plan.headers.find(merged->definitions.front().airport_id);
  if (header == plan.headers.end()) return std::nullopt;
  ExportAirport a = export_airport(*merged, header->second);
  for (const Definition& d : group) {
    const auto row = plan.headers.find(d.airport_id);
    if (row == plan.headers.end()) continue;
    std::vector<std::int64_t>& files = a.defining_files;
    const std::int64_t file = row->second.file_id;
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return a;
}

// Groups are read a chunk at a time, each chunk by one reader.
constexpr std::size_t kChunkGroups = 64;
// Readers besides the caller's thread by default: reading is most of an
// airport's cost, and four keep up with the writing.
constexpr unsigned kMostReaders = 4;
// Chunks read ahead of the one handed over, by reader: bounds the memory.
constexpr std::size_t kChunksAhead = 2;

std::vector<ExportAirport> read_chunk(DefinitionReader& reader, const Plan& plan, std::size_t chunk) {
  std::vector<ExportAirport> out;
  const std::size_t end = std::min(plan.groups.size(), (chunk + 1) * kChunkGroups);
  for (std::size_t g = chunk * kChunkGroups; g < end; ++g)
    if (std::optional<ExportAirport> a = group_airport(reader, plan, plan.groups[g])) out.push_back(std::move(*a));
  return out;
}

// Readers on connections of their own read the chunks ahead, reader k the
// chunks k, k + n, k + 2n ...; the caller's thread takes them in order.
// Each connection reads in a transaction of its own, begun while the
// caller's is open: the index's rollback journal lets no writer commit
// while a reader holds its lock, so every connection sees the same index.
class ChunkReaders {
 public:
  ChunkReaders(const Plan& plan, std::vector<std::unique_ptr<Database>> connections)
      : plan_(plan), chunks_((plan.groups.size() + kChunkGroups - 1) / kChunkGroups), slots_(chunks_) {
    const std::size_t n = connections.size();
    try {
      for (std::size_t k = 0; k < n; ++k)
        threads_.emplace_back([this, k, n, db = std::move(connections[k])] { read_every(*db, k, n); });
    } catch (...) {
      stop();  // the threads started so far
      throw;
    }
  }
  ~ChunkReaders() { stop(); }
  ChunkReaders(const ChunkReaders&) = delete;
  ChunkReaders& operator=(const ChunkReaders&) = delete;

  std::size_t chunks() const { return chunks_; }

  // Chunk `c`, waited for; rethrows what its reader met.
  std::vector<ExportAirport> take(std::size_t c) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return slots_[c].ready; });
    Slot slot = std::move(slots_[c]);
    taken_ = c + 1;
    lock.unlock();
    changed_.notify_all();
    if (slot.failure) std::rethrow_exception(slot.failure);
    return std::move(slot.airports);
  }

 private:
  struct Slot {
    bool ready = false;
    std::vector<ExportAirport> airports;
    std::exception_ptr failure;
  };

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void read_every(Database& db, std::size_t k, std::size_t n) {
    std::exception_ptr failure;
    std::optional<Transaction> view;
    std::optional<DefinitionReader> reader;
    try {
      view.emplace(db, Transaction::read);
      reader.emplace(db);
    } catch (...) {
      failure = std::current_exception();
    }
    for (std::size_t c = k; c < chunks_; c += n) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || c < taken_ + n * kChunksAhead; });
        if (stopped_) return;
      }
      Slot slot;
      slot.failure = failure;
      if (!failure) {
        try {
          slot.airports = read_chunk(*reader, plan_, c);
        } catch (...) {
          failure = slot.failure = std::current_exception();
        }
      }
      slot.ready = true;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[c] = std::move(slot);
      }
      changed_.notify_all();
    }
  }

  const Plan& plan_;
  const std::size_t chunks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::size_t taken_ = 0;
  bool stopped_ = false;
  std::vector<std::thread> threads_;
};

// Connections of their own to the index for `readers` readers, fewer when
// there are fewer chunks; none when the index cannot be opened again (the
// caller's thread then reads alone).
std::vector<std::unique_ptr<Database>> reader_connections(Database& db, unsigned readers, std::size_t chunks) {
  std::vector<std::unique_ptr<Database>> out;
  const std::size_t wanted = std::min<std::size_t>(readers, chunks);
  scenery_index::Database::Options options;
  options.read_only = true;
  for (std::size_t k = 0; k < wanted; ++k) {
    std::string error;
    std::unique_ptr<Database> c = Database::open(db.file(), "", options, error);
    if (!c) break;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

// The CPUs this process may run on, as the scan's pool counts them.
unsigned default_readers() {
  const unsigned cores = platform_usable_cpus();
  return std::min(cores > 1 ? cores - 1 : 0, kMostReaders);
}

void each_export_airport(Database& db, const std::function<void(ExportAirport&)>& take, unsigned readers) {
  Plan plan{scenery_index::ranked_definitions(db), header_rows(db), scenery_index::load_cfg_exclusions(db)};
  const std::size_t chunks = (plan.groups.size() + kChunkGroups - 1) / kChunkGroups;
  std::vector<std::unique_ptr<Database>> connections = reader_connections(db, readers, chunks);
  if (connections.empty()) {
    // One ident at a time, each definition read through the index's
    // indexes: the library is never in memory at once.
    DefinitionReader reader(db);
    for (const std::vector<Definition>& group : plan.groups)
      if (std::optional<ExportAirport> a = group_airport(reader, plan, group)) take(*a);
    return;
  }
  ChunkReaders pool(plan, std::move(connections));
  for (std::size_t c = 0; c < pool.chunks(); ++c)
    for (ExportAirport& a : pool.take(c)) take(a);
}

std::vector<ExportAirport> read_export_airports(Database& db, unsigned readers) {
  std::vector<ExportAirport> out;
  each_export_airport(db, [&](ExportAirport& a) { out.push_back(std::move(a)); }, readers);
  return out;
}

}  // namespace little_navmap
