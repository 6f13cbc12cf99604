// Pictures of the windows for a look by eye: with QUILLET_SCREENSHOTS set
// to a directory, the tests write main.png, output.png and (with the real
// decoder) map.png, map_all.png and findings.png there. On X the screen is read with
// xwd, xwdtopnm and pnmtopng (Debian x11-apps and netpbm), since a screen
// device context may miss what GTK has just drawn; on Windows the window's
// own device context holds what it has painted.
#include "tests/quillet/gui_test_support.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "quillet/control_ids.h"
#include "quillet/map/map_window.h"
#include "quillet/output_dialog.h"

#ifdef __WXMSW__
void Snap(wxWindow* window, const std::filesystem::path& png) {
  window->Refresh();
  window->Update();
  Pump(300);
  const wxSize size = window->GetSize();
  wxBitmap bitmap(size.x, size.y, 24);
  wxMemoryDC memory(bitmap);
  wxWindowDC painted(window);
  ASSERT_TRUE(memory.Blit(0, 0, size.x, size.y, &painted, 0, 0));
  memory.SelectObject(wxNullBitmap);
  ASSERT_TRUE(bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
}
#else
void Snap(wxWindow* window, const std::filesystem::path& png) {
  const std::filesystem::path whole = png.parent_path() / "screen.png";
  const std::string command = "xwd -root | xwdtopnm 2>/dev/null | pnmtopng > '" + whole.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  wxImage screen(wxString::FromUTF8(whole.string()), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(screen.IsOk());
  screen.GetSubImage(window->GetScreenRect()).SaveFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG);
  std::filesystem::remove(whole);
}
#endif

namespace {

// Takes the picture once the output has ended and the window has painted.
class CSnapOutput : public wxTimer {
 public:
  explicit CSnapOutput(std::filesystem::path png) : m_png(std::move(png)) { Start(20); }
  void Notify() override {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* output = dynamic_cast<COutputDialog*>(window);
      if (!output || !output->IsShown() || !output->GetOk()->IsEnabled()) continue;
      if (++m_ticks < 25) return;
      Stop();
      Snap(output, m_png);
      Click(output, wxID_CANCEL);
    }
  }

 private:
  std::filesystem::path m_png;
  int m_ticks = 0;
};

TEST_F(GuiTest, Screenshots) {
  const char* target = std::getenv("QUILLET_SCREENSHOTS");
  if (!target) GTEST_SKIP() << "QUILLET_SCREENSHOTS is not set";
  wxInitAllImageHandlers();
  const std::filesystem::path out(target);
  std::filesystem::create_directories(out);
  auto* dialog = new CTestMainDialog(nullptr);
  dialog->Show();
  static_cast<wxCheckBox*>(dialog->FindWindow(IDC_FEET))->SetValue(true);
  static_cast<wxCheckBox*>(dialog->FindWindow(IDC_PARTIAL))->SetValue(true);
  dialog->EnablePartialFields(true);
  WriteFile(dir / "script.bgl",
            "out Vexor version 1.0 - decodes FS2004 facility BGL files into XML source\n"
            "crlf Analyzing demo.bgl...\nwide 120\nout Done!\nout Output saved as demo.xml\n");
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))
      ->ChangeValue(wxString::FromUTF8((dir / "script.bgl").string()));
  Pump(300);
  Snap(dialog, out / "main.png");
  dialog->answer = wxString::FromUTF8((dir / "demo.xml").string());
  CSnapOutput snap(out / "output.png");
  Click(dialog, IDC_GO);
  dialog->Destroy();
}

}  // namespace

#ifdef QUILLET_REAL_DECODER
#define QUILLET_WIDE_TEXT(text) L##text
#define QUILLET_WIDE(text) QUILLET_WIDE_TEXT(text)

// The demo decoded by the real decoder and its map, fitted to Harbor Point
// Field.
TEST_F(GuiTest, MapScreenshot) {
  const char* target = std::getenv("QUILLET_SCREENSHOTS");
  if (!target) GTEST_SKIP() << "QUILLET_SCREENSHOTS is not set";
  wxInitAllImageHandlers();
  const std::filesystem::path out(target);
  std::filesystem::create_directories(out);
  const std::filesystem::path xml = dir / "demo.xml";
  // The decoder's mapping lock goes to a folder of this test's own.
  wxExecuteEnv env;
  wxGetEnvMap(&env.env);
  env.env["XDG_RUNTIME_DIR"] = wxString::FromUTF8(dir.string());
  const std::wstring xmlName = wxString::FromUTF8(xml.string()).ToStdWstring();
  const wchar_t* const argv[] = {QUILLET_WIDE(QUILLET_REAL_DECODER), QUILLET_WIDE(QUILLET_DEMO_BGL),
                                 xmlName.c_str(), nullptr};
  ASSERT_EQ(wxExecute(argv, wxEXEC_SYNC | wxEXEC_HIDE_CONSOLE, nullptr, &env), 0) << xml.string();
  CMapWindow map(nullptr, wxString::FromUTF8(xml.string()));
  map.SetSize(1000, 760);
  map.Show();
  Pump(200);
  map.ShowAirport(0);
  map.ShowPosition(wxPoint(map.GetView().Width() / 2, map.GetView().Height() / 2));
  Pump(500);
  Snap(&map, out / "map.png");
  map.FitAll();
  Pump(300);
  Snap(&map, out / "map_all.png");
  // The findings beside the map, one picked: its runway outlined.
  ASSERT_TRUE(map.RunChecks());
  const auto& findings = map.GetFindingList()->GetFindings();
  const auto runway = std::find_if(findings.begin(), findings.end(), [](const map::FindingView& f) {
    return f.finding.rule == "runway-without-paths";
  });
  ASSERT_NE(runway, findings.end());
  map.GetFindingList()->Pick(static_cast<size_t>(runway - findings.begin()));
  Pump(500);
  Snap(&map, out / "findings.png");
}
#endif
