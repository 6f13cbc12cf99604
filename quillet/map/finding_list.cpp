/*
 * Shows findings in a virtual list that stores no text of its own. SetFindings replaces the
 * panel's vector and then the row count, and the list asks GetCellText for a cell when it needs
 * one. A selection, made by a click or by Pick, arrives at OnSelected, which hands the row to the
 * callback. Row numbers are plain indices into the vector in both directions, so its order is the
 * order on screen.
 */
#include "quillet/map/finding_list.h"

#include <wx/sizer.h>

// The virtual list under the summary: asks its panel for the rows shown.
class CFindingRows : public wxListCtrl {
 public:
  CFindingRows(CFindingList* owner, wxSize size)
      : wxListCtrl(owner, wxID_ANY, wxDefaultPosition, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
        m_owner(owner) {}

 protected:
  wxString OnGetItemText(long item, long column) const override {
    return item >= 0 ? m_owner->GetCellText(static_cast<size_t>(item), column) : wxString();
  }

 private:
  CFindingList* m_owner;
};

namespace {

// The columns' titles and widths in dialog units.
const struct {
  const char* title;
  int width;
} Columns[] = {{"Severity", 32}, {"Rule", 62}, {"Text", 116}, {"File", 40}};

}  // namespace

CFindingList::CFindingList(wxWindow* parent, wxWindowID id, std::function<void(size_t row)> picked)
    : wxPanel(parent, id), m_picked(std::move(picked)) {
  m_summary = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  int width = 0;
  for (const auto& column : Columns) width += column.width;
  // The column widths add up to 250, so the list asks for 258 by 120 dialog units, slightly wider
  // than its columns.
  m_rows = new CFindingRows(this, wxDLG_UNIT(this, wxSize(width + 8, 120)));
  for (const auto& column : Columns)
    m_rows->AppendColumn(column.title, wxLIST_FORMAT_LEFT, wxDLG_UNIT(this, wxSize(column.width, 0)).x);
  m_rows->Bind(wxEVT_LIST_ITEM_SELECTED, &CFindingList::OnSelected, this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_summary, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
  sizer->Add(m_rows, 1, wxEXPAND);
  SetSizer(sizer);
}

void CFindingList::SetFindings(std::vector<map::FindingView> findings, const wxString& summary) {
  m_findings = std::move(findings);
  m_summary->SetLabel(summary);
  // The vector is replaced before the count, so that text asked for from here on comes from the
  // new findings. The refresh redraws rows whose text changed while the count stayed the same.
  m_rows->SetItemCount(static_cast<long>(m_findings.size()));
  m_rows->Refresh();
}

wxString CFindingList::GetCellText(size_t row, long column) const {
  if (row >= m_findings.size()) return "";
  const airport_checks::Finding& f = m_findings[row].finding;
  switch (column) {
    case 0: return airport_checks::severity_word(f.severity);
    case 1: return wxString::FromUTF8(f.rule);
    case 2: return wxString::FromUTF8(f.text);
    default: return wxString::FromUTF8(m_findings[row].file);
  }
}

wxListCtrl* CFindingList::GetList() const { return m_rows; }

void CFindingList::Pick(size_t row) {
  if (row >= m_findings.size()) return;
  const long item = static_cast<long>(row);
  // The callback is not called here: setting the selected state raises the list's selection event,
  // which leads to OnSelected.
  m_rows->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  m_rows->EnsureVisible(item);
}

void CFindingList::OnSelected(wxListEvent& event) {
  // An empty callback is allowed and skipped, since calling an empty std::function throws.
  if (event.GetIndex() >= 0 && static_cast<size_t>(event.GetIndex()) < m_findings.size() && m_picked)
    m_picked(static_cast<size_t>(event.GetIndex()));
}
