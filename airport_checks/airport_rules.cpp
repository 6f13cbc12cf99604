// The rules of runways, ILS, starts, approaches, deletes, the airport's
// names and its extent.  Thresholds are named constants; the pair rule of
// runways lying on one another uses the cell grid.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "airport_checks/cell_grid.h"
#include "airport_checks/rule_support.h"
#include "fsdata/runway.h"

namespace airport_checks {

namespace rules {

// Rules are plain functions that read one airport and append findings to a list; none reads what
// another has found, so each can be changed alone. Most geometric rules project positions onto a
// flat plane around the airport's reference point, and runway_ends turns each runway into two
// directed ends that find_end then looks up by name. The table near the end pairs each rule
// function with its description, and airport_rules joins that table to the parking rules.
// check_document_airport is the entry for a whole document: it copies the airport, adds the marker
// beacons near it, runs the check, and then translates marker indexes back to the document's
// numbering.
constexpr double kMetresPerNm = 1852.0;
// This is 18520 m, and it has two users: element_far reports elements beyond it, and
// check_document_airport takes in only markers within it. Changing it also changes which markers
// marker_off_ils gets to see.
constexpr double kFarElement = 10 * kMetresPerNm;  // from the airport's reference point

// Gives exactly two entries per runway, the primary end at 2 * i and the far end at 2 * i + 1, and
// skips no runway, closed or unnamed. ends_meet and runways_overlaid index the result that way, so
// filtering or sorting here would break them.
std::vector<RunwayEnd> runway_ends(const fsdata::Airport& airport, const Plane& plane) {
  std::vector<RunwayEnd> ends;
  ends.reserve(2 * airport.runways.size());
  for (std::size_t i = 0; i < airport.runways.size(); ++i) {
    const fsdata::Runway& r = airport.runways[i];
    const Vec centre = plane.at(r.centre);
    const Vec along = heading_vector(r.heading);
    // Both ends lie half the length from the centre. With a heading of 160 and a length of 3000 m,
    // the primary end is 1500 m behind the centre and faces 160, and the far end is 1500 m ahead
    // and faces 340. Offset thresholds are not taken into account.
    const Vec half = along * (r.length / 2);
    ends.push_back({fsdata::runway_ident(r.number, r.designator), i, r.primary_closed, std::fmod(r.heading, 360.0),
                    centre - half, along});
    ends.push_back({fsdata::far_end_ident(r.number, r.designator), i, r.secondary_closed,
                    std::fmod(r.heading + 180.0, 360.0), centre + half, along * -1.0});
  }
  return ends;
}

// The result points into `ends`, so that vector must outlive it and must not grow meanwhile. It is
// nullptr when nothing matches, and an unnamed end never matches, not even a search for an empty
// ident. When two runways share a name, the first one wins.
const RunwayEnd* find_end(const std::vector<RunwayEnd>& ends, std::string_view ident) {
  for (const RunwayEnd& e : ends)
    if (!e.ident.empty() && e.ident == ident) return &e;
  return nullptr;
}

// Returns positions in airport.marks rather than the marks themselves, because findings name a
// mark by its index. The positions come in rising order.
std::vector<std::size_t> marks_of(const fsdata::Airport& airport, fsdata::MarkKind kind) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < airport.marks.size(); ++i)
    if (airport.marks[i].kind == kind) found.push_back(i);
  return found;
}

namespace {

using fsdata::Airport;
using fsdata::MarkKind;


// The test for empty is needed because all_of is true of an empty range. Signs and spaces fail
// too, so runway_number hands std::stoi nothing but digits.
bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A runway number 1 to 36 as the decoder writes it; 0 for a compass word
// or anything else.
int runway_number(std::string_view number) {
  // The limit of two characters keeps std::stoi from overflowing and throwing on a long string of
  // digits. "07" gives 7, while "00", "37" and "123" all give 0.
  if (!is_digits(number) || number.size() > 2) return 0;
  const int n = std::stoi(std::string(number));
  return n >= 1 && n <= 36 ? n : 0;
}

// --- runways ---

constexpr RuleInfo kRunwayDuplicate{"runway-duplicate", Severity::error,
                                    "two runways with the same number and designator", ""};

// Runway 16/34 and runway 34/16 are the same strip named twice.
void runway_duplicate(const Airport& a, std::vector<Finding>& found) {
  std::map<std::pair<std::string, std::string>, std::size_t> seen;
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    const fsdata::Runway& r = a.runways[i];
    std::string near = fsdata::runway_ident(r.number, r.designator), far = fsdata::far_end_ident(r.number, r.designator);
    // Ordering the two names makes the key independent of which end is the primary one: 34/16
    // becomes the pair 16, 34, the same as 16/34.
    if (far < near) std::swap(near, far);
    // emplace leaves an existing entry alone, so later copies are all reported against the first.
    // If runways 0, 3 and 5 share a name, the findings pair 0 with 3 and 0 with 5.
    const auto [at, fresh] = seen.emplace(std::make_pair(near, far), i);
    if (fresh) continue;
    add(found, kRunwayDuplicate, Severity::error,
        text("runway %s is defined twice", fsdata::runway_ident(r.number, r.designator).c_str()), r.centre,
        {runway_element(a, at->second), runway_element(a, i)});
  }
}

