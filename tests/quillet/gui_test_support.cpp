/*
 * Moves text and input between the window tests and the controls or files they check. Clicks are
 * sent straight to the button's event handlers, while typed text and keys go through
 * wxUIActionSimulator to whatever has the focus and then need pumped events to arrive.
 */
#include "tests/quillet/gui_test_support.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <fstream>
#include <sstream>

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string NativeLines(const std::string& text) {
#ifdef __WINDOWS__
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
#else
  return text;
#endif
}

std::string TextOf(wxWindow* window) {
  // The qualified call bypasses any override of GetValue, so a derived field yields its raw text.
  if (auto* text = dynamic_cast<wxTextCtrl*>(window)) return std::string(text->wxTextCtrl::GetValue().utf8_str());
  return std::string(window->GetLabel().utf8_str());
}

void Click(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

void Type(const std::string& text) {
  wxUIActionSimulator sim;
  sim.Text(text.c_str());
  Pump(100);
}

void Key(int keyCode, int modifiers) {
  wxUIActionSimulator sim;
  sim.Char(keyCode, modifiers);
  Pump(100);
}
