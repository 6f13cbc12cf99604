// The taxiway network's rules, one planted fault each on the small
// airport of network_fixture.h: the fault fires its rule, with its
// severity, and names the element at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "airport_checks/checks.h"
#include "tests/airport_checks/network_fixture.h"

namespace airport_checks {
namespace {

using F = NetworkFixture;

// One line per finding, as "rule (severity): text". It is streamed into failing expectations, so a
// case whose rule stays silent shows which rules fired in its place.
std::string listing(const std::vector<Finding>& found) {
  std::string text;
  for (const Finding& f : found) text += f.rule + " (" + severity_word(f.severity) + "): " + f.text + "\n";
  return text;
}

// The baseline for the table below: a planted case proves something only while the untouched
// layout yields no finding.
TEST(NetworkRules, TheFixtureBreaksNoRule) {
  const std::vector<Finding> found = NetworkFixture().check();
  EXPECT_TRUE(found.empty()) << listing(found);
}

// One row of the fault table: plant changes a newly built fixture, and the other fields say what
// the first finding of that rule and severity must hold.
struct Case {
  const char* what;
  // Runs after the fixture's constructor, which leaves points 0 to 4, paths 0 to 4, parking 0 and
  // runway 0. The first element a plant adds is therefore point 5, path 5, parking 1 or runway 1,
  // which is where expected indices such as 5 and 1 come from.
  std::function<void(NetworkFixture&)> plant;
  const char* rule;
  Severity severity;
  const char* kind;  // the first element the finding names
  long index;
};

// Several distances are chosen around the runway's half width of 20 m: a node moved to 30 m east
// is off the runway, one at 8 m is still on it but off the centreline. R2 moved to 200 m leaves a
// chain from -500 to 200, which is 700 of 1000 m.
const Case kCases[] = {
    {"a path to a point that is not there", [](F& f) { f.path("TAXI", F::T, 99); }, "path-dangling-index",
     Severity::error, "taxiway path", 5},
    {"two points with one index", [](F& f) { f.a.network.points.push_back(f.a.network.points[F::H]); },
     "duplicate-index", Severity::error, "taxiway point", F::H},
    {"two parkings with one index", [](F& f) { f.a.parkings.push_back(f.a.parkings[0]); }, "duplicate-index",
     Severity::error, "parking", 0},
    {"a point doubled beside the network",
     [](F& f) { f.link("TAXI", {150.5, 0}, {150.5, -100}); }, "doubled-nodes", Severity::error,
     "taxiway point", F::T},
    {"a point doubled within the network", [](F& f) { f.path("TAXI", F::H, f.point(150.5, 0)); }, "doubled-nodes",
     Severity::warning, "taxiway point", F::T},
    {"a link twice, either way round", [](F& f) { f.path("TAXI", F::T, F::H); }, "duplicate-path", Severity::warning,
     "taxiway path", 3},
    {"a link from a point to itself", [](F& f) { f.path("TAXI", F::T, F::T); }, "zero-length-path",
     Severity::warning, "taxiway path", 5},
    {"two links crossing with no point", [](F& f) { f.link("TAXI", {100, -50}, {100, 50}); },
     "paths-cross", Severity::warning, "taxiway path", 3},
    {"a dead end 2 m from a link", [](F& f) { f.link("TAXI", {100, 2}, {100, 80}); },
     "near-miss-junction", Severity::warning, "taxiway point", 5},
    {"a dead end", [](F& f) { f.path("TAXI", F::T, f.point(150, -100)); }, "dead-end", Severity::note,
     "taxiway point", 5},
    {"a point no path uses", [](F& f) { f.point(300, 300); }, "orphan-point", Severity::note, "taxiway point", 5},
    {"a part of the network on its own", [](F& f) { f.link("TAXI", {400, 0}, {400, 100}); },
     "disconnected-network", Severity::warning, "taxiway point", 5},
    {"a gate on a part with no runway",
     [](F& f) {
       // The link makes points 5 and 6, and the new parking 1 hangs on point 6. With a gate on it
       // the cut-off part is an error, where the same link alone is a warning in the case above.
       f.link("TAXI", {400, 0}, {400, 100});
       f.path("PARKING", 6, f.parking(400, 150));
     },
     "disconnected-network", Severity::error, "taxiway point", 5},
    {"a gate that reaches no runway",
     [](F& f) { f.path("PARKING", f.point(400, 0), f.parking(400, 150)); }, "parking-unreachable",
     Severity::error, "parking", 1},
    {"a gate with no link", [](F& f) { f.parking(500, 500); }, "parking-not-linked", Severity::error, "parking", 1},
    {"a gate with no link, no runway paths",
     [](F& f) {
       f.parking(500, 500);
       // Retyping both runway paths leaves the network without any, and the same unlinked gate as
       // in the case above then gives a warning, not an error.
       for (auto& p : f.a.network.paths)
         if (p.type == "RUNWAY") p.type = "TAXI";
     },
     "parking-not-linked", Severity::warning, "parking", 1},
    {"a parking path from its parking", [](F& f) {
       // The parking sits at position 1 of its list but carries index 77, which no point has. A
       // path starting at 77 therefore starts at the parking, the wrong way round for a PARKING
       // path.
       f.a.parkings[f.parking(150, -40)].index = 77;
       f.path("PARKING", 77, F::T);
     },
     "parking-path-kind", Severity::error, "taxiway path", 5},
    {"a gate reached by a taxi link", [](F& f) { f.path("TAXI", F::T, f.point(150, 40)); }, "parking-path-kind",
     Severity::error, "taxiway path", 5},
    {"a gate on two parking paths", [](F& f) { f.path("PARKING", F::H, 0); }, "parking-many-links", Severity::note,
     "parking", 0},
    {"a 5 m link", [](F& f) { f.path("TAXI", F::T, f.point(155, 0), 10); }, "short-path", Severity::note,
     "taxiway path", 5},
    {"a 2.5 km link", [](F& f) { f.path("TAXI", F::T, f.point(150, 2500)); }, "long-path", Severity::warning,
     "taxiway path", 5},
    {"a runway path of a runway the airport lacks", [](F& f) { f.a.network.paths[0].runway_number = "09"; },
     "runway-path-unknown-runway", Severity::error, "taxiway path", 0},
    {"a runway with no runway path", [](F& f) { f.runway(0, 3000, 90, 1000, 40, "09"); }, "runway-without-paths",
     Severity::error, "runway", 1},
    {"a runway node off the runway", [](F& f) { f.move(F::R0, 30, -500); }, "runway-path-off-runway",
     Severity::error, "taxiway path", 0},
    {"a runway path on another runway",
     [](F& f) {
       // Runway 09 has to exist, or the plant would be that of runway-path-unknown-runway. It lies
       // 3000 m north, so path 0, which then claims it, still runs along runway 36.
       f.runway(0, 3000, 90, 1000, 40, "09");
       f.a.network.paths[0].runway_number = "09";
     },
     "runway-path-wrong-runway", Severity::error, "taxiway path", 0},
    {"a runway node 8 m off the centreline", [](F& f) { f.move(F::R0, 8, -500); }, "runway-path-off-centreline",
     Severity::warning, "taxiway path", 0},
    {"a runway path at 8 degrees", [](F& f) { f.move(F::R0, 15, -100); }, "runway-path-not-parallel",
     Severity::warning, "taxiway path", 0},
    {"a runway chain that splits", [](F& f) { f.path("RUNWAY", F::R1, f.point(0, 250), 40, "36"); },
     "runway-chain-broken", Severity::warning, "runway", 0},
    {"a runway chain of a loop",
     [](F& f) { f.path("RUNWAY", F::R2, F::R0, 40, "36"); }, "runway-chain-broken", Severity::warning, "runway", 0},
    {"a runway chain of 70 %", [](F& f) { f.move(F::R2, 0, 200); }, "runway-chain-short", Severity::warning,
     "runway", 0},
    {"a taxi node on the runway", [](F& f) { f.link("TAXI", {10, 300}, {100, 300}); },
     "taxi-node-on-runway", Severity::warning, "taxiway point", 5},
    {"a runway entry with no hold short", [](F& f) { f.a.network.points[F::H].type = "NORMAL"; },
     "runway-entry-without-hold-short", Severity::error, "taxiway path", 2},
    {"a hold short on the runway", [](F& f) { f.link("TAXI", {10, 200}, {100, 200}, "HOLD_SHORT"); },
     "hold-short-on-runway", Severity::error, "taxiway point", 5},
    {"a hold short 25 m from the centreline of a short runway", [](F& f) { f.move(F::H, 25, 0); }, "hold-short-too-close",
     Severity::warning, "taxiway point", F::H},
    {"a hold short 40 m from the centreline of a long runway",
     [](F& f) {
       // The distance asked for grows with the runway: 40 m is too close at a length of 3000 m,
       // where the case above plants 25 m at 1000 m.
       f.a.runways[0].length = 3000;
       f.move(F::H, 40, 0);
     },
     "hold-short-too-close", Severity::warning, "taxiway point", F::H},
    {"a hold short that is a runway node", [](F& f) { f.a.network.points[F::R1].type = "HOLD_SHORT"; },
     "hold-short-runway-node", Severity::error, "taxiway point", F::R1},
    {"a hold short at a dead end", [](F& f) { f.path("TAXI", F::T, f.point(150, -60, "HOLD_SHORT")); },
     "hold-short-dead-end", Severity::warning, "taxiway point", 5},
    {"a runway left only at its ends", [](F& f) { f.a.network.paths[2].start = F::R0; }, "runway-no-exit",
     Severity::note, "runway", 0},
    {"an ILS hold short with no ILS", [](F& f) { f.a.network.points[F::H].type = "ILS_HOLD_SHORT"; },
     "ils-hold-short-without-ils", Severity::note, "taxiway point", F::H},
};

// Other findings beside the expected one are allowed, since a plant can break several rules at
// once; only the first with the case's rule and severity is looked at.
TEST(NetworkRules, EachPlantedFaultFiresItsRule) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    NetworkFixture fixture;
    c.plant(fixture);
    const std::vector<Finding> found = fixture.check();
    const Finding* hit = nullptr;
    for (const Finding& f : found)
      if (f.rule == c.rule && f.severity == c.severity && !hit) hit = &f;
    // ASSERT and not EXPECT, because the lines below read through hit and its first element. A
    // failure here ends the whole test, so later cases do not run.
    ASSERT_NE(hit, nullptr) << listing(found);
    ASSERT_FALSE(hit->elements.empty());
    EXPECT_EQ(hit->elements[0].kind, c.kind) << hit->text;
    EXPECT_EQ(hit->elements[0].index, c.index) << hit->text;
    // The fixture gives its elements the offsets 0x80, 0x100, 0x200 and 0x300, so 0 would mean
    // that the finding did not take over its element's offset.
    EXPECT_NE(hit->elements[0].offset, 0u);
    // 0.05 degrees of latitude is about 5.6 km: wide enough for the plants, which reach 3000 m
    // north, and narrow enough to catch a position left at 0.
    EXPECT_LT(std::fabs(hit->at.lat - NetworkFixture::centre().lat), 0.05) << hit->text;
  }
}