constexpr double kNumberHeadingWarn = 25.0;     // degrees
constexpr double kNumberHeadingReversed = 135.0;
constexpr RuleInfo kRunwayNumberHeading{"runway-number-heading", Severity::error,
                                        "the runway number against its magnetic heading",
                                        "25 degrees (warning), 135 degrees: reversed (error)"};

// The decoder's magnetic variation is positive to the west, so the magnetic
// heading is the true heading plus it.
void runway_number_heading(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    const fsdata::Runway& r = a.runways[i];
    const int n = runway_number(r.number);
    // Compass words and unreadable numbers have no heading to compare with; runway_number_range
    // judges those.
    if (n == 0) continue;
    const double magnetic = r.heading + a.magvar;
    // Runway 9 stands for 90 degrees. With a true heading of 92 and a variation of 5 the magnetic
    // heading is 97, which is 7 off and passes. Runway 27 on that same strip would be 173 off,
    // beyond 135, and so is reported as reversed.
    const double off = heading_difference(n * 10.0, magnetic);
    if (off <= kNumberHeadingWarn) continue;
    const bool reversed = off > kNumberHeadingReversed;
    add(found, kRunwayNumberHeading, reversed ? Severity::error : Severity::warning,
        text("runway %s has a magnetic heading of %.0f degrees, %.0f degrees off its number%s", r.number.c_str(),
             std::fmod(magnetic + 360.0, 360.0), off, reversed ? ": its ends are swapped" : ""),
        r.centre, {runway_element(a, i)});
  }
}

constexpr std::string_view kCompassWords[] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST",
                                              "SOUTH", "SOUTHWEST", "WEST", "NORTHWEST"};
// The designators the decoder writes; "6" is the designator byte 6, runway B.
constexpr std::string_view kDesignatorWords[] = {"NONE", "LEFT", "RIGHT", "CENTER", "WATER", "BOTH", "6"};

constexpr RuleInfo kRunwayNumberRange{"runway-number-range", Severity::warning,
                                      "a runway number not 1 to 36 nor a compass word, or an unknown designator", ""};

// Number and designator are judged separately, and one bad part is enough for a finding. Compass
// words need their own test because runway_number returns 0 for them. The comparison is exact, so
// "NORTH" passes but "North" does not.
void runway_number_range(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    const fsdata::Runway& r = a.runways[i];
    const bool compass = std::find(std::begin(kCompassWords), std::end(kCompassWords), r.number) != std::end(kCompassWords);
    const bool number_ok = runway_number(r.number) != 0 || compass;
    const bool designator_ok =
        std::find(std::begin(kDesignatorWords), std::end(kDesignatorWords), r.designator) != std::end(kDesignatorWords);
    if (number_ok && designator_ok) continue;
    add(found, kRunwayNumberRange, Severity::warning,
        text("runway number '%s' designator '%s' is not a runway's name", r.number.c_str(), r.designator.c_str()),
        r.centre, {runway_element(a, i)});
  }
}

constexpr RuleInfo kRunwayThresholdsOverlap{"runway-thresholds-overlap", Severity::error,
                                            "the two offset thresholds together longer than the runway", ""};

void runway_thresholds_overlap(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    const fsdata::Runway& r = a.runways[i];
    // Offsets that exactly use up the length pass: 600 m and 400 m on a 1000 m runway are not
    // reported, but 600 m and 401 m are. The negated comparison also skips a runway whose values
    // are not numbers.
    if (!(r.primary_offset + r.secondary_offset > r.length)) continue;
    add(found, kRunwayThresholdsOverlap, Severity::error,
        text("runway %s: offset thresholds of %.0f m and %.0f m leave nothing of its %.0f m", r.number.c_str(),
             r.primary_offset, r.secondary_offset, r.length),
        r.centre, {runway_element(a, i)});
  }
}

