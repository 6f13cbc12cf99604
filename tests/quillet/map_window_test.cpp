// The map window: "Map" in the output window after a run, the demo's map
// (airport list, zoom, position, SVG and PNG, "Check" and its findings),
// and damaged documents.
#include "tests/quillet/gui_test_support.h"

#include <wx/image.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <pugixml.hpp>

#include "quillet/control_ids.h"
#include "quillet/map/map_window.h"
#include "quillet/output_dialog.h"

namespace {

namespace fs = std::filesystem;

class MapTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dialog = new CTestMainDialog(nullptr);
    dialog->Show();
  }
  void TearDown() override {
    dialog->Destroy();
    GuiTest::TearDown();
  }

  // Presses "Go!", and once the output has ended notes whether "Map" is
  // enabled, presses it when it is and runs `onMap` in the map window.
  // The output window is closed only once the map window is gone: on
  // Windows a modal loop that is ending still runs the timers, and the
  // output window's loop cannot be ended from inside the map's.
  bool RunAndOpenMap(const std::function<void(CMapWindow*)>& onMap) {
    bool ended = false, mapEnabled = false, mapDone = false;
    CEach output([&] {
      COutputDialog* out = FindShown<COutputDialog>();
      if (!out || !out->GetOk()->IsEnabled()) return false;
      if (!ended) {
        ended = true;
        mapEnabled = out->GetMap()->IsEnabled();
        for (unsigned i = 0; i < out->GetList()->GetCount(); ++i)
          lines += std::string(out->GetList()->GetString(i).utf8_str()) + "\n";
        if (mapEnabled) out->CallAfter([out] { Click(out, IDC_MAP); });
        return false;
      }
      if (mapEnabled && !mapDone) return false;
      Click(out, wxID_CANCEL);
      return true;
    });
    CEach map([&] {
      CMapWindow* window = FindShown<CMapWindow>();
      if (!window) return false;
      Pump(100);
      onMap(window);
      window->Bind(wxEVT_DESTROY, [&mapDone, window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window) mapDone = true;
        event.Skip();
      });
      window->EndModal(wxID_CANCEL);
      return true;
    });
    Click(dialog, IDC_GO);
    EXPECT_TRUE(ended);
    return mapEnabled;
  }

  // Decodes the demo with the real decoder from the dialog and runs
  // `onMap` in its map window; false when "Map" stayed disabled.
  bool DecodeDemoAndOpenMap(const std::function<void(CMapWindow*)>& onMap) {
#ifdef QUILLET_REAL_DECODER
    dialog->SetDecoderPath(QUILLET_REAL_DECODER);
    // The decoder's mapping lock goes to a folder of this test's own, so
    // decoders run elsewhere on the machine cannot stop it.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    wxSetEnv("XDG_RUNTIME_DIR", wxString::FromUTF8(dir.string()));
    static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue(QUILLET_DEMO_BGL);
    dialog->answer = wxString::FromUTF8((dir / "demo.xml").string());
    const bool opened = RunAndOpenMap(onMap);
    if (runtime) wxSetEnv("XDG_RUNTIME_DIR", wxString::FromUTF8(savedRuntime));
    else wxUnsetEnv("XDG_RUNTIME_DIR");
    return opened;
#else
    (void)onMap;
    return false;
#endif
  }

  // Saves the view before and after finding `row` is picked, and notes
  // where its first element lies, the middle of the view and where the
  // finding's position went.
  static void ShowFindingAndSave(CMapWindow* window, size_t row, const fs::path& before, const fs::path& marked,
                                 const fs::path& svg, wxPoint& ring, wxPoint& middle, wxPoint& centre) {
    const map::FindingView& finding = window->GetFindingList()->GetFindings()[row];
    window->ShowAirport(0);
    EXPECT_TRUE(window->SavePng(wxString::FromUTF8(before.string())));
    window->GetFindingList()->Pick(row);
    ASSERT_EQ(window->GetMarkedFinding(), &finding);
    ASSERT_FALSE(finding.marks.empty());
    const map::CMapView& view = window->GetView();
    const map::Vec2 at = view.ToScreen(finding.at), first = view.ToScreen(finding.marks[0].points[0]);
    centre = wxPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    ring = wxPoint(static_cast<int>(std::lround(first.x)), static_cast<int>(std::lround(first.y)));
    middle = wxPoint(view.Width() / 2, view.Height() / 2);
    EXPECT_TRUE(window->SavePng(wxString::FromUTF8(marked.string())));
    EXPECT_TRUE(window->SaveSvg(wxString::FromUTF8(svg.string())));
  }

  CTestMainDialog* dialog = nullptr;
  std::string lines;  // what the decoder printed
};

