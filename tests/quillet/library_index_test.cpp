// The library window's list and maps without a window: one row per ident,
// the filters, what the maps draw of an airport's definitions, and the
// paths shown under the library's folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "quillet/library_window/library_index.h"
#include "quillet/library_window/library_scene.h"

namespace {

using library_model::CLibraryIndex;
using library_model::LibraryFilter;
using map::Style;

scenery_index::MapAirport Definition(const char* ident, const char* name, const char* path, std::int64_t area, bool inEffect,
                               bool conflicted) {
  scenery_index::MapAirport a;
  a.definition.ident = ident;
  a.definition.name = name;
  a.definition.lat_deg = 47.5;
  a.definition.lon_deg = -122.3;
  a.definition.place.path = path;
  a.definition.place.area_order = area;
  a.definition.place.area_title = area == 1 ? "Stock" : "Add-on";
  a.definition.place.layer = area;
  a.definition.in_effect = inEffect;
  a.conflicted = conflicted;
  return a;
}

CLibraryIndex Library() {
  std::vector<scenery_index::MapAirport> airports = {
      Definition("KHPF", "Harbor Field", "/addon/AF2_KHPF.bgl", 2, true, true),
      Definition("KHPF", "Harbor Field (stock)", "/stock/AP.bgl", 1, false, true),
      Definition("KSTK", "Stock Town", "/stock/AP.bgl", 1, true, false),
      Definition("KDMG", "Damaged Field", "/addon/DAMAGED.bgl", 2, true, false),
      // Two definitions in one file are not a conflict.
      Definition("KTWO", "Twice", "/stock/AP.bgl", 1, true, false),
      Definition("KTWO", "Twice", "/stock/AP.bgl", 1, false, false),
  };
  scenery_index::ProblemEntry damaged;
  damaged.area_order = 2;
  damaged.area_title = "Add-on";
  damaged.layer = 2;
  damaged.path = "/addon/DAMAGED.bgl";
  damaged.kind_name = "damaged";
  return CLibraryIndex(airports, {damaged});
}

std::string Idents(const CLibraryIndex& index, const std::vector<size_t>& rows) {
  std::string text;
  for (size_t row : rows) text += index.Rows()[row].ident + " ";
  return text;
}

TEST(LibraryIndex, OneRowPerIdentShowingTheDefinitionInEffect) {
  const CLibraryIndex index = Library();
  ASSERT_EQ(index.Rows().size(), 4u);
  EXPECT_EQ(Idents(index, index.Filter({})), "KDMG KHPF KSTK KTWO ");
  const library_model::AirportRow& harbor = index.Rows()[1];
  EXPECT_EQ(harbor.name, "Harbor Field");
  EXPECT_EQ(harbor.definitions.size(), 2u);
  EXPECT_EQ(index.Shown(harbor).definition.place.path, "/addon/AF2_KHPF.bgl");
  EXPECT_EQ(index.ConflictCount(), 1u);
  ASSERT_EQ(index.Areas().size(), 2u);
  EXPECT_EQ(index.Areas()[0].title, "Add-on");  // the highest layer first
}

TEST(LibraryIndex, Filters) {
  const CLibraryIndex index = Library();
  struct Case {
    const char* what;
    LibraryFilter filter;
    const char* idents;
  } cases[] = {
      {"by ident, any case", {.text = "hpf"}, "KHPF "},
      {"by name", {.text = "town"}, "KSTK "},
      {"conflicts only", {.conflictsOnly = true}, "KHPF "},
      {"in a problem file", {.problemsOnly = true}, "KDMG "},
      {"one area", {.areaId = 2}, "KDMG KHPF "},
      {"one area and a text", {.text = "field", .areaId = 1}, "KHPF "},
      {"nothing matches", {.text = "zzz"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Idents(index, index.Filter(c.filter)), c.idents) << c.what;
}

scenery_index::StoryDefinition StoryDefinition(const char* path, bool inEffect, double heading) {
  scenery_index::StoryDefinition sd;
  sd.definition.ident = "KHPF";
  sd.definition.lat_deg = 47.5;
  sd.definition.lon_deg = -122.3;
  sd.definition.place.path = path;
  sd.definition.place.area_title = inEffect ? "Add-on" : "Stock";
  sd.definition.in_effect = inEffect;
  scenery_index::RunwayFacts r;
  r.designator = "16";
  r.secondary = "34";
  r.lat_deg = 47.5;
  r.lon_deg = -122.3;
  r.heading_deg = heading;
  r.length_m = 3000;
  r.width_m = 45;
  sd.runways.push_back(r);
  return sd;
}

size_t Count(const map::Scene& scene, Style style) {
  return static_cast<size_t>(std::count_if(scene.shapes.begin(), scene.shapes.end(),
                                           [style](const map::Shape& s) { return s.style == style; }));
}

// The one in effect is drawn as the map draws runways; the hidden one in
// outline, named in the legend with its file; the rectangles over it hatched.
TEST(LibraryScene, AnAirportsDefinitionsOverEachOther) {
  scenery_index::AirportStory story;
  story.ident = "KHPF";
  story.definitions.push_back(StoryDefinition("/addon/AF2_KHPF.bgl", true, 175));
  story.definitions.push_back(StoryDefinition("/stock/AP.bgl", false, 160));
  scenery_index::ExclusionEffect rect;
  rect.rect = {47.6, -122.4, 47.4, -122.2};
  story.definitions[1].under_exclusions.push_back(rect);
  scenery_index::CfgExclusionEffect cfg;
  cfg.rect = {48, -123, 47, 179};  // crosses the 180th meridian
  story.definitions[1].under_cfg.push_back(cfg);

  const map::Scene scene = library_model::build_story_scene(story);
  EXPECT_EQ(Count(scene, Style::Runway), 1u);
  EXPECT_EQ(Count(scene, Style::RunwayNumber), 2u);
  EXPECT_EQ(Count(scene, Style::HiddenRunway), 1u);
  EXPECT_EQ(Count(scene, Style::Exclusion), 1u);
  EXPECT_EQ(Count(scene, Style::CfgExclusion), 1u);
  ASSERT_EQ(scene.legend.size(), 4u);
  EXPECT_EQ(scene.legend[0].text, "In effect: AF2_KHPF.bgl (Add-on, layer 0)");
  EXPECT_EQ(scene.legend[1].text, "Hidden: AP.bgl (Stock, layer 0)");
  EXPECT_EQ(scene.legend[1].style, Style::HiddenRunway);
  ASSERT_EQ(scene.airports.size(), 1u);
  // The airport's extent is its runways', not the exclusions'.
  EXPECT_LT(scene.airports[0].extent.maxX - scene.airports[0].extent.minX, 4000);
  EXPECT_TRUE(std::is_sorted(scene.shapes.begin(), scene.shapes.end(),
                             [](const map::Shape& a, const map::Shape& b) { return a.style < b.style; }));
}

TEST(LibraryScene, TheOverviewMarksConflictedAirports) {
  const CLibraryIndex index = Library();
  const map::Scene scene = library_model::build_overview_scene(index.Definitions());
  EXPECT_EQ(scene.airports.size(), 4u);
  EXPECT_EQ(Count(scene, Style::ConflictedAirport), 1u);
  EXPECT_EQ(Count(scene, Style::LibraryAirport), 3u);
}

TEST(LibraryPaths, TheLibrarysFolder) {
  using library_model::library_folder;
  const struct {
    const char* cfg;
    std::vector<std::string> folders;
    const char* folder;
  } cases[] = {
      {"/fs9/scenery.cfg", {}, "/fs9"},
      {"/fs9/scenery.cfg", {"/elsewhere/a"}, "/fs9"},  // scenery.cfg wins
      {"", {"/lib/stock", "/lib/addon"}, "/lib"},
      {"", {"/lib/stock/"}, "/lib"},                  // one folder keeps its own name in view
      {"", {"/lib/a/b", "/lib/a", "/lib/c/d/e"}, "/lib"},
      {"", {"/lib/ab/x", "/lib/a/y"}, "/lib"},       // names are compared whole
      {"", {"/one/a", "/two/b"}, ""},
      {"", {"/a"}, ""},
      {"", {"relative"}, ""},
      {"", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(library_folder(c.cfg, c.folders), c.folder) << c.cfg << " " << c.folders.size();
}

TEST(LibraryPaths, PathsUnderTheFolder) {
  using library_model::path_under;
  const struct {
    const char* path;
    const char* folder;
    const char* shown;
  } cases[] = {
      {"/lib/addon/scenery/A.bgl", "/lib", "addon/scenery/A.bgl"},
      {"/lib//addon/A.bgl", "/lib", "addon/A.bgl"},
      {"/library/A.bgl", "/lib", "/library/A.bgl"},
      {"/lib", "/lib", "/lib"},
      {"/other/A.bgl", "/lib", "/other/A.bgl"},
      {"/lib/A.bgl", "", "/lib/A.bgl"},
      {"", "/lib", ""},
      {"Stock", "/lib", "Stock"},  // an area's title that is no path
  };
  for (const auto& c : cases) EXPECT_EQ(path_under(c.path, c.folder), c.shown) << c.path << " " << c.folder;
#ifdef _WIN32
  EXPECT_EQ(path_under("C:\\FS9\\Addon Scenery\\A.bgl", "c:/fs9"), "Addon Scenery\\A.bgl");
#endif
}

TEST(LibraryPaths, EveryPathOfAStory) {
  scenery_index::AirportStory story;
  story.ident = "KHPF";
  scenery_index::StoryDefinition sd;
  sd.definition.place = {"/lib/addon/A.bgl", "A.bgl", 2, "/lib/addon", 2, 0x40};
  scenery_index::DeleteEffect hold;
  hold.holder.place = sd.definition.place;
  hold.hidden.resize(1);
  hold.hidden[0].definition.place = {"/lib/stock/S.bgl", "S.bgl", 1, "Stock", 1, 0};
  sd.holds = {hold};
  sd.removed_by = {{{"/lib/top/T.bgl", "T.bgl", 3, "/lib/top", 3, 0}, {}}};
  scenery_index::ExclusionEffect exclusion;
  exclusion.place = {"/lib/top/X.bgl", "X.bgl", 3, "/lib/top", 3, 0};
  sd.under_exclusions = {exclusion};
  scenery_index::CfgExclusionEffect cfg;
  cfg.area_title = "/lib/top";
  cfg.hidden.resize(1);
  cfg.hidden[0].place.path = "/lib/stock/S.bgl";
  sd.under_cfg = {cfg};
  sd.over_cfg = {cfg};
  story.definitions = {sd};
  story.not_loaded = {sd};
  library_model::show_story_under(story, "/lib");
  for (const auto* list : {&story.definitions, &story.not_loaded}) {
    const scenery_index::StoryDefinition& d = list->front();
    EXPECT_EQ(d.definition.place.path, "addon/A.bgl");
    EXPECT_EQ(d.definition.place.area_title, "addon");
    EXPECT_EQ(d.holds[0].holder.place.path, "addon/A.bgl");
    EXPECT_EQ(d.holds[0].hidden[0].definition.place.path, "stock/S.bgl");
    EXPECT_EQ(d.holds[0].hidden[0].definition.place.area_title, "Stock");
    EXPECT_EQ(d.removed_by[0].first.path, "top/T.bgl");
    EXPECT_EQ(d.under_exclusions[0].place.path, "top/X.bgl");
    for (const auto& c : {d.under_cfg[0], d.over_cfg[0]}) {
      EXPECT_EQ(c.area_title, "top");
      EXPECT_EQ(c.hidden[0].place.path, "stock/S.bgl");
    }
  }
}

}  // namespace