constexpr double kDummyLength = 10.0;  // metres: the ATC dummy runway of stock airports
constexpr double kTinyWidth = 5.0;
constexpr double kTinyLength = 100.0;
constexpr RuleInfo kRunwayTiny{"runway-tiny", Severity::warning,
                               "an ATC dummy runway (grass, 10 m or shorter: note) or one under 5 m by 100 m",
                               "10 m; 5 m by 100 m"};

void runway_tiny(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    const fsdata::Runway& r = a.runways[i];
    // This case must come first, since a runway of 10 m is also under kTinyLength and would
    // otherwise get a warning instead of a note. A 10 m runway of another surface does fall
    // through to the warning.
    if (r.length <= kDummyLength && r.surface == "GRASS") {
      add(found, kRunwayTiny, Severity::note,
          text("runway %s is %.1f m of grass: an ATC dummy runway", r.number.c_str(), r.length), r.centre,
          {runway_element(a, i)});
    } else if (r.width < kTinyWidth || r.length < kTinyLength) {
      add(found, kRunwayTiny, Severity::warning,
          text("runway %s is only %.1f m by %.1f m", r.number.c_str(), r.length, r.width), r.centre,
          {runway_element(a, i)});
    }
  }
}

constexpr double kOverlaidEnds = 30.0;  // metres between the ends of two runways
constexpr RuleInfo kRunwaysOverlaid{"runways-overlaid", Severity::warning,
                                    "two runways of different names whose ends lie within 30 m of each other's: one "
                                    "strip defined twice, as when stock runways remain under an add-on's",
                                    "30 m"};

// Both ends near both ends, in either direction.
bool ends_meet(const std::vector<RunwayEnd>& ends, std::size_t i, std::size_t j) {
  // Relies on the layout of runway_ends, where runway i holds entries 2 * i and 2 * i + 1.
  const Vec a0 = ends[2 * i].threshold, a1 = ends[2 * i + 1].threshold;
  const Vec b0 = ends[2 * j].threshold, b1 = ends[2 * j + 1].threshold;
  auto near = [](Vec p, Vec q) { return length(p - q) <= kOverlaidEnds; };
  // The second pairing catches a strip defined from its other end, where one runway's primary end
  // lies on the other's far end. Both ends must match, so two runways that merely start at the
  // same place do not count.
  return (near(a0, b0) && near(a1, b1)) || (near(a0, b1) && near(a1, b0));
}

void runways_overlaid(const Airport& a, std::vector<Finding>& found) {
  const Plane plane(a.at);
  const std::vector<RunwayEnd> ends = runway_ends(a, plane);
  // Runways whose ends meet have centres within the same distance.
  CellGrid grid(kOverlaidEnds);
  // The cell side equals kOverlaidEnds, so the visit below, with a reach of one cell, covers every
  // centre within 30 m of the one asked about. A larger limit in ends_meet would need larger cells
  // or a longer reach. Runway indexes serve as the grid's items.
  for (std::size_t i = 0; i < a.runways.size(); ++i) grid.add(plane.at(a.runways[i].centre), static_cast<std::uint32_t>(i));
  for (std::size_t i = 0; i < a.runways.size(); ++i) {
    // Each runway is reported once, with the first earlier one it lies on.
    grid.visit(grid.cell_of(plane.at(a.runways[i].centre)), 1, [&](std::uint32_t j) {
      // Returning true moves on to the next candidate. The test j >= i drops the runway itself and
      // keeps a pair from being reported from both sides. Pairs that share this runway's primary
      // name, at either end of the other, are left out because this rule is about strips under
      // different names.
      if (j >= i || ends[2 * i].ident == ends[2 * j].ident || ends[2 * i].ident == ends[2 * j + 1].ident) return true;
      if (!ends_meet(ends, i, j)) return true;
      add(found, kRunwaysOverlaid, Severity::warning,
          text("runways %s and %s lie on one another", ends[2 * j].ident.c_str(), ends[2 * i].ident.c_str()),
          a.runways[i].centre, {runway_element(a, j), runway_element(a, i)});
      // Returning false ends the visit, which limits each runway to one finding even when several
      // earlier ones lie beneath it.
      return false;
    });
  }
}

constexpr RuleInfo kRunwaysAllClosed{"runways-all-closed", Severity::warning,
                                     "an airport with parking whose runways are all closed at both ends", ""};

void runways_all_closed(const Airport& a, std::vector<Finding>& found) {
  // Without the test on runways, an airport that has none would pass through the loop below and be
  // reported as having all 0 of them closed.
  if (a.parkings.empty() || a.runways.empty()) return;
  for (const fsdata::Runway& r : a.runways)
    if (!r.primary_closed || !r.secondary_closed) return;
  add(found, kRunwaysAllClosed, Severity::warning,
      text("all %zu runways are closed at both ends: AI aircraft at its parking cannot depart", a.runways.size()), a.at,
      {});
}

