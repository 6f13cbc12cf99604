// The scenery library window: a small library built from the BGL
// builder's records (an airport defined in two folders, one only in the
// lower, one in a damaged file) scanned from the window, filtered, an
// airport's story and its map; a merged airport of two files with a
// removed runway and its findings; a scan cancelled halfway; "Library..."
// in the main dialog; and, on request, pictures of the window and of the
// maps.
#include "tests/quillet/gui_test_support.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "quillet/control_ids.h"
#include "scenery_index/database.h"
#include "quillet/library_window/library_window.h"
#include "quillet/library_window/library_scene.h"
#include "quillet/map/map_painter.h"
#include "quillet/map/map_window.h"
#include "tests/support/scenery_records.h"
#include "quillet/settings.h"

namespace {

namespace fs = std::filesystem;

constexpr LatLon Harbor{47.5, -122.3};

struct RunwaySpec {
  std::uint32_t number;
  float heading, length;
};

Bytes AirportRecord(const std::string& ident, const std::string& name, LatLon at,
                    const std::vector<RunwaySpec>& runways) {
  AirportFields a;
  a.ident = ident;
  a.name = name;
  a.position = at;
  for (const RunwaySpec& r : runways)
    a.subrecords.push_back(runway_record(
        {.surface = 4, .number = r.number, .center = at, .length = r.length, .width = 45, .heading = r.heading}));
  return airport_record(a);
}

// A facility file of airports, with an exclusion rectangle around Harbor
// Field when asked.
std::vector<std::uint8_t> FacilityFile(const std::vector<Bytes>& airports, bool exclusion) {
  BglBuilder bgl(exclusion ? 2 : 1);
  bgl.add_section(0x03, {Subsection(airports)});
  if (exclusion)
    bgl.add_section(kExclusionSection, {Subsection({exclusion_record(
                                           {.flags = 0x0080, .lat_min = 47.45, .lat_max = 47.55,
                                            .lon_min = -122.37, .lon_max = -122.23})})});
  return bgl.build();
}

void Put(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

wxString Text(const fs::path& path) { return wxString::FromUTF8(path.string()); }

// The folder dialog answers with `folders`; the file manager and the map
// window are recorded instead of shown.
class CTestLibraryWindow : public CLibraryWindow {
 public:
  using CLibraryWindow::CLibraryWindow;

  std::vector<wxString> folders;
  std::vector<wxString> launched;
  std::optional<map::Scene> scene;
  wxString sceneTitle;
  std::optional<std::vector<map::FindingView>> findings;
  wxString summary;

 protected:
  bool ChooseFolders(const wxString&, bool, std::vector<wxString>& chosen) override {
    chosen = folders;
    return !chosen.empty();
  }
  void LaunchFolder(const wxString& folder) override { launched.push_back(folder); }
  void ShowMap(LibraryMap shown) override {
    scene = std::move(shown.scene);
    sceneTitle = shown.title;
    findings = std::move(shown.findings);
    summary = shown.summary;
  }
};

class LibraryWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The library's default database goes to this test's folder.
    wxSetEnv("XDG_DATA_HOME", Text(dir / "data"));
    stock = dir / "stock";
    addon = dir / "addon";
    Put(stock / "scenery" / "AP_STOCK.bgl",
        FacilityFile({AirportRecord("KHPF", "Harbor Field", Harbor, {{16, 160, 3000}, {9, 90, 800}}),
                      AirportRecord("KSTK", "Stock Town", {48.0, -122.0}, {{18, 180, 1500}})},
                     false));
    Put(addon / "scenery" / "AF2_KHPF.bgl",
        FacilityFile({AirportRecord("KHPF", "Harbor Field Add-on", Harbor, {{17, 175, 2500}})}, true));
    std::vector<std::uint8_t> damaged = FacilityFile({AirportRecord("KDMG", "Damaged Field", {46.0, -121.0}, {{4, 40, 900}})}, true);
    damaged.resize(damaged.size() - 30);  // into the exclusion record
    Put(addon / "scenery" / "DAMAGED.bgl", damaged);
  }
  void TearDown() override {
    wxUnsetEnv("XDG_DATA_HOME");
    GuiTest::TearDown();
  }

