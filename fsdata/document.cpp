#include "fsdata/document.h"

#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <utility>

namespace fsdata {

namespace {

// Reads the attributes of one element; any attribute that is missing or
// does not parse marks the element as bad.
class CAttributes {
 public:
  explicit CAttributes(pugi::xml_node node) : m_node(node) {}

  bool Ok() const { return m_ok; }
  GeoPoint Position() { return {Coordinate("lat", 90.0), Coordinate("lon", 180.0)}; }
  double Coordinate(const char* name, double limit) { return Check(parse_coordinate(Value(name), limit)); }
  double Length(const char* name) { return Check(parse_length(Value(name))); }
  double Number(const char* name) { return Check(parse_number(Value(name))); }
  std::string Text(const char* name) { return m_node.attribute(name).value(); }

 private:
  std::string_view Value(const char* name) {
    const pugi::xml_attribute attribute = m_node.attribute(name);
    if (!attribute) m_ok = false;
    return attribute.value();
  }
  double Check(std::optional<double> value) {
    if (!value) m_ok = false;
    return value.value_or(0.0);
  }

  pugi::xml_node m_node;
  bool m_ok = true;
};

class CReader {
 public:
  explicit CReader(Document& document) : m_doc(document) {}

  // The records are the children of the FSData root element.
  void Read(const pugi::xml_document& xml) {
    for (pugi::xml_node node : xml.child("FSData").children())
      if (node.type() == pugi::node_element) TopLevel(node);
  }

 private:
  using Handler = void (CReader::*)(pugi::xml_node);

  void TopLevel(pugi::xml_node node) {
    static const std::map<std::string_view, Handler> handlers{
        {"Airport", &CReader::AirportElement}, {"Vor", &CReader::Navaid},
        {"Ndb", &CReader::Navaid},             {"Marker", &CReader::Navaid},
        {"Waypoint", &CReader::Navaid},        {"Ils", &CReader::Navaid},
        {"Dme", &CReader::Navaid},             {"SceneryObject", &CReader::SceneryObject},
        {"Geopol", &CReader::OutlineElement},  {"Boundary", &CReader::OutlineElement},
    };
    const auto handler = handlers.find(node.name());
    if (handler != handlers.end()) (this->*handler->second)(node);
  }

  static bool Named(pugi::xml_node node, const char* name) { return std::strcmp(node.name(), name) == 0; }

  // Keeps `item` when its attributes were good, else counts it as skipped.
  template <typename T>
  void Keep(const CAttributes& attributes, std::vector<T>& list, T&& item) {
    if (attributes.Ok()) list.push_back(std::move(item));
    else ++m_doc.skipped;
  }

  std::optional<Mark> ReadMark(pugi::xml_node node, MarkKind kind, const char* headingName, const char* labelName) {
    CAttributes a(node);
    Mark mark;
    mark.kind = kind;
    mark.at = a.Position();
    if (headingName) mark.heading = a.Number(headingName);
    if (labelName) mark.label = a.Text(labelName);
    if (kind == MarkKind::Ils) mark.width = a.Number("width");
    if (a.Ok()) return mark;
    ++m_doc.skipped;
    return std::nullopt;
  }

  void Navaid(pugi::xml_node node) {
    struct Kind {
      const char* element;
      MarkKind kind;
      const char* heading;
      const char* label;
    };
    static constexpr Kind kinds[] = {
        {"Vor", MarkKind::Vor, nullptr, "ident"},       {"Ndb", MarkKind::Ndb, nullptr, "ident"},
        {"Marker", MarkKind::Marker, "heading", "type"}, {"Waypoint", MarkKind::Waypoint, nullptr, "waypointIdent"},
        {"Ils", MarkKind::Ils, "heading", "ident"},     {"Dme", MarkKind::Dme, nullptr, nullptr},
    };
    for (const Kind& kind : kinds) {
      if (!Named(node, kind.element)) continue;
      if (auto mark = ReadMark(node, kind.kind, kind.heading, kind.label)) m_marks->push_back(std::move(*mark));
      // A VOR's own DME sits on the VOR and is not drawn twice.
    }
  }

