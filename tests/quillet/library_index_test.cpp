// The library window's list and maps without a window: one row per ident,
// the filters, what the maps draw of an airport's definitions and of its
// merged airport with the checks' findings, and the paths shown under the
// library's folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "quillet/library_window/library_index.h"
#include "quillet/library_window/library_scene.h"

namespace {

using library_model::CLibraryIndex;
using library_model::LibraryFilter;
using map::Style;

// Builds one definition for the index fixture. The layer is set to the area number, so area 2
// ("Add-on") lies above area 1 ("Stock"). Each definition gets the same position, so nothing in
// these tests may depend on where an airport lies.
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
  // The conflict flag is handed in and not worked out here: both KHPF definitions must be given
  // true, and both KTWO ones false, for the counts and filters below to hold.
  a.conflicted = conflicted;
  return a;
}

// Six definitions of four idents, deliberately not in ident order. Tests address rows by their
// sorted position (0 KDMG, 1 KHPF, 2 KSTK, 3 KTWO), so an added ident that sorts earlier shifts
// these numbers.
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
  // The same path as KDMG's definition, which is what makes KDMG the one row the problem filter
  // keeps. Change both together.
  damaged.path = "/addon/DAMAGED.bgl";
  damaged.kind_name = "damaged";
  // The checks' counts name an ident in any case.
  return CLibraryIndex(airports, {damaged}, {{"khpf", 2, 1, 0}, {"KSTK", 0, 3, 1}});
}

// Joins the idents of the given row numbers, which index Rows(). Each ident is followed by a
// space, so expected strings end in one and an empty result is "".
std::string Idents(const CLibraryIndex& index, const std::vector<size_t>& rows) {
  std::string text;
  for (size_t row : rows) text += index.Rows()[row].ident + " ";
  return text;
}

TEST(LibraryIndex, OneRowPerIdentShowingTheDefinitionInEffect) {
  const CLibraryIndex index = Library();
  ASSERT_EQ(index.Rows().size(), 4u);
  // A default filter lets every row through, which also pins the order of the rows by ident.
  EXPECT_EQ(Idents(index, index.Filter({})), "KDMG KHPF KSTK KTWO ");
  const library_model::AirportRow& harbor = index.Rows()[1];
  EXPECT_EQ(harbor.name, "Harbor Field");
  EXPECT_EQ(harbor.definitions.size(), 2u);
  EXPECT_EQ(index.Shown(harbor).definition.place.path, "/addon/AF2_KHPF.bgl");
  EXPECT_EQ(index.ConflictCount(), 1u);
  // Both counts are of airports, not of findings. KHPF's 2 errors count once. KSTK's 3 warnings
  // count once, and KHPF's own warning adds nothing to the second count because the airport
  // already stands among those with errors.
  EXPECT_EQ(index.ErrorCount(), 1u);
  EXPECT_EQ(index.WarningCount(), 1u);
  EXPECT_EQ(library_model::findings_cell(harbor), "2 errors, 1 warning");
  EXPECT_EQ(library_model::findings_cell(index.Rows()[2]), "3 warnings");
  EXPECT_EQ(library_model::findings_cell(index.Rows()[0]), "");
  ASSERT_EQ(index.Areas().size(), 2u);
  EXPECT_EQ(index.Areas()[0].title, "Add-on");  // the highest layer first
}

TEST(LibraryIndex, Filters) {
  const CLibraryIndex index = Library();
  // The filters use designated initializers, which must follow the order in which LibraryFilter
  // declares its fields: text before areaId before findings. An area matches through any
  // definition, hidden ones too: "field" in area 1 finds KHPF by its stock definition and drops
  // KDMG, whose only definition lies in area 2.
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
      {"with errors", {.findings = library_model::FindingsFilter::Errors}, "KHPF "},
      {"with errors or warnings", {.findings = library_model::FindingsFilter::ErrorsOrWarnings}, "KHPF KSTK "},
      {"with errors, one area", {.areaId = 1, .findings = library_model::FindingsFilter::Errors}, "KHPF "},
  };
  for (const Case& c : cases) EXPECT_EQ(Idents(index, index.Filter(c.filter)), c.idents) << c.what;
}

// The function shares its name with the type, so the type has to be written with its namespace
// here. The runway is always named 16/34 whatever heading is passed; the heading only turns the
// drawn shape. No layer is set, hence "layer 0" in the legend texts.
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

