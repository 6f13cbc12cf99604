// The library's maps as scenes of the map window, free of any window: one
// airport's definitions drawn over each other with the exclusions over it,
// and the overview of every airport of the library.
#pragma once

#include <vector>

#include <set>
#include <string>

#include "scenery_index/answers.h"
#include "quillet/library_window/library_merged.h"
#include "quillet/map/map_scene.h"

namespace library_model {

// The definitions of one airport: the one in effect with filled runways
// and their numbers, as the map draws a decoded airport; each hidden one in
// outline, in a colour of its own that the legend names with its file; the
// exclusion rectangles and scenery.cfg exclusions over any of them
// hatched. One airport in the scene's list, spanning every definition.
map::Scene build_story_scene(const scenery_index::AirportStory& story);

// The merged airport: every part it holds (runways, taxiway paths with
// their widths, parking spots with their names, aprons, starts, helipads,
// ILS, signs), each file's in a colour of its own (the shapes' source is
// the definition's row in merged.definitions); the parts a delete removed
// greyed and dashed over them; the definitions of `story` the merge leaves
// out (an Exclude= line hides them) as hidden runways; the exclusions over
// any definition hatched. The legend names the files under `folder` with
// their areas and layers, the one in effect first, then lists what the
// deletes removed. One airport in the scene's list.
map::Scene build_merged_scene(const MergedMap& m, const scenery_index::AirportStory& story, const std::string& folder);

// Every airport ident of the library as a dot at its definition in effect,
// those defined in more than one file marked, and those in `withErrors`
// (upper-case idents) framed; each in the scene's list.
map::Scene build_overview_scene(const std::vector<scenery_index::MapAirport>& airports,
                                const std::set<std::string>& withErrors = {});

}  // namespace library_model
