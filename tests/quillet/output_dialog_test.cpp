// "&Go!": the save dialog, the decoder run and the output window.
#include "tests/quillet/gui_test_support.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include "quillet/control_ids.h"
#include "quillet/output_dialog.h"

namespace {

namespace fs = std::filesystem;

// Walks the top-level windows and returns the first output window that is shown, or null. A window
// that is closed but not yet deleted is no longer shown and so counts as gone.
COutputDialog* FindOutputDialog() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* output = dynamic_cast<COutputDialog*>(window); output && output->IsShown()) return output;
  return nullptr;
}

std::vector<std::string> LinesOf(COutputDialog* output) {
  std::vector<std::string> lines;
  for (unsigned i = 0; i < output->GetList()->GetCount(); ++i)
    lines.push_back(std::string(output->GetList()->GetString(i).utf8_str()));
  return lines;
}

// Drives the output window from inside its modal loop: `step` runs every
// few milliseconds with the open window until it returns true. After
// `seconds` the window is closed anyway and the failure recorded.
class CScript : public wxTimer {
 public:
  // The timer starts here, so a script has to be built before the click on "&Go!": that click does
  // not return until the output window closes, and the ticks arrive through the window's modal
  // loop. The time limit also counts from here, not from the window's opening.
  CScript(std::function<bool(COutputDialog*)> step, int seconds = 20)
      : m_step(std::move(step)), m_end(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {
    Start(10);
  }
  void Notify() override {
    COutputDialog* output = FindOutputDialog();
    if (!output) return;
    // Checked ahead of the step, so a step that goes on returning false cannot hold the modal
    // loop, and with it the test, for ever.
    if (std::chrono::steady_clock::now() > m_end) {
      ADD_FAILURE() << "the output window did not finish";
      Stop();
      output->EndModal(wxID_CANCEL);
      return;
    }
    if (m_step(output)) Stop();
  }

 private:
  std::function<bool(COutputDialog*)> m_step;
  std::chrono::steady_clock::time_point m_end;
};

// Gives a test its own main dialog and a small script file as input. The decoder carries out the
// script's lines, so the test chooses what is printed.
class Go : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    fs::create_directories(dir / "out");
    dialog = new CTestMainDialog(nullptr);
    dialog->Show();
    Pump(100);
  }
  void TearDown() override {
    dialog->Destroy();
    GuiTest::TearDown();
  }
  void SetInput(const std::string& script) {
    WriteFile(dir / "script.bgl", script);
    static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue(wxString::FromUTF8((dir / "script.bgl").string()));
  }
  // Presses "&Go!" and, once the output has ended, takes the window's lines
  // and closes it with "Ok".
  std::vector<std::string> RunToEnd() {
    std::vector<std::string> lines;
    // The step runs inside the Click below, which blocks in the modal loop. Its references to the
    // locals therefore hold, and the lines are filled in by the time Click returns.
    CScript script([&](COutputDialog* output) {
      mainDisabledDuringRun = !dialog->IsEnabled();
      // An enabled "Ok" marks the end of the output. Until then a tick just refreshes
      // mainDisabledDuringRun, so the value kept is that of the last tick.
      if (!output->GetOk()->IsEnabled()) return false;
      lines = LinesOf(output);
      widest = output->GetWidestExtent();
      Click(output, wxID_CANCEL);
      return true;
    });
    Click(dialog, IDC_GO);
    return lines;
  }

  CTestMainDialog* dialog = nullptr;
  bool mainDisabledDuringRun = false;
  int widest = 0;
};

TEST_F(Go, DecoderIsLookedForBesideTheProgram) {
  // The program here is the test executable itself, so the decoder has to lie in the test's own
  // folder. The second check catches a build that did not put it there.
  const fs::path own(std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str()));
  EXPECT_EQ(std::string(dialog->GetDecoderPath().utf8_str()), (own.parent_path() / DecoderName).string());
  EXPECT_TRUE(fs::exists(own.parent_path() / DecoderName));
}

TEST_F(Go, ShowsEachLineOfBothStreamsAndDropsAnUnfinishedLast) {
  // One instruction per line: "crlf first" ends in CR LF, "err second" goes to the error stream,
  // "out " gives an empty line and "wide 300" a line of 300 W. "raw unfinished" has no line feed,
  // so it is missing from the expected lines.
  SetInput("crlf first\nerr second\nout \nwide 300\nout short\nraw unfinished");
  dialog->answer = wxString::FromUTF8((dir / "out" / "ap.xml").string());
  const std::vector<std::string> lines = RunToEnd();
  const std::vector<std::string> expected{"first", "second", "", std::string(300, 'W'), "short"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(mainDisabledDuringRun);
  EXPECT_TRUE(dialog->IsEnabled());
  EXPECT_FALSE(FindOutputDialog());

  ASSERT_EQ(dialog->shown.size(), 1u);
  EXPECT_EQ(dialog->shown[0].wildcard, "XML Files (*.xml)|*.xml|All files (*.*)|*.*");
  EXPECT_TRUE(dialog->shown[0].style & wxFD_SAVE);
  EXPECT_TRUE(dialog->shown[0].style & wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(ReadFile(ProfilePath()), NativeLines("[Paths]\nSave=" + (dir / "out").string() + Separator + "\n"));
}

TEST_F(Go, WideLinesWidenTheListAndNarrowOnesNeverShrinkIt) {
  SetInput("out short\nwide 200\nout x\n");
  dialog->answer = wxString::FromUTF8((dir / "out" / "ap.xml").string());
  RunToEnd();
  wxListBox probe(dialog, wxID_ANY);
  // GetMetric returns -1 for a metric the platform does not know, which max turns into 0.
  const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, &probe));
  // The 200 W set the width and the "x" after them leaves it alone. The sum is text + scroll bar -
  // 2, as in the ExtentTracker test.
  EXPECT_EQ(widest, probe.GetTextExtent(wxString(200, 'W')).x + scrollBar - 2);
}