// --- ILS, starts and approaches ---

constexpr double kIlsCourseWarn = 5.0;  // degrees
constexpr double kIlsCourseError = 90.0;
constexpr double kIlsLateral = 100.0;  // metres from the extended centre line
// A localizer stands past the far end of the runway it serves; the decoder
// ties one to a runway only on its centre line and on that side of its
// centre, so one short of that end lies on the runway.
constexpr double kIlsShortOfEnd = 100.0;  // metres

constexpr RuleInfo kIlsRunwayMissing{"ils-runway-missing", Severity::error, "an ILS whose runway end the airport lacks",
                                     ""};
constexpr RuleInfo kIlsCourse{"ils-course", Severity::error, "a localizer course off its runway end's heading",
                              "5 degrees (warning), 90 degrees (error)"};
constexpr RuleInfo kIlsOffCentreline{"ils-off-centreline", Severity::warning,
                                     "a localizer away from its runway's extended centre line, or short of its far "
                                     "end: on the runway or before its threshold",
                                     "100 m"};

// The end an ILS serves: its runway's primary end, or the far one.
std::string ils_end_ident(const Airport& a, const fsdata::Mark& ils) {
  // Any value other than "SECONDARY" counts as the primary end. For a secondary end the runway is
  // found by its primary name and the opposite name is returned, so an ILS on the secondary end of
  // 16/34 serves 34.
  if (ils.end != "SECONDARY") return ils.runway;
  for (const fsdata::Runway& r : a.runways)
    if (fsdata::runway_ident(r.number, r.designator) == ils.runway) return fsdata::far_end_ident(r.number, r.designator);
  // With no such runway the stored name is handed back, so callers still have something to look up
  // and to print.
  return ils.runway;
}

// Calls f(ils, its index, the ident of the end it serves, that end or
// nullptr, the plane) for each ILS of the airport.
template <typename F>
void each_ils(const Airport& a, F&& f) {
  const Plane plane(a.at);
  // The ends are computed once for all ILS marks. The RunwayEnd pointer passed to f points into
  // this local vector, so f must not keep it after the call.
  const std::vector<RunwayEnd> ends = runway_ends(a, plane);
  for (std::size_t i : marks_of(a, MarkKind::Ils)) {
    const std::string ident = ils_end_ident(a, a.marks[i]);
    f(a.marks[i], i, ident, find_end(ends, ident), plane);
  }
}

void ils_runway_missing(const Airport& a, std::vector<Finding>& found) {
  each_ils(a, [&](const fsdata::Mark& ils, std::size_t i, const std::string& ident, const RunwayEnd* end, const Plane&) {
    // This rule reports the missing end; ils_course and ils_off_centreline stay silent in that
    // case, so one fault does not give three findings.
    if (end) return;
    add(found, kIlsRunwayMissing, Severity::error,
        text("ILS %s serves runway '%s', which the airport does not have", ils.label.c_str(), ident.c_str()), ils.at,
        {mark_element("ils", ils, i)});
  });
}

void ils_course(const Airport& a, std::vector<Finding>& found) {
  each_ils(a, [&](const fsdata::Mark& ils, std::size_t i, const std::string& ident, const RunwayEnd* end, const Plane&) {
    // A missing end counts as 0 degrees off, so the next line returns before end is dereferenced
    // in the message.
    const double off = end ? heading_difference(ils.heading, end->heading) : 0.0;
    if (!(off > kIlsCourseWarn)) return;
    add(found, kIlsCourse, off > kIlsCourseError ? Severity::error : Severity::warning,
        text("ILS %s course %.1f is %.1f degrees off runway %s (%.1f)", ils.label.c_str(), ils.heading, off,
             ident.c_str(), end->heading),
        ils.at, {mark_element("ils", ils, i), runway_element(a, end->runway)});
  });
}

