// The library's maps as scenes of the map window, free of any window: one
// airport's definitions drawn over each other with the exclusions over it,
// and the overview of every airport of the library.
#pragma once

#include <vector>

#include "scenery_index/answers.h"
#include "quillet/map/map_scene.h"

namespace library_model {

// The definitions of one airport: the one in effect with filled runways
// and their numbers, as the map draws a decoded airport; each hidden one in
// outline, in a colour of its own that the legend names with its file; the
// exclusion rectangles and scenery.cfg exclusions over any of them
// hatched. One airport in the scene's list, spanning every definition.
map::Scene build_story_scene(const scenery_index::AirportStory& story);

// Every airport ident of the library as a dot at its definition in effect,
// those defined in more than one file marked; each in the scene's list.
map::Scene build_overview_scene(const std::vector<scenery_index::MapAirport>& airports);

}  // namespace library_model