  // Pumps events until the window's job has ended and it has shown how.
  static bool Settled(CLibraryWindow* window) {
    return PumpUntil([window] {
      const wxString status = window->GetStatusText();
      return !window->IsScanning() && !status.StartsWith("Scanning") && !status.StartsWith("Reading") &&
             !status.StartsWith("Cancelling");
    });
  }

  // A window on the two folders, scanned.
  CTestLibraryWindow* Scanned() {
    auto* window = new CTestLibraryWindow(nullptr);
    window->folders = {Text(stock), Text(addon)};
    window->Show();
    Click(window, IDL_FOLDERS);
    EXPECT_TRUE(Settled(window));
    Click(window, IDL_SCAN);
    EXPECT_TRUE(Settled(window));
    return window;
  }

  static void Toggle(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on);
    box->ProcessWindowEvent(event);
  }

  static void ChooseArea(wxChoice* choice, int item) {
    choice->SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(item);
    choice->ProcessWindowEvent(event);
  }

  static std::string Listed(CLibraryWindow* window) {
    std::string idents;
    for (size_t row = 0; row < window->GetAirportList()->GetRowCount(); ++row)
      idents += std::string(window->GetAirportList()->GetCellText(row, 0).utf8_str()) + " ";
    return idents;
  }

  // Picks a row of the airport list, as a click does.
  static void Pick(CLibraryWindow* window, long row) {
    window->GetAirportList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(20);
  }

  // A count from the database, read on its own connection.
  static std::int64_t Count(const std::string& database, const char* sql) {
    scenery_index::Database::Options options;
    options.read_only = true;
    std::string error;
    auto db = scenery_index::Database::open(scenery_index::path_from_utf8(database), "", options, error);
    if (!db) {
      ADD_FAILURE() << error;
      return -1;
    }
    scenery_index::Statement statement = db->prepare(sql);
    return statement.step() ? statement.int64(0) : -1;
  }

  std::string Database() const {
    return std::string(CProfile().GetString(ProfileKey::LibrarySection, ProfileKey::Database, "").utf8_str());
  }

  fs::path stock, addon;
};