TEST_F(Go, TheDecoderGetsTheCommandLineOfTheDialog) {
  // This script makes the decoder print its arguments in brackets, one to a line, so the list
  // shows where an argument ends.
  SetInput("args");
  static_cast<wxCheckBox*>(dialog->FindWindow(IDC_LATLON))->SetValue(true);
  static_cast<wxCheckBox*>(dialog->FindWindow(IDC_TERSE))->SetValue(true);
  static_cast<wxCheckBox*>(dialog->FindWindow(IDC_PARTIAL))->SetValue(true);
  dialog->GetLatitudeField()->ChangeValue("-33.9461");
  dialog->GetLongitudeField()->ChangeValue("151.1772");
  dialog->GetRadiusField()->ChangeValue("25");
  const std::string output = (dir / "out" / "my \"best\" ap.xml").string();
  dialog->answer = wxString::FromUTF8(output);
  // The name with spaces arrives as one argument and without its quotes. Latitude -33.9461 becomes
  // S33.946, the sign turned into a letter and the decimals reduced to three; longitude 151.1772
  // becomes 151.177.
  const std::vector<std::string> expected{"[" + (dir / "script.bgl").string() + "]",
                                          "[" + (dir / "out" / "my best ap.xml").string() + "]",
                                          "[-d]", "[-t]", "[-r25]", "[-nS33.946]", "[-e151.177]"};
  EXPECT_EQ(RunToEnd(), expected);
}

TEST_F(Go, LinesAppearWhileTheDecoderRuns) {
  const fs::path go = dir / "go";
  // The decoder prints "one", then waits until the file go exists. The step creates that file, so
  // the run cannot end before the checks of the first phase are done.
  SetInput("out one\nwait " + go.string() + "\nout two\n");
  dialog->answer = wxString::FromUTF8((dir / "out" / "ap.xml").string());
  bool seenWhileRunning = false, escIgnoredWhileRunning = false;
  std::vector<std::string> lines;
  CScript script([&](COutputDialog* output) {
    if (!seenWhileRunning) {
      if (output->GetList()->GetCount() == 0) return false;
      seenWhileRunning = !output->GetOk()->IsEnabled() && LinesOf(output) == std::vector<std::string>{"one"};
      // Esc does not close the window while the decoder is still printing.
      Key(WXK_ESCAPE);
      escIgnoredWhileRunning = FindOutputDialog() == output && !output->IsClosed();
      WriteFile(go, "");
      return false;
    }
    if (!output->GetOk()->IsEnabled()) return false;
    lines = LinesOf(output);
    Key(WXK_ESCAPE);  // now it closes
    return true;
  });
  Click(dialog, IDC_GO);
  EXPECT_TRUE(seenWhileRunning);
  EXPECT_TRUE(escIgnoredWhileRunning);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(dialog->IsEnabled());
}

TEST_F(Go, ADecoderThatCannotStartSaysSoInOneLine) {
  // The folder "missing" is not created, so the start itself fails. The window still opens, shows
  // the reason as its one line and enables "Ok"; without that RunToEnd would run into its time
  // limit.
  const std::string missing = (dir / "missing" / DecoderName).string();
  dialog->SetDecoderPath(wxString::FromUTF8(missing));
  dialog->answer = wxString::FromUTF8((dir / "out" / "ap.xml").string());
  const std::vector<std::string> lines = RunToEnd();
  ASSERT_EQ(lines.size(), 1u);
#ifdef __WINDOWS__
  // The system's own words for the missing path follow.
  const std::string start = "Cannot start the decoder \"" + missing + "\": ";
  EXPECT_EQ(lines[0].substr(0, start.size()), start);
  EXPECT_GT(lines[0].size(), start.size() + 3);
#else
  EXPECT_EQ(lines[0], "Cannot start the decoder \"" + missing + "\": No such file or directory");
#endif
}

