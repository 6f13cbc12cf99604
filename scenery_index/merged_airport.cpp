/*
 * Reads airport definitions from the scenery database and lays those of one ident over each other,
 * giving one merged airport that remembers where its parts came from. DefinitionReader fills an
 * fsdata::Airport per airport id from the rows of the tables, or hands out one it already holds.
 * merge_group leaves out the definitions a cfg hides and passes the rest, the one in effect first,
 * to merge_definitions, which lists unmatched delete entries and then feeds the definitions to
 * Merger in that order. Merger moves the surviving parts into lists that run parallel to the lists
 * of origins, and part_source uses those to lead from a merged part back to its file.
 */
#include "scenery_index/merged_airport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

#include "fsdata/runway.h"
#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

// The comparison is exact, letter case and spaces included, so a word has to be spelled just as
// the callers write it, such as "runways".
bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Idents (letter case aside) and frequencies (within 0.0005 MHz), as a
// DeleteAirport record's single entries name runway ends, starts and
// frequencies: a look-up, so that neither the entries nor the parts are
// walked for each of the other.
class NameSet {
 public:
  void add(std::string_view ident) {
    // An empty ident is kept out here and refused again in has(), so a start without a runway can
    // never match a blank entry.
    if (!ident.empty()) idents_.insert(to_lower(ident));
  }
  // A frequency of no finite value matches nothing.
  void add(double mhz) {
    // Apart from matching nothing, a NaN in the set would break the ordering that std::set relies
    // on.
    if (std::isfinite(mhz)) mhz_.insert(mhz);
  }
  bool has(std::string_view ident) const { return !ident.empty() && idents_.count(to_lower(ident)) != 0; }
  bool has(double mhz) const {
    if (!std::isfinite(mhz)) return false;
    // The first stored value above the lower bound is the only one to test: if it is not below the
    // upper bound, no later one is. For 118.3 the search starts above 118.2995, so a stored
    // 118.3004 matches and 118.301 does not. Both bounds are exclusive.
    const auto near = mhz_.upper_bound(mhz - 0.0005);
    return near != mhz_.end() && *near < mhz + 0.0005;
  }

 private:
  std::set<std::string> idents_;
  std::set<double> mhz_;
};

// The frequency a delete's single entry names; NaN for text that is no number.
double entry_mhz(const std::string& item) {
  // strtod leaves `end` at the start of the text when it converts nothing, which tells text
  // without a number from a real 0. Anything after the number is ignored, so "118.3 MHz" gives
  // 118.3.
  char* end = nullptr;
  const double v = std::strtod(item.c_str(), &end);
  return end == item.c_str() ? std::nan("") : v;
}

// The single entries of one DeleteAirport record.
struct SingleEntries {
  // Builds the look-ups once per record, since each part of each lower definition is tested
  // against them. Runways and starts are trimmed first; frequencies need no trimming, as strtod
  // skips leading white space.
  explicit SingleEntries(const fsdata::AirportDelete& d) {
    for (const std::string& item : d.runways) runways.add(trim(item));
    for (const std::string& item : d.starts) starts.add(trim(item));
    for (const std::string& item : d.frequencies) frequencies.add(entry_mhz(item));
  }
  NameSet runways, starts, frequencies;
};

// Three decimals, so 118.3 reads "118.300"; snprintf cuts an absurdly large value to the buffer
// instead of running past it.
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

// Puts a space between the two only when both have text, so a part without a type or a runway gets
// no stray blank in its name.
std::string joined(const std::string& a, const std::string& b) {
  return a.empty() ? b : b.empty() ? a : a + " " + b;
}

// The indices one definition's taxiway network uses of one kind (points,
// parking spots or names), moved past those of the definitions before it:
// each index plus `base`, so the definition in effect keeps its own, or
// when that would pass the largest index, ranked densely after `base`.
// Either way equal indices stay equal and an index no element has stays
// dangling, but no index of one definition meets another definition's.
class Renumbering {
 public:
  // `each(f)` calls f(index) for every index of the kind the definition
  // uses; it is called a second time only when the indices are ranked.
  template <typename Each>
  Renumbering(long base, Each each) : base_(base) {
    // The first pass finds only the largest index, so the usual case needs no list of the indices.
    each([&](long index) {
      largest_ = std::max(largest_, index);
      any_ = true;
    });
    // Written as a difference because base + largest_ could overflow where long has 32 bits. With
    // base 10 the limit is 2147483637: a largest index of 2147483640 turns ranking on, one of 4
    // does not.
    dense_ = largest_ > kLargestIndex - base;
    if (!dense_) return;
    each([&](long index) { used_.push_back(index); });
    std::sort(used_.begin(), used_.end());
    // Duplicates have to go before ranking: a point and the paths that refer to it give the same
    // index several times, and all of them must get one rank.
    used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
  }
  // Plain case: base 10 turns index 4 into 14. Ranked case: base 10 with the indices 3, 7 and
  // 2147483647 in use gives 10, 11 and 12. When ranked, `index` must be one that `each` reported,
  // or it would take the rank of the next larger one.
  long operator()(long index) const {
    if (!dense_) return base_ + index;
    const auto at = std::lower_bound(used_.begin(), used_.end(), index);
    return base_ + static_cast<long>(at - used_.begin());
  }
  // The first index free for the next definition: with base 10 it is 15 after a largest index of
  // 4, or 13 after three ranked ones. A definition that uses no index of the kind leaves the base
  // where it was.
  long next_base() const {
    if (!any_) return base_;
    return dense_ ? base_ + static_cast<long>(used_.size()) : base_ + largest_ + 1;
  }
  // Every index stays as it is: the definition in effect's, below the largest.
  bool keeps() const { return base_ == 0 && !dense_; }

