#include "scenery_index/library_rules.h"

#include <algorithm>
#include <string>
#include <utility>

#include "airport_checks/cell_grid.h"
#include "airport_checks/geometry.h"
#include "fsdata/runway.h"

namespace scenery_index {

namespace {

using airport_checks::Element;
using airport_checks::Finding;
using airport_checks::RuleInfo;
using airport_checks::Severity;

constexpr double kSameStrip = 30.0;  // metres between the ends of two runways, as runways-overlaid takes them
constexpr long kStripTests = 256;    // runways of the add-on compared with one below
constexpr RuleInfo kRunwaysKept{
    "runways-kept-under-addon", Severity::warning,
    "a runway of a lower definition that no DeleteAirport record removes, at an airport whose definition in effect "
    "has runways of its own: the stock runways stay beside the add-on's",
    "not on one of the add-on's: ends over 30 m apart"};
constexpr RuleInfo kParkingWiped{
    "addon-parking-wiped", Severity::warning,
    "a file above an add-on that deletes the add-on's taxiways and leaves the airport fewer parking spots than the "
    "add-on had: a full airport record with default parking laid over it",
    "fewer spots than the add-on's"};
constexpr RuleInfo kDefinedTwice{
    "defined-twice-in-area", Severity::note,
    "one airport in two add-on files of one area: which of them wins is the order of their names", ""};
constexpr RuleInfo kVoidDelete{"delete-unmatched", Severity::note,
                               "a DeleteAirport single runway, start or frequency that no definition below has", ""};

constexpr RuleInfo kRules[] = {kRunwaysKept, kParkingWiped, kDefinedTwice, kVoidDelete};

// A finding with the sources of its elements, in their order.
struct Sourced {
  Finding finding;
  std::vector<std::optional<PartSource>> sources;
};

// An element of definition `d` of `merged`, at `offset` in its file.
void add_element(Sourced& s, const MergedAirport& merged, std::size_t d, const char* kind, long merged_index,
                 long own_index, std::uint64_t offset) {
  s.finding.elements.push_back({kind, merged_index, offset, {}});
  PartSource source{merged.definitions[d].place, own_index};
  source.place.record_offset = static_cast<std::int64_t>(offset);
  s.sources.emplace_back(std::move(source));
}

Sourced start(const RuleInfo& rule, std::string text, const MergedAirport& merged) {
  return {{rule.id, rule.severity, std::move(text), merged.airport.at, {}}, {}};
}

const std::string& file_of(const MergedAirport& merged, std::size_t d) { return merged.definitions[d].place.file_name; }

// The definition in effect's DeleteAirport records are the merged
// airport's; a lower definition's have no index there.
long merged_delete_index(std::size_t definition, std::size_t record) {
  return definition == 0 ? static_cast<long>(record) : -1;
}

// The index of the DeleteAirport record at `offset` in definition `d`,
// which the merged airport holds when `d` is the definition in effect.
long delete_index_at(const MergedAirport& merged, std::size_t d, std::uint64_t offset) {
  if (d != 0) return -1;
  const std::vector<fsdata::AirportDelete>& deletes = merged.airport.deletes;
  for (std::size_t i = 0; i < deletes.size(); ++i)
    if (deletes[i].offset == offset) return static_cast<long>(i);
  return -1;
}

// An element of the merged airport, whose source part_source finds.
void add_merged_element(Sourced& s, const MergedAirport& merged, const Element& e) {
  s.finding.elements.push_back(e);
  s.sources.push_back(part_source(merged, e.kind, e.index));
}

// A runway's two ends on the plane.
struct Ends {
  airport_checks::Vec a, b;
};

Ends ends_of(const airport_checks::Plane& plane, const fsdata::Runway& r) {
  const airport_checks::Vec c = plane.at(r.centre);
  const airport_checks::Vec half = airport_checks::heading_vector(r.heading) * (r.length / 2);
  return {c - half, c + half};
}

bool ends_meet(const Ends& p, const Ends& q) {
  auto near = [](airport_checks::Vec u, airport_checks::Vec v) { return airport_checks::length(u - v) <= kSameStrip; };
  return (near(p.a, q.a) && near(p.b, q.b)) || (near(p.a, q.b) && near(p.b, q.a));
}

// The runways of the definition in effect, on a grid; a lower runway
// whose ends meet one of theirs is runways-overlaid's to report.
class AddonStrips {
 public:
  explicit AddonStrips(const MergedAirport& merged) : merged_(merged), plane_(merged.airport.at), grid_(kSameStrip) {
    const std::vector<fsdata::Runway>& r = merged.airport.runways;
    for (std::size_t i = 0; i < r.size() && i < merged.origins.runways.size(); ++i)
      if (merged.origins.runways[i].definition == 0) {
        grid_.add(plane_.at(r[i].centre), static_cast<std::uint32_t>(i));
        any_ = true;
      }
  }
  bool any() const { return any_; }
  // Whether `lower` lies on a runway of the definition in effect; true too
  // when the crowd there is too large to tell within the budget.
  bool same_strip(const fsdata::Runway& lower) const {
    const Ends ends = ends_of(plane_, lower);
    long tests = 0;
    bool same = false;
    grid_.visit(grid_.cell_of(plane_.at(lower.centre)), 1, [&](std::uint32_t i) {
      same = ++tests > kStripTests || ends_meet(ends_of(plane_, merged_.airport.runways[i]), ends);
      return !same;
    });
    return same;
  }

