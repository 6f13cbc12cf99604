#include "fsdata/document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "fsdata/runway.h"

namespace fsdata {

namespace {

// The indices the decoder writes are at most 16 bits; the model holds up
// to the largest `long` of every platform, and a larger index is bad
// rather than a number that cannot be held.
constexpr double kMaxIndex = 2147483647.0;

std::optional<long> index_value(std::string_view text) {
  const std::optional<double> value = parse_number(text);
  if (!value || *value < 0 || *value > kMaxIndex || *value != std::floor(*value)) return std::nullopt;
  return static_cast<long>(*value);
}

// A number of the document as a whole number a `long` holds.
long whole_value(double value) { return static_cast<long>(std::clamp(value, -kMaxIndex, kMaxIndex)); }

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
  // An index of the taxiway network: a whole number from 0 to kMaxIndex.
  long Index(const char* name) {
    const std::optional<long> index = index_value(Value(name));
    if (!index) m_ok = false;
    return index.value_or(0);
  }
  // Attributes that not every writer of an element gives: 0 when missing
  // or bad, and the element stays good.
  double OptionalLength(const char* name) { return parse_length(m_node.attribute(name).value()).value_or(0.0); }
  double OptionalNumber(const char* name) { return parse_number(m_node.attribute(name).value()).value_or(0.0); }
  long OptionalIndex(const char* name, long missing) {
    return index_value(m_node.attribute(name).value()).value_or(missing);
  }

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

// The attributes a point feature's symbol takes its heading and label from
// (none: nullptr), indexed by MarkKind.
struct MarkAttributes {
  const char* heading;
  const char* label;
};
constexpr MarkAttributes kMarkAttributes[] = {
    {"heading", "number"},       // Start
    {nullptr, nullptr},          // Tower
    {nullptr, "ident"},          // Vor
    {nullptr, nullptr},          // Dme
    {nullptr, "ident"},          // Ndb
    {"heading", "ident"},        // Ils
    {"heading", "type"},         // Marker
    {nullptr, "waypointIdent"},  // Waypoint
    {"heading", nullptr},        // SceneryObject (labelled by its first child element)
    {"heading", nullptr},        // Building
    {"heading", "label"},        // TaxiwaySign
};
static_assert(std::size(kMarkAttributes) == kMarkKindCount);

// The record offset a comment gives: "Airport, offset 0x00000423 (1059)",
// "LatInfo: 0x00000000, offset: 0x00000A94, ...".  Nothing for others.
std::optional<std::uint64_t> comment_offset(std::string_view text) {
  const size_t at = text.find("offset");
  if (at == std::string_view::npos) return std::nullopt;
  text.remove_prefix(at + 6);
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  if (text.size() < 3 || text.substr(0, 3) != " 0x") return std::nullopt;
  text.remove_prefix(3);
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

// A flag attribute, the name of what it stands for, and its bit in the
// record.
struct Flag {
  const char* attribute;
  const char* category;
  std::uint32_t mask;
};

// The categories of object an exclusion rectangle hides.
constexpr Flag kExclusionFlags[] = {
    {"excludeAllObjects", "all", 0x0008},
    {"excludeBeaconObjects", "beacon", 0x0010},
    {"excludeEffectObjects", "effect", 0x0020},
    {"excludeGenericBuildingObjects", "generic_building", 0x0040},
    {"excludeLibraryObjects", "library", 0x0080},
    {"excludeTaxiwaySignObjects", "taxiway_sign", 0x0100},
    {"excludeTriggerObjects", "trigger", 0x0200},
    {"excludeWindSockObjects", "windsock", 0x0400},
};

// The facilities a DeleteAirport record deletes as a whole.
constexpr Flag kDeleteAllFlags[] = {
    {"deleteAllApproaches", "approaches", 0x01}, {"deleteAllAprons", "aprons", 0x04},
    {"deleteAllFrequencies", "frequencies", 0x08}, {"deleteAllHelipads", "helipads", 0x10},
    {"deleteAllRunways", "runways", 0x20},       {"deleteAllStarts", "starts", 0x40},
    {"deleteAllTaxiways", "taxiways", 0x80},
};

// The names of the flags set to "TRUE", and their bits.
template <size_t N>
std::vector<std::string> flags_set(pugi::xml_node node, const Flag (&table)[N], std::uint32_t& bits) {
  std::vector<std::string> names;
  bits = 0;
  for (const Flag& flag : table) {
    if (std::string_view(node.attribute(flag.attribute).value()) != "TRUE") continue;
    names.emplace_back(flag.category);
    bits |= flag.mask;
  }
  return names;
}

class CReader {
 public:
  explicit CReader(Document& document) : m_doc(document) {}

  // The records are the children of the FSData root element.
  void Read(const pugi::xml_document& xml) {
    static constexpr Element kTopLevel[] = {
        {"Airport", &CReader::AirportElement},
        {"Vor", &CReader::MarkElement<MarkKind::Vor>},
        {"Ndb", &CReader::MarkElement<MarkKind::Ndb>},
        {"Marker", &CReader::MarkElement<MarkKind::Marker>},
        {"Waypoint", &CReader::MarkElement<MarkKind::Waypoint>},
        {"Ils", &CReader::MarkElement<MarkKind::Ils>},
        // A DME of its own; a VOR's DME lies inside the VOR and is not drawn twice.
        {"Dme", &CReader::MarkElement<MarkKind::Dme>},
        {"SceneryObject", &CReader::SceneryObject},
        {"Geopol", &CReader::OutlineElement},
        {"Boundary", &CReader::OutlineElement},
        {"ExclusionRectangle", &CReader::ExclusionElement},
    };
    Dispatch(xml.child("FSData"), kTopLevel);
  }

 private:
  using Handler = void (CReader::*)(pugi::xml_node);
  struct Element {
    std::string_view name;
    Handler handler;
  };

  // Every level of the document has one table of the elements it reads,
  // by name, in the function that reads that level; other elements and
  // texts are passed over, and comments only give the record offset of
  // the elements after them.
  template <size_t N>
  void Dispatch(pugi::xml_node parent, const Element (&table)[N]) {
    std::uint64_t offset = m_offset;
    for (pugi::xml_node node : parent.children()) {
      if (node.type() == pugi::node_comment) {
        if (auto found = comment_offset(node.value())) offset = *found;
        continue;
      }
      if (node.type() != pugi::node_element) continue;
      const std::string_view name = node.name();
      for (const Element& element : table) {
        if (element.name != name) continue;
        m_offset = offset;
        (this->*element.handler)(node);
        break;
      }
    }
  }

  // Keeps `item` when its attributes were good, else counts it as skipped.
  template <typename T>
  void Keep(const CAttributes& attributes, std::vector<T>& list, T&& item) {
    if (attributes.Ok()) list.push_back(std::move(item));
    else ++m_doc.skipped;
  }

  std::optional<Mark> ReadMark(pugi::xml_node node, MarkKind kind) {
    const MarkAttributes& names = kMarkAttributes[static_cast<size_t>(kind)];
    CAttributes a(node);
    Mark mark;
    mark.kind = kind;
    mark.at = a.Position();
    if (names.heading) mark.heading = a.Number(names.heading);
    if (names.label) mark.label = a.Text(names.label);
    if (kind == MarkKind::Ils) mark.width = a.Number("width");
    mark.elevation = a.OptionalLength("alt");
    mark.frequency = a.OptionalNumber("frequency");
    mark.range = a.OptionalLength("range");
    mark.magvar = a.OptionalNumber("magvar");
    const bool waypoint = kind == MarkKind::Waypoint;
    mark.ident = a.Text(waypoint ? "waypointIdent" : "ident");
    mark.region = a.Text(waypoint ? "waypointRegion" : "region");
    mark.type = a.Text(waypoint ? "waypointType" : "type");
    mark.name = a.Text("name");
    if (kind == MarkKind::Start) mark.runway = runway_ident(a.Text("number"), a.Text("designator"));
    if (kind == MarkKind::Ils) mark.runway = m_runway;
    if (kind == MarkKind::Ils) mark.end = a.Text("end");
    mark.offset = m_offset;
    if (a.Ok()) return mark;
    ++m_doc.skipped;
    return std::nullopt;
  }

  // Navaids, starts, towers and signs: inside an airport they are the
  // airport's, elsewhere the document's.
  template <MarkKind kind>
  void MarkElement(pugi::xml_node node) {
    if (auto mark = ReadMark(node, kind)) m_marks->push_back(std::move(*mark));
  }

  // A scenery object is labelled by the kind of its first child element
  // ("LibraryObject"); one with a generic building is a building.
  void SceneryObject(pugi::xml_node node) {
    const MarkKind kind = node.child("GenericBuilding") ? MarkKind::Building : MarkKind::SceneryObject;
    const pugi::xml_node first =
        node.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; });
    if (auto mark = ReadMark(node, kind)) {
      mark->label = first.name();
      mark->type = first.name();
      mark->name = first.attribute(mark->type == "Effect" ? "effectName" : "name").value();
      m_doc.marks.push_back(std::move(*mark));
    }
  }