 private:
  static constexpr long kLargestIndex = 2147483647;  // what the document model holds
  std::vector<long> used_;
  long largest_ = -1;
  long base_ = 0;
  bool dense_ = false;
  bool any_ = false;
};

// A PARKING path ends at a parking spot's index, every other at a point's.
bool ends_at_parking(const fsdata::TaxiwayPath& p) { return p.type == std::string_view("PARKING"); }

// A DeleteAirport record of a definition above the one being merged.
struct HigherDelete {
  // Points into the deletes of the source airport, so that airport and its list of deletes must
  // stay in place for as long as the Merger is used.
  const fsdata::AirportDelete* record;
  std::size_t definition;
  SingleEntries entries;
};

// Builds the merged airport in `out_` from definitions added from the highest to the lowest. The
// part lists and their origins lists grow in step, and `higher_` gathers the delete records met so
// far. Adding the definitions in another order would let a lower file's delete take a higher
// file's parts.
class Merger {
 public:
  explicit Merger(MergedAirport& out) : out_(out) {}

  // Adds definition `k` (the first is in effect): its parts that no higher
  // delete removes, then its own deletes for the definitions below.
  void add(std::size_t k, fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    if (k == 0) header(a);
    // An entry that names either end removes the whole runway, so "27" is enough for the one
    // listed as 09/27.
    keep_each(k, a.runways, m.runways, out_.origins.runways, [&](const fsdata::Runway& r) {
      const std::string ends[] = {fsdata::runway_ident(r.number, r.designator),
                                  fsdata::far_end_ident(r.number, r.designator)};
      return removal(k, r.offset, "runway", [&] { return ends[0] + "/" + ends[1]; }, [&](const HigherDelete& d) {
        return has_word(d.record->all, "runways") || d.entries.runways.has(ends[0]) || d.entries.runways.has(ends[1]);
      });
    });
    keep_each(k, a.helipads, m.helipads, out_.origins.helipads, [&](const fsdata::Helipad& h) {
      return removal(k, h.offset, "helipad", [&] { return joined(h.type, position_text(h.centre)); },
                     [](const HigherDelete& d) { return has_word(d.record->all, "helipads"); });
    });
    // A single entry matches by frequency alone: the type takes no part in the test, so one entry
    // can remove several coms on the same frequency.
    keep_each(k, a.coms, m.coms, out_.origins.coms, [&](const fsdata::Com& c) {
      return removal(k, c.offset, "frequency", [&] { return c.type + " " + frequency_text(c.frequency); },
                     [&](const HigherDelete& d) {
                       return has_word(d.record->all, "frequencies") || d.entries.frequencies.has(c.frequency);
                     });
    });
    keep_each(k, a.marks, m.marks, out_.origins.marks, [&](const fsdata::Mark& mark) {
      // A lower definition's tower is dropped without being listed in `removed`, as no delete
      // record took it.
      if (mark.kind == fsdata::MarkKind::Tower) return k != 0;  // the header's: the definition in effect's
      // Marks of the other kinds, such as ILS and taxiway signs, stay whatever the delete records
      // say.
      if (mark.kind != fsdata::MarkKind::Start) return false;
      // Single entries match a start by its runway. A start without one can go only by the word
      // "starts", since NameSet never matches an empty ident.
      return removal(k, mark.offset, "start", [&] { return joined(mark.type, mark.runway); }, [&](const HigherDelete& d) {
        return has_word(d.record->all, "starts") || d.entries.starts.has(mark.runway);
      });
    });
    network(k, a);
    aprons(k, a);
    keep_each(k, a.approaches, m.approaches, out_.origins.approaches, [&](const fsdata::Approach& p) {
      return removal(k, p.offset, "approach", [&] { return joined(p.type, p.runway); },
                     [](const HigherDelete& d) { return has_word(d.record->all, "approaches"); });
    });
    // The merged airport shows only the deletes of the definition in effect. They are copied, not
    // moved, because `higher_` is about to point at the records in `a.deletes`.
    if (k == 0) {
      for (const fsdata::AirportDelete& d : a.deletes) {
        m.deletes.push_back(d);
        out_.origins.deletes.push_back({k, -1});
      }
    }
    // This comes last so that a definition's deletes act only on the definitions below it and
    // never on its own parts.
    for (const fsdata::AirportDelete& d : a.deletes) higher_.push_back({&d, k, SingleEntries(d)});
  }

