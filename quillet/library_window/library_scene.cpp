/*
 * Turns stored airport facts into map scenes: shapes, a legend and a list of airports. The
 * builders set the scene's projection before they add shapes, since the helpers turn degrees into
 * plane points through it. The story scene draws runways from the story's facts, while the merged
 * scene draws whole airport parts split by file and takes from the story the definitions the merge
 * left out. Shapes and legend entries are tied by style and source number, so both must be given
 * the same number. A built scene ends with its shapes sorted.
 */
#include "quillet/library_window/library_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "fsdata/values.h"
#include "quillet/library_window/library_index.h"
#include "quillet/map/map_geometry.h"

namespace library_model {

using map::Box;
using map::Scene;
using map::Shape;
using map::Style;
using map::Vec2;

namespace {

// A legend's file: its name, and the area it lies in.
std::string source_text(const char* what, const scenery_index::Place& place) {
  const size_t slash = place.path.find_last_of("/\\");
  // A path without a slash is its own name. The path "Addon/scenery/AP_KHPF.bgl" in area "Addon",
  // layer 12, gives "In effect: AP_KHPF.bgl (Addon, layer 12)".
  const std::string name = slash == std::string::npos ? place.path : place.path.substr(slash + 1);
  return std::string(what) + name + " (" + place.area_title + ", layer " + std::to_string(place.layer) + ")";
}

// A rectangle in degrees as a polygon of the plane; one that crosses the
// 180th meridian (west > east) is drawn up to it from the west.
void add_rect(Scene& scene, Style style, const scenery_index::Rect& r) {
  // One coordinate that is not finite leaves the whole rectangle out, as its corner could not be
  // projected.
  if (!std::isfinite(r.north) || !std::isfinite(r.south) || !std::isfinite(r.west) || !std::isfinite(r.east)) return;
  // West 175 and east -170 draw the strip from 175 to 180.
  const double east = r.west > r.east ? 180.0 : r.east;
  const map::CProjection& p = scene.projection;
  add_shape(scene, style,
            {p.Project({r.north, r.west}), p.Project({r.north, east}), p.Project({r.south, east}),
             p.Project({r.south, r.west})});
}

// Draws a definition's runways as rectangles from centre, heading, length and width, and grows
// `extent` by the box of each. The `source` number is used for hidden runways alone and must be
// the one their legend entry carries.
void add_runways(Scene& scene, const scenery_index::StoryDefinition& sd, int source, Box& extent) {
  for (const scenery_index::RunwayFacts& r : sd.runways) {
    if (!std::isfinite(r.lat_deg) || !std::isfinite(r.lon_deg) || !std::isfinite(r.heading_deg)) continue;
    const Vec2 c = scene.projection.Project({r.lat_deg, r.lon_deg});
    const auto corners = map::rectangle_corners(c, r.heading_deg, r.length_m, r.width_m);
    // A hidden runway is one outline shape; the continue below keeps it from getting a filled
    // surface and numbers as well.
    if (!sd.definition.in_effect) {
      add_shape(scene, Style::HiddenRunway, {corners.begin(), corners.end()}, 0, r.designator).source = source;
      extent.Add(scene.shapes.back().box);
      continue;
    }
    add_shape(scene, Style::Runway, {corners.begin(), corners.end()}, 0, r.designator);
    extent.Add(scene.shapes.back().box);
    // The length is cut by one width at each end to bring the numbers inside the runway: 1000 m by
    // 30 m gives 940 m. A runway shorter than two widths would give a negative length, so it is
    // held at 0.
    const auto ends = map::runway_ends(c, r.heading_deg, std::max(0.0, r.length_m - 2 * r.width_m));
    add_shape(scene, Style::RunwayNumber, {ends[0]}, 0, r.designator).heading = r.heading_deg;
    // The secondary end reads the other way round; fmod keeps the heading below 360, so 340
    // becomes 520 and then 160. A runway with no secondary designator gets one number.
    if (!r.secondary.empty())
      add_shape(scene, Style::RunwayNumber, {ends[1]}, 0, r.secondary).heading = std::fmod(r.heading_deg + 180.0, 360.0);
  }
}

// Sorting has to come last: the code that adds shapes relies on scene.shapes.back() and on index
// ranges, which a new order would upset.
void finish(Scene& scene) { map::sort_shapes(scene); }

// The hatched exclusions over a story's definition; notes which kinds
// there were.
void add_exclusions(Scene& scene, const scenery_index::StoryDefinition& sd, bool& anyExclusion, bool& anyCfg) {
  for (const scenery_index::ExclusionEffect& e : sd.under_exclusions) add_rect(scene, Style::Exclusion, e.rect);
  for (const scenery_index::CfgExclusionEffect& c : sd.under_cfg) add_rect(scene, Style::CfgExclusion, c.rect);
  // The flags gather over all definitions, so one without exclusions does not clear what an
  // earlier one set.
  anyExclusion = anyExclusion || !sd.under_exclusions.empty();
  anyCfg = anyCfg || !sd.under_cfg.empty();
}

// One legend line for each kind, however many rectangles of it were drawn.
void add_exclusion_legend(Scene& scene, bool anyExclusion, bool anyCfg) {
  if (anyExclusion) scene.legend.push_back({Style::Exclusion, 0, "Exclusion rectangle"});
  if (anyCfg) scene.legend.push_back({Style::CfgExclusion, 0, "scenery.cfg exclusion"});
}

// The legend lists this many removed parts, then how many more there are.
constexpr size_t ListedRemovals = 6;

// The definition a part comes from, by its origin; the one in effect when
// the origins do not match the parts.
size_t origin_of(const std::vector<scenery_index::PartOrigin>& origins, size_t i) {
  return i < origins.size() ? origins[i].definition : 0;
}

// The merged airport's parts split by the definition they come from.
std::vector<fsdata::Airport> parts_by_definition(const scenery_index::MergedAirport& merged) {
  // Fills the lists of parts and nothing else: ident, name and position stay at their defaults, so
  // the caller takes those from the merged airport.
  const fsdata::Airport& a = merged.airport;
  const scenery_index::MergedOrigins& o = merged.origins;
  // At least one entry, so that `of` has a place to return and parts.size() - 1 cannot wrap below
  // zero.
  std::vector<fsdata::Airport> parts(std::max<size_t>(merged.definitions.size(), 1));
  const auto of = [&](const std::vector<scenery_index::PartOrigin>& origins, size_t i) -> fsdata::Airport& {
    // An origin past the last definition falls to the last entry: origin 5 with three definitions
    // goes to entry 2.
    return parts[std::min(origin_of(origins, i), parts.size() - 1)];
  };
  for (size_t i = 0; i < a.runways.size(); ++i) of(o.runways, i).runways.push_back(a.runways[i]);
  for (size_t i = 0; i < a.helipads.size(); ++i) of(o.helipads, i).helipads.push_back(a.helipads[i]);
  for (size_t i = 0; i < a.parkings.size(); ++i) of(o.parkings, i).parkings.push_back(a.parkings[i]);
  for (size_t i = 0; i < a.marks.size(); ++i) of(o.marks, i).marks.push_back(a.marks[i]);
  for (size_t i = 0; i < a.aprons.size(); ++i) of(o.aprons, i).aprons.push_back(a.aprons[i]);
  // The origin is looked up by the path's own index, not by its position among the joined paths.
  for (const JoinedPath& j : joined_paths(a)) of(o.paths, j.index).paths.push_back(j.path);
  return parts;
}

// The shapes of the part `r` names in the definition as stored, found by
// its record offset: nothing for frequencies and approaches, which have
// no place of their own.
void add_removed(Scene& scene, const scenery_index::MergedRemoval& r, const fsdata::Airport& stored) {
  // Offsets are compared within `stored` alone, so it must be the definition that r.definition
  // numbers; the caller picks it that way. An offset that matches nothing adds no shape.
  const map::CProjection& p = scene.projection;
  const auto polygon = [&](std::vector<Vec2> points) { add_shape(scene, Style::RemovedPart, std::move(points)); };
  const auto rectangle = [&](fsdata::GeoPoint centre, double heading, double length, double width) {
    const auto corners = map::rectangle_corners(p.Project(centre), heading, length, width);
    polygon({corners.begin(), corners.end()});
  };
  if (r.kind == "runway") {
    for (const fsdata::Runway& w : stored.runways)
      if (w.offset == r.offset) rectangle(w.centre, w.heading, w.length, w.width);
  } else if (r.kind == "helipad") {
    for (const fsdata::Helipad& h : stored.helipads)
      if (h.offset == r.offset) rectangle(h.centre, h.heading, h.length, h.width);
  } else if (r.kind == "start") {
    for (const fsdata::Mark& m : stored.marks)
      if (m.kind == fsdata::MarkKind::Start && m.offset == r.offset)
        add_shape(scene, Style::RemovedPart, {p.Project(m.at)});
  } else if (r.kind == "apron") {
    // The offsets run parallel to the aprons; the loop ends at the shorter list, so an apron
    // without an offset is passed over.
    for (size_t i = 0; i < stored.aprons.size() && i < stored.apron_offsets.size(); ++i) {
      if (stored.apron_offsets[i] != r.offset) continue;
      std::vector<Vec2> points;
      for (fsdata::GeoPoint g : stored.aprons[i]) points.push_back(p.Project(g));
      // Fewer than three points enclose no area.
      if (points.size() > 2) polygon(std::move(points));
    }
  } else if (r.kind == "taxiways") {
    // Taxiways are removed as a whole, so no offset is compared: all joined paths and parking
    // spots of the stored definition are drawn.
    for (const JoinedPath& j : joined_paths(stored))
      add_shape(scene, Style::RemovedPart, {p.Project(j.path.from), p.Project(j.path.to)}, j.path.width);
    for (const fsdata::Parking& k : stored.parkings) {
      // The ring is a single point with the radius as its width. Its box is widened by hand so
      // that the extent later taken from it covers the full circle: centre (100, 50) and radius 10
      // add (90, 40) and (110, 60).
      Shape& ring = add_shape(scene, Style::RemovedPart, {p.Project(k.centre)}, k.radius);
      const Vec2 c = ring.points[0];
      ring.box.Add(Vec2{c.x - k.radius, c.y - k.radius});
      ring.box.Add(Vec2{c.x + k.radius, c.y + k.radius});
    }
  }
}

std::string file_name_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Removed from AP_KHPF.bgl: runway 16/34"; the kind is left out where
// the part's own words name it ("apron 0, 4 vertices").
std::string removal_text(const scenery_index::MergedAirport& merged, const scenery_index::MergedRemoval& r) {
  // A removal whose definition number is out of range still gets its line, with an empty file
  // name.
  const std::string file =
      r.definition < merged.definitions.size() ? file_name_of(merged.definitions[r.definition].place.path) : "";
  // True when `what` starts with the kind. A `what` shorter than the kind cannot match, since
  // compare then sees fewer characters.
  const bool named = r.what.compare(0, r.kind.size(), r.kind) == 0;
  return "Removed from " + file + ": " + (named ? r.what : r.kind + (r.kind == "taxiways" ? ", " : " ") + r.what);
}

void add_removed_legend(Scene& scene, const scenery_index::MergedAirport& merged) {
  // Nine removals give six lines and then "and 3 more parts removed"; six or fewer give no closing
  // line.
  const size_t listed = std::min(merged.removed.size(), ListedRemovals);
  for (size_t i = 0; i < listed; ++i)
    scene.legend.push_back({Style::RemovedPart, 0, removal_text(merged, merged.removed[i])});
  if (merged.removed.size() > listed)
    scene.legend.push_back({Style::RemovedPart, 0, "and " + std::to_string(merged.removed.size() - listed) +
                                                       " more parts removed"});
}

}  // namespace

Scene build_story_scene(const scenery_index::AirportStory& story) {
  Scene scene;
  // An empty story gives an empty scene with no airport in its list, and keeps front() below from
  // reading an empty vector.
  if (story.definitions.empty()) return scene;
  // The map is centred on the definition in effect; with none in effect the first one stands in,
  // and if several are marked the last of them wins.
  const scenery_index::Definition* centre = &story.definitions.front().definition;
  for (const scenery_index::StoryDefinition& sd : story.definitions)
    if (sd.definition.in_effect) centre = &sd.definition;
  scene.projection = map::CProjection({centre->lat_deg, centre->lon_deg});

  map::AirportView view{centre->ident, centre->name, Box()};
  // Numbers the hidden definitions from 0, apart from their position in the story.
  int hidden = 0;
  bool anyExclusion = false, anyCfg = false;
  for (const scenery_index::StoryDefinition& sd : story.definitions) {
    const scenery_index::Definition& d = sd.definition;
    const Vec2 at = scene.projection.Project({d.lat_deg, d.lon_deg});
    // The reference point is added even when a definition has no usable runway, so the extent is
    // never without a point.
    view.extent.Add(at);
    if (d.in_effect) {
      scene.legend.push_back({Style::Runway, 0, source_text("In effect: ", d.place)});
      add_runways(scene, sd, 0, view.extent);
    } else {
      // The legend entry takes the number before hidden++ in the call below raises it, so the
      // entry and its outlines share one number.
      scene.legend.push_back({Style::HiddenRunway, hidden, source_text("Hidden: ", d.place)});
      add_runways(scene, sd, hidden++, view.extent);
    }
    add_exclusions(scene, sd, anyExclusion, anyCfg);
  }
  add_exclusion_legend(scene, anyExclusion, anyCfg);
  // The name's box is the airport's whole extent, so this waits until all definitions have been
  // added, and it copies the extent before `view` is moved away.
  add_shape(scene, Style::AirportName, {scene.projection.Project({centre->lat_deg, centre->lon_deg})}, 0, centre->ident)
      .box = view.extent;
  scene.airports.push_back(std::move(view));
  finish(scene);
  return scene;
}

Scene build_merged_scene(const MergedMap& m, const scenery_index::AirportStory& story, const std::string& folder) {
  const scenery_index::MergedAirport& merged = m.merged;
  Scene scene;
  scene.bySource = true;
  scene.projection = map::CProjection(merged.airport.at);
  map::AirportView view{merged.airport.ident, merged.airport.name, Box()};
  view.extent.Add(scene.projection.Project(merged.airport.at));
  // Holds at least one entry for each definition, so parts[k] below stays in range.
  const std::vector<fsdata::Airport> parts = parts_by_definition(merged);
  std::set<std::int64_t> shown;
  for (size_t k = 0; k < merged.definitions.size(); ++k) {
    // A copy, because the area title is shortened for the legend and the merged airport must keep
    // its own.
    scenery_index::Place place = merged.definitions[k].place;
    place.area_title = path_under(place.area_title, folder);
    const char* what = k == 0 ? "In effect: " : "Also: ";
    scene.legend.push_back({Style::Runway, static_cast<int>(k), source_text(what, place), true});
    view.extent.Add(map::add_airport_parts(scene, parts[k], static_cast<int>(k)));
    // Remembered by airport id, so the loop over the story further down does not outline a
    // definition whose parts are already drawn.
    shown.insert(merged.definitions[k].airport_id);
  }
  for (const scenery_index::MergedRemoval& r : merged.removed) {
    // Without a stored definition there is no shape to look up; the removal is still listed in the
    // legend, which reads merged.removed.
    if (r.definition >= m.stored.size()) continue;
    // add_removed does not set a source, so the shapes it appended, from `first` on, get theirs
    // afterwards. A removal may add none or many.
    const size_t first = scene.shapes.size();
    add_removed(scene, r, m.stored[r.definition]);
    for (size_t i = first; i < scene.shapes.size(); ++i) scene.shapes[i].source = static_cast<int>(r.definition);
  }
  int hidden = 0;
  bool anyExclusion = false, anyCfg = false;
  for (const scenery_index::StoryDefinition& sd : story.definitions) {
    if (!shown.count(sd.definition.airport_id)) {
      // The story may mark this definition as in effect although the merge left it out; the copy
      // clears the mark so that add_runways draws an outline.
      scenery_index::StoryDefinition outline = sd;
      outline.definition.in_effect = false;
      scenery_index::Place place = sd.definition.place;
      place.area_title = path_under(place.area_title, folder);
      // Hidden numbers start from 0 again and do not continue the merged definitions' rows; the
      // style tells the two apart.
      scene.legend.push_back({Style::HiddenRunway, hidden, source_text("Hidden: ", place)});
      add_runways(scene, outline, hidden++, view.extent);
    }
    // Exclusions are added for drawn and hidden definitions alike.
    add_exclusions(scene, sd, anyExclusion, anyCfg);
  }
  add_removed_legend(scene, merged);
  add_exclusion_legend(scene, anyExclusion, anyCfg);
  // Removed parts can reach beyond what is left of the airport, so they join the extent before the
  // name shape and the view take it.
  for (const Shape& shape : scene.shapes)
    if (shape.style == Style::RemovedPart) view.extent.Add(shape.box);
  add_shape(scene, Style::AirportName, {scene.projection.Project(merged.airport.at)}, 0, merged.airport.ident).box =
      view.extent;
  scene.airports.push_back(std::move(view));
  finish(scene);
  return scene;
}

Scene build_overview_scene(const std::vector<scenery_index::MapAirport>& airports,
                           const std::set<std::string>& withErrors) {
  Scene scene;
  // The index groups the definitions into one row for each ident; the problem files play no part
  // here and are left empty.
  CLibraryIndex index(airports, {});
  // Longitude is held as x and latitude as y, so the centre is read back y first for the
  // projection. With no finite position the projection keeps its default, and no dot is drawn
  // either.
  Box degrees;
  for (const scenery_index::MapAirport& a : airports)
    if (std::isfinite(a.definition.lat_deg) && std::isfinite(a.definition.lon_deg))
      degrees.Add(Vec2{a.definition.lon_deg, a.definition.lat_deg});
  if (!degrees.Empty()) scene.projection = map::CProjection({degrees.Centre().y, degrees.Centre().x});
  for (const AirportRow& row : index.Rows()) {
    const scenery_index::Definition& d = index.Shown(row).definition;
    // An airport without a finite position is left out of the shapes and of the scene's list, so a
    // place in that list need not match a row of the index.
    if (!std::isfinite(d.lat_deg) || !std::isfinite(d.lon_deg)) continue;
    const Vec2 at = scene.projection.Project({d.lat_deg, d.lon_deg});
    add_shape(scene, row.conflicted ? Style::ConflictedAirport : Style::LibraryAirport, {at}, 0, row.ident);
    // The frame is a second shape at the same point and does not replace the dot.
    if (withErrors.count(ascii_upper(row.ident))) add_shape(scene, Style::ErrorAirport, {at});
    map::AirportView view{row.ident, row.name, Box()};
    view.extent.Add(at);
    scene.airports.push_back(std::move(view));
  }
  scene.legend = {{Style::LibraryAirport, 0, "Airport"},
                  {Style::ConflictedAirport, 0, "Defined in more than one file"}};
  // Asks the shapes and not `withErrors`, which may name airports that have no dot on this map.
  if (std::any_of(scene.shapes.begin(), scene.shapes.end(),
                  [](const Shape& s) { return s.style == Style::ErrorAirport; }))
    scene.legend.push_back({Style::ErrorAirport, 0, "Checks found errors"});
  finish(scene);
  return scene;
}

}  // namespace library_model