// Counts shapes of a style whatever file they come from; the overload further down also asks for
// the source.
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
  // Latitude and longitude of the north-west corner, then of the south-east one, so the rectangle
  // surrounds the airport at 47.5, -122.3. It is attached to the hidden definition, as is the
  // scenery.cfg one.
  rect.rect = {47.6, -122.4, 47.4, -122.2};
  story.definitions[1].under_exclusions.push_back(rect);
  scenery_index::CfgExclusionEffect cfg;
  cfg.rect = {48, -123, 47, 179};  // crosses the 180th meridian
  story.definitions[1].under_cfg.push_back(cfg);

  const map::Scene scene = library_model::build_story_scene(story);
  EXPECT_EQ(Count(scene, Style::Runway), 1u);
  // One number for each end, 16 and 34, of the runway in effect. The hidden runway is drawn
  // without numbers, otherwise this would be 4.
  EXPECT_EQ(Count(scene, Style::RunwayNumber), 2u);
  EXPECT_EQ(Count(scene, Style::HiddenRunway), 1u);
  EXPECT_EQ(Count(scene, Style::Exclusion), 1u);
  EXPECT_EQ(Count(scene, Style::CfgExclusion), 1u);
  ASSERT_EQ(scene.legend.size(), 4u);
  EXPECT_EQ(scene.legend[0].text, "In effect: AF2_KHPF.bgl (Add-on, layer 0)");
  EXPECT_EQ(scene.legend[1].text, "Hidden: AP.bgl (Stock, layer 0)");
  EXPECT_EQ(scene.legend[1].style, Style::HiddenRunway);
  // Two definitions still make one airport. The 4000 m bound below tells the two extents apart:
  // the runways are 3000 m long, while the rectangle's 0.2 degrees of longitude are about 15 km at
  // this latitude.
  ASSERT_EQ(scene.airports.size(), 1u);
  // The airport's extent is its runways', not the exclusions'.
  EXPECT_LT(scene.airports[0].extent.maxX - scene.airports[0].extent.minX, 4000);
  // Shapes must come grouped in the order of the Style enumerators. The comparison looks at the
  // style alone, so shapes of equal style may stand in any order among themselves.
  EXPECT_TRUE(std::is_sorted(scene.shapes.begin(), scene.shapes.end(),
                             [](const map::Shape& a, const map::Shape& b) { return a.style < b.style; }));
}

TEST(LibraryScene, TheOverviewMarksConflictedAirports) {
  const CLibraryIndex index = Library();
  const map::Scene scene = library_model::build_overview_scene(index.Definitions());
  EXPECT_EQ(scene.airports.size(), 4u);
  EXPECT_EQ(Count(scene, Style::ConflictedAirport), 1u);
  EXPECT_EQ(Count(scene, Style::LibraryAirport), 3u);
  // The index knows of KHPF's errors, but the scene learns of them only through the second
  // argument, left out here. Without it there are no frames and no legend entry for them, which
  // leaves two entries.
  EXPECT_EQ(Count(scene, Style::ErrorAirport), 0u);
  EXPECT_EQ(scene.legend.size(), 2u);
}

TEST(LibraryScene, TheOverviewFramesAirportsWithErrors) {
  const CLibraryIndex index = Library();
  // The idents passed are framed as they are given: KSTK has only warnings in the fixture and is
  // framed all the same. Choosing which airports count as having errors is the caller's task.
  const map::Scene scene = library_model::build_overview_scene(index.Definitions(), {"KHPF", "KSTK"});
  EXPECT_EQ(Count(scene, Style::ErrorAirport), 2u);
  ASSERT_EQ(scene.legend.size(), 3u);
  EXPECT_EQ(scene.legend[2].style, Style::ErrorAirport);
}

// Two definitions of KHPF merged: the add-on's (in effect) brings its
// runway, its taxiway network and a DeleteAirport record that removes the
// runways below; the stock file's its runway (removed), a helipad, an
// apron, a start and an ILS.
constexpr fsdata::GeoPoint Harbor{47.5, -122.3};

// A point that many metres north of Harbor, or south for a negative value. One degree of latitude
// is taken as 111195 m, so North(400) adds about 0.0036 degrees and should land near y = 400 on
// the scene's plane.
fsdata::GeoPoint North(double metres) { return {Harbor.lat + metres / 111195.0, Harbor.lon}; }