  void AirportElement(pugi::xml_node node) {
    CAttributes a(node);
    Airport airport;
    airport.at = a.Position();
    airport.ident = a.Text("ident");
    airport.name = a.Text("name");
    airport.elevation = a.OptionalLength("alt");
    airport.magvar = a.OptionalNumber("magvar");
    airport.region = a.Text("region");
    airport.city = a.Text("city");
    airport.state = a.Text("state");
    airport.country = a.Text("country");
    airport.offset = m_offset;
    if (!a.Ok()) {
      ++m_doc.skipped;
      return;
    }
    m_airport = &airport;
    m_marks = &airport.marks;
    m_points.clear();
    m_parkings.clear();
    m_pendingPaths.clear();
    static constexpr Element kAirportLevel[] = {
        {"Runway", &CReader::RunwayElement},
        {"Helipad", &CReader::HelipadElement},
        {"Start", &CReader::MarkElement<MarkKind::Start>},
        {"Tower", &CReader::MarkElement<MarkKind::Tower>},
        {"TaxiwaySign", &CReader::MarkElement<MarkKind::TaxiwaySign>},
        {"TaxiwayPoint", &CReader::TaxiwayPointElement},
        {"TaxiwayParking", &CReader::ParkingElement},
        {"TaxiwayPath", &CReader::TaxiwayPathElement},
        {"Aprons", &CReader::ApronsElement},
        {"Ils", &CReader::MarkElement<MarkKind::Ils>},
        {"Vor", &CReader::MarkElement<MarkKind::Vor>},
        {"Ndb", &CReader::MarkElement<MarkKind::Ndb>},
        {"Com", &CReader::ComElement},
        {"Approach", &CReader::ApproachElement},
        {"TaxiName", &CReader::TaxiNameElement},
        {"DeleteAirport", &CReader::DeleteAirportElement},
    };
    Dispatch(node, kAirportLevel);
    airport.taxiway_points = m_points.size();
    airport.taxiway_paths = m_pendingPaths.size();
    ResolvePaths();
    m_marks = &m_doc.marks;
    m_airport = nullptr;
    m_doc.airports.push_back(std::move(airport));
  }

