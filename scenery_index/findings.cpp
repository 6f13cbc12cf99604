#include "scenery_index/findings.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "airport_checks/checks.h"
#include "scenery_index/library_rules.h"
#include "scenery_index/merged_airport.h"
#include "scenery_index/row_batch.h"
#include "scenery_index/schema.sql.h"

namespace scenery_index {

AirportChecker default_checker() { return &airport_checks::check_airport; }

namespace {

// Calls work(i) for every i below n on up to `threads` threads: the
// helpers start at once, this thread joins them in finish() (it may do
// something else first).  A thread the system refuses leaves its share to
// the others; finish() throws the first exception a call threw, once all
// have ended.  Helpers still running when it is dropped unfinished (an
// exception on this thread) are waited for.
class SharedWork {
 public:
  SharedWork(std::size_t n, unsigned threads, std::function<void(std::size_t)> work) : n_(n), work_(std::move(work)) {
    // Room first: a vector that grew while helpers run could fail and drop
    // them unjoined.
    helpers_.reserve(threads > 1 ? std::min<std::size_t>(threads - 1, n) : 0);
    for (unsigned t = 1; t < threads && t < n; ++t) {
      try {
        helpers_.emplace_back([this] { take(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~SharedWork() {
    for (std::thread& h : helpers_) h.join();
  }
  SharedWork(const SharedWork&) = delete;
  SharedWork& operator=(const SharedWork&) = delete;

  void finish() {
    take();
    for (std::thread& h : helpers_) h.join();
    helpers_.clear();
    if (failed_) std::rethrow_exception(failed_);
  }

 private:
  void take() {
    for (std::size_t i; (i = next_.fetch_add(1)) < n_;) {
      try {
        work_(i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failed_lock_);
        if (!failed_) failed_ = std::current_exception();
      }
    }
  }

  const std::size_t n_;
  const std::function<void(std::size_t)> work_;
  std::atomic<std::size_t> next_{0};
  std::exception_ptr failed_;
  std::mutex failed_lock_;
  std::vector<std::thread> helpers_;
};

// What every merged airport's inputs share: the content level, the rules
// and the Exclude= lines of the active areas.  A change to any of them
// checks every airport again.
std::string shared_inputs(Database& db) {
  std::string text = "level " + std::to_string(kContentLevel) + "\nrules";
  for (const airport_checks::Rule* rule : airport_checks::all_rules()) text += std::string(" ") + rule->info.id;
  for (const airport_checks::RuleInfo& rule : library_rules()) text += std::string(" ") + rule.id;
  Statement s = db.prepare(
      "SELECT ar.position || ' ' || ar.layer || ' ' || c.line || ' ' || c.north_lat_deg || ' ' || c.west_lon_deg "
      "|| ' ' || c.south_lat_deg || ' ' || c.east_lon_deg || ' ' || c.categories FROM cfg_exclusions c "
      "JOIN areas ar ON ar.area_id = c.area_id WHERE ar.active = 1 ORDER BY ar.position, c.line");
  while (s.step()) text += "\n" + s.text(0);
  return text;
}

// A file's size and time: a definition's record changes only with them.
std::unordered_map<std::string, std::string> file_stamps(Database& db) {
  std::unordered_map<std::string, std::string> out;
  Statement s = db.prepare("SELECT path, size_bytes || ' ' || mtime_ns FROM files");
  while (s.step()) out.emplace(s.text(0), s.text(1));
  return out;
}

// The digest of what one ident's merged airport is built from.
std::string inputs_of(const std::vector<Definition>& group,
                      const std::unordered_map<std::string, std::string>& stamps, const std::string& shared) {
  std::string text = shared;
  for (const Definition& d : group) {
    const auto stamp = stamps.find(d.place.path);
    text += "\n" + d.place.path + " " + (stamp == stamps.end() ? "" : stamp->second) + " " +
            std::to_string(d.place.layer) + " " + std::to_string(d.place.area_order) + " " +
            std::to_string(d.place.record_offset) + (d.stock ? " stock" : "");
  }
  return digest_hex(text);
}

std::map<std::string, std::string> stored_inputs(Database& db) {
  std::map<std::string, std::string> out;
  Statement s = db.prepare("SELECT ident, inputs FROM merged_airports");
  while (s.step()) out.emplace(s.text(0), s.text(1));
  return out;
}

// Writes one merged airport's findings in place of those it had, many
// rows at a time: the findings get their ids here, from one past the
// largest, as the database would give them, so that their elements can
// name them before they are written.  The rows go in the order their keys
// ask (airports, findings, elements); finish() writes what is left.
class FindingsWriter {
 public:
  explicit FindingsWriter(Database& db)
      : drop_(db.prepare("DELETE FROM merged_airports WHERE ident = ?1")),
        airports_(db, "merged_airports (ident, inputs, errors, warnings, notes)", 5),
        findings_(db, "findings (finding_id, ident, rule, severity, text, lat_deg, lon_deg)", 7),
        elements_(db, "finding_elements (finding_id, kind, merged_index, element_index, record_offset, path)", 6) {
    Statement largest = db.prepare("SELECT coalesce(max(finding_id), 0) FROM findings");
    largest.step();
    next_id_ = largest.int64(0) + 1;
  }

  void drop(const std::string& ident) {
    finish();
    drop_.bind(1, ident).step();
    drop_.reset();
  }

  // `known`: the ident has rows to replace.  `sources`: those of the
  // findings' elements, in their order.
  void write(const std::string& ident, const std::string& inputs, const std::vector<airport_checks::Finding>& found,
             const std::vector<std::optional<PartSource>>& sources, bool known) {
    if (known) drop(ident);
    std::int64_t counts[3] = {};
    for (const airport_checks::Finding& f : found) ++counts[static_cast<int>(f.severity)];
    airports_.bind(1, ident).bind(2, inputs).bind(3, counts[0]).bind(4, counts[1]).bind(5, counts[2]).end_row();
    std::size_t next = 0;
    for (const airport_checks::Finding& f : found) {
      const std::int64_t id = next_id_++;
      finding_rows_.bind(1, id).bind(2, ident).bind(3, f.rule);
      finding_rows_.bind(4, std::string_view(airport_checks::severity_word(f.severity)));
      finding_rows_.bind(5, f.text).bind(6, f.at.lat).bind(7, f.at.lon).end_row();
      for (const airport_checks::Element& e : f.elements)
        add_element(id, e, next < sources.size() ? sources[next++] : std::nullopt);
    }
    if (finding_rows_.rows() + element_rows_.rows() >= kHeld) finish();
  }

  void finish() {
    airports_.flush();
    findings_.write(finding_rows_);
    finding_rows_.clear();
    elements_.write(element_rows_);
    element_rows_.clear();
  }

 private:
  static constexpr std::size_t kHeld = 4096;  // rows of findings and elements held before they are written

  void add_element(std::int64_t finding, const airport_checks::Element& e, const std::optional<PartSource>& source) {
    element_rows_.bind(1, finding).bind(2, e.kind).bind(3, std::int64_t{e.index});
    element_rows_.bind(4, std::int64_t{source ? source->index : -1});
    element_rows_.bind(5, source ? source->place.record_offset : static_cast<std::int64_t>(e.offset));
    if (source) element_rows_.bind(6, source->place.path);
    else element_rows_.bind_null(6);
    element_rows_.end_row();
  }

  Statement drop_;
  RowBatch airports_, findings_, elements_;
  RowValues finding_rows_{7}, element_rows_{6};
  std::int64_t next_id_ = 1;
};

}  // namespace

namespace {

Place with_offset(Place place, std::int64_t record_offset) {
  place.record_offset = record_offset;
  return place;
}

// The sources of the findings' elements in the merged airport, in their order.
std::vector<std::optional<PartSource>> element_sources(const MergedAirport& merged,
                                                       const std::vector<airport_checks::Finding>& found) {
  std::vector<std::optional<PartSource>> out;
  for (const airport_checks::Finding& f : found)
    for (const airport_checks::Element& e : f.elements) out.push_back(part_source(merged, e.kind, e.index));
  return out;
}

}  // namespace

LoneCheck check_alone(const AirportChecker& check, fsdata::Airport airport) {
  std::vector<Definition> one(1);
  std::vector<fsdata::Airport> airports;
  airports.push_back(as_stored(std::move(airport)));
  const MergedAirport merged = merge_definitions(std::move(one), std::move(airports));
  LoneCheck out;
  out.findings = check(merged.airport);
  out.sources = element_sources(merged, out.findings);
  add_library_findings(merged, out.findings, out.sources);
  return out;
}

namespace {

// The stored inputs of `idents` (of every ident checked, when null).
std::map<std::string, std::string> stored_inputs(Database& db, const std::set<std::string>* idents) {
  if (!idents) return stored_inputs(db);
  std::map<std::string, std::string> out;
  Statement s = db.prepare("SELECT inputs FROM merged_airports WHERE ident = ?1");
  for (const std::string& ident : *idents) {
    if (s.bind(1, ident).step()) out.emplace(ident, s.text(0));
    s.reset();
  }
  return out;
}

// The ranked definitions of `idents` (of every ident, when null).
std::vector<std::vector<Definition>> groups_of(Database& db, const std::set<std::string>* idents) {
  if (!idents) return ranked_definitions(db);
  std::vector<std::vector<Definition>> out;
  for (const std::string& ident : *idents)
    for (std::vector<Definition>& group : ranked_definitions(db, &ident)) out.push_back(std::move(group));
  return out;
}

}  // namespace

bool check_changed_airports(Database& db, const AirportChecker& check, CheckRun& run, CheckScope scope) {
  const std::string shared = digest_hex(shared_inputs(db));
  Statement last = db.prepare("SELECT value FROM library WHERE key = 'checked_with'");
  const bool same_checks = last.step() && last.text(0) == shared;
  if (!scope.library_changed && same_checks) return true;
  db.prepare("INSERT OR REPLACE INTO library (key, value) VALUES ('checked_with', ?1)").bind(1, shared).step();
  // A few idents are looked up one by one; many, or a change of the rules,
  // go through every ident.
  constexpr std::size_t kFewIdents = 2000;
  const std::set<std::string>* only =
      same_checks && scope.idents && scope.idents->size() <= kFewIdents ? scope.idents : nullptr;
  const std::unordered_map<std::string, std::string> stamps = file_stamps(db);
  std::map<std::string, std::string> stored = stored_inputs(db, only);
  const std::vector<CfgExclusionEffect> cfg = load_cfg_exclusions(db);
  DefinitionReader reader(db);
  FindingsWriter writer(db);
  // The groups whose inputs changed, with their new inputs.
  const std::vector<std::vector<Definition>> groups = groups_of(db, only);
  struct Changed {
    const std::vector<Definition>* group;
    std::string inputs;
    bool known;
    LoneCheck* lone;  // the group's definition checked alone, when it has one and no other
  };
  std::vector<Changed> changed;
  std::unordered_set<std::int64_t> ids;  // the definitions to read
  for (const std::vector<Definition>& group : groups) {
    std::string inputs = inputs_of(group, stamps, shared);
    const auto known = stored.find(group.front().ident);
    const bool was_checked = known != stored.end();
    const bool same = was_checked && known->second == inputs;
    if (was_checked) stored.erase(known);
    if (same) continue;
    auto lone = group.size() == 1 && !hidden_by_cfg(group.front(), cfg) ? scope.alone.find(group.front().airport_id)
                                                                          : scope.alone.end();
    if (lone != scope.alone.end() && !lone->second.checked) lone = scope.alone.end();  // kept, not checked
    changed.push_back({&group, std::move(inputs), was_checked, lone == scope.alone.end() ? nullptr : &lone->second});
    if (changed.back().lone) continue;
    for (const Definition& d : group) {
      const auto kept = scope.alone.find(d.airport_id);
      if (kept != scope.alone.end() && kept->second.definition) {
        reader.provide(d.airport_id, std::move(*kept->second.definition));
        kept->second.definition.reset();
      } else {
        ids.insert(d.airport_id);
      }
    }
  }
  // Many definitions are read a table at a time.
  constexpr std::size_t kPreloadFrom = 2000;
  if (ids.size() >= kPreloadFrom) reader.preload(ids);
  // A batch at a time: merged from the database and written on this
  // thread, checked on every thread, so the airports in memory stay few.
  // A batch holds this many airports to merge, and the lone ones between
  // them (they have their findings).
  constexpr std::size_t kBatch = 64;
  constexpr std::size_t kNone = SIZE_MAX;
  struct Batch {
    std::size_t first = 0, n = 0;  // in changed
    std::vector<MergedAirport> merged;
    std::vector<std::size_t> merged_at;  // each group's place in merged, or kNone
    std::vector<std::vector<airport_checks::Finding>> found;
  };
  const auto merge_batch = [&](std::size_t first) {
    Batch b;
    b.first = first;
    for (std::size_t to_merge = 0; first + b.n < changed.size() && to_merge < kBatch; ++b.n)
      to_merge += changed[first + b.n].lone ? 0 : 1;
    b.merged_at.assign(b.n, kNone);
    for (std::size_t i = 0; i < b.n; ++i) {
      const Changed& c = changed[first + i];
      if (c.lone) continue;
      std::optional<MergedAirport> m = merge_group(reader, *c.group, cfg);
      if (!m) continue;
      b.merged_at[i] = b.merged.size();
      b.merged.push_back(std::move(*m));
    }
    b.found.assign(b.merged.size(), {});
    return b;
  };
  const auto write_batch = [&](Batch& b) {
    for (std::size_t i = 0; i < b.n; ++i) {
      const Changed& c = changed[b.first + i];
      ++run.checked;
      const std::string& ident = c.group->front().ident;
      if (c.lone) {
        for (std::optional<PartSource>& source : c.lone->sources)
          if (source) source->place = with_offset(c.group->front().place, source->place.record_offset);
        writer.write(ident, c.inputs, c.lone->findings, c.lone->sources, c.known);
      } else if (b.merged_at[i] != kNone) {
        const MergedAirport& m = b.merged[b.merged_at[i]];
        std::vector<airport_checks::Finding>& f = b.found[b.merged_at[i]];
        std::vector<std::optional<PartSource>> sources = element_sources(m, f);
        add_library_findings(m, f, sources);
        writer.write(ident, c.inputs, f, sources, c.known);
      } else {
        // Every definition hidden by an Exclude= line: nothing to check.
        writer.write(ident, c.inputs, {}, {}, c.known);
      }
    }
  };
  // The helpers check a batch while this thread writes the one before and
  // merges the one after.
  const auto start_checks = [&](Batch& b) {
    return std::make_unique<SharedWork>(b.merged.size(), scope.threads,
                                        [&check, &b](std::size_t k) { b.found[k] = check(b.merged[k].airport); });
  };
  auto batch = std::make_unique<Batch>(merge_batch(0));
  std::unique_ptr<SharedWork> checks = start_checks(*batch);
  while (batch->n > 0) {
    if (scope.cancel && scope.cancel->load()) return false;
    auto next = std::make_unique<Batch>(merge_batch(batch->first + batch->n));
    checks->finish();
    std::unique_ptr<SharedWork> next_checks = start_checks(*next);
    write_batch(*batch);
    checks = std::move(next_checks);
    batch = std::move(next);
  }
  checks->finish();
  // What is left was checked before and is defined no more.
  for (const auto& [ident, inputs] : stored) {
    writer.drop(ident);
    ++run.dropped;
  }
  writer.finish();
  return true;
}

namespace {

std::vector<CheckedAirport> checked_airports(Database& db, const char* where_order) {
  Statement s = db.prepare(
      (std::string("SELECT ident, errors, warnings, notes FROM merged_airports WHERE ") + where_order).c_str());
  std::vector<CheckedAirport> out;
  while (s.step()) out.push_back({s.text(0), s.int64(1), s.int64(2), s.int64(3)});
  return out;
}

// Findings read with their elements, in the order they were written.
std::vector<StoredFinding> read_findings(Database& db, const std::string* ident) {
  const std::string sql = std::string("SELECT finding_id, ident, rule, severity, text, lat_deg, lon_deg ") +
                          "FROM findings" + (ident ? " WHERE ident = ?1" : "") + " ORDER BY ident, finding_id";
  Statement s = db.prepare(sql.c_str());
  if (ident) s.bind(1, *ident);
  Statement elements = db.prepare("SELECT kind, merged_index, element_index, record_offset, coalesce(path, '') "
                                  "FROM finding_elements WHERE finding_id = ?1 ORDER BY rowid");
  std::vector<StoredFinding> out;
  while (s.step()) {
    StoredFinding f{s.text(1), s.text(2), s.text(3), s.text(4), s.real(5), s.real(6), {}};
    for (elements.bind(1, s.int64(0)); elements.step();)
      f.elements.push_back({elements.text(0), static_cast<long>(elements.int64(1)),
                            static_cast<long>(elements.int64(2)), elements.int64(3), elements.text(4)});
    elements.reset();
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace

ChecksReport find_checks_report(Database& db) {
  ChecksReport r;
  Statement count = db.prepare("SELECT count(*) FROM merged_airports");
  count.step();
  r.airports = static_cast<std::size_t>(count.int64(0));
  r.with_errors = checked_airports(db, "errors > 0 ORDER BY errors DESC, ident");
  r.with_warnings = checked_airports(db, "errors = 0 AND warnings > 0 ORDER BY warnings DESC, ident");
  Statement rules = db.prepare(
      "SELECT rule, severity, count(*), count(DISTINCT ident) FROM findings GROUP BY rule, severity "
      "ORDER BY CASE severity WHEN 'error' THEN 0 WHEN 'warning' THEN 1 ELSE 2 END, count(*) DESC, rule");
  while (rules.step()) r.by_rule.push_back({rules.text(0), rules.text(1), rules.int64(2), rules.int64(3)});
  return r;
}

std::vector<StoredFinding> findings_of(Database& db, const std::string& ident) { return read_findings(db, &ident); }

std::vector<StoredFinding> all_findings(Database& db) { return read_findings(db, nullptr); }

}  // namespace scenery_index