// An ILS on the runway serves the ILS hold short.
TEST(NetworkRules, AnIlsHoldShortBesideAnIlsRunway) {
  NetworkFixture fixture;
  fixture.a.network.points[F::H].type = "ILS_HOLD_SHORT";
  fsdata::Mark ils;
  ils.kind = fsdata::MarkKind::Ils;
  // The number of the fixture's only runway. Without this mark the same hold short gives the note
  // of the table's last case.
  ils.runway = "36";
  fixture.a.marks.push_back(ils);
  EXPECT_TRUE(fixture.check().empty()) << listing(fixture.check());
}

// Paths that repeat ends: each is reported with the one before it of the
// same ends, the pairs of ends in order of their nodes, then of the paths.
TEST(NetworkRules, RepeatedPathsInTheOrderOfTheirEnds) {
  NetworkFixture f;  // paths 0 R0-R1, 1 R1-R2, 2 R1-H, 3 H-T, 4 the parking's
  f.path("TAXI", F::T, F::H);    // 5: H-T again
  f.path("TAXI", F::H, F::R1);   // 6: R1-H again
  f.path("TAXI", F::H, F::T);    // 7: H-T a third time
  f.path("TAXI", F::T, F::T);    // 8 and 9: T to itself, twice
  f.path("TAXI", F::T, F::T);
  f.path("RUNWAY", F::R2, F::R1, 40, "36");  // 10: R1-R2 again, after others of R1
  std::vector<std::string> found;
  for (const Finding& x : f.check())
    if (x.rule == "duplicate-path")
      found.push_back(std::to_string(x.elements[0].index) + " " + std::to_string(x.elements[1].index));
  // Path 10 was made last but comes first, since its ends R1-R2 (1, 2) sort before R1-H (1, 3).
  // The third H-T, path 7, is paired with 5, the one just before it, and not with 3.
  EXPECT_EQ(found, (std::vector<std::string>{"1 10", "2 6", "3 5", "5 7", "8 9"}));
}