  void RunwayElement(pugi::xml_node node) {
    CAttributes a(node);
    Runway runway;
    runway.centre = a.Position();
    runway.heading = a.Number("heading");
    runway.length = a.Length("length");
    runway.width = a.Length("width");
    runway.number = a.Text("number");
    runway.designator = a.Text("designator");
    runway.surface = a.Text("surface");
    runway.elevation = a.OptionalLength("alt");
    runway.offset = m_offset;
    RunwayEnds(node, runway);
    m_runway = runway_ident(runway.number, runway.designator);
    Keep(a, m_airport->runways, std::move(runway));
    static constexpr Element kRunwayLevel[] = {
        {"Ils", &CReader::MarkElement<MarkKind::Ils>},
    };
    Dispatch(node, kRunwayLevel);
    m_runway.clear();
  }

  // The closed flags of the runway's markings and the lengths of its
  // offset thresholds; an attribute that does not parse counts as absent.
  static void RunwayEnds(pugi::xml_node node, Runway& runway) {
    const pugi::xml_node markings = node.child("Markings");
    runway.primary_closed = std::string_view(markings.attribute("primaryClosed").value()) == "TRUE";
    runway.secondary_closed = std::string_view(markings.attribute("secondaryClosed").value()) == "TRUE";
    for (pugi::xml_node offset : node.children("OffsetThreshold")) {
      const double length = parse_length(offset.attribute("length").value()).value_or(0.0);
      const bool secondary = std::string_view(offset.attribute("end").value()) == "SECONDARY";
      (secondary ? runway.secondary_offset : runway.primary_offset) = length;
    }
  }

  void ApproachElement(pugi::xml_node node) {
    Approach approach;
    approach.type = node.attribute("type").value();
    approach.runway = runway_ident(node.attribute("runway").value(), node.attribute("designator").value());
    approach.offset = m_offset;
    m_airport->approaches.push_back(std::move(approach));
  }