TEST_F(Go, CancellingTheSaveDialogStartsNothing) {
  // Written after SetUp has built the dialog, so the folder checked below must be read later than
  // that. The last check shows that cancelling leaves the profile as it was.
  WriteFile(ProfilePath(), "[Paths]\nSave=/somewhere/\n");
  bool opened = false;
  // The answer is left unset, which stands for Cancel. Should the window open all the same, this
  // step closes it, so the test fails instead of hanging in the modal loop.
  CScript script([&](COutputDialog* output) {
    opened = true;
    output->EndModal(wxID_CANCEL);
    return true;
  });
  Click(dialog, IDC_GO);
  Pump(50);
  EXPECT_FALSE(opened);
  ASSERT_EQ(dialog->shown.size(), 1u);
  EXPECT_EQ(dialog->shown[0].directory, "/somewhere/");
  EXPECT_EQ(ReadFile(ProfilePath()), "[Paths]\nSave=/somewhere/\n");
}

#ifdef QUILLET_REAL_DECODER
// The real decoder on the demo file: its console lines reach the list and
// the XML is written where the save dialog said.
TEST_F(Go, RunsTheRealDecoder) {
  dialog->SetDecoderPath(QUILLET_REAL_DECODER);
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue(QUILLET_DEMO_BGL);
  const std::string xml = (dir / "out" / "demo.xml").string();
  dialog->answer = wxString::FromUTF8(xml);
  const std::vector<std::string> lines = RunToEnd();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "Done!");
  EXPECT_EQ(lines.back(), "Output saved as " + xml);
  // The same bytes as the decoder writes when started directly, but for
  // the header's date line.
  DecoderRequest direct;
  direct.decoderPath = QUILLET_REAL_DECODER;
  direct.inputName = QUILLET_DEMO_BGL;
  direct.outputPath = (dir / "out" / "direct.xml").string();
  CDecoderProcess process;
  std::string error;
  ASSERT_TRUE(process.SpawnWithPipe(direct, error)) << error;
  char buffer[4096];
  // Reads to the end of the pipe: the decoder could block on a full pipe otherwise, and its file
  // is complete only once it has finished.
  while (process.Read(buffer, sizeof buffer) > 0) {
  }
  process.Close();
  // Cuts out the second line, the one with the date: "a\r\ndate\r\nb" becomes "a\r\nb". A text
  // with fewer than two line ends comes back unchanged.
  auto masked = [](std::string text) {
    const size_t line = text.find("\r\n"), next = text.find("\r\n", line + 2);
    return next == std::string::npos ? text : text.erase(line, next - line);
  };
  const std::string written = ReadFile(xml);
  // Without a least size, two empty files would pass as equal below.
  EXPECT_GT(written.size(), 1000u);
  EXPECT_TRUE(masked(written) == masked(ReadFile(direct.outputPath)));
}

#ifndef __WINDOWS__
// The decoder beside the front end has no catalogue beside it, as in the
// package; it names the models from the user's own catalogue.
TEST_F(Go, TheRealDecoderNamesModelsFromTheUsersCatalogue) {
  fs::create_directories(dir / "config" / "vexor");
  fs::copy_file(fs::path(QUILLET_DEMO_BGL).parent_path() / "objfile.txt", dir / "config" / "vexor" / "objfile.txt");
  dialog->SetDecoderPath(QUILLET_REAL_DECODER);
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue(QUILLET_DEMO_BGL);
  dialog->answer = wxString::FromUTF8((dir / "out" / "demo.xml").string());
  const std::vector<std::string> lines = RunToEnd();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Writing model hangar_large.mdl..."), lines.end());
  for (const std::string& line : lines) EXPECT_NE(line.rfind("Can't open", 0), 0u) << line;
  EXPECT_TRUE(fs::exists(dir / "out" / "hangar_large.mdl"));
}
#endif

// Folders named in Cyrillic and CJK letters for the input, in Greek letters
// for the output: the decoder opens and writes them, the window shows the
// names as they were given, and the models land beside the output.
TEST_F(Go, RunsTheRealDecoderOnNamesInAnyScript) {
  // path::string() would convert to the platform's narrow encoding, which on Windows may lack
  // these letters; u8string gives UTF-8 on either system.
  auto utf8 = [](const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  };
  const fs::path from = dir / fs::path(u8"Аэропорты") / fs::path(u8"机场");
  const fs::path into = dir / fs::path(u8"Ελλάδα");
  fs::create_directories(from);
  fs::create_directories(into);
  fs::copy_file(QUILLET_DEMO_BGL, from / "demo.bgl");
  const std::string input = utf8(from / "demo.bgl");
  const std::string xml = utf8(into / "demo.xml");
  dialog->SetDecoderPath(QUILLET_REAL_DECODER);
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue(wxString::FromUTF8(input));
  dialog->answer = wxString::FromUTF8(xml);
  const std::vector<std::string> lines = RunToEnd();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Analyzing " + input + "..."), lines.end());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Done!");
  EXPECT_EQ(lines.back(), "Output saved as " + xml);
  EXPECT_GT(ReadFile(into / "demo.xml").size(), 1000u);
  size_t written = 0;
  for (const std::string& line : lines) written += line.rfind("Writing model ", 0) == 0;
  size_t models = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(into)) models += e.path().extension() == ".mdl";
  // Without this check, no model lines and no model files would agree as 0 and 0.
  EXPECT_GT(written, 0u);
  EXPECT_EQ(models, written);
}
#endif

}  // namespace