TEST_F(LibraryWindowTest, ScansFiltersAndTellsAnAirportsStory) {
  CTestLibraryWindow* window = Scanned();
  EXPECT_TRUE(window->GetStatusText().StartsWith("3 airports, 1 defined in more than one file, 1 problem files."))
      << window->GetStatusText();
  EXPECT_EQ(Listed(window), "KDMG KHPF KSTK ");
  // The library and its database are remembered.
  const CProfile profile;
  EXPECT_EQ(profile.GetInt(ProfileKey::LibrarySection, ProfileKey::Folders, 0), 2);
  EXPECT_EQ(profile.GetString(ProfileKey::LibrarySection, "Folder1", ""), Text(stock));
  EXPECT_EQ(profile.GetString(ProfileKey::LibrarySection, ProfileKey::SceneryCfg, "x"), "");
  EXPECT_TRUE(fs::exists(scenery_index::path_from_utf8(Database()))) << Database();
  // The damaged file with its reason.
  ASSERT_EQ(window->GetProblemList()->GetRowCount(), 1u);
  EXPECT_EQ(window->GetProblemList()->GetCellText(0, 0), "damaged");
  EXPECT_TRUE(window->GetProblemList()->GetCellText(0, 1).EndsWith("DAMAGED.bgl"));
  EXPECT_FALSE(window->GetProblemList()->GetCellText(0, 2).empty());

  Toggle(window->GetConflictsOnly(), true);
  EXPECT_EQ(Listed(window), "KHPF ");
  EXPECT_EQ(window->GetAirportList()->GetCellText(0, 2), "2 !");
  EXPECT_EQ(window->GetAirportList()->GetCellText(0, 3), "AF2_KHPF.bgl");
  Pick(window, 0);
  ASSERT_TRUE(window->GetStory());
  const wxString story = window->GetStoryText();
  EXPECT_TRUE(story.StartsWith("Airport KHPF: 2 definitions")) << story;
  EXPECT_TRUE(story.Contains("under the exclusion rectangle")) << story;
  // The definition in effect is chosen; the other is there to choose.
  ASSERT_EQ(window->GetDefinitions()->GetCount(), 2u);
  EXPECT_TRUE(window->GetDefinitions()->GetString(0).StartsWith("* "));
  EXPECT_TRUE(window->GetSelectedFile().EndsWith("AF2_KHPF.bgl")) << window->GetSelectedFile();

  Click(window, IDL_OPEN_FOLDER);
  ASSERT_EQ(window->launched.size(), 1u);
  EXPECT_EQ(file_path(window->launched[0]), fs::canonical(addon / "scenery"));

  Click(window, IDL_SHOW_ON_MAP);
  ASSERT_TRUE(window->scene);
  EXPECT_EQ(window->sceneTitle, "Map - KHPF");
  // The merged airport: the add-on's runway and the two of the stock
  // file, which no delete removes, each file's in its colour.
  size_t inEffect = 0, lower = 0, exclusions = 0;
  for (const map::Shape& shape : window->scene->shapes) {
    inEffect += shape.style == map::Style::Runway && shape.source == 0;
    lower += shape.style == map::Style::Runway && shape.source == 1;
    exclusions += shape.style == map::Style::Exclusion;
  }
  EXPECT_TRUE(window->scene->bySource);
  EXPECT_EQ(inEffect, 1u);
  EXPECT_EQ(lower, 2u);
  EXPECT_EQ(exclusions, 1u);
  ASSERT_GE(window->scene->legend.size(), 3u);
  // Folders named alone are areas titled by their path under the
  // library's folder, the first the lowest layer.
  EXPECT_EQ(window->scene->legend[0].text, "In effect: AF2_KHPF.bgl (addon, layer 2)");
  EXPECT_EQ(window->scene->legend[1].text, "Also: AP_STOCK.bgl (stock, layer 1)");
  EXPECT_TRUE(window->findings);

  // One area: the lower folder defines Harbor Field and Stock Town.
  Toggle(window->GetConflictsOnly(), false);
  ASSERT_EQ(window->GetAreaChoice()->GetCount(), 3u);
  EXPECT_EQ(window->GetAreaChoice()->GetString(2), "1: stock");  // under the library's folder
  ChooseArea(window->GetAreaChoice(), 2);
  EXPECT_EQ(Listed(window), "KHPF KSTK ");
  ChooseArea(window->GetAreaChoice(), 0);
  Toggle(window->GetProblemsOnly(), true);
  EXPECT_EQ(Listed(window), "KDMG ");
  Toggle(window->GetProblemsOnly(), false);
  window->GetFind()->SetValue("town");
  EXPECT_EQ(Listed(window), "KSTK ");

  Click(window, IDL_OVERVIEW);
  ASSERT_TRUE(window->scene);
  EXPECT_EQ(window->scene->airports.size(), 3u);
  window->Destroy();
}

// Merry Field (KMRG) in two folders: the lower file holds a runway, a
// start, an apron and a taxiway network from the runway to a gate; the
// upper one a runway of its own, a DeleteAirport record that removes the
// runways below, and a parking spot no path reaches.
constexpr LatLon Merry{46.5, -121.5};

std::vector<std::uint8_t> MerryLower() {
  AirportFields a;
  a.ident = "KMRG";
  a.name = "Merry Field";
  a.position = Merry;
  const LatLon onRunway = point_along(Merry, 160, 300), hold = point_along(onRunway, 250, 150),
               gate = point_along(hold, 250, 120);
  a.subrecords = {
      runway_record({.surface = 4, .number = 16, .center = Merry, .length = 2000, .width = 45, .heading = 160}),
      start_record({.number = 16, .type = 1, .position = point_along(Merry, 340, 950), .heading = 160}),
      taxiway_points_record({{.type = 1, .position = onRunway}, {.type = 2, .position = hold},
                             {.type = 1, .position = point_along(Merry, 160, -300)}}),
      taxiway_parkings_record({{.name = 12, .type = 9, .number = 1, .radius = 22, .heading = 70, .position = gate}}),
      taxiway_paths_record({{.type = 2, .start = 2, .end = 0, .number_or_name = 16, .surface = 4, .width = 45},
                            {.type = 1, .start = 0, .end = 1, .number_or_name = 0, .surface = 4, .width = 20},
                            {.type = 3, .start = 1, .end = 0, .surface = 4, .width = 18}}),
      taxi_names_record({"A"}),
      apron_record(4, {point_along(gate, 0, 60), point_along(gate, 90, 60), point_along(gate, 180, 60),
                       point_along(gate, 270, 60)}),
  };
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  return bgl.build();
}