// The number and the heading are independent arguments. The offset is what a stored finding's
// element can name the runway by: 0x100 is used again in the findings test.
fsdata::Runway Runway(const char* number, double heading, std::uint64_t offset) {
  fsdata::Runway r;
  r.centre = Harbor;
  r.heading = heading;
  r.length = 2500;
  r.width = 45;
  r.number = number;
  r.offset = offset;
  return r;
}

// Each mark names runway 16, the stock file's, whichever kind it is.
fsdata::Mark Mark(fsdata::MarkKind kind, fsdata::GeoPoint at, std::uint64_t offset) {
  fsdata::Mark m;
  m.kind = kind;
  m.at = at;
  m.runway = "16";
  m.offset = offset;
  return m;
}

fsdata::Airport AddOn() {
  fsdata::Airport a;
  a.ident = "KHPF";
  a.name = "Harbor Field";
  a.at = Harbor;
  a.runways = {Runway("17", 175, 0x100)};
  fsdata::Parking gate;
  gate.centre = North(400);
  gate.radius = 20;
  gate.name = "GATE 1";
  gate.index = 0;
  a.parkings = {gate};
  // Two network points, numbered 0 and 1, that the paths below refer to by index.
  a.network.points = {{0, "NORMAL", "FORWARD", North(200), 0x180}, {1, "NORMAL", "FORWARD", North(350), 0x180}};
  fsdata::TaxiwayPath taxi, park;
  taxi.type = "TAXI", taxi.start = 0, taxi.end = 1, taxi.width = 20;
  // The end of a PARKING path is the index of a parking spot, not of a point: this one runs from
  // point 1 to GATE 1, whose index is 0.
  park.type = "PARKING", park.start = 1, park.end = 0, park.width = 15;
  a.network.paths = {taxi, park};
  // The local is the delete record, not the runway list. It acts on files below this one in the
  // merge, so the add-on's own runway 17 stays.
  fsdata::AirportDelete runways;
  runways.all = {"runways"};
  runways.offset = 0x80;
  a.deletes = {runways};
  return a;
}

fsdata::Airport Stock() {
  fsdata::Airport a;
  a.ident = "KHPF";
  a.name = "Harbor Field (stock)";
  a.at = Harbor;
  a.runways = {Runway("16", 160, 0x200)};
  fsdata::Helipad pad;
  pad.centre = North(-300);
  pad.length = pad.width = 20;
  a.helipads = {pad};
  a.aprons = {{North(500), North(600), {Harbor.lat + 600 / 111195.0, Harbor.lon + 0.002}}};
  // Runs parallel to aprons, one offset for each apron, so the two lists must grow together.
  a.apron_offsets = {0x300};
  a.marks = {Mark(fsdata::MarkKind::Start, North(-1200), 0x250), Mark(fsdata::MarkKind::Ils, North(1400), 0x260)};
  return a;
}

// The id ties a merged definition to the story's definition of the same airport_id; in_effect is
// left unset, as the order of the list given to the merge decides which comes first.
scenery_index::Definition MergedDefinition(std::int64_t id, const char* path, const char* area, std::int64_t layer) {
  scenery_index::Definition d;
  d.airport_id = id;
  d.ident = "KHPF";
  d.place.path = path;
  d.place.area_title = area;
  d.place.layer = layer;
  return d;
}

library_model::MergedMap Merged() {
  std::vector<scenery_index::Definition> definitions = {
      MergedDefinition(1, "/lib/addon/scenery/AF2_KHPF.bgl", "/lib/addon", 2),
      MergedDefinition(2, "/lib/stock/scenery/AP_STOCK.bgl", "/lib/stock", 1)};
  library_model::MergedMap m;
  // The stored airports must stand in the order of the definitions, the upper file first, and be
  // filled in before the merge reads them. A file's position here is the source number its shapes
  // carry: 0 for the add-on, 1 for the stock file.
  m.stored = {AddOn(), Stock()};
  m.merged = scenery_index::merge_definitions(definitions, m.stored);
  return m;
}

size_t Count(const map::Scene& scene, Style style, int source) {
  return static_cast<size_t>(std::count_if(scene.shapes.begin(), scene.shapes.end(), [&](const map::Shape& s) {
    return s.style == style && s.source == source;
  }));
}