 private:
  // Only the definition in effect gives these fields; nothing is filled in from a lower one, even
  // where a field is empty.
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
    // The list runs from the highest definition down, so a part that several records would remove
    // is put down to the highest of them, and is listed once.
    for (const HigherDelete& h : higher_)
      if (deletes(h)) return &h;
    return nullptr;
  }

  // True, with the removal listed, when a higher delete removes the part;
  // what() names it, only then.
  template <typename What, typename Test>
  bool removal(std::size_t k, std::uint64_t offset, const char* kind, What what, Test deletes) {
    // With the first definition `higher_` is still empty, so nothing of it can be removed, also in
    // network() and aprons(), which have no branch of their own for it.
    const HigherDelete* by = deleter(deletes);
    if (!by) return false;
    out_.removed.push_back({kind, what(), k, offset, by->definition, by->record->offset});
    return true;
  }

  // Moves the parts of `from` that `removed` does not take into `to`.
  template <typename T, typename Removed>
  static void keep_each(std::size_t k, std::vector<T>& from, std::vector<T>& to, std::vector<PartOrigin>& origins,
                        Removed removed) {
    if (k == 0) {  // the definition in effect: nothing above it removes a part
      // The origins have to grow before the move, because `from` has given up its elements
      // afterwards and its size would no longer count them.
      origins.resize(origins.size() + from.size(), {k, -1});
      move_all(from, to);
      return;
    }
    for (T& part : from) {
      // `removed` reads the part to test and name it, so it must run before the part is moved.
      if (removed(part)) continue;
      to.push_back(std::move(part));
      // The -1 says that the part has no index field of its own; it is found by its place in the
      // list.
      origins.push_back({k, -1});
    }
  }

  // Takes or drops the network as a whole: points, paths, names and parking spots refer to each
  // other by index, so a delete of the taxiways removes all four. A network that stays is
  // renumbered so that its indices do not meet those of the definitions merged before it.
  void network(std::size_t k, fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    const fsdata::TaxiwayNetwork& n = a.network;
    const bool any = !n.points.empty() || !n.paths.empty() || !n.names.empty() || !a.parkings.empty();
    if (!any) return;
    const auto what = [&] {
      return std::to_string(n.points.size()) + " points, " + std::to_string(a.parkings.size()) + " parking spots, " +
             std::to_string(n.paths.size()) + " paths, " + std::to_string(n.names.size()) + " names";
    };
    // A network has no record offset of its own here, so the removal is listed at that of the
    // airport record.
    if (removal(k, a.offset, "taxiways", what,
                [](const HigherDelete& d) { return has_word(d.record->all, "taxiways"); })) {
      // removal() has just pushed its entry, so back() is the one for this network. The count has
      // to be read before anything is moved; parking_wiped compares it with the spots that remain.
      out_.removed.back().parkings = a.parkings.size();
      return;
    }
    // The indices that paths refer to are counted along with those of the points. If the points
    // end at 4 and a path names a missing 9, the next definition starts at 10, so the 9 cannot
    // come to mean a point of another file.
    const Renumbering points(next_point_, [&](auto f) {
      for (const fsdata::TaxiwayPoint& p : n.points) f(p.index);
      for (const fsdata::TaxiwayPath& p : n.paths) {
        f(p.start);
        if (!ends_at_parking(p)) f(p.end);
      }
    });
    const Renumbering parkings(next_parking_, [&](auto f) {
      for (const fsdata::Parking& p : a.parkings) f(p.index);
      for (const fsdata::TaxiwayPath& p : n.paths)
        if (ends_at_parking(p)) f(p.end);
    });
    // A negative name index means that the path has no name, so it is neither counted here nor
    // renumbered below.
    const Renumbering names(next_name_, [&](auto f) {
      for (const fsdata::TaxiName& t : n.names) f(t.index);
      for (const fsdata::TaxiwayPath& p : n.paths)
        if (p.name >= 0) f(p.name);
    });
    // The three Renumbering objects hold the bases they were built with, so moving the counters on
    // for the next definition does not alter them.
    next_point_ = points.next_base();
    next_parking_ = parkings.next_base();
    next_name_ = names.next_base();
    MergedOrigins& o = out_.origins;
    keep_network_part(k, a.network.points, m.network.points, o.points, points);
    keep_network_part(k, a.parkings, m.parkings, o.parkings, parkings);
    keep_network_part(k, a.network.names, m.network.names, o.names, names);
    // The paths can be left alone only if all three kinds keep their indices, as a single path may
    // refer to a point, a parking spot and a name.
    const bool kept = points.keeps() && parkings.keeps() && names.keeps();
    if (!kept) {
      for (fsdata::TaxiwayPath& p : a.network.paths) {
        // The type of the path decides which numbering its end follows, the same choice as when
        // the indices were collected; a mismatch would join the path to an unrelated spot or
        // point.
        p.end = (ends_at_parking(p) ? parkings : points)(p.end);
        p.start = points(p.start);
        if (p.name >= 0) p.name = names(p.name);
      }
    }
    o.paths.resize(o.paths.size() + a.network.paths.size(), {k, -1});
    move_all(a.network.paths, m.network.paths);
    m.paths.insert(m.paths.end(), a.paths.begin(), a.paths.end());
    // The counts are added up, not taken from the lists, so each airport must arrive with its
    // counts set, as finish() does for those from DefinitionReader.
    m.taxiway_points += a.taxiway_points;
    m.taxiway_paths += a.taxiway_paths;
    m.taxi_names += a.taxi_names;
  }

  // Moves all of `from` to the end of `to`: the whole list when `to` is empty.
  template <typename T>
  static void move_all(std::vector<T>& from, std::vector<T>& to) {
    // Taking over the whole vector spares moving element by element, which is the usual case for
    // the definition in effect.
    if (to.empty()) {
      to = std::move(from);
      return;
    }
    to.reserve(to.size() + from.size());
    std::move(from.begin(), from.end(), std::back_inserter(to));
  }

  // Moves the points, parking spots or names of definition `k` into the
  // merged list, each with its origin and its index renumbered.
  template <typename T>
  static void keep_network_part(std::size_t k, std::vector<T>& from, std::vector<T>& to, std::vector<PartOrigin>& origins,
                                const Renumbering& renumber) {
    origins.reserve(origins.size() + from.size());
    for (T& part : from) {
      // The origin takes the index before it is renumbered, since that is the number the part has
      // in its own file.
      origins.push_back({k, part.index});
      if (!renumber.keeps()) part.index = renumber(part.index);
    }
    move_all(from, to);
  }

  // An apron is a bare list of vertices, so its offset comes from the parallel `apron_offsets`,
  // with 0 where that list is shorter. The origin keeps the apron's place in its own definition:
  // if apron 0 is removed, apron 1 comes first among those kept but is still traced to 1.
  void aprons(std::size_t k, fsdata::Airport& a) {
    fsdata::Airport& m = out_.airport;
    for (std::size_t i = 0; i < a.aprons.size(); ++i) {
      const std::uint64_t offset = i < a.apron_offsets.size() ? a.apron_offsets[i] : 0;
      // Reads the vertices, so it may run only before the apron is moved; removal() calls it at
      // once or not at all.
      const auto what = [&] { return "apron " + std::to_string(i) + ", " + std::to_string(a.aprons[i].size()) + " vertices"; };
      if (removal(k, offset, "apron", what, [](const HigherDelete& d) { return has_word(d.record->all, "aprons"); }))
        continue;
      m.aprons.push_back(std::move(a.aprons[i]));
      m.apron_offsets.push_back(offset);
      out_.origins.aprons.push_back({k, static_cast<long>(i)});
    }
  }

  MergedAirport& out_;
  std::vector<HigherDelete> higher_;  // highest first
  // The first free index of each kind, moved on by each network that is kept.
  long next_point_ = 0, next_parking_ = 0, next_name_ = 0;
};

}  // namespace

