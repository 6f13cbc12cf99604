// Helpers for the window tests: a main dialog with the file dialogs
// replaced, event pumping, and a scratch profile directory.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "quillet/main_dialog.h"
#include "tests/support/temp_folder.h"

// Lets pending events run for about `ms` milliseconds.
inline void Pump(int ms = 50) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
}

// Pumps events until `done` holds; false after `seconds` without it.
inline bool PumpUntil(const std::function<bool()>& done, int seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The file dialogs record how they were set up and answer with `answer`
// (an empty answer cancels).
class CTestMainDialog : public CMainDialog {
 public:
  using CMainDialog::CMainDialog;

  std::vector<FileRequest> shown;
  wxString answer;

 protected:
  bool ChooseFile(const FileRequest& request, wxString& path) override {
    shown.push_back(request);
    if (answer.empty()) return false;
    path = answer;
    return true;
  }
};

#ifdef __WINDOWS__
inline const std::string Separator = "\\";
inline const std::string DecoderName = "vexor.exe";
#else
inline const std::string Separator = "/";
inline const std::string DecoderName = "vexor";
#endif

// The shown top-level window of type T, if any.
template <typename T>
T* FindShown() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* found = dynamic_cast<T*>(window); found && found->IsShown()) return found;
  return nullptr;
}

// Runs `step` every few milliseconds until it returns true: the way into a
// modal window.  A step that pumps events is not entered again from inside
// itself.
class CEach : public wxTimer {
 public:
  explicit CEach(std::function<bool()> step) : m_step(std::move(step)) { Start(20); }
  void Notify() override {
    if (m_busy) return;
    m_busy = true;
    const bool done = m_step();
    m_busy = false;
    if (done) Stop();
  }

 private:
  std::function<bool()> m_step;
  bool m_busy = false;
};

// Writes a picture of `window` as it shows on the screen to `png`.
void Snap(wxWindow* window, const std::filesystem::path& png);

// The profile's lines as the platform ends them (CR LF on Windows).
std::string NativeLines(const std::string& text);

// A scratch directory per test, used as the user's configuration folder
// ($XDG_CONFIG_HOME; %APPDATA% and %LOCALAPPDATA% on Windows).
class GuiTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(ProfilePath().parent_path());
    const wxString config = wxString::FromUTF8((dir / "config").string());
    wxSetEnv("XDG_CONFIG_HOME", config);
    wxSetEnv("APPDATA", config);
    wxSetEnv("LOCALAPPDATA", wxString::FromUTF8((dir / "local").string()));
  }
  void TearDown() override { Pump(20); }

  std::filesystem::path ProfilePath() const {
#ifdef __WINDOWS__
    return dir / "config" / "quillet" / "quillet_gui_tests.INI";
#else
    return dir / "config" / "quillet_gui_tests.INI";
#endif
  }

  TempFolder folder{"quillet-gui"};
  const std::filesystem::path dir = folder.root();
};

// Reads a whole file (empty when missing).
std::string ReadFile(const std::filesystem::path& path);
// Writes a whole file.
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The text of a control (the text itself for numeric fields).
std::string TextOf(wxWindow* window);
// Sends a click of button `id` of `dialog` through its event table.
void Click(wxWindow* dialog, int id);
// Types into the focused window through the real keyboard path.
void Type(const std::string& text);
void Key(int keyCode, int modifiers = 0);
