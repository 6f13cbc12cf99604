// The airport checks' findings placed on the map: each finding with its
// airport, its position on the plane and the outlines of the elements it
// names, so that the window centres on one and the painter marks them.
// Window-free; the map of one decoded file and the library's maps share it.
#pragma once

#include <string>
#include <vector>

#include "airport_checks/finding.h"
#include "fsdata/document.h"
#include "quillet/map/map_geometry.h"

namespace map {

// One element drawn as marked: a closed polygon (runway, helipad, apron),
// an open line (taxiway path) or, for a single point, a ring of `size`
// metres (parking, taxiway point, start, ILS, sign, marker). `size` is a
// line's width for a line.
struct Marking {
  std::vector<Vec2> points;
  bool closed = false;
  double size = 0;
};

struct FindingView {
  airport_checks::Finding finding;
  size_t airport = 0;  // in the document
  std::string file;    // the file the elements come from
  Vec2 at;             // the finding's position on the plane
  std::vector<Marking> marks;
  Box box;             // of `at` and every mark
};

// The outlines of `elements` of airport `airport` of `document`. Elements
// without a place (frequencies, deletes, approaches) and indices the
// document does not hold give none. A marker's index is the document's
// (its navaids), every other one the airport's.
std::vector<Marking> element_markings(const fsdata::Document& document, size_t airport,
                                      const std::vector<airport_checks::Element>& elements,
                                      const CProjection& projection);

// `finding` of airport `airport` of `document` placed on the plane: its
// position, the outlines of its elements and their box. `file` names the
// file when its elements name none.
FindingView place_finding(const fsdata::Document& document, size_t airport, airport_checks::Finding finding,
                          const CProjection& projection, const std::string& file);

// Every airport of `document` through the checks, errors first, then
// warnings, then notes, each severity in the document's order of airports
// and the checks' order of rules. `file` names the file of the findings
// whose elements name none.
std::vector<FindingView> check_document(const fsdata::Document& document, const CProjection& projection,
                                        const std::string& file);

// Errors first, then warnings, then notes; the order within one severity
// kept.
void sort_findings(std::vector<FindingView>& findings);

// "11 findings: 8 warnings, 3 notes"; "No findings in 1 airport".
std::string findings_summary(const std::vector<FindingView>& findings, size_t airports);

}  // namespace map