// The texts of a saved SVG picture.
std::vector<std::string> svg_texts(const fs::path& svg) {
  pugi::xml_document doc;
  std::vector<std::string> texts;
  if (!doc.load_file(svg.c_str())) return texts;
  for (const pugi::xpath_node& node : doc.select_nodes("//text")) texts.push_back(node.node().child_value());
  return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// How many pixels of `png` within `radius` of `at` have colour `colour`.
int pixels_near(const wxImage& png, wxPoint at, int radius, const wxColour& colour) {
  int count = 0;
  for (int y = std::max(0, at.y - radius); y < std::min(png.GetHeight(), at.y + radius); ++y)
    for (int x = std::max(0, at.x - radius); x < std::min(png.GetWidth(), at.x + radius); ++x)
      count += wxColour(png.GetRed(x, y), png.GetGreen(x, y), png.GetBlue(x, y)) == colour;
  return count;
}

#ifdef QUILLET_REAL_DECODER
// The demo decoded from the dialog: its map holds Harbor Point Field, and
// the saved views hold what the window shows.
TEST_F(MapTest, DemoMapZoomsAndSaves) {
  double fitScale = 0, airportScale = 0, zoomedScale = 0;
  std::vector<map::Vec2> runwayCentres;
  wxString status, airportName;
  wxSize viewSize;
  const bool opened = DecodeDemoAndOpenMap([&](CMapWindow* window) {
    const map::Scene& scene = window->GetScene();
    EXPECT_EQ(scene.skipped, 0u);
    ASSERT_EQ(window->GetAirportList()->GetRowCount(), 1u);
    airportName = window->GetAirportList()->GetRowText(0);
    fitScale = window->GetView().Scale();
    // Typing narrows the list by ident or name, any case.
    for (const auto& [typed, rows] : {std::pair{"hArBoR", 1u}, {"kxyz", 0u}, {"khpf", 1u}}) {
      window->GetAirportFilter()->SetValue(typed);
      EXPECT_EQ(window->GetAirportList()->GetRowCount(), rows) << typed;
    }
    // Picking the airport from the list, as a click does.
    window->GetAirportList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    airportScale = window->GetView().Scale();
    const wxPoint middle(window->GetView().Width() / 2, window->GetView().Height() / 2);
    window->ZoomAt(3, middle);
    zoomedScale = window->GetView().Scale();
    window->ShowPosition(middle);
    status = window->GetStatusText();
    for (const map::Shape& shape : scene.shapes)
      if (shape.style == map::Style::Runway) runwayCentres.push_back(window->GetView().ToScreen(shape.box.Centre()));
    viewSize = wxSize(window->GetView().Width(), window->GetView().Height());
    EXPECT_TRUE(window->SaveSvg(wxString::FromUTF8((dir / "map.svg").string())));
    EXPECT_TRUE(window->SavePng(wxString::FromUTF8((dir / "map.png").string())));
  });
  ASSERT_TRUE(opened) << lines;
  EXPECT_EQ(airportName, "KHPF  Harbor Point Field");
  EXPECT_GT(airportScale, fitScale * 10);  // the whole document spans the boundary's 60 km
  EXPECT_DOUBLE_EQ(zoomedScale, airportScale * 3);
  EXPECT_TRUE(status.StartsWith("Latitude 47.50")) << status;
  EXPECT_TRUE(status.Contains("Longitude -122.3")) << status;
  ASSERT_EQ(runwayCentres.size(), 2u);

  // The SVG is XML and holds the two runway rectangles.
  pugi::xml_document svg;
  ASSERT_TRUE(svg.load_file((dir / "map.svg").c_str())) << ReadFile(dir / "map.svg").substr(0, 200);
  int runways = 0;
  for (const pugi::xpath_node& node : svg.select_nodes("//polygon"))
    runways += std::string(node.node().parent().attribute("style").value()).find("fill:#464646") != std::string::npos;
  EXPECT_EQ(runways, 2);

  // The PNG is compressed (a map is mostly one colour) and shows the
  // runways where the view had them; the window registered the handler.
  const auto pngBytes = fs::file_size(dir / "map.png");
  EXPECT_LT(pngBytes, static_cast<std::uintmax_t>(viewSize.x) * viewSize.y / 4) << pngBytes;
  wxImage png;
  ASSERT_TRUE(png.LoadFile(wxString::FromUTF8((dir / "map.png").string()), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(png.GetSize(), viewSize);
  for (const map::Vec2 centre : runwayCentres) {
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    ASSERT_TRUE(x >= 0 && y >= 0 && x < png.GetWidth() && y < png.GetHeight()) << x << "," << y;
    EXPECT_EQ(wxColour(png.GetRed(x, y), png.GetGreen(x, y), png.GetBlue(x, y)), wxColour(70, 70, 70))
        << x << "," << y << " " << wxColour(png.GetRed(x, y), png.GetGreen(x, y), png.GetBlue(x, y)).GetAsString();
  }
}

// "Check" on the demo's map lists its findings beside the map, warnings
// before notes; picking one centres the map on it and marks its elements,
// and the legend names only the symbols in view.
TEST_F(MapTest, DemoMapChecksAndMarksAFinding) {
  const fs::path before = dir / "before.png", marked = dir / "marked.png", svg = dir / "marked.svg";
  bool shownBefore = true;
  size_t rows = 0, picked = 0;
  std::vector<std::string> cells;
  wxString summary;
  wxPoint ring, middle, centre;
  std::vector<std::string> allTexts;
  const bool opened = DecodeDemoAndOpenMap([&](CMapWindow* window) {
    EXPECT_TRUE(window->SaveSvg(wxString::FromUTF8((dir / "all.svg").string())));
    allTexts = svg_texts(dir / "all.svg");
    shownBefore = window->GetFindingList()->IsShown();
    const int widthBefore = window->GetSize().x;
    Click(window, IDM_CHECK);
    CFindingList* list = window->GetFindingList();
    EXPECT_TRUE(list->IsShown());
    EXPECT_GT(window->GetSize().x, widthBefore);
    rows = list->GetRowCount();
    summary = list->GetSummary();
    for (long column = 0; column < 4; ++column) cells.push_back(std::string(list->GetCellText(0, column).utf8_str()));
    for (size_t row = 1; row < rows; ++row)
      EXPECT_LE(list->GetFindings()[row - 1].finding.severity, list->GetFindings()[row].finding.severity);
    EXPECT_EQ(window->GetMarkedFinding(), nullptr);
    for (size_t row = 0; row < rows; ++row)
      if (list->GetFindings()[row].finding.rule == "parking-radius") picked = row;
    ShowFindingAndSave(window, picked, before, marked, svg, ring, middle, centre);
  });
  ASSERT_TRUE(opened) << lines;
  EXPECT_FALSE(shownBefore);
  EXPECT_EQ(rows, 11u);
  EXPECT_EQ(summary, "11 findings: 8 warnings, 3 notes");
  EXPECT_EQ(cells, (std::vector<std::string>{"warning", "parking-not-linked",
                                              "no PARKING path leads to parking PARKING 2", "demo.xml"}));
  // The finding lies in the middle of the view, its parking ringed.
  EXPECT_NEAR(centre.x, middle.x, 1);
  EXPECT_NEAR(centre.y, middle.y, 1);
  wxImage plain, png;
  ASSERT_TRUE(plain.LoadFile(wxString::FromUTF8(before.string()), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(png.LoadFile(wxString::FromUTF8(marked.string()), wxBITMAP_TYPE_PNG));
  const wxColour markedColour(255, 0, 200);
  EXPECT_EQ(pixels_near(plain, ring, 40, markedColour), 0);
  EXPECT_GT(pixels_near(png, ring, 40, markedColour), 20);
  // The legend: close up, no boundary line, VOR or NDB is drawn.
  const std::vector<std::string> texts = svg_texts(svg);
  for (const char* text : {"Runway", "Parking", "Marked finding"}) EXPECT_TRUE(holds(texts, text)) << text;
  for (const char* text : {"Airspace boundary", "VOR", "NDB"}) EXPECT_FALSE(holds(texts, text)) << text;
  for (const char* text : {"Runway", "Airspace boundary", "VOR"}) EXPECT_TRUE(holds(allTexts, text)) << text;
  EXPECT_FALSE(holds(allTexts, "Marked finding"));
}
#endif

// A run that writes no document leaves "Map" disabled, also when an older
// document of that name is there.
TEST_F(MapTest, MapStaysDisabledWithoutANewDocument) {
  WriteFile(dir / "old.xml", "<FSData></FSData>");
  dialog->SetDecoderPath(wxString::FromUTF8((dir / "missing" / "vexor").string()));
  WriteFile(dir / "script.bgl", "out nothing\n");
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue(wxString::FromUTF8((dir / "script.bgl").string()));
  dialog->answer = wxString::FromUTF8((dir / "old.xml").string());
  EXPECT_FALSE(RunAndOpenMap([](CMapWindow*) { ADD_FAILURE() << "the map opened"; }));
}

// A document cut short and one with bad attributes open with what could be
// read, and the status line says what was left out.
TEST_F(MapTest, BrokenDocumentsOpenWithACount) {
  const std::string text =
      "<FSData>\r\n"
      "<Airport ident=\"KXYZ\" name=\"Cut\" lat=\"47 30.00000\" lon=\"-122 18.00000\">\r\n"
      "<Runway lat=\"47 30.00000\" lon=\"-122 18.00000\" heading=\"90.00\" length=\"3280.800F\" "
      "width=\"98.424F\" number=\"09\" designator=\"NONE\" />\r\n"
      "<Runway lat=\"47 30.00000\" lon=\"-122 18.00000\" heading=\"north\" length=\"1\" width=\"1\" />\r\n"
      "<Helipad lat=\"47 30.1";
  WriteFile(dir / "cut.xml", text);
  CMapWindow window(nullptr, wxString::FromUTF8((dir / "cut.xml").string()));
  window.Show();
  Pump(100);
  ASSERT_EQ(window.GetAirportList()->GetRowCount(), 1u);
  EXPECT_EQ(window.GetScene().skipped, 2u);  // the runway heading "north" and the helipad cut short
  window.ShowPosition(wxPoint(10, 10));
  EXPECT_TRUE(window.GetStatusText().Contains("Not well-formed")) << window.GetStatusText();
  EXPECT_TRUE(window.GetStatusText().Contains("2 elements skipped")) << window.GetStatusText();
  window.ShowAirport(0);
  EXPECT_TRUE(window.SavePng(wxString::FromUTF8((dir / "cut.png").string())));

  // Values far beyond any airport still give a picture.
  WriteFile(dir / "huge.xml",
            "<FSData><Airport ident=\"H\" name=\"\" lat=\"89.999999\" lon=\"179.999999\">"
            "<Runway lat=\"-90\" lon=\"-180\" heading=\"99999999.0\" length=\"99999999999999999999.0F\" "
            "width=\"0.00\" number=\"99\" designator=\"\" />"
            "<TaxiwayParking lat=\"0\" lon=\"0\" radius=\"1000000000000.0\" index=\"0\" />"
            "</Airport></FSData>");
  CMapWindow huge(nullptr, wxString::FromUTF8((dir / "huge.xml").string()));
  huge.ShowAirport(0);
  huge.ZoomAt(1e9, wxPoint(5, 5));
  EXPECT_TRUE(huge.SavePng(wxString::FromUTF8((dir / "huge.png").string())));

  // Not a document at all, or no file: an empty map, still usable.
  WriteFile(dir / "junk.xml", std::string("\x00\xFF<<<", 5));
  for (const char* name : {"junk.xml", "none.xml"}) {
    CMapWindow empty(nullptr, wxString::FromUTF8((dir / name).string()));
    EXPECT_EQ(empty.GetAirportList()->GetRowCount(), 0u);
    empty.FitAll();
    empty.ZoomAt(3, wxPoint(1, 1));
    EXPECT_TRUE(empty.SaveSvg(wxString::FromUTF8((dir / "empty.svg").string())));
  }
}

}  // namespace
