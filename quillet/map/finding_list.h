// The findings beside a map: a line that counts them over a list of their
// severity, rule, text and file, errors first. Picking a row tells the
// owner, which centres the map on the finding and marks its elements.
// The map of one decoded file and the library's maps share it.
#pragma once

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

#include "quillet/map/map_findings.h"

class CFindingRows;

class CFindingList : public wxPanel {
 public:
  CFindingList(wxWindow* parent, wxWindowID id, std::function<void(size_t row)> picked);

  // Shows `findings` (sorted as map::sort_findings sorts) under `summary`.
  void SetFindings(std::vector<map::FindingView> findings, const wxString& summary);
  const std::vector<map::FindingView>& GetFindings() const { return m_findings; }
  size_t GetRowCount() const { return m_findings.size(); }
  // Severity, rule, text or file of `row` (columns 0 to 3).
  wxString GetCellText(size_t row, long column) const;
  wxString GetSummary() const { return m_summary->GetLabel(); }
  wxListCtrl* GetList() const;
  // Selects `row` as a click does: the owner is told.
  void Pick(size_t row);

 private:
  void OnSelected(wxListEvent& event);

  std::function<void(size_t)> m_picked;
  std::vector<map::FindingView> m_findings;
  wxStaticText* m_summary = nullptr;
  CFindingRows* m_rows = nullptr;
};