namespace {

// What the definitions below a DeleteAirport record have that its single
// entries may name, as the merge matches them.  Filled from the bottom up,
// so that each record is held against those below it in time near-linear
// in their size.
class PartsBelow {
 public:
  void add(const fsdata::Airport& a) {
    for (const fsdata::Runway& r : a.runways) {
      runway_ends_.add(fsdata::runway_ident(r.number, r.designator));
      runway_ends_.add(fsdata::far_end_ident(r.number, r.designator));
    }
    for (const fsdata::Mark& m : a.marks)
      if (m.kind == fsdata::MarkKind::Start) starts_.add(m.runway);
    for (const fsdata::Com& c : a.coms) frequencies_.add(c.frequency);
  }
  // Trims the entry just as SingleEntries does; the two have to agree, or an entry that removed a
  // part could be reported as unmatched.
  bool has_runway_end(const std::string& item) const { return runway_ends_.has(trim(item)); }
  bool has_start(const std::string& item) const { return starts_.has(trim(item)); }
  // Text that is no number becomes NaN, which has() refuses, so such an entry comes out as
  // unmatched.
  bool has_frequency(const std::string& item) const { return frequencies_.has(entry_mhz(item)); }

 private:
  NameSet runway_ends_, starts_, frequencies_;
};

// The single runways, starts and frequencies the DeleteAirport records
// name that no lower definition has.  Read before the merge moves the
// parts away.
std::vector<MergedVoidDelete> void_deletes(const std::vector<fsdata::Airport>& airports) {
  // One row for each kind of single entry: the word to report, the list in the record that holds
  // the entries, and the look-up to try them on. A further kind needs just another row here and
  // its set in PartsBelow.
  struct Single {
    const char* kind;
    std::vector<std::string> fsdata::AirportDelete::*items;
    bool (PartsBelow::*has)(const std::string&) const;
  };
  static const Single kSingles[] = {{"runway", &fsdata::AirportDelete::runways, &PartsBelow::has_runway_end},
                                    {"start", &fsdata::AirportDelete::starts, &PartsBelow::has_start},
                                    {"frequency", &fsdata::AirportDelete::frequencies, &PartsBelow::has_frequency}};
  std::vector<std::vector<MergedVoidDelete>> of(airports.size());  // by definition
  // Only definitions below one with deletes need their parts listed.
  std::size_t first_deleting = airports.size();
  // Walking down to 0 leaves the smallest index with deletes, that is, the highest definition that
  // has any. With three definitions and deletes only in number 1, just number 2 gets listed.
  for (std::size_t k = airports.size(); k-- > 0;)
    if (!airports[k].deletes.empty()) first_deleting = k;
  PartsBelow below;
  for (std::size_t k = airports.size(); k-- > 0;) {
    // The records are checked before their own definition joins `below`, so a part that stands
    // beside the delete in the same file does not count as a match. A part that a higher record
    // also deletes does count.
    for (std::size_t r = 0; r < airports[k].deletes.size(); ++r) {
      const fsdata::AirportDelete& d = airports[k].deletes[r];
      for (const Single& single : kSingles)
        for (const std::string& item : d.*single.items)
          if (!(below.*single.has)(item)) of[k].push_back({single.kind, item, k, r, d.offset});
    }
    if (first_deleting < k) below.add(airports[k]);
  }
  // The walk went from the bottom up, but joining the lists by definition gives the result from
  // the highest definition down, with each definition's records in their order.
  std::vector<MergedVoidDelete> out;
  for (std::vector<MergedVoidDelete>& v : of) std::move(v.begin(), v.end(), std::back_inserter(out));
  return out;
}

}  // namespace

// The two lists run in parallel: airports[k] holds the parts of definitions[k], and the first is
// in effect. Surplus airports are dropped, while a definition without an airport stays listed but
// adds no parts. `airports` is taken by value and outlives the Merger, whose HigherDelete entries
// point into it.
MergedAirport merge_definitions(std::vector<Definition> definitions, std::vector<fsdata::Airport> airports) {
  MergedAirport out;
  out.definitions = std::move(definitions);
  if (airports.size() > out.definitions.size()) airports.resize(out.definitions.size());
  out.void_deletes = void_deletes(airports);
  Merger merger(out);
  for (std::size_t k = 0; k < airports.size() && k < out.definitions.size(); ++k) merger.add(k, airports[k]);
  return out;
}

namespace {

// A negative offset becomes 0 before the cast, which would otherwise turn it into a huge unsigned
// number.
std::uint64_t offset_at(const Statement& s, int column) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, s.int64(column)));
}

// Clamps to what Renumbering can handle, with -1 as the one value for no index: a stored -7 reads
// as -1.
long index_at(const Statement& s, int column) {
  return static_cast<long>(std::clamp<std::int64_t>(s.int64(column), -1, 2147483647));
}