std::vector<std::uint8_t> MerryUpper() {
  AirportFields a;
  a.ident = "KMRG";
  a.name = "Merry Field Add-on";
  a.position = Merry;
  a.delete_airport = {delete_airport_record({.flags = 0x20})};  // every runway below
  a.subrecords = {
      runway_record({.surface = 4, .number = 17, .center = point_along(Merry, 80, 120), .length = 2200, .width = 45,
                     .heading = 170}),
      taxiway_parkings_record({{.name = 12, .type = 9, .number = 7, .radius = 18, .heading = 90,
                                .position = point_along(Merry, 60, 500)}}),
  };
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  return bgl.build();
}

// Paths are shown under the folder that holds the library's two folders,
// whole in the tooltips and for "Open folder"; the story wraps its long
// lines.
TEST_F(LibraryWindowTest, TheStoryWrapsAndShowsPathsUnderTheLibrary) {
  CTestLibraryWindow* window = Scanned();
  const std::string sep = Separator;
  EXPECT_EQ(window->GetProblemList()->GetCellText(0, 1), "addon" + sep + "scenery" + sep + "DAMAGED.bgl");
  window->GetProblemList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Pump(20);
  EXPECT_EQ(file_path(window->GetProblemList()->GetToolTipText()), fs::canonical(addon / "scenery" / "DAMAGED.bgl"));
  window->GetFind()->SetValue("KHPF");
  Pick(window, 0);
  ASSERT_EQ(window->GetDefinitions()->GetCount(), 2u);
  EXPECT_EQ(window->GetDefinitions()->GetString(0), "* addon" + sep + "scenery" + sep + "AF2_KHPF.bgl");
  EXPECT_EQ(window->GetDefinitions()->GetString(1), "   stock" + sep + "scenery" + sep + "AP_STOCK.bgl");
  EXPECT_EQ(file_path(window->GetDefinitions()->GetToolTipText()), fs::canonical(addon / "scenery" / "AF2_KHPF.bgl"));
  window->GetDefinitions()->SetSelection(1);
  wxCommandEvent chosen(wxEVT_LISTBOX, IDL_DEFINITIONS);
  chosen.SetEventObject(window->GetDefinitions());
  chosen.SetInt(1);
  window->GetDefinitions()->ProcessWindowEvent(chosen);
  EXPECT_EQ(file_path(window->GetDefinitions()->GetToolTipText()), fs::canonical(stock / "scenery" / "AP_STOCK.bgl"));
  Click(window, IDL_OPEN_FOLDER);
  ASSERT_EQ(window->launched.size(), 1u);
  EXPECT_EQ(file_path(window->launched[0]), fs::canonical(stock / "scenery"));

  // The story names its files and areas under the folder, never whole.
  const std::string story(window->GetStoryText().utf8_str());
  const std::string whole = fs::canonical(dir).string();
  EXPECT_EQ(story.find(whole), std::string::npos) << story;
  EXPECT_NE(story.find("addon" + sep + "scenery" + sep + "AF2_KHPF.bgl at 0x"), std::string::npos) << story;
  EXPECT_NE(story.find("layer 2"), std::string::npos) << story;
  // Its longest line is wider than the panel, and its last character is
  // shown inside the panel, a line or more below its first.
  wxTextCtrl* panel = nullptr;
  for (wxWindow* child : window->GetChildren())
    if (auto* text = dynamic_cast<wxTextCtrl*>(child); text && text->IsMultiLine()) panel = text;
  ASSERT_NE(panel, nullptr);
  const wxString text = panel->GetValue();
  long start = 0, longest = 0, longestLength = 0;
  for (long i = 0; i <= static_cast<long>(text.length()); ++i)
    if (i == static_cast<long>(text.length()) || text[static_cast<size_t>(i)] == '\n') {
      if (i - start > longestLength) longest = start, longestLength = i - start;
      start = i + 1;
    }
  const int width = panel->GetClientSize().x;
  EXPECT_GT(panel->GetTextExtent(text.Mid(static_cast<size_t>(longest), static_cast<size_t>(longestLength))).x, width);
  const wxPoint first = panel->PositionToCoords(longest), last = panel->PositionToCoords(longest + longestLength - 1);
  ASSERT_NE(last, wxDefaultPosition);
  EXPECT_LT(last.x, width);
  EXPECT_GT(last.y, first.y);
  window->Destroy();
}