// Each part in its file's colour (the shape's source), the runway the
// add-on deletes dashed, a third definition the merge leaves out in
// outline; the legend names the files under the library's folder.
TEST(LibraryScene, TheMergedAirportByFile) {
  const library_model::MergedMap m = Merged();
  scenery_index::AirportStory story;
  story.ident = "KHPF";
  story.definitions = {StoryDefinition("/lib/addon/scenery/AF2_KHPF.bgl", true, 175),
                       StoryDefinition("/lib/stock/scenery/AP_STOCK.bgl", false, 160),
                       StoryDefinition("/lib/off/scenery/AP_OFF.bgl", false, 90)};
  // Ids 1 and 2 match the merged definitions; 3 matches none, and so the third definition is drawn
  // as hidden.
  for (std::int64_t i = 0; i < 3; ++i) story.definitions[static_cast<size_t>(i)].definition.airport_id = i + 1;
  story.definitions[2].definition.place.area_title = "/lib/off";

  const map::Scene scene = library_model::build_merged_scene(m, story, "/lib");
  EXPECT_TRUE(scene.bySource);
  // The stock runway moves from Runway to RemovedPart under the same source 1. The hidden runway
  // carries source 0 although the add-on is not its file, so the source has a meaning only for
  // merged parts.
  const struct {
    Style style;
    int source;
    size_t count;
  } parts[] = {
      {Style::Runway, 0, 1},   {Style::Runway, 1, 0},  {Style::Taxiway, 0, 2}, {Style::Parking, 0, 1},
      {Style::Helipad, 1, 1},  {Style::Apron, 1, 1},   {Style::Mark, 1, 2},    {Style::RemovedPart, 1, 1},
      {Style::HiddenRunway, 0, 1},
  };
  for (const auto& p : parts)
    EXPECT_EQ(Count(scene, p.style, p.source), p.count) << static_cast<int>(p.style) << " of " << p.source;
  for (const map::Shape& s : scene.shapes) {
    // Both path types are drawn as taxiways, with the path's width as size: 20 for the TAXI path,
    // 15 for the PARKING one.
    if (s.style == Style::Taxiway) {
      EXPECT_TRUE(s.size == 20 || s.size == 15) << s.size;
    } else if (s.style == Style::Parking) {
      EXPECT_EQ(s.label, "GATE 1");
    } else if (s.style == Style::RemovedPart) {
      EXPECT_EQ(s.points.size(), 4u);  // the stock runway's outline
    }
  }
  ASSERT_EQ(scene.legend.size(), 4u);
  // Layers 2 and 1 can only come from the merged definitions, since the story's own were built
  // without a layer; the third has nothing but the story and shows 0.
  EXPECT_EQ(scene.legend[0].text, "In effect: AF2_KHPF.bgl (addon, layer 2)");
  EXPECT_TRUE(scene.legend[0].file);
  EXPECT_EQ(scene.legend[0].source, 0);
  EXPECT_EQ(scene.legend[1].text, "Also: AP_STOCK.bgl (stock, layer 1)");
  EXPECT_EQ(scene.legend[1].source, 1);
  EXPECT_EQ(scene.legend[2].text, "Hidden: AP_OFF.bgl (off, layer 0)");
  EXPECT_EQ(scene.legend[3].text, "Removed from AP_STOCK.bgl: runway 16/34");
  EXPECT_EQ(scene.legend[3].style, Style::RemovedPart);
  ASSERT_EQ(scene.airports.size(), 1u);
  EXPECT_EQ(scene.airports[0].name, "Harbor Field");
  EXPECT_TRUE(std::is_sorted(scene.shapes.begin(), scene.shapes.end(),
                             [](const map::Shape& a, const map::Shape& b) { return a.style < b.style; }));
}

// A delete of the whole network below removes its paths and parking spots:
// each drawn dashed, and named once in the legend.
TEST(LibraryScene, ARemovedNetworkIsDashed) {
  std::vector<scenery_index::Definition> definitions = {
      MergedDefinition(1, "/lib/stock/scenery/AP_STOCK.bgl", "/lib/stock", 2),
      MergedDefinition(2, "/lib/addon/scenery/AF2_KHPF.bgl", "/lib/addon", 1)};
  library_model::MergedMap m;
  fsdata::Airport upper = Stock();
  fsdata::AirportDelete taxiways;
  taxiways.all = {"taxiways"};
  upper.deletes = {taxiways};
  m.stored = {upper, AddOn()};
  m.merged = scenery_index::merge_definitions(definitions, m.stored);
  // An empty story adds no hidden definitions, so the legend holds the two files and the one
  // removal.
  const map::Scene scene = library_model::build_merged_scene(m, {}, "/lib");
  EXPECT_EQ(Count(scene, Style::RemovedPart, 1), 3u);  // two paths and the parking spot
  EXPECT_EQ(Count(scene, Style::Taxiway, 1), 0u);
  // The delete names taxiways alone, so the lower file's runway survives it.
  EXPECT_EQ(Count(scene, Style::Runway, 1), 1u);
  ASSERT_EQ(scene.legend.size(), 3u);
  // The counts follow AddOn(): points are counted here but not drawn, which is why the legend
  // names 2 points while only three parts are dashed.
  EXPECT_EQ(scene.legend[2].text, "Removed from AF2_KHPF.bgl: taxiways, 2 points, 1 parking spots, 2 paths, 0 names");
}

