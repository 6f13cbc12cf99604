#include "quillet/numeric_edit.h"

wxBEGIN_EVENT_TABLE(CNumericEdit, wxTextCtrl)
  EVT_CHAR(CNumericEdit::OnChar)
  EVT_KEY_DOWN(CNumericEdit::OnKeyDown)
  EVT_KILL_FOCUS(CNumericEdit::OnKillFocus)
wxEND_EVENT_TABLE()

CNumericEdit::CNumericEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, wxBORDER_SUNKEN) {}

std::string CNumericEdit::ReadValueText() const {
  return std::string(wxTextCtrl::GetValue().utf8_str());
}

void CNumericEdit::WriteValueText(const std::string& text) {
  ChangeValue(wxString::FromUTF8(text));
}

// Only typed characters are filtered. Keys that type nothing (arrows,
// Home, Delete) and Alt combinations reach the control unchanged, as they
// never arrive as characters on Windows either.
void CNumericEdit::OnChar(wxKeyEvent& event) {
  const wxChar ch = event.GetUnicodeKey();
  if (ch == WXK_NONE || ch == WXK_DELETE || event.AltDown() ||
      AcceptsChar(static_cast<uint32_t>(ch)))
    event.Skip();
}

// Up and Down step the value (the page step with Shift or Ctrl). The arrow
// is not handed on: a single-line field has no use for it, and some
// platforms would move the focus to the next control with it.
void CNumericEdit::OnKeyDown(wxKeyEvent& event) {
  const bool modifier = event.ShiftDown() || event.RawControlDown();
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
      StepUp(modifier);
      return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      StepDown(modifier);
      return;
    default:
      event.Skip();
  }
}

// Leaving the field rewrites its text in canonical form, within range.
void CNumericEdit::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  SetValue(GetValue());
}
