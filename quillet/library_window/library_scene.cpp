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
  const std::string name = slash == std::string::npos ? place.path : place.path.substr(slash + 1);
  return std::string(what) + name + " (" + place.area_title + ", layer " + std::to_string(place.layer) + ")";
}

// A rectangle in degrees as a polygon of the plane; one that crosses the
// 180th meridian (west > east) is drawn up to it from the west.
void add_rect(Scene& scene, Style style, const scenery_index::Rect& r) {
  if (!std::isfinite(r.north) || !std::isfinite(r.south) || !std::isfinite(r.west) || !std::isfinite(r.east)) return;
  const double east = r.west > r.east ? 180.0 : r.east;
  const map::CProjection& p = scene.projection;
  add_shape(scene, style,
            {p.Project({r.north, r.west}), p.Project({r.north, east}), p.Project({r.south, east}),
             p.Project({r.south, r.west})});
}

void add_runways(Scene& scene, const scenery_index::StoryDefinition& sd, int source, Box& extent) {
  for (const scenery_index::RunwayFacts& r : sd.runways) {
    if (!std::isfinite(r.lat_deg) || !std::isfinite(r.lon_deg) || !std::isfinite(r.heading_deg)) continue;
    const Vec2 c = scene.projection.Project({r.lat_deg, r.lon_deg});
    const auto corners = map::rectangle_corners(c, r.heading_deg, r.length_m, r.width_m);
    if (!sd.definition.in_effect) {
      add_shape(scene, Style::HiddenRunway, {corners.begin(), corners.end()}, 0, r.designator).source = source;
      extent.Add(scene.shapes.back().box);
      continue;
    }
    add_shape(scene, Style::Runway, {corners.begin(), corners.end()}, 0, r.designator);
    extent.Add(scene.shapes.back().box);
    const auto ends = map::runway_ends(c, r.heading_deg, std::max(0.0, r.length_m - 2 * r.width_m));
    add_shape(scene, Style::RunwayNumber, {ends[0]}, 0, r.designator).heading = r.heading_deg;
    if (!r.secondary.empty())
      add_shape(scene, Style::RunwayNumber, {ends[1]}, 0, r.secondary).heading = std::fmod(r.heading_deg + 180.0, 360.0);
  }
}

void finish(Scene& scene) {
  std::stable_sort(scene.shapes.begin(), scene.shapes.end(),
                   [](const Shape& a, const Shape& b) { return a.style < b.style; });
  for (const Shape& shape : scene.shapes) scene.extent.Add(shape.box);
}

}  // namespace

Scene build_story_scene(const scenery_index::AirportStory& story) {
  Scene scene;
  if (story.definitions.empty()) return scene;
  const scenery_index::Definition* centre = &story.definitions.front().definition;
  for (const scenery_index::StoryDefinition& sd : story.definitions)
    if (sd.definition.in_effect) centre = &sd.definition;
  scene.projection = map::CProjection({centre->lat_deg, centre->lon_deg});

  map::AirportView view{centre->ident, centre->name, Box()};
  int hidden = 0;
  bool anyExclusion = false, anyCfg = false;
  for (const scenery_index::StoryDefinition& sd : story.definitions) {
    const scenery_index::Definition& d = sd.definition;
    const Vec2 at = scene.projection.Project({d.lat_deg, d.lon_deg});
    view.extent.Add(at);
    if (d.in_effect) {
      scene.legend.push_back({Style::Runway, 0, source_text("In effect: ", d.place)});
      add_runways(scene, sd, 0, view.extent);
    } else {
      scene.legend.push_back({Style::HiddenRunway, hidden, source_text("Hidden: ", d.place)});
      add_runways(scene, sd, hidden++, view.extent);
    }
    for (const scenery_index::ExclusionEffect& e : sd.under_exclusions) add_rect(scene, Style::Exclusion, e.rect);
    for (const scenery_index::CfgExclusionEffect& c : sd.under_cfg) add_rect(scene, Style::CfgExclusion, c.rect);
    anyExclusion = anyExclusion || !sd.under_exclusions.empty();
    anyCfg = anyCfg || !sd.under_cfg.empty();
  }
  if (anyExclusion) scene.legend.push_back({Style::Exclusion, 0, "Exclusion rectangle"});
  if (anyCfg) scene.legend.push_back({Style::CfgExclusion, 0, "scenery.cfg exclusion"});
  add_shape(scene, Style::AirportName, {scene.projection.Project({centre->lat_deg, centre->lon_deg})}, 0, centre->ident)
      .box = view.extent;
  scene.airports.push_back(std::move(view));
  finish(scene);
  return scene;
}

Scene build_overview_scene(const std::vector<scenery_index::MapAirport>& airports) {
  Scene scene;
  CLibraryIndex index(airports, {});
  Box degrees;
  for (const scenery_index::MapAirport& a : airports)
    if (std::isfinite(a.definition.lat_deg) && std::isfinite(a.definition.lon_deg))
      degrees.Add(Vec2{a.definition.lon_deg, a.definition.lat_deg});
  if (!degrees.Empty()) scene.projection = map::CProjection({degrees.Centre().y, degrees.Centre().x});
  for (const AirportRow& row : index.Rows()) {
    const scenery_index::Definition& d = index.Shown(row).definition;
    if (!std::isfinite(d.lat_deg) || !std::isfinite(d.lon_deg)) continue;
    const Vec2 at = scene.projection.Project({d.lat_deg, d.lon_deg});
    add_shape(scene, row.conflicted ? Style::ConflictedAirport : Style::LibraryAirport, {at}, 0, row.ident);
    map::AirportView view{row.ident, row.name, Box()};
    view.extent.Add(at);
    scene.airports.push_back(std::move(view));
  }
  scene.legend = {{Style::LibraryAirport, 0, "Airport"},
                  {Style::ConflictedAirport, 0, "Defined in more than one file"}};
  finish(scene);
  return scene;
}

}  // namespace library_model