class MergedLibraryTest : public LibraryWindowTest {
 protected:
  void SetUp() override {
    LibraryWindowTest::SetUp();
    Put(dir / "low" / "scenery" / "AP_KMRG.bgl", MerryLower());
    Put(dir / "high" / "scenery" / "AF2_KMRG.bgl", MerryUpper());
    // Quiet Field: a runway with no start at either end, which the checks warn of.
    Put(dir / "low" / "scenery" / "AP_KQUI.bgl",
        FacilityFile({AirportRecord("KQUI", "Quiet Field", {46.0, -121.0}, {{9, 90, 1200}})}, false));
  }

  CTestLibraryWindow* ScannedMerry() {
    auto* window = new CTestLibraryWindow(nullptr);
    window->folders = {Text(dir / "low"), Text(dir / "high")};
    window->Show();
    Click(window, IDL_FOLDERS);
    EXPECT_TRUE(Settled(window));
    Click(window, IDL_SCAN);
    EXPECT_TRUE(Settled(window));
    return window;
  }

  static size_t Count(const map::Scene& scene, map::Style style, int source) {
    return static_cast<size_t>(std::count_if(scene.shapes.begin(), scene.shapes.end(), [&](const map::Shape& s) {
      return s.style == style && s.source == source;
    }));
  }

  static bool Legend(const map::Scene& scene, const std::string& text) {
    return std::any_of(scene.legend.begin(), scene.legend.end(),
                       [&](const map::LegendEntry& e) { return e.text == text; });
  }
};

// The airport list counts the checks' findings and filters by them; "Show
// on map" draws the merged airport by file with the removed runway and
// lists its findings, errors first; picking one marks it on the map; the
// library map frames the airport.
TEST_F(MergedLibraryTest, TheMergedAirportOfTwoFilesWithItsFindings) {
  CTestLibraryWindow* window = ScannedMerry();
  EXPECT_TRUE(window->GetStatusText().Contains("Checks: 1 with errors")) << window->GetStatusText();
  ASSERT_EQ(Listed(window), "KMRG KQUI ");
  EXPECT_EQ(window->GetAirportList()->GetCellText(0, 4), "4 errors, 3 warnings");
  EXPECT_EQ(window->GetAirportList()->GetCellText(1, 4), "2 warnings");
  for (const auto& [item, listed] : {std::pair{1, "KMRG "}, {2, "KMRG KQUI "}, {0, "KMRG KQUI "}}) {
    ChooseArea(window->GetChecksChoice(), item);
    EXPECT_EQ(Listed(window), listed) << item;
  }
  ChooseArea(window->GetChecksChoice(), 1);
  Pick(window, 0);
  Click(window, IDL_SHOW_ON_MAP);
  ASSERT_TRUE(window->scene);
  const map::Scene& scene = *window->scene;
  EXPECT_TRUE(scene.bySource);
  EXPECT_EQ(Count(scene, map::Style::Runway, 0), 1u);       // the add-on's
  EXPECT_EQ(Count(scene, map::Style::Runway, 1), 0u);       // removed by its delete
  EXPECT_EQ(Count(scene, map::Style::RemovedPart, 1), 1u);  // and drawn dashed
  EXPECT_EQ(Count(scene, map::Style::Taxiway, 1), 3u);      // with their widths
  EXPECT_EQ(Count(scene, map::Style::Parking, 0), 1u);
  EXPECT_EQ(Count(scene, map::Style::Parking, 1), 1u);
  EXPECT_EQ(Count(scene, map::Style::Apron, 1), 1u);
  EXPECT_TRUE(Legend(scene, "In effect: AF2_KMRG.bgl (high, layer 2)"));
  EXPECT_TRUE(Legend(scene, "Also: AP_KMRG.bgl (low, layer 1)"));
  EXPECT_TRUE(Legend(scene, "Removed from AP_KMRG.bgl: runway 16/34"));
  ASSERT_TRUE(window->findings);
  ASSERT_FALSE(window->findings->empty());
  // The runway the delete removed leaves the lower file's network and
  // start naming a runway the airport no longer has.
  EXPECT_EQ(window->summary, "7 findings: 4 errors, 3 warnings");
  const map::FindingView& first = window->findings->front();
  EXPECT_EQ(first.finding.severity, airport_checks::Severity::error);
  EXPECT_EQ(first.finding.rule, "parking-not-linked");
  EXPECT_EQ(first.file, "high" + std::string(Separator) + "scenery" + Separator + "AF2_KMRG.bgl");
  EXPECT_EQ(first.marks.size(), 1u);
  const auto unknown = std::find_if(window->findings->begin(), window->findings->end(), [](const map::FindingView& f) {
    return f.finding.rule == "runway-path-unknown-runway";
  });
  ASSERT_NE(unknown, window->findings->end());
  EXPECT_EQ(unknown->file, "low" + std::string(Separator) + "scenery" + Separator + "AP_KMRG.bgl");

  CMapWindow map(nullptr, scene, window->sceneTitle);
  map.ShowFindings(*window->findings, window->summary);
  map.Show();
  Pump(50);
  ASSERT_TRUE(map.GetFindingList()->IsShown());
  EXPECT_EQ(map.GetFindingList()->GetCellText(0, 0), "error");
  EXPECT_EQ(map.GetFindingList()->GetCellText(0, 1), wxString::FromUTF8(first.finding.rule));
  map.GetFindingList()->Pick(0);
  Pump(20);
  ASSERT_EQ(map.GetMarkedFinding(), &map.GetFindingList()->GetFindings()[0]);
  EXPECT_NEAR(map.GetView().Centre().x, first.at.x, 1);
  EXPECT_NEAR(map.GetView().Centre().y, first.at.y, 1);

  Click(window, IDL_OVERVIEW);
  ASSERT_TRUE(window->scene);
  EXPECT_EQ(Count(*window->scene, map::Style::ErrorAirport, 0), 1u);
  window->Destroy();
}