// The words of a comma-separated list.
std::vector<std::string> words_of(const std::string& list) {
  // Empty pieces are skipped, so "runways,,aprons" gives two words and an empty list none. The
  // words are not trimmed, and has_word compares them exactly. Setting `end` to the size when no
  // comma follows lets the last word through and then ends the loop.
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
  // Each word other than "tower" and "ils" is read as a taxiway sign, so a new kind of mark needs
  // its own line here.
  if (word == "tower") return fsdata::MarkKind::Tower;
  if (word == "ils") return fsdata::MarkKind::Ils;
  return fsdata::MarkKind::TaxiwaySign;
}

// Reads one row into its airport; the row's columns start at `c`.
using RowReader = void (*)(const Statement& r, int c, fsdata::Airport& a);

// Here as in the other readers, c + n is the n-th column, counted from 0, of the table's entry in
// kPartTables. Reader and column list have to change together, as nothing checks one against the
// other.
void header_row(const Statement& r, int c, fsdata::Airport& a) {
  a.ident = r.text(c);
  a.name = r.text(c + 1);
  a.region = r.text(c + 2);
  a.city = r.text(c + 3);
  a.state = r.text(c + 4);
  a.country = r.text(c + 5);
  a.at = {r.real(c + 6), r.real(c + 7)};
  a.elevation = r.real(c + 8);
  a.magvar = r.real(c + 9);
  a.offset = offset_at(r, c + 10);
}

void runway_row(const Statement& r, int c, fsdata::Airport& a) {
  fsdata::Runway w;
  w.offset = offset_at(r, c);
  w.centre = {r.real(c + 1), r.real(c + 2)};
  w.elevation = r.real(c + 3);
  w.heading = r.real(c + 4);
  w.length = r.real(c + 5);
  w.width = r.real(c + 6);
  w.surface = r.text(c + 7);
  w.number = r.text(c + 8);
  w.designator = r.text(c + 9);
  w.primary_closed = r.int64(c + 10) != 0;
  w.secondary_closed = r.int64(c + 11) != 0;
  w.primary_offset = r.real(c + 12);
  w.secondary_offset = r.real(c + 13);
  a.runways.push_back(std::move(w));
}

void helipad_row(const Statement& r, int c, fsdata::Airport& a) {
  // The values follow the order of the members of Helipad and not that of the columns, so the
  // elevation, column 4, comes after the width, column 7.
  a.helipads.push_back({{r.real(c + 2), r.real(c + 3)}, r.real(c + 5), r.real(c + 6), r.real(c + 7), r.real(c + 4),
                        r.text(c + 1), r.text(c + 8), offset_at(r, c)});
}

void start_row(const Statement& r, int c, fsdata::Airport& a) {
  fsdata::Mark m;
  m.kind = fsdata::MarkKind::Start;
  m.offset = offset_at(r, c);
  m.type = r.text(c + 1);
  // The label of a start is its runway; stored_mark sets the same pair for airports that do not
  // come from the database.
  m.runway = m.label = r.text(c + 2);
  m.at = {r.real(c + 3), r.real(c + 4)};
  m.elevation = r.real(c + 5);
  m.heading = r.real(c + 6);
  a.marks.push_back(std::move(m));
}

void mark_row(const Statement& r, int c, fsdata::Airport& a) {
  fsdata::Mark m;
  m.offset = offset_at(r, c);
  m.kind = mark_kind(r.text(c + 1));
  m.ident = r.text(c + 2);
  m.label = r.text(c + 3);
  m.runway = r.text(c + 4);
  m.end = r.text(c + 5);
  m.at = {r.real(c + 6), r.real(c + 7)};
  m.elevation = r.real(c + 8);
  m.heading = r.real(c + 9);
  m.width = r.real(c + 10);
  m.frequency = r.real(c + 11);
  m.range = r.real(c + 12);
  m.magvar = r.real(c + 13);
  m.name = r.text(c + 14);
  a.marks.push_back(std::move(m));
}

void com_row(const Statement& r, int c, fsdata::Airport& a) {
  a.coms.push_back({r.real(c + 2), r.text(c + 1), r.text(c + 3), offset_at(r, c)});
}

void parking_row(const Statement& r, int c, fsdata::Airport& a) {
  fsdata::Parking p;
  p.offset = offset_at(r, c);
  p.base_name = r.text(c + 1);
  p.number = index_at(r, c + 2);
  // The display name is built from its two parts, so a base name "GATE" with number 5 gives "GATE
  // 5". as_stored builds it in the same way.
  p.name = p.base_name + " " + std::to_string(p.number);
  p.type = r.text(c + 3);
  p.centre = {r.real(c + 4), r.real(c + 5)};
  p.radius = r.real(c + 6);
  p.heading = r.real(c + 7);
  p.airline_codes = r.text(c + 8);
  p.index = index_at(r, c + 9);
  p.push_back = r.text(c + 10);
  a.parkings.push_back(std::move(p));
}

void point_row(const Statement& r, int c, fsdata::Airport& a) {
  a.network.points.push_back(
      {index_at(r, c + 1), r.text(c + 2), r.text(c + 3), {r.real(c + 4), r.real(c + 5)}, offset_at(r, c)});
}

void path_row(const Statement& r, int c, fsdata::Airport& a) {
  a.network.paths.push_back({r.text(c + 1), index_at(r, c + 2), index_at(r, c + 3), r.real(c + 4), r.text(c + 5),
                             r.text(c + 6), r.text(c + 7), index_at(r, c + 8), offset_at(r, c)});
}

void name_row(const Statement& r, int c, fsdata::Airport& a) {
  a.network.names.push_back({index_at(r, c + 1), r.text(c + 2), offset_at(r, c)});
}