  void ComElement(pugi::xml_node node) {
    CAttributes a(node);
    Com com;
    com.frequency = a.Number("frequency");
    com.type = a.Text("type");
    com.name = a.Text("name");
    com.offset = m_offset;
    Keep(a, m_airport->coms, std::move(com));
  }

  void TaxiNameElement(pugi::xml_node node) {
    ++m_airport->taxi_names;
    CAttributes a(node);
    TaxiName name;
    name.index = a.Index("index");
    name.name = a.Text("name");
    name.offset = m_offset;
    Keep(a, m_airport->network.names, std::move(name));
  }

  void DeleteAirportElement(pugi::xml_node node) {
    AirportDelete removal;
    removal.all = flags_set(node, kDeleteAllFlags, removal.flags);
    for (pugi::xml_node item : node.children("DeleteRunway"))
      removal.runways.push_back(runway_ident(item.attribute("number").value(), item.attribute("designator").value()));
    for (pugi::xml_node item : node.children("DeleteStart"))
      removal.starts.push_back(runway_ident(item.attribute("number").value(), item.attribute("designator").value()));
    for (pugi::xml_node item : node.children("DeleteFrequency"))
      removal.frequencies.emplace_back(item.attribute("frequency").value());
    removal.offset = m_offset;
    m_airport->deletes.push_back(std::move(removal));
  }

  void ExclusionElement(pugi::xml_node node) {
    CAttributes a(node);
    Exclusion exclusion;
    exclusion.south = a.Coordinate("latitudeMinimum", 90.0);
    exclusion.north = a.Coordinate("latitudeMaximum", 90.0);
    exclusion.west = a.Coordinate("longitudeMinimum", 180.0);
    exclusion.east = a.Coordinate("longitudeMaximum", 180.0);
    exclusion.categories = flags_set(node, kExclusionFlags, exclusion.flags);
    exclusion.offset = m_offset;
    Keep(a, m_doc.exclusions, std::move(exclusion));
  }

  void HelipadElement(pugi::xml_node node) {
    CAttributes a(node);
    Helipad pad;
    pad.centre = a.Position();
    pad.heading = a.Number("heading");
    pad.length = a.Length("length");
    pad.width = a.Length("width");
    pad.elevation = a.OptionalLength("alt");
    pad.type = a.Text("type");
    pad.surface = a.Text("surface");
    pad.offset = m_offset;
    Keep(a, m_airport->helipads, std::move(pad));
  }

  // Points and parkings are found by their index attribute; a repeated
  // index keeps the first.  The network's list keeps every point.
  void TaxiwayPointElement(pugi::xml_node node) {
    CAttributes a(node);
    TaxiwayPoint point;
    point.index = a.Index("index");
    point.type = a.Text("type");
    point.orientation = a.Text("orientation");
    point.at = a.Position();
    point.offset = m_offset;
    if (a.Ok()) m_points.emplace(point.index, point.at);
    Keep(a, m_airport->network.points, std::move(point));
  }

  void ParkingElement(pugi::xml_node node) {
    CAttributes a(node);
    Parking parking;
    parking.centre = a.Position();
    parking.index = a.Index("index");
    parking.radius = a.Number("radius");
    parking.name = a.Text("name") + " " + a.Text("number");
    parking.base_name = a.Text("name");
    parking.type = a.Text("type");
    parking.airline_codes = a.Text("airlineCodes");
    parking.number = whole_value(a.OptionalNumber("number"));
    parking.heading = a.OptionalNumber("heading");
    parking.push_back = a.Text("pushBack");
    parking.offset = m_offset;
    if (a.Ok()) m_parkings.emplace(parking.index, parking.centre);
    Keep(a, m_airport->parkings, std::move(parking));
  }

  // Paths are joined once every point and parking of the airport is known.
  void TaxiwayPathElement(pugi::xml_node node) { m_pendingPaths.emplace_back(node, m_offset); }