// A library map so crowded that the painter thins its dots still frames
// the airport whose checks found errors.
TEST_F(GuiTest, TheOverviewKeepsItsErrorFramesWhenCrowded) {
  std::vector<scenery_index::MapAirport> airports;
  for (int i = 0; i < 25000; ++i) {
    scenery_index::MapAirport a;
    a.definition.ident = "X" + std::to_string(i);
    a.definition.lat_deg = 40 + (i / 250) * 0.01;
    a.definition.lon_deg = -100 + (i % 250) * 0.01;
    a.definition.in_effect = true;
    airports.push_back(std::move(a));
  }
  const map::Scene scene = library_model::build_overview_scene(airports, {"X12625"});
  map::CMapView view;
  view.SetSize(400, 300);
  view.Fit(scene.extent);
  wxBitmap bitmap(400, 300, 24);
  {
    wxMemoryDC dc(bitmap);
    paint_map(dc, scene, view);
  }
  const wxImage image = bitmap.ConvertToImage();
  const map::Vec2 at = view.ToScreen(scene.projection.Project({40 + 50 * 0.01, -100 + 125 * 0.01}));
  size_t framed = 0;
  for (int y = static_cast<int>(at.y) - 14; y <= static_cast<int>(at.y) + 14; ++y)
    for (int x = static_cast<int>(at.x) - 14; x <= static_cast<int>(at.x) + 14; ++x)
      framed += image.GetRed(x, y) == 150 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
  EXPECT_GT(framed, 20u);
}

// A picture for a look by eye: library_merged.png, Merry Field merged
// from its two files, the runway removed dashed, the findings beside it.
TEST_F(MergedLibraryTest, Screenshot) {
  const char* target = std::getenv("QUILLET_SCREENSHOTS");
  if (!target) GTEST_SKIP() << "QUILLET_SCREENSHOTS is not set";
  wxInitAllImageHandlers();
  const fs::path out(target);
  fs::create_directories(out);
  CTestLibraryWindow* window = ScannedMerry();
  Pick(window, 0);
  Click(window, IDL_SHOW_ON_MAP);
  ASSERT_TRUE(window->scene && window->findings);
  CMapWindow map(nullptr, *window->scene, window->sceneTitle);
  map.SetSize(1000, 760);
  map.ShowFindings(*window->findings, window->summary);
  map.Show();
  Pump(200);
  map.ShowAirport(0);
  Pump(500);
  Snap(&map, out / "library_merged.png");
  window->Destroy();
}