 private:
  const MergedAirport& merged_;
  airport_checks::Plane plane_;
  airport_checks::CellGrid grid_;
  bool any_ = false;
};

// Runways of a lower definition stay unless a delete removes them: over
// an add-on's own runways, the stock ones are left beside them.
void runways_kept(const MergedAirport& merged, std::vector<Sourced>& out) {
  const AddonStrips addon(merged);
  if (!addon.any()) return;
  const std::vector<fsdata::Runway>& r = merged.airport.runways;
  for (std::size_t i = 0; i < r.size() && i < merged.origins.runways.size(); ++i) {
    const std::size_t d = merged.origins.runways[i].definition;
    if (d == 0 || d >= merged.definitions.size() || addon.same_strip(r[i])) continue;
    Sourced s = start(kRunwaysKept,
                      "runway " + fsdata::runway_ident(r[i].number, r[i].designator) + "/" +
                          fsdata::far_end_ident(r[i].number, r[i].designator) +
                          " of " + file_of(merged, d) + " stays beside the runways of " + file_of(merged, 0) +
                          ": no DeleteAirport record removes it",
                      merged);
    s.finding.at = r[i].centre;
    add_merged_element(s, merged, {"runway", static_cast<long>(i), r[i].offset, {}});
    out.push_back(std::move(s));
  }
}

// A higher file's delete of all taxiways takes an add-on's network: its
// parking spots go with it.  The airport is left with those of the files
// that remain; fewer than the add-on had is the sign of a full airport
// record with default parking laid over the add-on.
void parking_wiped(const MergedAirport& merged, std::vector<Sourced>& out) {
  for (const MergedRemoval& r : merged.removed) {
    if (r.kind != "taxiways" || r.parkings == 0 || r.definition >= merged.definitions.size() ||
        r.by_definition >= merged.definitions.size() || merged.definitions[r.definition].stock)
      continue;
    const std::size_t left = merged.airport.parkings.size();
    if (left >= r.parkings) continue;
    Sourced s = start(kParkingWiped,
                      file_of(merged, r.by_definition) + " deletes the taxiways of the add-on in " +
                          file_of(merged, r.definition) + ": its " + std::to_string(r.parkings) +
                          " parking spots go, and the airport keeps " + std::to_string(left),
                      merged);
    add_element(s, merged, r.by_definition, "delete", delete_index_at(merged, r.by_definition, r.by_offset), -1,
                r.by_offset);
    add_element(s, merged, r.definition, "airport", -1, -1, r.offset);
    out.push_back(std::move(s));
  }
}

// Files of one area rank by their names, an order of ours: which of two
// add-on definitions there the simulator takes is not known.
void defined_twice(const MergedAirport& merged, std::vector<Sourced>& out) {
  const std::vector<Definition>& d = merged.definitions;
  for (std::size_t i = 0; i + 1 < d.size(); ++i) {
    const Place &upper = d[i].place, &lower = d[i + 1].place;
    if (d[i].stock || d[i + 1].stock || upper.area_order != lower.area_order || upper.path == lower.path) continue;
    Sourced s = start(kDefinedTwice,
                      "defined in " + upper.file_name + " and in " + lower.file_name + " of " + upper.area_title +
                          ": " + upper.file_name + " is taken to win, by the order of the names",
                      merged);
    add_element(s, merged, i, "airport", -1, -1, static_cast<std::uint64_t>(std::max<std::int64_t>(0, upper.record_offset)));
    add_element(s, merged, i + 1, "airport", -1, -1,
                static_cast<std::uint64_t>(std::max<std::int64_t>(0, lower.record_offset)));
    out.push_back(std::move(s));
  }
}

void void_deletes(const MergedAirport& merged, std::vector<Sourced>& out) {
  for (const MergedVoidDelete& v : merged.void_deletes) {
    if (v.definition >= merged.definitions.size()) continue;
    Sourced s = start(kVoidDelete,
                      "the DeleteAirport record deletes " + v.kind + " " + v.item + ", which no definition below has",
                      merged);
    add_element(s, merged, v.definition, "delete", merged_delete_index(v.definition, v.record),
                static_cast<long>(v.record), v.offset);
    out.push_back(std::move(s));
  }
}

}  // namespace

std::span<const RuleInfo> library_rules() { return kRules; }

void add_library_findings(const MergedAirport& merged, std::vector<Finding>& found,
                          std::vector<std::optional<PartSource>>& sources) {
  std::vector<Sourced> added;
  runways_kept(merged, added);
  parking_wiped(merged, added);
  defined_twice(merged, added);
  void_deletes(merged, added);
  if (added.empty()) return;
  std::vector<Sourced> all;
  all.reserve(found.size() + added.size());
  std::size_t next = 0;
  for (Finding& f : found) {
    Sourced s{std::move(f), {}};
    for (std::size_t e = 0; e < s.finding.elements.size(); ++e)
      s.sources.push_back(next < sources.size() ? std::move(sources[next++]) : std::nullopt);
    all.push_back(std::move(s));
  }
  for (Sourced& s : added) all.push_back(std::move(s));
  std::stable_sort(all.begin(), all.end(),
                   [](const Sourced& a, const Sourced& b) { return a.finding.severity < b.finding.severity; });
  found.clear();
  sources.clear();
  for (Sourced& s : all) {
    found.push_back(std::move(s.finding));
    for (std::optional<PartSource>& source : s.sources) sources.push_back(std::move(source));
  }
}

}  // namespace scenery_index