// A gate that taxi links reach at a point of its own, from several
// sides: each link is reported at that point, in the order of the paths,
// however often the point is asked about.
TEST(NetworkRules, AGateReachedByManyLinksIsReportedForEach) {
  NetworkFixture f;  // paths 0 to 4 as built; the gate 0 at (150, 40)
  // The very position of parking 0, but a taxiway point of its own (5), so that a TAXI path can
  // end at the gate without naming the parking.
  const long at_gate = f.point(150, 40);
  const long west = f.point(100, 40), east = f.point(200, 40);
  f.path("TAXI", F::T, at_gate);  // 5
  f.path("TAXI", west, at_gate);  // 6
  f.path("TAXI", at_gate, east);  // 7
  f.path("TAXI", west, F::T);     // 8: reaches no gate
  f.path("TAXI", east, at_gate);  // 9
  std::vector<std::string> found;
  for (const Finding& x : f.check())
    if (x.rule == "parking-path-kind") found.push_back(std::to_string(x.elements[0].index) + " " + x.elements[1].kind);
  // Path 7 leaves the gate's point and the others arrive there, so either end counts. Each finding
  // names the path first and the point second.
  EXPECT_EQ(found, (std::vector<std::string>{"5 taxiway point", "6 taxiway point", "7 taxiway point", "9 taxiway point"}));
}

// Every rule of the network is in the table with its id, severity and text.
TEST(NetworkRules, EveryRuleIsListed) {
  // NetworkFixture::check calls each rule's check without testing it, so a null entry would crash
  // the other tests; here it is a plain failure.
  for (const Rule& r : network_rules()) {
    EXPECT_NE(std::string(r.info.id), "");
    EXPECT_NE(std::string(r.info.finds), "");
    EXPECT_NE(r.check, nullptr);
  }
}

}  // namespace
}  // namespace airport_checks