// Vertices come apron by apron.
void apron_row(const Statement& r, int c, fsdata::Airport& a) {
  // A row opens a new apron when its number is not the place of the last one. The first row, for
  // apron 0, opens one; further rows of 0 are added to it; a row of 1 differs from 0 and opens the
  // next. This needs the rows sorted by apron and the numbers to run from 0 without gaps.
  const std::int64_t apron = r.int64(c + 1);
  if (a.aprons.empty() || apron != static_cast<std::int64_t>(a.aprons.size()) - 1) {
    a.aprons.emplace_back();
    a.apron_offsets.push_back(offset_at(r, c));
  }
  a.aprons.back().push_back({r.real(c + 2), r.real(c + 3)});
}

void approach_row(const Statement& r, int c, fsdata::Airport& a) {
  a.approaches.push_back({r.text(c + 1), r.text(c + 2), offset_at(r, c)});
}

// The delete's single items are added after (add_item), by the record's place.
void delete_row(const Statement& r, int c, fsdata::Airport& a) {
  fsdata::AirportDelete d;
  // Column 0 is the delete_id, which is not read here, so the offset is at c + 1.
  d.offset = offset_at(r, c + 1);
  d.flags = static_cast<std::uint32_t>(r.int64(c + 2));
  d.all = words_of(r.text(c + 3));
  a.deletes.push_back(std::move(d));
}

// One table of a definition's rows: its columns after airport_id, the
// order of its rows within one airport, and how a row is read.
struct PartTable {
  const char* table;
  const char* columns;
  const char* order;
  RowReader read;
};

// The order of the tables matters in one place: starts are read before airport_marks, so the
// starts come first in an airport's marks, and as_stored repeats that order. Within a table,
// `order` fixes the places by which parts are later found. The coalesce calls turn missing values
// into an empty text or 0.
constexpr PartTable kPartTables[] = {
    {"airports",
     "ident, coalesce(name, ''), coalesce(region, ''), coalesce(city, ''), coalesce(state, ''), "
     "coalesce(country, ''), lat_deg, lon_deg, elevation_m, coalesce(magvar_deg, 0), record_offset",
     "rowid", header_row},
    {"runways",
     "record_offset, lat_deg, lon_deg, coalesce(elevation_m, 0), heading_deg, length_m, width_m, "
     "coalesce(surface, ''), number_word, designator_word, primary_closed, secondary_closed, primary_offset_m, "
     "secondary_offset_m",
     "rowid", runway_row},
    {"helipads",
     "record_offset, coalesce(type, ''), lat_deg, lon_deg, coalesce(elevation_m, 0), coalesce(heading_deg, 0), "
     "coalesce(length_m, 0), coalesce(width_m, 0), coalesce(surface, '')",
     "rowid", helipad_row},
    {"starts",
     "record_offset, coalesce(type, ''), coalesce(runway, ''), lat_deg, lon_deg, coalesce(elevation_m, 0), "
     "coalesce(heading_deg, 0)",
     "rowid", start_row},
    {"airport_marks",
     "record_offset, kind, coalesce(ident, ''), coalesce(label, ''), coalesce(runway, ''), coalesce(runway_end, ''), "
     "lat_deg, lon_deg, coalesce(elevation_m, 0), coalesce(heading_deg, 0), coalesce(width_deg, 0), "
     "coalesce(frequency_mhz, 0), coalesce(range_m, 0), coalesce(magvar_deg, 0), coalesce(name, '')",
     "rowid", mark_row},
    {"coms", "record_offset, type, frequency_mhz, coalesce(name, '')", "rowid", com_row},
    {"parking_spots",
     "record_offset, name, number, coalesce(type, ''), lat_deg, lon_deg, coalesce(radius_m, 0), "
     "coalesce(heading_deg, 0), coalesce(airline_codes, ''), parking_index, coalesce(push_back, '')",
     "rowid", parking_row},
    {"taxiway_points", "record_offset, point_index, type, coalesce(orientation, ''), lat_deg, lon_deg", "rowid",
     point_row},
    {"taxiway_paths",
     "record_offset, type, start_index, end_index, width_m, coalesce(surface, ''), coalesce(runway_number, ''), "
     "coalesce(runway_designator, ''), name_index",
     "rowid", path_row},
    {"taxi_names", "record_offset, name_index, name", "rowid", name_row},
    {"apron_vertices", "record_offset, apron, lat_deg, lon_deg", "apron, rowid", apron_row},
    {"approaches", "record_offset, type, runway", "rowid", approach_row},
    {"airport_deletes", "delete_id, record_offset, flags, deletes", "rowid", delete_row},
};

// The single items of the DeleteAirport records with each record's place
// among its airport's (a record without items has none to give).
const char* const kDeletePlace =
    "(SELECT count(*) FROM airport_deletes e WHERE e.airport_id = d.airport_id AND e.rowid < d.rowid)";
// The aliases d and i are used by kDeletePlace and by the queries built on this text. The place
// counts the airport's records with a smaller rowid, which matches the order in which delete_row
// appends them.
const char* const kItemsFrom =
    "FROM airport_deletes d JOIN airport_delete_items i ON i.delete_id = d.delete_id";

// Adds a delete item to its record.
void add_delete_item(fsdata::AirportDelete& d, const std::string& kind, std::string value) {
  // Whatever is neither "runway" nor "start" goes to the frequencies.
  auto& list = kind == "runway" ? d.runways : kind == "start" ? d.starts : d.frequencies;
  list.push_back(std::move(value));
}

}  // namespace

