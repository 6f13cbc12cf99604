/*
 * Turns the checks' findings into things a map can draw and sort. check_document runs the checks
 * for each airport and passes every finding to place_finding, which projects its position, has
 * element_markings outline its elements and encloses the result in a box. The outlines come from a
 * table that maps an element's kind to a lookup in the airport or the document. Positions on the
 * plane depend on the projection passed in, so views meant for one map must share it.
 */
#include "quillet/map/map_findings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "airport_checks/checks.h"

namespace map {

using airport_checks::Element;
using airport_checks::Severity;
using fsdata::Airport;
using fsdata::Document;

namespace {

// A parking, point or mark is ringed at least this wide (metres).
constexpr double MinRing = 6;

template <typename T>
const T* at_index(const std::vector<T>& list, long index) {
  // The sign is tested before the cast, which would turn -1 into a huge number. The pointer refers
  // into the list and lasts only as long as the list is unchanged.
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// The network's points and parking spots are named by their own index,
// which need not be their place in the list.
template <typename T>
const T* by_network_index(const std::vector<T>& list, long index) {
  // A linear search; when two items carry the same index, the first one is taken.
  const auto found = std::find_if(list.begin(), list.end(), [index](const T& item) { return item.index == index; });
  return found == list.end() ? nullptr : &*found;
}

// Finds an element's outline by its kind and index. It keeps references only, so the document,
// airport and projection must outlive it; element_markings builds one for a single call.
class CMarker {
 public:
  CMarker(const Document& document, const Airport& airport, const CProjection& projection)
      : m_document(document), m_airport(airport), m_projection(projection) {}

  std::optional<Marking> Of(const Element& e) const {
    using Build = std::optional<Marking> (CMarker::*)(long) const;
    // Kinds are compared as exact text, so an element whose kind is spelled differently gets no
    // outline. Starts, ILS, signs and marks share one entry function because their index counts in
    // the same list, the airport's marks.
    static constexpr std::pair<std::string_view, Build> Kinds[] = {
        {"runway", &CMarker::Runway},        {"helipad", &CMarker::Helipad},
        {"apron", &CMarker::Apron},          {"parking", &CMarker::Parking},
        {"taxiway point", &CMarker::Point},  {"taxiway path", &CMarker::Path},
        {"marker", &CMarker::Marker},        {"start", &CMarker::Mark},
        {"ils", &CMarker::Mark},             {"sign", &CMarker::Mark},
        {"mark", &CMarker::Mark},
    };
    for (const auto& [kind, build] : Kinds)
      if (kind == e.kind) return (this->*build)(e.index);
    return std::nullopt;  // frequencies, deletes, approaches: no place of their own
  }

 private:
  Marking Rectangle(fsdata::GeoPoint centre, double heading, double length, double width) const {
    // Only the centre is projected; the corners are then laid out in metres on the plane. The size
    // stays 0 because the corners already hold the full extent.
    const auto corners = rectangle_corners(m_projection.Project(centre), heading, length, width);
    return {{corners.begin(), corners.end()}, true, 0};
  }

  Marking Ring(fsdata::GeoPoint at, double radius) const {
    // A radius of 0, as passed for things without an extent, becomes 6 metres, while a parking
    // radius of 18 stays 18.
    return {{m_projection.Project(at)}, false, std::max(radius, MinRing)};
  }

  std::optional<Marking> Runway(long i) const {
    const fsdata::Runway* r = at_index(m_airport.runways, i);
    if (!r) return std::nullopt;
    return Rectangle(r->centre, r->heading, r->length, r->width);
  }

  std::optional<Marking> Helipad(long i) const {
    const fsdata::Helipad* h = at_index(m_airport.helipads, i);
    if (!h) return std::nullopt;
    return Rectangle(h->centre, h->heading, h->length, h->width);
  }

  std::optional<Marking> Apron(long i) const {
    const auto* apron = at_index(m_airport.aprons, i);
    // An apron without points gives no marking, so every marking built here has at least one
    // point.
    if (!apron || apron->empty()) return std::nullopt;
    Marking m{{}, true, 0};
    for (const fsdata::GeoPoint p : *apron) m.points.push_back(m_projection.Project(p));
    return m;
  }

  std::optional<Marking> Parking(long index) const {
    const fsdata::Parking* p = by_network_index(m_airport.parkings, index);
    if (!p) return std::nullopt;
    return Ring(p->centre, p->radius);
  }

  std::optional<Marking> Point(long index) const {
    const fsdata::TaxiwayPoint* p = by_network_index(m_airport.network.points, index);
    if (!p) return std::nullopt;
    return Ring(p->at, 0);
  }

  // A PARKING path ends at a parking spot; a path with an end the network
  // does not hold is marked at the end it has.
  std::optional<Marking> Path(long i) const {
    const fsdata::TaxiwayPath* path = at_index(m_airport.network.paths, i);
    if (!path) return std::nullopt;
    const fsdata::TaxiwayPoint* from = by_network_index(m_airport.network.points, path->start);
    std::optional<fsdata::GeoPoint> to;
    // The type decides which list the end index counts in: the same number can name both a parking
    // spot and a taxiway point.
    if (path->type == "PARKING") {
      if (const fsdata::Parking* p = by_network_index(m_airport.parkings, path->end)) to = p->centre;
    } else if (const fsdata::TaxiwayPoint* p = by_network_index(m_airport.network.points, path->end)) {
      to = p->at;
    }
    if (from && to) return Marking{{m_projection.Project(from->at), m_projection.Project(*to)}, false, path->width};
    if (from) return Ring(from->at, 0);
    if (to) return Ring(*to, 0);
    return std::nullopt;
  }

  std::optional<Marking> Mark(long i) const {
    const fsdata::Mark* m = at_index(m_airport.marks, i);
    if (!m) return std::nullopt;
    return Ring(m->at, 0);
  }

  // The checks name a marker by its place among the document's navaids.
  std::optional<Marking> Marker(long i) const {
    const fsdata::Mark* m = at_index(m_document.marks, i);
    // The document's list is tried first, but only an entry that is a marker counts. Otherwise the
    // same index is looked up among the airport's own marks.
    if (m && m->kind == fsdata::MarkKind::Marker) return Ring(m->at, 0);
    return Mark(i);
  }

  const Document& m_document;
  const Airport& m_airport;
  const CProjection& m_projection;
};

Box box_of(const FindingView& view) {
  Box box;
  // The position goes in first, so the box is never empty, even for a finding without marks.
  box.Add(view.at);
  for (const Marking& m : view.marks)
    for (const Vec2 p : m.points) {
      // Each point is widened by the size on both sides: a ring of 6 metres at (100, 50) covers 94
      // to 106 and 44 to 56.
      box.Add(Vec2{p.x - m.size, p.y - m.size});
      box.Add(Vec2{p.x + m.size, p.y + m.size});
    }
  return box;
}

// The file the elements name, else `file`.
std::string file_of(const airport_checks::Finding& finding, const std::string& file) {
  // The first element that names a source decides, even if later ones name another.
  for (const Element& e : finding.elements)
    if (!e.source.empty()) return e.source;
  return file;
}

}  // namespace

std::vector<Marking> element_markings(const Document& document, size_t airport, const std::vector<Element>& elements,
                                      const CProjection& projection) {
  std::vector<Marking> marks;
  if (airport >= document.airports.size()) return marks;
  const CMarker marker(document, document.airports[airport], projection);
  // Elements without an outline are skipped, so the marks can be fewer than the elements and their
  // positions in the two lists need not match.
  for (const Element& e : elements)
    if (auto m = marker.Of(e)) marks.push_back(std::move(*m));
  return marks;
}

FindingView place_finding(const Document& document, size_t airport, airport_checks::Finding finding,
                          const CProjection& projection, const std::string& file) {
  FindingView view;
  view.airport = airport;
  view.file = file_of(finding, file);
  view.at = projection.Project(finding.at);
  view.marks = element_markings(document, airport, finding.elements, projection);
  // The finding is moved only after its file, position and elements have been read. The box comes
  // last because it is built from the position and the marks.
  view.finding = std::move(finding);
  view.box = box_of(view);
  return view;
}

std::vector<FindingView> check_document(const Document& document, const CProjection& projection,
                                        const std::string& file) {
  std::vector<FindingView> views;
  for (size_t i = 0; i < document.airports.size(); ++i) {
    for (airport_checks::Finding& f : airport_checks::check_document_airport(document, i))
      views.push_back(place_finding(document, i, std::move(f), projection, file));
  }
  // Sorting once over all airports puts an error of the last airport ahead of a warning of the
  // first.
  sort_findings(views);
  return views;
}

void sort_findings(std::vector<FindingView>& findings) {
  // This relies on the order of the Severity values, the lowest being the gravest. The stable sort
  // keeps the order of airports and rules among equals.
  std::stable_sort(findings.begin(), findings.end(), [](const FindingView& a, const FindingView& b) {
    return a.finding.severity < b.finding.severity;
  });
}

std::string findings_summary(const std::vector<FindingView>& findings, size_t airports) {
  if (findings.empty())
    return "No findings in " + std::to_string(airports) + (airports == 1 ? " airport" : " airports");
  std::array<size_t, 3> counts{};
  // The severity is used directly as an index here and in Words, so its values must be 0 to 2 in
  // the order error, warning, note. A further severity needs both arrays extended.
  for (const FindingView& f : findings) ++counts[static_cast<size_t>(f.finding.severity)];
  static constexpr std::array<std::pair<const char*, const char*>, 3> Words = {
      {{"error", "errors"}, {"warning", "warnings"}, {"note", "notes"}}};
  std::string text = std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings");
  // The first part printed follows a colon and later ones a comma, whichever severities are
  // absent: counts of 1, 0 and 2 give "3 findings: 1 error, 2 notes".
  const char* separator = ": ";
  for (size_t s = 0; s < counts.size(); ++s) {
    if (counts[s] == 0) continue;
    text += separator + std::to_string(counts[s]) + " " + (counts[s] == 1 ? Words[s].first : Words[s].second);
    separator = ", ";
  }
  return text;
}

}  // namespace map