// Cancel halfway through a re-scan that reads twelve new files: the
// database keeps what the first scan wrote.
TEST_F(LibraryWindowTest, ACancelledScanLeavesTheDatabaseAsItWas) {
  CTestLibraryWindow* window = Scanned();
  const std::string database = Database();
  const std::int64_t files = Count(database, "SELECT count(*) FROM files");
  const std::int64_t airports = Count(database, "SELECT count(*) FROM airports");
  EXPECT_EQ(files, 3);
  for (int i = 0; i < 12; ++i) {
    const std::string ident = "KX" + std::to_string(10 + i);
    Put(addon / "scenery" / ("AP_" + ident + ".bgl"),
        FacilityFile({AirportRecord(ident, "Extra", {45.0 + i * 0.1, -120.0}, {{1, 10, 1000}})}, false));
  }
  std::atomic<bool> halfway{false}, release{false};
  window->GetScan().onFile = [&](const scenery_index::ScanProgress& p) {
    if (p.done != 6) return;
    halfway = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  Click(window, IDL_SCAN);
  ASSERT_TRUE(PumpUntil([&] { return halfway.load(); }));
  Pump(50);
  EXPECT_TRUE(window->GetStatusText().StartsWith("Scanning: ")) << window->GetStatusText();
  EXPECT_TRUE(window->GetStatusText().Contains(" of 12 files")) << window->GetStatusText();
  EXPECT_FALSE(window->FindWindow(IDL_SCAN)->IsEnabled());
  Click(window, IDL_CANCEL_SCAN);
  release = true;
  ASSERT_TRUE(Settled(window));
  EXPECT_EQ(window->GetStatusText(), "Scan cancelled: the database is as it was.");
  EXPECT_EQ(Count(database, "SELECT count(*) FROM files"), files);
  EXPECT_EQ(Count(database, "SELECT count(*) FROM airports"), airports);
  EXPECT_EQ(Listed(window), "KDMG KHPF KSTK ");

  window->GetScan().onFile = nullptr;
  Click(window, IDL_SCAN);
  ASSERT_TRUE(Settled(window));
  EXPECT_EQ(Count(database, "SELECT count(*) FROM files"), files + 12);
  EXPECT_EQ(window->GetAirportList()->GetRowCount(), 15u);
  window->Destroy();
}

// "Library..." opens the window on the library the profile names; "Decode
// in main dialog" fills the input file and closes it.
TEST_F(LibraryWindowTest, DecodeInTheMainDialogFillsItsInput) {
  LibraryChoice choice;
  choice.folders = {Text(stock), Text(addon)};
  choice.Save(CProfile());
  auto* dialog = new CTestMainDialog(nullptr);
  dialog->Show();
  bool scanned = false, closed = false;
  CEach step([&] {
    CLibraryWindow* window = FindShown<CLibraryWindow>();
    if (!window) return false;
    if (!scanned) {
      scanned = true;
      EXPECT_TRUE(Settled(window));
      Click(window, IDL_SCAN);
      EXPECT_TRUE(Settled(window));
      window->GetFind()->SetValue("KHPF");
      Pick(window, 0);
      Click(window, IDL_DECODE);
      closed = !window->IsShown();
    }
    return true;
  });
  Click(dialog, IDC_LIBRARY);
  EXPECT_TRUE(closed);
  const wxString input = static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->GetValue();
  EXPECT_TRUE(input.EndsWith("AF2_KHPF.bgl")) << input;
  dialog->Destroy();
}

// Pictures for a look by eye: library.png (Harbor Field's story) and
// library_map.png (its two definitions on the map).
TEST_F(LibraryWindowTest, Screenshots) {
  const char* target = std::getenv("QUILLET_SCREENSHOTS");
  if (!target) GTEST_SKIP() << "QUILLET_SCREENSHOTS is not set";
  wxInitAllImageHandlers();
  const fs::path out(target);
  fs::create_directories(out);
  CTestLibraryWindow* window = Scanned();
  window->SetSize(1100, 760);
  Toggle(window->GetConflictsOnly(), true);
  Pick(window, 0);
  Pump(300);
  Snap(window, out / "library.png");
  Click(window, IDL_SHOW_ON_MAP);
  ASSERT_TRUE(window->scene);
  CMapWindow map(nullptr, *window->scene, window->sceneTitle);
  map.SetSize(1000, 760);
  map.Show();
  Pump(200);
  map.ShowAirport(0);
  Pump(500);
  Snap(&map, out / "library_map.png");
  window->Destroy();
}

}  // namespace