void ils_off_centreline(const Airport& a, std::vector<Finding>& found) {
  each_ils(a, [&](const fsdata::Mark& ils, std::size_t i, const std::string& ident, const RunwayEnd* end,
                  const Plane& plane) {
    if (!end) return;
    const Vec p = plane.at(ils.at);
    const double lateral = lateral_distance(*end, p);
    // Distance from the served end's threshold in the landing direction, negative before it. On a
    // 3000 m runway, a localizer at 3300 gives a short_of_end of -300 and passes; one at 2850 is
    // 150 m short of the far end and is reported, since only 100 m is allowed.
    const double along = dot(p - end->threshold, end->along);
    const double short_of_end = a.runways[end->runway].length - along;
    if (!(lateral > kIlsLateral) && !(along < 0) && !(short_of_end > kIlsShortOfEnd)) return;
    // The order of the cases matters for the message. A localizer before the threshold is also
    // short of the far end by more than the runway's length, so that case has to be tested first.
    // A large lateral distance takes precedence over both.
    add(found, kIlsOffCentreline, Severity::warning,
        lateral > kIlsLateral
            ? text("ILS %s lies %.0f m from the centre line of runway %s", ils.label.c_str(), lateral, ident.c_str())
        : along < 0
            ? text("ILS %s lies before the threshold of runway %s", ils.label.c_str(), ident.c_str())
            : text("ILS %s lies on runway %s, %.0f m short of its far end", ils.label.c_str(), ident.c_str(),
                   short_of_end),
        ils.at, {mark_element("ils", ils, i), runway_element(a, end->runway)});
  });
}

constexpr RuleInfo kRunwayEndWithoutStart{"runway-end-without-start", Severity::warning,
                                          "an open runway end with no start position", ""};

void runway_end_without_start(const Airport& a, std::vector<Finding>& found) {
  // A helipad's start names a runway number too, but starts nobody on it.
  std::set<std::string> started;
  for (std::size_t i : marks_of(a, MarkKind::Start))
    if (a.marks[i].type != "HELIPAD") started.insert(a.marks[i].runway);
  const Plane plane(a.at);
  for (const RunwayEnd& end : runway_ends(a, plane)) {
    // Closed ends need no start, and an end without a name could not be matched to one. The names
    // are compared as text, so a start must spell the runway exactly as runway_ends does.
    if (end.closed || end.ident.empty() || started.count(end.ident)) continue;
    add(found, kRunwayEndWithoutStart, Severity::warning,
        text("runway end %s has no start position", end.ident.c_str()), plane.point(end.threshold),
        {runway_element(a, end.runway)});
  }
}

constexpr double kStartLateralMargin = 10.0;  // metres beyond half the width
constexpr double kStartHeading = 10.0;        // degrees
constexpr RuleInfo kStartOffRunway{"start-off-runway", Severity::warning,
                                   "a runway start off its runway, turned away from it, or naming no runway end",
                                   "half width + 10 m; 10 degrees"};

void start_off_runway(const Airport& a, std::vector<Finding>& found) {
  const Plane plane(a.at);
  const std::vector<RunwayEnd> ends = runway_ends(a, plane);
  for (std::size_t i : marks_of(a, MarkKind::Start)) {
    const fsdata::Mark& s = a.marks[i];
    if (s.type == "HELIPAD") continue;
    const Element e = mark_element("start", s, i);
    const RunwayEnd* end = find_end(ends, s.runway);
    // A start that names no existing end is reported alone, without a runway element, and the loop
    // moves on because everything below dereferences end.
    if (!end) {
      add(found, kStartOffRunway, Severity::warning,
          text("start on runway '%s', which the airport does not have", s.runway.c_str()), s.at, {e});
      continue;
    }
    const fsdata::Runway& r = a.runways[end->runway];
    const double lateral = lateral_distance(*end, plane.at(s.at));
    const double off = heading_difference(s.heading, end->heading);
    // Both conditions must hold. On a runway 45 m wide the limit is 22.5 + 10 = 32.5 m, so a start
    // 30 m from the centre line passes and one at 35 m does not. The heading is that of the named
    // end, so a well placed start that faces the wrong way is about 180 degrees off and is
    // reported.
    if (lateral <= r.width / 2 + kStartLateralMargin && off <= kStartHeading) continue;
    add(found, kStartOffRunway, Severity::warning,
        text("start on runway %s lies %.0f m from its centre line, heading %.0f degrees off it", s.runway.c_str(),
             lateral, off),
        s.at, {e, runway_element(a, end->runway)});
  }
}

constexpr RuleInfo kApproachRunwayMissing{"approach-runway-missing", Severity::warning,
                                          "an approach to a runway end the airport lacks", ""};

// The decoder writes runway number 0, an approach to no runway (a circling
// one), as "36": that one is only named when the airport has runways.
void approach_runway_missing(const Airport& a, std::vector<Finding>& found) {
  const std::vector<RunwayEnd> ends = runway_ends(a, Plane(a.at));
  for (std::size_t i = 0; i < a.approaches.size(); ++i) {
    const fsdata::Approach& p = a.approaches[i];
    if (find_end(ends, p.runway) || (p.runway == "36" && a.runways.empty())) continue;
    add(found, kApproachRunwayMissing, Severity::warning,
        text("%s approach to runway '%s', which the airport does not have", p.type.c_str(), p.runway.c_str()), a.at,
        {{"approach", static_cast<long>(i), p.offset, {}}});
  }
}

