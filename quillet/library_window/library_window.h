// The scenery library window: the library chosen (the simulator's
// scenery.cfg, or folders) and scanned off the window thread with its
// progress, its airports in a virtual list with a find field and filters,
// the selected airport's story, its problem files, and the ways on: decode
// a file in the main dialog, open its folder, show its merged airport on
// the map with the checks' findings beside it.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "scenery_index/database.h"
#include "quillet/library_window/library_index.h"
#include "quillet/library_window/library_scan.h"
#include "quillet/map/map_findings.h"
#include "quillet/map/map_scene.h"
#include "quillet/profile.h"

// The window's controls.
enum LibraryControlId {
  IDL_SIMULATOR = wxID_HIGHEST + 200,  // "Simulator folder..."
  IDL_FOLDERS,
  IDL_SCAN,
  IDL_CANCEL_SCAN,
  IDL_FIND,
  IDL_CONFLICTS,
  IDL_PROBLEMS,
  IDL_AREA,
  IDL_AIRPORTS,
  IDL_DEFINITIONS,
  IDL_DECODE,
  IDL_OPEN_FOLDER,
  IDL_SHOW_ON_MAP,
  IDL_OVERVIEW,
  IDL_PROBLEM_FILES,
  IDL_CHECKS,  // which airports the checks' findings let through
};

// A virtual list whose rows' texts come from a function: the control asks
// only for the rows it shows. Its size and column widths are in dialog
// units.
class CRowList : public wxListCtrl {
 public:
  using RowText = std::function<wxString(size_t row, long column)>;
  CRowList(wxWindow* parent, wxWindowID id, const std::vector<std::pair<const char*, int>>& columns, RowText text,
           wxSize size);
  void SetRowCount(size_t rows);
  size_t GetRowCount() const { return m_rows; }
  wxString GetCellText(size_t row, long column) const;

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  RowText m_text;
  size_t m_rows = 0;
};

// The library the window works on, as the profile keeps it.
struct LibraryChoice {
  wxString sceneryCfg;            // the simulator's scenery.cfg; empty for folders
  std::vector<wxString> folders;  // the lowest layer first
  wxString database;              // empty: the library's default one

  bool Empty() const { return sceneryCfg.empty() && folders.empty(); }
  std::vector<std::string> Inputs() const;
  wxString Describe() const;
  // The folder its paths are shown under (library_model::library_folder).
  std::string Folder() const;
  static LibraryChoice Load(const CProfile& profile);
  void Save(const CProfile& profile) const;
};

// A library map to show: its scene and, for a merged airport, the checks'
// findings beside it.
struct LibraryMap {
  map::Scene scene;
  wxString title;
  std::optional<std::vector<map::FindingView>> findings;  // none: no list beside the map
  wxString summary;
};

class CLibraryWindow : public wxDialog {
 public:
  CLibraryWindow(wxWindow* parent, CProfile profile = CProfile());
  ~CLibraryWindow() override;

  // Called with the chosen file by "Decode in main dialog"; the window
  // then closes.
  void SetDecodeTarget(std::function<void(const wxString&)> target) { m_decodeTarget = std::move(target); }

  // A new library: remembered, and its database read if it has one.
  void SetSceneryCfg(const wxString& path);
  void SetFolders(const std::vector<wxString>& folders);
  const LibraryChoice& GetChoice() const { return m_choice; }

  // Starts a scan (or only a read of the database); false while one runs
  // or when no library is chosen.
  bool StartScan(bool scan = true);
  void CancelScan();
  bool IsScanning() const { return m_scan.Running(); }
  library_model::CLibraryScan& GetScan() { return m_scan; }

  // The list as the filter controls ask.
  void ApplyFilter();
  // Shows the story of the airport in `row` of the list.
  void SelectRow(size_t row);
  // The file of the definition chosen in the story (UTF-8 path; empty for none).
  wxString GetSelectedFile() const;
  void DecodeInMainDialog();
  void OpenFolder();
  void ShowOnMap();
  void ShowOverview();

  const library_model::CLibraryIndex& GetIndex() const { return m_index; }
  // The library's row shown in `row` of the list.
  const library_model::AirportRow& RowAt(size_t row) const { return m_index.Rows()[m_rows[row]]; }
  CRowList* GetAirportList() const { return m_airportList; }
  CRowList* GetProblemList() const { return m_problemList; }
  wxTextCtrl* GetFind() const { return m_find; }
  wxCheckBox* GetConflictsOnly() const { return m_conflictsOnly; }
  wxCheckBox* GetProblemsOnly() const { return m_problemsOnly; }
  wxChoice* GetAreaChoice() const { return m_area; }
  wxChoice* GetChecksChoice() const { return m_checks; }
  wxListBox* GetDefinitions() const { return m_definitions; }
  wxGauge* GetGauge() const { return m_gauge; }
  wxString GetStatusText() const { return m_status->GetLabel(); }
  wxString GetStoryText() const { return m_story->GetValue(); }
  const std::optional<scenery_index::AirportStory>& GetStory() const { return m_airportStory; }

 protected:
  // Asks for a folder (or several); tests answer themselves.
  virtual bool ChooseFolders(const wxString& message, bool several, std::vector<wxString>& folders);
  // Opens a folder in the system's file manager.
  virtual void LaunchFolder(const wxString& folder);
  // Shows a map of the library in the map window.
  virtual void ShowMap(LibraryMap shown);

 private:
  void CreateControls();
  void SetChoice(LibraryChoice choice);
  void UpdateButtons();
  void ShowStatus(const wxString& text);
  void FillAreas();
  void ShowWholePath();
  scenery_index::Database* StoryDatabase();
  wxString AirportCell(size_t row, long column) const;
  wxString ProblemCell(size_t row, long column) const;

  void OnSimulator(wxCommandEvent& event);
  void OnFolders(wxCommandEvent& event);
  void OnScan(wxCommandEvent& event);
  void OnCancelScan(wxCommandEvent& event);
  void OnFilter(wxCommandEvent& event);
  void OnAirport(wxListEvent& event);
  void OnDefinition(wxCommandEvent& event);
  void OnProblem(wxListEvent& event);
  void OnDecode(wxCommandEvent& event);
  void OnOpenFolder(wxCommandEvent& event);
  void OnShowOnMap(wxCommandEvent& event);
  void OnOverview(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnProgress(wxThreadEvent& event);
  void OnDone(wxThreadEvent& event);

  CProfile m_profile;
  LibraryChoice m_choice;
  std::string m_folder;  // the paths are shown under it
  std::function<void(const wxString&)> m_decodeTarget;
  library_model::CLibraryIndex m_index;
  std::vector<size_t> m_rows;  // the index's rows the list shows
  std::vector<std::int64_t> m_areaIds;  // of the area choice's entries after "All areas"
  std::string m_database;      // the database the index was read from
  std::unique_ptr<scenery_index::Database> m_storyDb;
  std::optional<scenery_index::AirportStory> m_airportStory;

  wxTextCtrl* m_source = nullptr;
  wxGauge* m_gauge = nullptr;
  wxStaticText* m_status = nullptr;
  wxTextCtrl* m_find = nullptr;
  wxCheckBox* m_conflictsOnly = nullptr;
  wxCheckBox* m_problemsOnly = nullptr;
  wxChoice* m_area = nullptr;
  wxChoice* m_checks = nullptr;
  CRowList* m_airportList = nullptr;
  wxListBox* m_definitions = nullptr;
  wxTextCtrl* m_story = nullptr;
  CRowList* m_problemList = nullptr;

  library_model::CLibraryScan m_scan{this};

  wxDECLARE_EVENT_TABLE();
};