// The statements that read one definition's rows, in their file's order.
struct DefinitionReader::Statements {
  // Prepares one statement per entry of kPartTables, in the same order, because read() pairs the
  // two by position.
  explicit Statements(Database& db)
      : items(db.prepare(std::string("SELECT d.airport_id, ") + kDeletePlace + ", i.kind, i.value " +
                         kItemsFrom + " WHERE d.airport_id = ?1 ORDER BY d.rowid, i.rowid")) {
    for (const PartTable& t : kPartTables)
      tables.push_back(db.prepare(std::string("SELECT ") + t.columns + " FROM " + t.table +
                                  " WHERE airport_id = ?1 ORDER BY " + t.order));
  }
  std::vector<Statement> tables;
  Statement items;
};

// Keeps a reference to the database, which must therefore outlive the reader.
DefinitionReader::DefinitionReader(Database& db) : db_(db), s_(std::make_unique<Statements>(db)) {}
// Defined at a point where Statements is a complete type, which the unique_ptr needs in order to
// destroy it.
DefinitionReader::~DefinitionReader() = default;

namespace {

// Adds a row of the items' query (airport, the record's place, kind,
// value) to its record.
void add_item(const Statement& items, fsdata::Airport& a) {
  // The place indexes `deletes`, so the airport's delete records must have been read already; an
  // item whose place is out of range is ignored.
  const std::int64_t place = items.int64(1);
  if (place >= 0 && static_cast<std::size_t>(place) < a.deletes.size())
    add_delete_item(a.deletes[static_cast<std::size_t>(place)], items.text(2), items.text(3));
}

// Must run after the last row, since the counts are taken from the finished lists.
void finish(fsdata::Airport& a) {
  a.taxiway_points = a.network.points.size();
  a.taxiway_paths = a.network.paths.size();
  a.taxi_names = a.network.names.size();
}

}  // namespace

// Builds one airport with the prepared statements. An id without rows gives an airport with its
// default values, not an error.
fsdata::Airport DefinitionReader::read(std::int64_t id) {
  fsdata::Airport a;
  for (std::size_t t = 0; t < std::size(kPartTables); ++t) {
    Statement& s = s_->tables[t];
    for (s.bind(1, id); s.step();) kPartTables[t].read(s, 0, a);
    // The statement is used again for the next id, and SQLite refuses to bind a new value to one
    // that has been stepped and not reset.
    s.reset();
  }
  // Has to follow the loop over the tables, which creates the records these items are added to.
  for (s_->items.bind(1, id); s_->items.step();) add_item(s_->items, a);
  s_->items.reset();
  finish(a);
  return a;
}

// Loads many airports with one pass over each table in place of a set of queries per airport. Rows
// of airports that were not asked for are skipped.
void DefinitionReader::preload(const std::unordered_set<std::int64_t>& ids) {
  std::unordered_map<std::int64_t, fsdata::Airport> read;
  for (std::int64_t id : ids)
    if (!has(id)) read[id];
  if (read.empty()) return;
  // From here `loaded_` holds only the new airports and `read` those loaded earlier. Without the
  // swap, the rows of an airport already loaded would be appended to it a second time.
  std::swap(read, loaded_);
  // Rows in their tables' order: each airport's come in its file's order.
  for (const PartTable& t : kPartTables) {
    Statement s =
        db_.prepare(std::string("SELECT airport_id, ") + t.columns + " FROM " + t.table + " ORDER BY " + t.order);
    while (s.step()) {
      auto it = loaded_.find(s.int64(0));
      // The columns start at 1 because airport_id comes first in this query; read() selects
      // without it and passes 0.
      if (it != loaded_.end()) t.read(s, 1, it->second);
    }
  }
  Statement items = db_.prepare(std::string("SELECT d.airport_id, ") + kDeletePlace + ", i.kind, i.value " +
                                kItemsFrom + " ORDER BY d.rowid, i.rowid");
  while (items.step()) {
    auto it = loaded_.find(items.int64(0));
    if (it != loaded_.end()) add_item(items, it->second);
  }
  for (auto& [id, a] : loaded_) finish(a);
  // Brings the airports loaded earlier back in beside the new ones.
  loaded_.merge(read);
}

namespace {

// A mark with the attributes the database keeps of its kind.
fsdata::Mark stored_mark(fsdata::Mark&& m) {
  // Starts from an empty mark and copies only what start_row or mark_row would fill, so an
  // attribute that the tables do not keep falls back to its default.
  fsdata::Mark out;
  out.kind = m.kind;
  out.at = m.at;
  out.elevation = m.elevation;
  out.heading = m.heading;
  out.offset = m.offset;
  if (m.kind == fsdata::MarkKind::Start) {
    out.type = std::move(m.type);
    // The label must be copied before the next line moves the runway text away.
    out.label = m.runway;
    out.runway = std::move(m.runway);
    return out;
  }
  out.ident = std::move(m.ident);
  out.label = std::move(m.label);
  out.runway = std::move(m.runway);
  out.end = std::move(m.end);
  out.width = m.width;
  out.frequency = m.frequency;
  out.range = m.range;
  out.magvar = m.magvar;
  out.name = std::move(m.name);
  return out;
}

// Leaves out starts, which as_stored has already taken in its first pass; marks of any further
// kind are dropped.
bool kept_mark(fsdata::MarkKind kind) {
  return kind == fsdata::MarkKind::Tower || kind == fsdata::MarkKind::Ils || kind == fsdata::MarkKind::TaxiwaySign;
}

}  // namespace

