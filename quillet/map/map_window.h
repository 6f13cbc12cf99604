// The map window: the decoder's document drawn around its centre, with a
// list of its airports, wheel zoom around the pointer, drag to pan, "Fit
// all", the position under the pointer and saving the view as SVG or PNG.
// "Check" runs the airport checks on the document and lists the findings
// beside the map; picking one centres the map on it and marks its
// elements.
#pragma once

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <filesystem>
#include <optional>
#include <string>

#include "quillet/map/finding_list.h"
#include "quillet/map/map_findings.h"
#include "quillet/map/map_scene.h"
#include "quillet/map/map_view.h"

class CMapCanvas;

// The window's controls.
enum MapControlId {
  IDM_AIRPORTS = wxID_HIGHEST + 100,
  IDM_FILTER,
  IDM_FIT_ALL,
  IDM_SAVE_SVG,
  IDM_SAVE_PNG,
  IDM_CHECK,  // "Check": the window read a document
  IDM_FINDINGS,
};

// A file name of the front end as a path of the system (UTF-8 on Linux,
// UTF-16 on Windows).
std::filesystem::path file_path(const wxString& text);

// The document's airports as a virtual list, filtered by a text typed
// above it: a document of a hundred thousand airports lists at once.
class CAirportList : public wxListCtrl {
 public:
  CAirportList(wxWindow* parent, wxWindowID id, const std::vector<map::AirportView>& airports);

  // Keeps the airports whose ident or name holds `text`, any case.
  void SetFilter(const wxString& text);
  size_t GetRowCount() const { return m_rows.size(); }
  // The airport of the document shown in `row`.
  size_t AirportOf(size_t row) const { return m_rows[row]; }
  wxString GetRowText(size_t row) const;

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  wxString GetRowTextOf(size_t airport) const;

  const std::vector<map::AirportView>& m_airports;
  std::vector<size_t> m_rows;
};

class CMapWindow : public wxDialog {
 public:
  // Reads the document at `xmlPath` once and shows all of it.
  CMapWindow(wxWindow* parent, const wxString& xmlPath);
  // Shows a scene built elsewhere (the scenery library's maps), titled
  // `title`, which also names the saved files.
  CMapWindow(wxWindow* parent, map::Scene scene, const wxString& title);

  const map::Scene& GetScene() const { return m_scene; }
  map::CMapView& GetView();
  CAirportList* GetAirportList() const { return m_airports; }
  wxTextCtrl* GetAirportFilter() const { return m_filter; }
  wxString GetStatusText() const { return m_status->GetLabel(); }
  CFindingList* GetFindingList() const { return m_findings; }
  // The finding whose elements the map marks; nullptr when none.
  const map::FindingView* GetMarkedFinding() const;

  // Shows airport `index` of the document, fitted to its extent.
  void ShowAirport(size_t index);
  void FitAll();
  // Zooms by `factor` around a point of the map area, as the wheel does.
  void ZoomAt(double factor, wxPoint at);
  // Shows the position of a point of the map area in the status line.
  void ShowPosition(wxPoint at);
  // Writes the current view; false (and a message) when it cannot.
  bool SaveSvg(const wxString& path);
  bool SavePng(const wxString& path);

  // Runs the checks on the document the window read ("Check") and shows
  // the findings; false when the window shows a scene built elsewhere.
  bool RunChecks();
  // Lists `findings` beside the map under `summary`, none marked.
  void ShowFindings(std::vector<map::FindingView> findings, const wxString& summary);
  // Centres the map on finding `row` of the list and marks its elements.
  void ShowFinding(size_t row);

 protected:
  // Asks where to save; the window tests answer themselves.
  virtual bool ChooseSavePath(const wxString& wildcard, const wxString& extension, wxString& path);

 private:
  void OnAirport(wxListEvent& event);
  void OnFilter(wxCommandEvent& event);
  void OnFitAll(wxCommandEvent& event);
  void OnSaveSvg(wxCommandEvent& event);
  void OnSavePng(wxCommandEvent& event);
  void OnCheck(wxCommandEvent& event);
  void RedrawMap();
  void CreateControls();
  // Widens the window by `by` pixels, kept on its screen.
  void Widen(int by);

  map::Scene m_scene;
  std::optional<fsdata::Document> m_document;  // what the checks read; none for a scene built elsewhere
  wxString m_name;
  std::string m_summary;  // what was skipped, shown after the position
  CMapCanvas* m_canvas = nullptr;
  CAirportList* m_airports = nullptr;
  wxTextCtrl* m_filter = nullptr;
  wxStaticText* m_status = nullptr;
  CFindingList* m_findings = nullptr;
  std::optional<size_t> m_marked;  // the row of the marked finding

  wxDECLARE_EVENT_TABLE();
};
