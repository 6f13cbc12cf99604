// The rules of runways, parking, frequencies and the rest: a clean airport
// that none of them fires on, and one small change of it per rule, each
// firing that rule at the element changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <string>

#include "airport_checks/checks.h"
#include "fsdata/document.h"

namespace airport_checks {
namespace {

using fsdata::Airport;
using fsdata::GeoPoint;
using fsdata::Mark;
using fsdata::MarkKind;

constexpr GeoPoint kField{47.5, -122.3};
// Degrees of latitude in one metre: a degree spans about 111,194.9 m on a sphere of 6,371 km
// radius.
constexpr double kLatPerMetre = 1.0 / 111194.9;

// `north` and `east` metres from the field's reference point.
GeoPoint at(double north, double east) {
  // A degree of longitude shrinks with the cosine of the latitude, so the east offset is divided
  // by it. At 47.5 degrees the cosine is about 0.676, and 300 m east become about 0.0040 degrees
  // where 300 m north are 0.0027.
  return {kField.lat + north * kLatPerMetre, kField.lon + east * kLatPerMetre / std::cos(kField.lat * std::numbers::pi / 180)};
}

// The default type suits the starts at the runway's ends; clean_airport passes "HELIPAD" for the
// one that stands on its pad.
Mark start(const std::string& runway, GeoPoint p, double heading, const std::string& type = "RUNWAY") {
  Mark m;
  m.kind = MarkKind::Start;
  m.at = p;
  m.heading = heading;
  m.runway = runway;
  m.type = type;
  return m;
}

fsdata::Parking parking(long index, const std::string& base, long number, GeoPoint p, double radius,
                        const std::string& type = "GATE_MEDIUM") {
  fsdata::Parking k;
  k.centre = p;
  k.radius = radius;
  k.base_name = base;
  k.number = number;
  // The name is fixed here from base and number, as in "GATE_A 1". Changing either field
  // afterwards leaves it as it was, so the duplicate case overwrites the name itself.
  k.name = base + " " + std::to_string(number);
  k.type = type;
  k.index = index;
  k.push_back = "BOTH";
  // Gives each spot of an airport its own offset: index 1 gets 0x101.
  k.offset = 0x100 + static_cast<std::uint64_t>(index);
  return k;
}

// Runway 18/36, 3000 m by 45 m of asphalt on the meridian, a start at each
// end, tower and ground, an ILS on 18, two gates, a helipad with its start.
Airport clean_airport() {
  // The order in which elements are added matters, because the cases reach them by position: marks
  // 0 and 1 are the starts of 18 and 36, mark 2 is the ILS and mark 3 the helipad's start; com 0
  // is the tower and com 1 the ground. A mark that a case appends is expected at index 4, so
  // adding another one here would break those cases.
  Airport a;
  a.ident = "KTST";
  a.name = "Test Field";
  a.at = kField;
  fsdata::Runway r;
  r.centre = kField;
  // Traffic on 18 heads south, so its threshold is the northern end. With the centre on the
  // field's point and 3,000 m of length, the ends lie 1,500 m north and south.
  r.heading = 180;
  r.length = 3000;
  r.width = 45;
  r.number = "18";
  r.designator = "NONE";
  r.surface = "ASPHALT";
  r.offset = 0x40;
  a.runways.push_back(r);
  // Both starts stand on the centreline, 50 m inside their ends.
  a.marks.push_back(start("18", at(1450, 0), 180));
  a.marks.push_back(start("36", at(-1450, 0), 0));
  Mark ils;
  ils.kind = MarkKind::Ils;
  // On the centreline, 200 m beyond the southern end, which is the far end for traffic on 18.
  ils.at = at(-1700, 0);
  ils.heading = 180;
  ils.label = "ITST";
  ils.runway = "18";
  ils.end = "PRIMARY";
  a.marks.push_back(ils);
  a.coms.push_back({118.300, "TOWER", "Tower", 0x80});
  a.coms.push_back({121.700, "GROUND", "Ground", 0x90});
  // The centres are 60 m apart and the radii 20 m each, which leaves a gap of 20 m. The overlap
  // cases move the second gate closer.
  a.parkings.push_back(parking(0, "GATE_A", 1, at(0, 300), 20));
  a.parkings.push_back(parking(1, "GATE_A", 2, at(60, 300), 20));
  a.helipads.push_back({at(0, 500), 0, 20, 20, 0, "H", "CONCRETE", 0xA0});
  // Exactly on the helipad's centre; one case moves it 10 m away to break the pairing.
  a.marks.push_back(start("36", at(0, 500), 0, "HELIPAD"));
  // The corners go round the rectangle in order. Swapping the second and third makes two sides
  // cross, which a case relies on.
  a.aprons.push_back({at(-100, 250), at(100, 250), at(100, 350), at(-100, 350)});
  a.apron_offsets.push_back(0xB0);
  return a;
}

// The findings of this family's rules only (the network's are another's).
std::vector<Finding> our_findings(const Airport& a) {
  // check_airport also reports rules of other families, so the ids of airport_rules() decide which
  // findings stay.
  std::set<std::string> ours;
  for (const Rule& r : airport_rules()) ours.insert(r.info.id);
  std::vector<Finding> found = check_airport(a);
  // remove_if keeps the remaining findings in their order, which the comparison of few and many
  // spots depends on.
  found.erase(std::remove_if(found.begin(), found.end(), [&](const Finding& f) { return !ours.count(f.rule); }),
              found.end());
  return found;
}

TEST(AirportRules, CleanAirportFiresNothing) {
  // ADD_FAILURE does not stop the test, so one run lists all the findings that should not be
  // there.
  for (const Finding& f : our_findings(clean_airport())) ADD_FAILURE() << f.rule << ": " << f.text;
}

// One change of the clean airport and the finding it must cause. The index is the element's
// position in its own list, marks of all kinds sharing one list; it is not looked at when element
// is "".
struct RuleCase {
  const char* name;
  std::function<void(Airport&)> change;
  const char* rule;
  Severity severity;
  const char* element;  // the kind of the first element named; "" for none
  long index;
};

// The references point into the airport's vectors, so they must not be kept across a push_back or
// erase.
fsdata::Runway& runway(Airport& a) { return a.runways[0]; }
Mark& mark(Airport& a, std::size_t i) { return a.marks[i]; }

// The values are chosen to fall clearly on one side of a rule. Two offsets of 1,600 m add up to
// 3,200 m on a 3,000 m runway; 20,400 m are just over 11 NM. A second gate 10 m from the first has
// its centre inside the other's 20 m radius, an error, while at 30 m only the circles cross, since
// 30 is less than 20 + 20, a warning.
const RuleCase kCases[] = {
    {"runway named twice, from its other end", [](Airport& a) {
       // The copy covers the same ground; only its number and heading are turned round, so 18 and
       // 36 describe one strip twice.
       a.runways.push_back(a.runways[0]);
       a.runways[1].number = "36";
       a.runways[1].heading = 0;
     }, "runway-duplicate", Severity::error, "runway", 0},
    {"number 30 degrees off", [](Airport& a) { a.magvar = 30; }, "runway-number-heading", Severity::warning, "runway", 0},
    {"number reversed", [](Airport& a) { runway(a).heading = 0; }, "runway-number-heading", Severity::error, "runway", 0},
    {"number 45", [](Airport& a) { runway(a).number = "45"; }, "runway-number-range", Severity::warning, "runway", 0},
    {"designator 9", [](Airport& a) { runway(a).designator = "9"; }, "runway-number-range", Severity::warning, "runway", 0},
    {"thresholds overlap", [](Airport& a) { runway(a).primary_offset = runway(a).secondary_offset = 1600; },
     "runway-thresholds-overlap", Severity::error, "runway", 0},
    {"ATC dummy", [](Airport& a) {
       // Both the length and the surface change here, and a note is expected; the next case only
       // narrows the runway and expects a warning from the same rule.
       runway(a).length = 8;
       runway(a).surface = "GRASS";
     }, "runway-tiny", Severity::note, "runway", 0},
    {"tiny", [](Airport& a) { runway(a).width = 4; }, "runway-tiny", Severity::warning, "runway", 0},
    {"parking 11 NM away", [](Airport& a) { a.parkings[1].centre = at(20400, 0); }, "element-far", Severity::warning,
     "parking", 1},
    {"runway over 50 km", [](Airport& a) { runway(a).length = 60000; }, "airport-oversized", Severity::warning, "", 0},
    {"ILS of a runway not there", [](Airport& a) { mark(a, 2).runway = "09"; }, "ils-runway-missing", Severity::error,
     "ils", 2},
    {"ILS course 8 degrees off", [](Airport& a) { mark(a, 2).heading = 188; }, "ils-course", Severity::warning, "ils", 2},
    {"ILS of the other end", [](Airport& a) { mark(a, 2).end = "SECONDARY"; }, "ils-course", Severity::error, "ils", 2},
    {"ILS 150 m aside", [](Airport& a) { mark(a, 2).at = at(-1700, 150); }, "ils-off-centreline", Severity::warning,
     "ils", 2},
    {"ILS before the threshold", [](Airport& a) { mark(a, 2).at = at(1700, 0); }, "ils-off-centreline",
     Severity::warning, "ils", 2},
    {"ILS on its runway", [](Airport& a) { mark(a, 2).at = at(-1000, 0); }, "ils-off-centreline", Severity::warning,
     "ils", 2},
    {"no start on 36", [](Airport& a) { a.marks.erase(a.marks.begin() + 1); }, "runway-end-without-start",
     Severity::warning, "runway", 0},
    {"start beside the runway", [](Airport& a) { mark(a, 0).at = at(1450, 40); }, "start-off-runway",
     Severity::warning, "start", 0},
    {"start turned", [](Airport& a) { mark(a, 0).heading = 200; }, "start-off-runway", Severity::warning, "start", 0},
    {"runway 17 on top of 18", [](Airport& a) {
       a.runways.push_back(a.runways[0]);
       // The heading stays 180 and the centre moves about 7 m, so the two strips still lie on each
       // other under different numbers.
       a.runways[1].number = "17";
       a.runways[1].centre = at(5, 5);
     }, "runways-overlaid", Severity::warning, "runway", 0},
    {"deletes the taxiways, has none", [](Airport& a) {
       // The clean airport has no taxi paths to begin with; the parking goes too, so that nothing
       // is left in place of what the delete removes.
       a.parkings.clear();
       a.deletes.push_back({{"taxiways"}, {}, {}, {}, 0x80, 0x20});
     }, "delete-without-replacement", Severity::error, "delete", 0},
    {"deletes the frequencies, has none", [](Airport& a) {
       a.coms.clear();
       a.deletes.push_back({{"frequencies"}, {}, {}, {}, 0x08, 0x20});
     }, "delete-without-replacement", Severity::warning, "delete", 0},
    {"approach to runway 09", [](Airport& a) { a.approaches.push_back({"VOR", "09", 0x300}); },
     "approach-runway-missing", Severity::warning, "approach", 0},
    {"marker off the ILS", [](Airport& a) {
       Mark m;
       m.kind = MarkKind::Marker;
       // 900 m east of the meridian on which both the runway and its ILS lie.
       m.at = at(-8000, 900);
       m.heading = 180;
       m.label = "OUTER";
       a.marks.push_back(m);
     }, "marker-off-ils", Severity::note, "marker", 4},
    {"every runway closed", [](Airport& a) { runway(a).primary_closed = runway(a).secondary_closed = true; },
     "runways-all-closed", Severity::warning, "", 0},
    {"empty ident", [](Airport& a) { a.ident = "K-1"; }, "airport-ident", Severity::error, "", 0},
    {"no name", [](Airport& a) { a.name.clear(); }, "airport-name", Severity::note, "", 0},
    {"two deletes", [](Airport& a) { a.deletes.resize(2); }, "delete-repeated", Severity::warning, "delete", 0},
    {"centre inside another spot", [](Airport& a) { a.parkings[1].centre = at(10, 300); }, "parking-overlap",
     Severity::error, "parking", 0},
    {"circles cross", [](Airport& a) { a.parkings[1].centre = at(30, 300); }, "parking-overlap", Severity::warning,
     "parking", 0},
    {"same name and number", [](Airport& a) { a.parkings[1].name = a.parkings[0].name; }, "parking-duplicate",
     Severity::warning, "parking", 0},
    {"radius 8 m", [](Airport& a) { a.parkings[1].radius = 8; }, "parking-radius", Severity::warning, "parking", 1},
    {"radius 0", [](Airport& a) { a.parkings[1].radius = 0; }, "parking-radius", Severity::warning, "parking", 1},
    {"heavy gate at a short field", [](Airport& a) {
       // The gate's radius stays at 20 m; only its type and the shorter runway change.
       runway(a).length = 1500;
       a.parkings[1].type = "GATE_HEAVY";
     }, "parking-too-large", Severity::warning, "parking", 1},
    {"airline code of 5", [](Airport& a) { a.parkings[0].airline_codes = "ABCDE"; }, "parking-airline-codes",
     Severity::note, "parking", 0},
    {"airline code twice", [](Airport& a) { a.parkings[0].airline_codes = "HPA,XY,HPA"; }, "parking-airline-codes",
     Severity::note, "parking", 0},
    {"type without a word", [](Airport& a) { a.parkings[1].type = "12"; }, "parking-name-type", Severity::warning,
     "parking", 1},
    {"tower, only a dock", [](Airport& a) {
       // Every spot has to change, since a single gate left over would still be parking for the
       // tower's traffic.
       for (fsdata::Parking& p : a.parkings) p.type = "DOCK_GA";
     }, "tower-without-parking", Severity::warning, "com", 0},
    {"117.500", [](Airport& a) { a.coms[1].frequency = 117.5; }, "com-range", Severity::warning, "com", 1},
    {"118.310", [](Airport& a) { a.coms[1].frequency = 118.31; }, "com-raster", Severity::note, "com", 1},
    {"121.500", [](Airport& a) { a.coms[1].frequency = 121.5; }, "com-guard-band", Severity::warning, "com", 1},
    {"ground on the tower's", [](Airport& a) { a.coms[1].frequency = 118.3; }, "com-shared", Severity::warning, "com",
     0},
    {"ground, no tower", [](Airport& a) { a.coms.erase(a.coms.begin()); }, "ground-without-tower", Severity::warning,
     "com", 0},
    {"helipad 0.5 m", [](Airport& a) { a.helipads[0].width = 0.5; }, "helipad-size", Severity::warning, "helipad", 0},
    {"helipad start 10 m off", [](Airport& a) { mark(a, 3).at = at(10, 500); }, "helipad-without-start",
     Severity::note, "helipad", 0},
    {"taxi name 3 of 1", [](Airport& a) {
       a.network.names.push_back({0, "A", 0x200});
       // The path asks for name 3 while the list holds one entry, whose index is 0. Its points 0
       // and 1 do not exist either, but EachChangeFiresItsRule accepts further findings beside the
       // expected one.
       a.network.paths.push_back({"TAXI", 0, 1, 20, "ASPHALT", "", "", 3, 0x210});
     }, "taxi-name-index", Severity::warning, "taxiway path", 0},
    {"apron outline crossed", [](Airport& a) { std::swap(a.aprons[0][1], a.aprons[0][2]); }, "apron-self-crossing",
     Severity::warning, "apron", 0},
    {"spot turned from its link", [](Airport& a) {
       a.parkings[0].push_back = "NONE";
       a.parkings[0].heading = 90;  // the link lies to the west
       // The link is entered both as network records, a point and a path, and below as a located
       // segment. It runs from 50 m west of the spot to its centre, so a spot heading 90 faces
       // directly away from it.
       a.network.points.push_back({0, "NORMAL", "FORWARD", at(0, 250), 0x220});
       a.network.paths.push_back({"PARKING", 0, 0, 20, "ASPHALT", "", "", 0, 0x230});
       a.paths.push_back({at(0, 250), at(0, 300), 20, "PARKING"});
     }, "parking-faces-away", Severity::note, "parking", 0},
    {"sign 150 m from the paths", [](Airport& a) {
       a.paths.push_back({at(0, 100), at(0, 250), 20, "TAXI"});
       Mark s;
       s.kind = MarkKind::TaxiwaySign;
       // East 175 is the middle of the path from 100 to 250, so the nearest point of the path is
       // straight south and the distance is exactly 150 m.
       s.at = at(150, 175);
       s.label = "lA";
       a.marks.push_back(s);
     }, "sign-far-from-network", Severity::note, "sign", 4},
};

TEST(AirportRules, EachChangeFiresItsRule) {
  for (const RuleCase& c : kCases) {
    // A fresh airport for each case keeps one change from leaking into the next.
    Airport a = clean_airport();
    c.change(a);
    const std::vector<Finding> found = our_findings(a);
    // The severity is part of the search because one rule can report at two levels:
    // runway-number-heading is a warning at 30 degrees off and an error when reversed.
    const auto hit = std::find_if(found.begin(), found.end(),
                                  [&](const Finding& f) { return f.rule == c.rule && f.severity == c.severity; });
    ASSERT_NE(hit, found.end()) << c.name << ": no " << severity_word(c.severity) << " " << c.rule;
    // Airport-wide findings need not name an element, so this has to come before elements[0] is
    // read.
    if (*c.element == '\0') continue;
    ASSERT_FALSE(hit->elements.empty()) << c.name;
    EXPECT_EQ(hit->elements[0].kind, c.element) << c.name;
    EXPECT_EQ(hit->elements[0].index, c.index) << c.name;
  }
}

// Every rule of the family has a case above.
TEST(AirportRules, EveryRuleHasACase) {
  // This catches a rule without a case. The opposite slip, a case with an unknown rule id, fails
  // in EachChangeFiresItsRule, because our_findings drops ids outside the family.
  std::set<std::string> covered;
  for (const RuleCase& c : kCases) covered.insert(c.rule);
  for (const Rule& r : airport_rules()) EXPECT_TRUE(covered.count(r.info.id)) << r.info.id;
}

// A crowd of 65,535 spots on one place and as many signs far from a long
// network: each spot is reported once, with an earlier one it overlaps, and the
// checks end (the grid keeps the work near-linear).
TEST(AirportRules, CrowdsAreReportedOncePerElement) {
  Airport a = clean_airport();
  a.parkings.clear();
  // The radii run from 20 to 26 m around one centre, so every spot overlaps every other: over two
  // billion pairs if each were weighed.
  for (long i = 0; i < 65535; ++i) a.parkings.push_back(parking(i, "PARKING", i, at(0, 300), 20 + i % 7));
  for (int i = 0; i < 2000; ++i) a.paths.push_back({at(i * 10.0, 0), at(i * 10.0 + 10, 0), 20, "TAXI"});
  Mark sign;
  sign.kind = MarkKind::TaxiwaySign;
  // 2,000 m east of the line's southern end, which is its nearest point.
  sign.at = at(0, 2000);
  a.marks.insert(a.marks.end(), 20000, sign);
  std::size_t overlaps = 0, signs = 0;
  for (const Finding& f : our_findings(a)) {
    signs += f.rule == "sign-far-from-network";
    if (f.rule != "parking-overlap") continue;
    ++overlaps;
    EXPECT_LT(f.elements[0].index, f.elements[1].index);
  }
  // One fewer than the spots, as the first has no earlier spot to overlap.
  EXPECT_EQ(overlaps, 65534u);
  EXPECT_EQ(signs, 20000u);
}

// A few spots are weighed pair by pair, many on the grid: each spot is
// reported with the same earlier one either way.  Spots of one radius
// (the grid's cell is twice it, however many there are) crowd a small
// apron at random; far beyond it, spots that overlap nothing make the
// list long enough for the grid.
TEST(AirportRules, FewSpotsOverlapAsOnTheGrid) {
  std::uint32_t seed = 7;
  // A linear congruential generator with a fixed seed, so each run draws the same layouts. The
  // comma returns the new seed without its low 8 bits, which repeat after short periods when the
  // modulus is a power of two.
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  const auto overlaps = [](const Airport& a) {
    std::vector<std::string> found;
    for (const Finding& f : our_findings(a))
      if (f.rule == "parking-overlap") found.push_back(f.text);
    return found;
  };
  std::size_t reported = 0;
  for (int round = 0; round < 200; ++round) {
    Airport few = clean_airport();
    few.parkings.clear();
    // From 2 to 32 spots, placed in steps of 0.1 m on a square of 150 m.
    const long n = 2 + static_cast<long>(next() % 31);
    for (long i = 0; i < n; ++i)
      few.parkings.push_back(parking(i, "GATE_A", i + 1, at(next() % 1500 / 10.0, 300 + next() % 1500 / 10.0), 20));
    Airport many = few;
    // The extra spots stand 100 m apart, more than twice their radius, and over 1,800 m north of
    // the crowd. They are appended with indices from n on, so the crowd keeps its indices and
    // names and the finding texts can be compared directly.
    for (long i = 0; i < 40; ++i) many.parkings.push_back(parking(n + i, "GATE_Z", i + 1, at(2000, 100.0 * i), 20));
    const std::vector<std::string> found = overlaps(few);
    reported += found.size();
    ASSERT_EQ(found, overlaps(many)) << "round " << round;
  }
  // Guards against a comparison of empty lists: the 200 rounds must yield more than 500 overlaps
  // between them.
  EXPECT_GT(reported, 500u);
}

// Values no decoder writes but a merged or hand-made airport may hold:
// every rule ends, with no undefined behaviour (the sanitizer build runs it).
TEST(AirportRules, ValuesOutOfAnyRangeEndCleanly) {
  // Infinity and NaN spread through arithmetic and NaN fails every ordered comparison; 1e300 is
  // finite but overflows when squared; zero makes lengths and radii vanish.
  const double kWild[] = {std::numeric_limits<double>::infinity(), -1e300, 1e300,
                          std::numeric_limits<double>::quiet_NaN(), 0.0};
  for (double v : kWild) {
    Airport a = clean_airport();
    a.magvar = v;
    runway(a).heading = runway(a).length = runway(a).width = v;
    runway(a).primary_offset = v;
    a.parkings[0].radius = a.parkings[0].heading = v;
    a.parkings[1].centre = {v, v};
    a.coms[0].frequency = v;
    a.helipads[0].width = v;
    mark(a, 2).heading = v;
    mark(a, 2).at = {v, -v};
    a.aprons[0][1] = {v, v};
    // One end is ordinary and the other wild, so the segment's length and direction are wild too.
    a.paths.push_back({at(0, 0), {v, v}, v, "TAXI"});
    Mark s;
    s.kind = MarkKind::TaxiwaySign;
    s.at = {v, 0};
    a.marks.push_back(s);
    // The findings are not looked at: returning is what is tested. Calling check_airport directly
    // runs the other families' rules on these values as well.
    check_airport(a);
  }
}

}  // namespace
}  // namespace airport_checks