// The stored findings on the merged airport's plane, errors first, each
// with its elements outlined and its file under the library's folder.
TEST(LibraryScene, TheMergedAirportsFindings) {
  library_model::MergedMap m = Merged();
  ASSERT_EQ(m.merged.airport.parkings.size(), 1u);
  scenery_index::StoredFinding warning{"KHPF", "runway-end-without-start", "warning", "runway end 17 has no start",
                                       Harbor.lat, Harbor.lon,
                                       {{"runway", 0, 0, 0x100, "/lib/addon/scenery/AF2_KHPF.bgl"}}};
  // The element's path is left empty on purpose, to exercise the fallback to the file of the
  // definition in effect.
  scenery_index::StoredFinding error{"KHPF", "parking-unreachable", "error", "GATE 1 reaches no runway path",
                                     North(400).lat, North(400).lon,
                                     {{"parking", m.merged.airport.parkings[0].index, 0, 0x180, ""}}};
  // The warning is stored first, so the order of the views below proves the sorting by severity.
  m.findings = {warning, error};
  const map::Scene scene = library_model::build_merged_scene(m, {}, "/lib");
  // The scene's own projection is passed on so that the findings land on the same plane as the
  // shapes.
  const std::vector<map::FindingView> views = library_model::merged_findings(m, scene.projection, "/lib");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].finding.rule, "parking-unreachable");
  EXPECT_EQ(views[0].finding.severity, airport_checks::Severity::error);
  EXPECT_EQ(views[0].file, "addon/scenery/AF2_KHPF.bgl");  // the definition in effect's: the element names none
  ASSERT_EQ(views[0].marks.size(), 1u);
  // A parking spot is marked by a single point, while the runway below gets a closed outline.
  EXPECT_EQ(views[0].marks[0].points.size(), 1u);
  EXPECT_NEAR(views[0].at.y, 400, 1);
  EXPECT_EQ(views[1].finding.severity, airport_checks::Severity::warning);
  ASSERT_EQ(views[1].marks.size(), 1u);
  EXPECT_TRUE(views[1].marks[0].closed);
  EXPECT_EQ(views[1].file, "addon/scenery/AF2_KHPF.bgl");
  EXPECT_EQ(map::findings_summary(views, 1), "2 findings: 1 error, 1 warning");
}

TEST(LibraryPaths, TheLibrarysFolder) {
  using library_model::library_folder;
  // With no scenery.cfg the answer is the deepest folder above all the named ones: for /lib/a/b,
  // /lib/a and /lib/c/d/e that is /lib. It stays empty when only the root is shared, or when a
  // folder is relative.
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
  // The folder must match whole path components, so /library is not under /lib. A path that is not
  // below the folder comes back unchanged, and so does the folder itself, which would otherwise be
  // shown as nothing.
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
  // On Windows case and the kind of slash do not matter to the match, but the part shown keeps its
  // own spelling and backslashes.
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
  // The filled definition is copied into both lists, so this must follow every change to sd. The
  // call below then rewrites the story in place, and both copies are checked.
  story.definitions = {sd};
  story.not_loaded = {sd};
  library_model::show_story_under(story, "/lib");
  for (const auto* list : {&story.definitions, &story.not_loaded}) {
    const scenery_index::StoryDefinition& d = list->front();
    EXPECT_EQ(d.definition.place.path, "addon/A.bgl");
    EXPECT_EQ(d.definition.place.area_title, "addon");
    EXPECT_EQ(d.holds[0].holder.place.path, "addon/A.bgl");
    EXPECT_EQ(d.holds[0].hidden[0].definition.place.path, "stock/S.bgl");
    // "Stock" is a title and no path, so it stays, while the path beside it is shortened.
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
