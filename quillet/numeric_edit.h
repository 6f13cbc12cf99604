// The numeric edit field: a text control whose value logic is
// CNumericValue, with the text kept in the control itself.
#pragma once

#include <wx/textctrl.h>

#include "quillet/numeric_value.h"

class CNumericEdit : public wxTextCtrl, public CNumericValue {
 public:
  CNumericEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // SetValue and GetValue take and give numbers; the text itself stays
  // reachable as wxTextCtrl::GetValue and wxTextCtrl::ChangeValue.
  using CNumericValue::GetValue;
  using CNumericValue::SetValue;

 protected:
  std::string ReadValueText() const override;
  void WriteValueText(const std::string& text) override;

 private:
  void OnChar(wxKeyEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  wxDECLARE_EVENT_TABLE();
};