  void SceneryObject(pugi::xml_node node) {
    MarkKind kind = MarkKind::SceneryObject;
    std::string label;
    if (node.child("GenericBuilding")) kind = MarkKind::Building;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_element) {
        label = child.name();
        break;
      }
    }
    if (auto mark = ReadMark(node, kind, "heading", nullptr)) {
      mark->label = label;
      m_doc.marks.push_back(std::move(*mark));
    }
  }

  void AirportElement(pugi::xml_node node) {
    CAttributes a(node);
    Airport airport;
    airport.at = a.Position();
    airport.ident = a.Text("ident");
    airport.name = a.Text("name");
    if (!a.Ok()) {
      ++m_doc.skipped;
      return;
    }
    m_marks = &airport.marks;
    m_points.clear();
    m_parkings.clear();
    m_pendingPaths.clear();
    for (pugi::xml_node child : node.children()) AirportChild(airport, child);
    ResolvePaths(airport);
    m_marks = &m_doc.marks;
    m_doc.airports.push_back(std::move(airport));
  }

  void AirportChild(Airport& airport, pugi::xml_node node) {
    if (Named(node, "Runway")) RunwayElement(airport, node);
    else if (Named(node, "Helipad")) HelipadElement(airport, node);
    else if (Named(node, "Start")) AddMark(node, MarkKind::Start, "heading", "number");
    else if (Named(node, "Tower")) AddMark(node, MarkKind::Tower, nullptr, nullptr);
    else if (Named(node, "TaxiwaySign")) AddMark(node, MarkKind::TaxiwaySign, "heading", "label");
    else if (Named(node, "TaxiwayPoint")) IndexedPoint(node, m_points);
    else if (Named(node, "TaxiwayParking")) ParkingElement(airport, node);
    else if (Named(node, "TaxiwayPath")) m_pendingPaths.push_back(node);
    else if (Named(node, "Aprons")) ApronsElement(airport, node);
    else if (Named(node, "Ils") || Named(node, "Vor") || Named(node, "Ndb")) Navaid(node);
  }

  void AddMark(pugi::xml_node node, MarkKind kind, const char* heading, const char* label) {
    if (auto mark = ReadMark(node, kind, heading, label)) m_marks->push_back(std::move(*mark));
  }

  void RunwayElement(Airport& airport, pugi::xml_node node) {
    CAttributes a(node);
    Runway runway;
    runway.centre = a.Position();
    runway.heading = a.Number("heading");
    runway.length = a.Length("length");
    runway.width = a.Length("width");
    runway.number = a.Text("number");
    runway.designator = a.Text("designator");
    runway.surface = a.Text("surface");
    Keep(a, airport.runways, std::move(runway));
    for (pugi::xml_node ils : node.children("Ils")) Navaid(ils);
  }

  void HelipadElement(Airport& airport, pugi::xml_node node) {
    CAttributes a(node);
    Helipad pad;
    pad.centre = a.Position();
    pad.heading = a.Number("heading");
    pad.length = a.Length("length");
    pad.width = a.Length("width");
    Keep(a, airport.helipads, std::move(pad));
  }

  // Points and parkings are found by their index attribute; a repeated
  // index keeps the first.
  bool IndexedPoint(pugi::xml_node node, std::map<long, GeoPoint>& points) {
    CAttributes a(node);
    const GeoPoint at = a.Position();
    const double index = a.Number("index");
    if (!a.Ok() || index < 0 || index > 1e9) {
      ++m_doc.skipped;
      return false;
    }
    points.emplace(static_cast<long>(index), at);
    return true;
  }

  void ParkingElement(Airport& airport, pugi::xml_node node) {
    if (!IndexedPoint(node, m_parkings)) return;
    CAttributes a(node);
    Parking parking;
    parking.centre = a.Position();
    parking.radius = a.Number("radius");
    parking.name = a.Text("name") + " " + a.Text("number");
    Keep(a, airport.parkings, std::move(parking));
  }