constexpr double kMarkerLateral = 300.0;  // metres from an ILS's centre line
constexpr double kMarkerHeading = 10.0;   // degrees
constexpr RuleInfo kMarkerOffIls{"marker-off-ils", Severity::note,
                                 "a marker beacon away from every ILS course of its airport, or turned across it",
                                 "300 m; 10 degrees"};

// Markers are the navaid section's; the airport holds those near it.  An
// airport without ILS is not asked: its markers may serve other approaches.
void marker_off_ils(const Airport& a, std::vector<Finding>& found) {
  const std::vector<std::size_t> ils = marks_of(a, MarkKind::Ils);
  if (ils.empty()) return;
  const Plane plane(a.at);
  for (std::size_t m : marks_of(a, MarkKind::Marker)) {
    const fsdata::Mark& marker = a.marks[m];
    const bool lined_up = std::any_of(ils.begin(), ils.end(), [&](std::size_t i) {
      const fsdata::Mark& l = a.marks[i];
      // The cross product with the course's direction gives the perpendicular distance from the
      // localizer's line. The line runs both ways without end, so how far along it the marker
      // stands does not matter.
      const double lateral = std::fabs(cross(heading_vector(l.heading), plane.at(marker.at) - plane.at(l.at)));
      const double off = heading_difference(marker.heading, l.heading);
      // A marker may point along the course or against it: at 175 degrees off, 180 - 175 leaves 5,
      // which is within the limit. One at 90 degrees fails. One ILS that satisfies both tests is
      // enough.
      return lateral <= kMarkerLateral && std::min(off, 180.0 - off) <= kMarkerHeading;
    });
    if (lined_up) continue;
    add(found, kMarkerOffIls, Severity::note,
        text("%s marker %s lies off every ILS course of the airport", marker.label.c_str(), marker.ident.c_str()),
        marker.at, {mark_element("marker", marker, m)});
  }
}

// --- deletes ---

constexpr RuleInfo kDeleteRepeated{"delete-repeated", Severity::warning, "more than one DeleteAirport record", ""};

void delete_repeated(const Airport& a, std::vector<Finding>& found) {
  // One record is normal. From two on, a single finding lists them all as elements instead of
  // giving one finding for each extra record.
  if (a.deletes.size() < 2) return;
  std::vector<Element> elements;
  for (std::size_t i = 0; i < a.deletes.size(); ++i)
    elements.push_back({"delete", static_cast<long>(i), a.deletes[i].offset, {}});
  add(found, kDeleteRepeated, Severity::warning, text("%zu DeleteAirport records", a.deletes.size()), a.at,
      std::move(elements));
}

constexpr RuleInfo kDeleteWithoutReplacement{
    "delete-without-replacement", Severity::error,
    "a delete of all taxiways or runways (error), frequencies or starts (warning) with none of its own", ""};

// What a delete flag removes from the layers below, and whether the
// airport brings its own.
struct DeletedKind {
  const char* category;  // as AirportDelete::all names it
  Severity severity;
  const char* what;
  // The lambdas in the table below capture nothing, so they convert to plain function pointers and
  // the table can be constexpr. A new kind needs only a new row there.
  bool (*has_own)(const Airport&);
};
constexpr DeletedKind kDeletedKinds[] = {
    {"taxiways", Severity::error, "taxiway network",
     [](const Airport& a) { return !a.network.points.empty() || !a.network.paths.empty() || !a.parkings.empty(); }},
    {"runways", Severity::error, "runways", [](const Airport& a) { return !a.runways.empty(); }},
    {"frequencies", Severity::warning, "frequencies", [](const Airport& a) { return !a.coms.empty(); }},
    {"starts", Severity::warning, "starts",
     [](const Airport& a) { return !marks_of(a, MarkKind::Start).empty(); }},
};

void delete_without_replacement(const Airport& a, std::vector<Finding>& found) {
  for (std::size_t i = 0; i < a.deletes.size(); ++i) {
    const fsdata::AirportDelete& d = a.deletes[i];
    for (const DeletedKind& k : kDeletedKinds) {
      // The loop skips a kind that this record does not delete in full, or that the airport
      // supplies itself. For taxiways, parkings alone count as its own. Every record is judged
      // separately, so two records that delete the same thing give two findings.
      if (std::find(d.all.begin(), d.all.end(), k.category) == d.all.end() || k.has_own(a)) continue;
      add(found, kDeleteWithoutReplacement, k.severity,
          text("deletes all %s below it and has none of its own", k.what), a.at,
          {{"delete", static_cast<long>(i), d.offset, {}}});
    }
  }
}