  // Every path whose attributes are good goes into the network as written.
  // A parking path runs from a taxiway point to a parking; every other path
  // joins two taxiway points. A path to an index that is not there is not
  // drawn, and counted as skipped.
  void ResolvePaths() {
    for (const auto& [node, offset] : m_pendingPaths) {
      CAttributes a(node);
      TaxiwayPath path;
      path.type = a.Text("type");
      path.start = a.Index("start");
      path.end = a.Index("end");
      path.width = a.Number("width");
      path.surface = a.Text("surface");
      path.runway_number = a.Text("number");
      path.runway_designator = a.Text("designator");
      path.name = a.OptionalIndex("name", -1);
      path.offset = offset;
      if (!a.Ok()) {
        ++m_doc.skipped;
        continue;
      }
      const auto& ends = path.type == "PARKING" ? m_parkings : m_points;
      const auto from = std::as_const(m_points).find(path.start);
      const auto to = ends.find(path.end);
      if (from == m_points.end() || to == ends.end()) ++m_doc.skipped;
      else m_airport->paths.push_back({from->second, to->second, path.width, path.type});
      m_airport->network.paths.push_back(std::move(path));
    }
  }

  void ApronsElement(pugi::xml_node node) {
    for (pugi::xml_node apron : node.children("Apron")) {
      std::vector<GeoPoint> polygon;
      bool ok = true;
      for (pugi::xml_node vertex : apron.children("Vertex")) {
        CAttributes a(vertex);
        polygon.push_back(a.Position());
        ok = ok && a.Ok();
      }
      if (ok && polygon.size() >= 3) {
        m_airport->aprons.push_back(std::move(polygon));
        m_airport->apron_offsets.push_back(m_offset);
      } else {
        ++m_doc.skipped;
      }
    }
  }

  void OutlineElement(pugi::xml_node node) {
    Outline outline;
    outline.boundary = std::string_view(node.name()) == "Boundary";
    outline.name = node.attribute(outline.boundary ? "name" : "type").value();
    m_outline = &outline;
    static constexpr Element kOutlineLevel[] = {
        {"BoundaryStart", &CReader::PointStep<OutlineStep::Start>},
        {"Vertex", &CReader::PointStep<OutlineStep::Line>},
        {"Line", &CReader::PointStep<OutlineStep::Line>},
        {"Origin", &CReader::PointStep<OutlineStep::Origin>},
        {"Arc", &CReader::ArcStep},
        {"Circle", &CReader::CircleStep},
    };
    Dispatch(node, kOutlineLevel);
    m_outline = nullptr;
    if (!outline.steps.empty()) m_doc.outlines.push_back(std::move(outline));
  }

  void KeepStep(const CAttributes& a, const OutlineStep& step) {
    if (a.Ok()) m_outline->steps.push_back(step);
    else ++m_doc.skipped;
  }

  template <OutlineStep::Kind kind>
  void PointStep(pugi::xml_node node) {
    CAttributes a(node);
    OutlineStep step;
    step.kind = kind;
    step.at = a.Position();
    KeepStep(a, step);
  }

  // An arc of a turn other than these two is passed over.
  void ArcStep(pugi::xml_node node) {
    const std::string_view type = node.attribute("type").value();
    if (type == "CLOCKWISE") PointStep<OutlineStep::ArcClockwise>(node);
    else if (type == "COUNTER_CLOCKWISE") PointStep<OutlineStep::ArcCounterClockwise>(node);
  }

  void CircleStep(pugi::xml_node node) {
    CAttributes a(node);
    OutlineStep step;
    step.kind = OutlineStep::Circle;
    step.radius = a.Length("radius");
    KeepStep(a, step);
  }

  Document& m_doc;
  Airport* m_airport = nullptr;  // the airport being read
  Outline* m_outline = nullptr;  // the outline being read
  std::vector<Mark>* m_marks = &m_doc.marks;
  std::uint64_t m_offset = 0;  // of the record being read
  std::string m_runway;        // the runway being read, for its ILS
  std::map<long, GeoPoint> m_points, m_parkings;
  std::vector<std::pair<pugi::xml_node, std::uint64_t>> m_pendingPaths;  // with their record offsets
};

// Comments are kept: they give the record offsets.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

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
  const pugi::xml_parse_result result = xml.load_file(path.c_str(), kParseOptions);
  return read_parsed(xml, result);
}

Document read_document_in_place(char* text, size_t size) {
  pugi::xml_document xml;
  const pugi::xml_parse_result result = xml.load_buffer_inplace(text, size, kParseOptions);
  return read_parsed(xml, result);
}

Document read_document_text(std::string_view text) {
  pugi::xml_document xml;
  const pugi::xml_parse_result result = xml.load_buffer(text.data(), text.size(), kParseOptions);
  return read_parsed(xml, result);
}

}  // namespace fsdata