  // A parking path runs from a taxiway point to a parking; every other path
  // joins two taxiway points. A path to an index that is not there is skipped.
  void ResolvePaths(Airport& airport) {
    for (pugi::xml_node node : m_pendingPaths) {
      CAttributes a(node);
      TaxiPath path;
      path.type = a.Text("type");
      path.width = a.Number("width");
      const double start = a.Number("start"), end = a.Number("end");
      const auto& ends = path.type == "PARKING" ? m_parkings : m_points;
      const auto from = std::as_const(m_points).find(static_cast<long>(start));
      const auto to = ends.find(static_cast<long>(end));
      if (!a.Ok() || from == m_points.end() || to == ends.end()) {
        ++m_doc.skipped;
        continue;
      }
      path.from = from->second;
      path.to = to->second;
      airport.paths.push_back(std::move(path));
    }
  }

  void ApronsElement(Airport& airport, pugi::xml_node node) {
    for (pugi::xml_node apron : node.children("Apron")) {
      std::vector<GeoPoint> polygon;
      bool ok = true;
      for (pugi::xml_node vertex : apron.children("Vertex")) {
        CAttributes a(vertex);
        polygon.push_back(a.Position());
        ok = ok && a.Ok();
      }
      if (ok && polygon.size() >= 3) airport.aprons.push_back(std::move(polygon));
      else ++m_doc.skipped;
    }
  }

  void OutlineElement(pugi::xml_node node) {
    struct StepName {
      const char* element;
      OutlineStep::Kind kind;
    };
    static constexpr StepName steps[] = {
        {"BoundaryStart", OutlineStep::Start}, {"Vertex", OutlineStep::Line}, {"Line", OutlineStep::Line},
        {"Origin", OutlineStep::Origin},       {"Circle", OutlineStep::Circle},
    };
    Outline outline;
    outline.boundary = Named(node, "Boundary");
    outline.name = outline.boundary ? node.attribute("name").value() : node.attribute("type").value();
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      OutlineStep step;
      CAttributes a(child);
      bool known = false;
      for (const StepName& name : steps)
        if (Named(child, name.element)) step.kind = name.kind, known = true;
      if (Named(child, "Arc")) {
        const std::string type = a.Text("type");
        step.kind = type == "CLOCKWISE" ? OutlineStep::ArcClockwise : OutlineStep::ArcCounterClockwise;
        known = type == "CLOCKWISE" || type == "COUNTER_CLOCKWISE";
      }
      if (!known) continue;
      if (step.kind == OutlineStep::Circle) step.radius = a.Length("radius");
      else step.at = a.Position();
      if (a.Ok()) outline.steps.push_back(step);
      else ++m_doc.skipped;
    }
    if (!outline.steps.empty()) m_doc.outlines.push_back(std::move(outline));
  }

  Document& m_doc;
  std::vector<Mark>* m_marks = &m_doc.marks;
  std::map<long, GeoPoint> m_points, m_parkings;
  std::vector<pugi::xml_node> m_pendingPaths;
};

Document read_parsed(const pugi::xml_document& xml, const pugi::xml_parse_result& result) {
  Document document;
  document.wellFormed = static_cast<bool>(result);
  if (!result) document.parseError = result.description();
  CReader(document).Read(xml);
  return document;
}

}  // namespace

Document read_document(const std::filesystem::path& path) {
  pugi::xml_document xml;
  const pugi::xml_parse_result result = xml.load_file(path.c_str(), pugi::parse_default);
  return read_parsed(xml, result);
}

Document read_document_text(std::string_view text) {
  pugi::xml_document xml;
  const pugi::xml_parse_result result = xml.load_buffer(text.data(), text.size(), pugi::parse_default);
  return read_parsed(xml, result);
}

}  // namespace fsdata