// --- the airport's names and extent ---

constexpr RuleInfo kAirportIdent{"airport-ident", Severity::error, "an ICAO ident empty or not letters and digits", ""};
constexpr RuleInfo kAirportName{"airport-name", Severity::note, "an airport without a name", ""};

void airport_ident(const Airport& a, std::vector<Finding>& found) {
  // all_of accepts an empty ident, which is why the test below asks for empty as well. The cast is
  // required because std::isalnum is undefined for negative char values.
  const bool alnum = std::all_of(a.ident.begin(), a.ident.end(),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  if (a.ident.empty() || !alnum)
    add(found, kAirportIdent, Severity::error, text("the ident '%s' is not letters and digits", a.ident.c_str()), a.at,
        {});
}

void airport_name(const Airport& a, std::vector<Finding>& found) {
  if (a.name.empty()) add(found, kAirportName, Severity::note, "the airport has no name", a.at, {});
}

constexpr double kLargestSpan = 7 * kMetresPerNm;
constexpr double kLongestRunway = 50000.0;  // metres
constexpr RuleInfo kElementFar{"element-far", Severity::warning,
                               "elements more than 10 NM from the airport's reference point", "10 NM"};
constexpr RuleInfo kAirportOversized{"airport-oversized", Severity::warning,
                                     "an airport whose elements span more than 7 NM, or a runway over 50 km",
                                     "7 NM; 50 km"};

// The farthest element of one kind and how many lie too far.
struct FarKind {
  // Holds the string literal that each_place passes, so the pointer stays valid for as long as the
  // program runs.
  const char* kind;
  std::size_t count = 0;
  double farthest = 0;
  Element element;
  fsdata::GeoPoint at;
};

// The places of the airport's elements, each with its kind and index;
// the markers are the navaid section's and not counted.
template <typename F>
void each_place(const Airport& a, F&& f) {
  for (std::size_t i = 0; i < a.runways.size(); ++i) f("runway", i, a.runways[i].offset, a.runways[i].centre);
  for (std::size_t i = 0; i < a.helipads.size(); ++i) f("helipad", i, a.helipads[i].offset, a.helipads[i].centre);
  // Parkings, like taxiway points, are named by the index they carry, not by their position in the
  // list as the other kinds are.
  for (const fsdata::Parking& p : a.parkings) f("parking", static_cast<std::size_t>(p.index), p.offset, p.centre);
  for (const fsdata::TaxiwayPoint& p : a.network.points)
    f("taxiway point", static_cast<std::size_t>(p.index), p.offset, p.at);
  // Each corner is passed on as a place of its own under the apron's index. The offset falls back
  // to 0 when apron_offsets is shorter than the list of aprons.
  for (std::size_t i = 0; i < a.aprons.size(); ++i)
    for (const fsdata::GeoPoint& v : a.aprons[i]) f("apron", i, i < a.apron_offsets.size() ? a.apron_offsets[i] : 0, v);
  for (std::size_t i = 0; i < a.marks.size(); ++i)
    if (a.marks[i].kind != MarkKind::Marker) f("mark", i, a.marks[i].offset, a.marks[i].at);
}

void element_far(const Airport& a, std::vector<Finding>& found) {
  const Plane plane(a.at);
  std::vector<FarKind> kinds;
  each_place(a, [&](const char* kind, std::size_t i, std::uint64_t offset, fsdata::GeoPoint at) {
    const double d = plane.distance(a.at, at);
    if (!(d > kFarElement)) return;
    // Compares the text through string_view, because equal literals are not guaranteed to share an
    // address.
    auto k = std::find_if(kinds.begin(), kinds.end(), [&](const FarKind& f) { return std::string_view(f.kind) == kind; });
    if (k == kinds.end()) k = kinds.insert(kinds.end(), FarKind{kind, 0, 0, {}, {}});
    ++k->count;
    // The whole entry is replaced, so the running count has to be carried over. A new entry starts
    // with farthest at 0, so the first far element always fills it in. On a tie the earlier
    // element stays.
    if (d > k->farthest) *k = {kind, k->count, d, {kind, static_cast<long>(i), offset, {}}, at};
  });
  for (const FarKind& k : kinds)
    add(found, kElementFar, Severity::warning,
        text("%zu %s element%s more than 10 NM from the airport, the farthest %.1f NM", k.count, k.kind,
             k.count == 1 ? "" : "s", k.farthest / kMetresPerNm),
        k.at, {k.element});
}

void airport_oversized(const Airport& a, std::vector<Finding>& found) {
  const Plane plane(a.at);
  // Starting from zero means that the box always includes the plane's origin, so elements that all
  // lie to one side are measured from there as well.
  Vec lo{0, 0}, hi{0, 0};
  each_place(a, [&](const char*, std::size_t, std::uint64_t, fsdata::GeoPoint at) {
    const Vec v = plane.at(at);
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  });
  // The longer side of the box is used, not its diagonal: a box of 6 NM by 6 NM spans 6 NM and
  // passes the limit of 7.
  const double span = std::max(hi.x - lo.x, hi.y - lo.y);
  if (span > kLargestSpan)
    add(found, kAirportOversized, Severity::warning, text("the airport spans %.1f NM", span / kMetresPerNm), a.at, {});
  for (std::size_t i = 0; i < a.runways.size(); ++i)
    if (a.runways[i].length > kLongestRunway)
      add(found, kAirportOversized, Severity::warning,
          text("runway %s is %.1f km long", a.runways[i].number.c_str(), a.runways[i].length / 1000),
          a.runways[i].centre, {runway_element(a, i)});
}

// Only functions listed here are handed out by runway_rules, so a new rule needs a row as well as
// a function. Each row must pair a function with the RuleInfo it reports under, which the compiler
// does not check.
constexpr Rule kRunwayRules[] = {
    {kRunwayDuplicate, runway_duplicate},
    {kRunwayNumberHeading, runway_number_heading},
    {kRunwayNumberRange, runway_number_range},
    {kRunwayThresholdsOverlap, runway_thresholds_overlap},
    {kRunwayTiny, runway_tiny},
    {kElementFar, element_far},
    {kAirportOversized, airport_oversized},
    {kIlsRunwayMissing, ils_runway_missing},
    {kIlsCourse, ils_course},
    {kIlsOffCentreline, ils_off_centreline},
    {kRunwayEndWithoutStart, runway_end_without_start},
    {kStartOffRunway, start_off_runway},
    {kRunwaysOverlaid, runways_overlaid},
    {kDeleteWithoutReplacement, delete_without_replacement},
    {kApproachRunwayMissing, approach_runway_missing},
    {kMarkerOffIls, marker_off_ils},
    {kRunwaysAllClosed, runways_all_closed},
    {kAirportIdent, airport_ident},
    {kAirportName, airport_name},
    {kDeleteRepeated, delete_repeated},
};

}  // namespace