// Gives a freshly parsed airport the shape that read() would return for it, so that a merge comes
// out the same from either source. Starts go first and then the other marks, each group in its own
// order, because findings name a mark by its place.
fsdata::Airport as_stored(fsdata::Airport a) {
  std::vector<fsdata::Mark> marks;
  marks.reserve(a.marks.size());
  for (fsdata::Mark& m : a.marks)
    if (m.kind == fsdata::MarkKind::Start) marks.push_back(stored_mark(std::move(m)));
  // The first pass moved texts out of the starts but left their kind unchanged, so kept_mark still
  // skips them.
  for (fsdata::Mark& m : a.marks)
    if (kept_mark(m.kind)) marks.push_back(stored_mark(std::move(m)));
  a.marks = std::move(marks);
  for (fsdata::Parking& p : a.parkings) p.name = p.base_name + " " + std::to_string(p.number);
  // Makes the offsets as long as the aprons: missing ones become 0, and the resize below cuts off
  // any surplus.
  for (std::size_t i = a.apron_offsets.size(); i < a.aprons.size(); ++i) a.apron_offsets.push_back(0);
  a.apron_offsets.resize(a.aprons.size());
  // None of the row readers fills `paths`, so an airport read from the tables has none.
  a.paths.clear();
  finish(a);
  return a;
}

// An airport already held under the id is replaced.
void DefinitionReader::provide(std::int64_t id, fsdata::Airport airport) {
  loaded_.insert_or_assign(id, as_stored(std::move(airport)));
}

// Moves the airport out and forgets it, so it can be handed out once; a second call for the same
// id reads the database.
fsdata::Airport DefinitionReader::take(std::int64_t id) {
  auto it = loaded_.find(id);
  if (it == loaded_.end()) return read(id);
  fsdata::Airport a = std::move(it->second);
  loaded_.erase(it);
  return a;
}

// `group` must come with the highest definition first. When the cfg hides that one, the next one
// shown takes effect, and its header and deletes are used. The hidden definitions add neither
// parts nor deletes. Gives nothing when all are hidden.
std::optional<MergedAirport> merge_group(DefinitionReader& reader, const std::vector<Definition>& group,
                                        const std::vector<CfgExclusionEffect>& cfg) {
  std::vector<Definition> shown;
  std::vector<fsdata::Airport> airports;
  for (const Definition& d : group) {
    if (hidden_by_cfg(d, cfg)) continue;
    shown.push_back(d);
    // Taken in step with `shown`, so that both lists keep the same index for a definition.
    airports.push_back(reader.take(d.airport_id));
  }
  if (shown.empty()) return std::nullopt;
  return merge_definitions(std::move(shown), std::move(airports));
}

std::optional<MergedAirport> find_merged_airport(Database& db, const std::string& ident) {
  // Finds the ident as it is stored, whatever the letter case asked for, in active areas only. The
  // comparison in ORDER BY yields 1 or 0, so a spelling equal to the one asked for sorts ahead of
  // the others.
  Statement exact = db.prepare("SELECT a.ident FROM airports a JOIN files f ON f.file_id = a.file_id "
                               "JOIN areas ar ON ar.area_id = f.area_id WHERE ar.active = 1 AND "
                               "a.ident = ?1 COLLATE NOCASE ORDER BY a.ident = ?1 DESC, a.ident LIMIT 1");
  if (!exact.bind(1, ident).step()) return std::nullopt;
  const std::string found = exact.text(0);
  // Uses the stored spelling, not the caller's, to fetch the definitions.
  const std::vector<std::vector<Definition>> groups = ranked_definitions(db, &found);
  if (groups.empty()) return std::nullopt;
  DefinitionReader reader(db);
  return merge_group(reader, groups.front(), load_cfg_exclusions(db));
}

namespace {

// A list's part by its place in the list.
template <typename T>
std::optional<std::pair<PartOrigin, std::uint64_t>> at_place(const std::vector<T>& parts,
                                                             const std::vector<PartOrigin>& origins, long index) {
  // Lists of different lengths are refused as a whole, because an origin could then belong to
  // another part.
  if (index < 0 || static_cast<std::size_t>(index) >= parts.size() || parts.size() != origins.size())
    return std::nullopt;
  const auto i = static_cast<std::size_t>(index);
  return std::make_pair(origins[i], parts[i].offset);
}

// A part found by its (merged) index field.
template <typename T>
std::optional<std::pair<PartOrigin, std::uint64_t>> by_index(const std::vector<T>& parts,
                                                             const std::vector<PartOrigin>& origins, long index) {
  // Searches one by one, as the merged index need not be the place in the list: after a
  // renumbering or a gap, index 14 may stand at place 9. The first match counts.
  for (std::size_t i = 0; i < parts.size() && i < origins.size(); ++i)
    if (parts[i].index == index) return std::make_pair(origins[i], parts[i].offset);
  return std::nullopt;
}

}  // namespace

// The kind decides how `index` is read: for parking spots, taxiway points and taxi names it is the
// merged index field, for all others the place in the merged list. A kind that is not known, or an
// index that fits nothing, gives no source.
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
    // The checks name a mark by its place among all the airport's marks.
    static const std::pair<const char*, fsdata::MarkKind> kMarks[] = {
        {"start", fsdata::MarkKind::Start}, {"ils", fsdata::MarkKind::Ils},
        {"sign", fsdata::MarkKind::TaxiwaySign}, {"tower", fsdata::MarkKind::Tower}};
    // The mark at the place must also be of the kind named; a "start" whose index falls on a sign
    // gives nothing.
    for (const auto& [word, mark] : kMarks)
      if (kind == word && index >= 0 && static_cast<std::size_t>(index) < a.marks.size() &&
          a.marks[static_cast<std::size_t>(index)].kind == mark)
        found = at_place(a.marks, o.marks, index);
  }
  // An origin that points past the definitions is treated like a part that was not found, so the
  // look-up below stays in range.
  if (!found || found->first.definition >= merged.definitions.size()) return std::nullopt;
  PartSource source{merged.definitions[found->first.definition].place, found->first.index};
  // The place is a copy of the definition's, and its offset is replaced by that of the part, so
  // the source leads to the part's own record.
  source.place.record_offset = static_cast<std::int64_t>(found->second);
  return source;
}

}  // namespace scenery_index
