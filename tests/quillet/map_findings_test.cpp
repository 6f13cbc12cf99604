// The checks' findings placed on the map: the demo's findings sorted with
// their elements outlined, each kind of element's outline, and what has no
// place or is not in the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fsdata/document.h"
#include "quillet/map/map_findings.h"

namespace {

using namespace map;
using airport_checks::Element;
using airport_checks::Severity;

// Checks how findings become outlines in projected map coordinates. One path runs from the demo
// document through check_document to sorted views, each holding its finding, its outlines and a
// box around them. The other calls element_markings directly on a small hand-built document, for
// elements that have an outline and for some that have none. Expected positions go through the
// same CProjection as the results, so these tests cover the choice of points, not the projection's
// arithmetic.
void expect_at(Vec2 got, Vec2 want, double tolerance = 1e-6) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

// The centre of the bounding box: the point itself for a single point, and the middle of the
// rectangle for four corners at any heading.
Vec2 centre_of(const Marking& m) {
  Box box;
  for (const Vec2 p : m.points) box.Add(p);
  return box.Centre();
}

TEST(MapFindings, DemoFindingsAreSortedAndOutlined) {
  const fsdata::Document doc = fsdata::read_document(QUILLET_DEMO_XML);
  ASSERT_TRUE(doc.wellFormed) << doc.parseError;
  const CProjection projection({47.5, -122.3});
  const std::vector<FindingView> views = check_document(doc, projection, "demo.xml");
  ASSERT_EQ(views.size(), 11u);
  EXPECT_EQ(findings_summary(views, doc.airports.size()), "11 findings: 8 warnings, 3 notes");
  // Severity values ascend from grave to slight, so a sorted list never steps down.
  for (size_t i = 1; i < views.size(); ++i) EXPECT_LE(views[i - 1].finding.severity, views[i].finding.severity);
  for (const FindingView& v : views) {
    EXPECT_EQ(v.airport, 0u);
    EXPECT_EQ(v.file, "demo.xml");  // one file: the elements name none
    expect_at(v.at, projection.Project(v.finding.at));
    EXPECT_FALSE(v.box.Empty());
  }
  const fsdata::Airport& khpf = doc.airports[0];
  // The rule, how many outlines, and where the first lies.
  const struct {
    const char* rule;
    size_t marks;
    bool closed;
    fsdata::GeoPoint centre;
    // Zero for the closed outlines, whose corners already give their extent.
    double size;
  } cases[] = {
      {"parking-not-linked", 1, false, khpf.parkings[1].centre, 8.0},
      {"runway-without-paths", 1, true, khpf.runways[0].centre, 0},
      {"hold-short-dead-end", 1, false, khpf.network.points[1].at, 6.0},
      {"marker-off-ils", 1, false, {47.6, -122.35}, 6.0},
      {"helipad-without-start", 1, true, khpf.helipads[0].centre, 0},
  };
  for (const auto& c : cases) {
    const auto found = std::find_if(views.begin(), views.end(),
                                    [&](const FindingView& v) { return v.finding.rule == c.rule; });
    // The iterator is dereferenced next, so a rule that was not found must end the test here.
    ASSERT_NE(found, views.end()) << c.rule;
    ASSERT_EQ(found->marks.size(), c.marks) << c.rule;
    const Marking& m = found->marks[0];
    EXPECT_EQ(m.closed, c.closed) << c.rule;
    EXPECT_EQ(m.points.size(), c.closed ? 4u : 1u) << c.rule;
    expect_at(centre_of(m), projection.Project(c.centre), 1e-3);
    EXPECT_DOUBLE_EQ(m.size, c.size) << c.rule;
    // A box of no extent around the first corner must touch the finding's box, which shows that
    // the box covers its outline.
    EXPECT_TRUE(found->box.Intersects(Box{m.points[0].x, m.points[0].y, m.points[0].x, m.points[0].y})) << c.rule;
  }
}

// A network whose points and parking spots are not numbered by their
// place in the list.
fsdata::Document network_document() {
  fsdata::Document doc;
  fsdata::Airport a;
  a.at = {10, 20};
  // The points are numbered 7 and 3 but lie at places 0 and 1, so mixing up number and place gives
  // a wrong or missing point.
  a.network.points = {{7, "NORMAL", "FORWARD", {10.001, 20}, 0}, {3, "NORMAL", "FORWARD", {10, 20.001}, 0}};
  fsdata::Parking parking;
  parking.index = 2;
  parking.centre = {10.002, 20.002};
  parking.radius = 20;
  a.parkings = {parking};
  // Paths name their ends by number. The second value of a PARKING path is a parking spot, here 2.
  // Numbers 98 and 99 exist nowhere, so the third path has one known end and the last has none.
  a.network.paths = {{"TAXI", 3, 7, 15, "ASPHALT", "", "", -1, 0},
                     {"PARKING", 7, 2, 10, "ASPHALT", "", "", -1, 0},
                     {"TAXI", 7, 99, 10, "ASPHALT", "", "", -1, 0},
                     {"TAXI", 98, 99, 10, "ASPHALT", "", "", -1, 0}};
  // The second apron has no corners and so nothing to outline.
  a.aprons = {{{10, 20}, {10.001, 20}, {10.001, 20.001}}, {}};
  a.coms = {{118.3, "TOWER", "T", 0}};
  doc.airports = {a};
  return doc;
}

TEST(MapFindings, EachKindOfElementHasItsOutline) {
  const fsdata::Document doc = network_document();
  const CProjection projection({10, 20});
  const auto& points = doc.airports[0].network.points;
  const Vec2 p7 = projection.Project(points[0].at), p3 = projection.Project(points[1].at);
  const Vec2 spot = projection.Project(doc.airports[0].parkings[0].centre);
  const struct {
    // For paths and aprons the element's number is a place in the list; for taxiway points and
    // parking spots it is their own number. So "taxiway point" 3 is the second point in the list.
    Element element;
    std::vector<Vec2> points;
    bool closed;
    // A path with both ends carries its own width, 15 or 10, and a parking spot its radius, 20. A
    // path with one known end becomes a point mark of size 6, and its width of 10 is not used.
    double size;
  } cases[] = {
      {{"taxiway path", 0, 0, {}}, {p3, p7}, false, 15},
      {{"taxiway path", 1, 0, {}}, {p7, spot}, false, 10},
      {{"taxiway path", 2, 0, {}}, {p7}, false, 6},  // its end is not in the network
      {{"taxiway point", 3, 0, {}}, {p3}, false, 6},
      {{"parking", 2, 0, {}}, {spot}, false, 20},
      {{"apron", 0, 0, {}}, {projection.Project({10, 20}), p7, projection.Project({10.001, 20.001})}, true, 0},
  };
  for (const auto& c : cases) {
    const auto marks = element_markings(doc, 0, {c.element}, projection);
    ASSERT_EQ(marks.size(), 1u) << c.element.kind << " " << c.element.index;
    ASSERT_EQ(marks[0].points.size(), c.points.size()) << c.element.kind << " " << c.element.index;
    for (size_t i = 0; i < c.points.size(); ++i) expect_at(marks[0].points[i], c.points[i]);
    EXPECT_EQ(marks[0].closed, c.closed);
    EXPECT_DOUBLE_EQ(marks[0].size, c.size);
  }
}

TEST(MapFindings, ElementsWithoutAPlaceOrNotInTheDocumentGiveNone) {
  const fsdata::Document doc = network_document();
  const CProjection projection({10, 20});
  // The reasons differ. A com has no position, point 0 is a valid place but no point's number,
  // path 3 has two unknown ends, path 4 is past the end of the list, and apron 1 is empty.
  // Negative and very large numbers must give nothing too.
  const std::vector<Element> none = {
      {"com", 0, 0, {}},          {"delete", 0, 0, {}},        {"approach", 0, 0, {}},
      {"runway", 0, 0, {}},       {"helipad", -1, 0, {}},      {"parking", 5, 0, {}},
      {"taxiway point", 0, 0, {}}, {"taxiway path", 3, 0, {}}, {"taxiway path", 4, 0, {}},
      {"apron", 1, 0, {}},        {"marker", 0, 0, {}},        {"start", 1000000, 0, {}},
      {"no such kind", 0, 0, {}},
  };
  for (const Element& e : none)
    EXPECT_TRUE(element_markings(doc, 0, {e}, projection).empty()) << e.kind << " " << e.index;
  EXPECT_TRUE(element_markings(doc, 1, {{"parking", 2, 0, {}}}, projection).empty());  // no such airport
}

TEST(MapFindings, SortedErrorsFirstAndSummarised) {
  std::vector<FindingView> views(5);
  const Severity order[] = {Severity::note, Severity::warning, Severity::error, Severity::note, Severity::error};
  for (size_t i = 0; i < views.size(); ++i) {
    views[i].finding.severity = order[i];
    // The airport number serves as a tag for the original place, so the order after sorting can be
    // read back.
    views[i].airport = i;
  }
  // Counted before sorting, so the summary cannot rely on the order. Each count picks its own
  // singular or plural.
  EXPECT_EQ(findings_summary(views, 5), "5 findings: 2 errors, 1 warning, 2 notes");
  sort_findings(views);
  // Errors 2 and 4, warning 1, then notes 0 and 3: equal severities keep their original order, so
  // the sort has to be stable.
  const size_t sorted[] = {2, 4, 1, 0, 3};
  for (size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i].airport, sorted[i]);
  // Leaves only the first error; severities with a count of zero are left out of the text.
  views.resize(1);
  EXPECT_EQ(findings_summary(views, 1), "1 finding: 1 error");
  // The number of airports appears only when there are no findings.
  EXPECT_EQ(findings_summary({}, 1), "No findings in 1 airport");
  EXPECT_EQ(findings_summary({}, 0), "No findings in 0 airports");
}

}  // namespace