// The span refers to an array with static storage, so callers may keep it.
std::span<const Rule> runway_rules() { return kRunwayRules; }

}  // namespace rules

std::vector<Finding> check_document_airport(const fsdata::Document& document, std::size_t index) {
  // This is a copy, because markers are appended to it below and the document must stay unchanged.
  // at() throws std::out_of_range for an index past the last airport.
  fsdata::Airport airport = document.airports.at(index);
  const Plane plane(airport.at);
  // Marks below this number are the airport's own; those from it on are appended markers, in the
  // same order as `taken`. With 12 own marks and document marks 3 and 40 taken in, these stand at
  // 12 and 13, and a finding on 13 becomes taken[1], which is 40.
  const std::size_t own = airport.marks.size();
  std::vector<long> taken;  // the document's index of each marker taken
  for (std::size_t i = 0; i < document.marks.size(); ++i) {
    const fsdata::Mark& m = document.marks[i];
    // Writing the distance test as a negated <= also rejects a marker whose distance is not a
    // number.
    if (m.kind != fsdata::MarkKind::Marker || !(plane.distance(airport.at, m.at) <= rules::kFarElement)) continue;
    airport.marks.push_back(m);
    taken.push_back(static_cast<long>(i));
  }
  std::vector<Finding> found = check_airport(airport);
  // A marker is named by its place in the document's list.
  for (Finding& f : found)
    for (Element& e : f.elements)
      if (e.kind == "marker" && e.index >= static_cast<long>(own))
        e.index = taken[static_cast<std::size_t>(e.index) - own];
  return found;
}

std::span<const Rule> airport_rules() {
  // Built once, on the first call, and kept until the program ends, so the returned span stays
  // valid. The initialisation of a local static is thread-safe. Inside the lambda, `rules::` still
  // means the namespace despite the local vector of that name, since lookup before `::` ignores
  // variables.
  static const std::vector<Rule> all = [] {
    std::vector<Rule> rules(rules::runway_rules().begin(), rules::runway_rules().end());
    rules.insert(rules.end(), rules::parking_rules().begin(), rules::parking_rules().end());
    return rules;
  }();
  return all;
}

}  // namespace airport_checks
