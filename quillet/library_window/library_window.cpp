/*
 * Shows a scenery library: the user picks it, a job on another thread reads or scans it, and the
 * lists are filled from the result. SetChoice saves a new choice and starts a read; OnProgress and
 * OnDone receive the job's events on the window's thread, and OnDone replaces the index that the
 * lists draw from. ApplyFilter turns the filter controls into m_rows, which maps visible rows to
 * index rows. Selecting an airport loads its story, on which decoding, opening a folder and the
 * airport map depend. The read-only connection behind stories is dropped before a job and opened
 * again on demand.
 */
#include "quillet/library_window/library_window.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "quillet/library_window/library_merged.h"
#include "quillet/library_window/library_scene.h"
#include "quillet/map/map_window.h"
#include "scenery_index/paths.h"
#include "scenery_index/report.h"
#include "quillet/settings.h"

namespace {

// A profile that names more folders than this is not ours: the rest are
// left out.
constexpr int32_t MaxFolders = 1000;

// Text that is not valid UTF-8 comes out as an empty string.
wxString from_utf8(const std::string& text) { return wxString::FromUTF8(text); }
std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Cuts at the last slash of either kind: "Addon/scenery\\a.bgl" gives "a.bgl", a name without a
// slash is returned whole, and a path that ends in a slash gives "".
std::string file_name_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder as the scan names its files: made absolute, with links
// followed as far as they exist; as given when that fails.
std::string scanned_form(const std::string& folder) {
  // With an error_code the call reports failure there and does not throw, so a folder that cannot
  // be resolved does not stop the caller.
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(scenery_index::path_from_utf8(folder), error);
  return error ? folder : scenery_index::utf8_of(path);
}

}  // namespace

// A virtual list stores no cell text: the control asks OnGetItemText for the cells it draws, and
// `text` answers from the owner's data. Whatever `text` captures must live as long as the list,
// and SetRowCount must follow a change of that data.
CRowList::CRowList(wxWindow* parent, wxWindowID id, const std::vector<std::pair<const char*, int>>& columns,
                   RowText text, wxSize size)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDLG_UNIT(parent, size), wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      m_text(std::move(text)) {
  for (const auto& [title, width] : columns) AppendColumn(title, wxLIST_FORMAT_LEFT, wxDLG_UNIT(this, wxSize(width, 0)).x);
}

// m_rows is set first, because the control may ask for cells as soon as it learns the new count.
// The Refresh matters when the count is unchanged but the rows behind it are not.
void CRowList::SetRowCount(size_t rows) {
  m_rows = rows;
  SetItemCount(static_cast<long>(rows));
  Refresh();
}

// A row past the count gives an empty cell and does not reach the callback.
wxString CRowList::GetCellText(size_t row, long column) const { return row < m_rows ? m_text(row, column) : ""; }

wxString CRowList::OnGetItemText(long item, long column) const {
  return item >= 0 ? GetCellText(static_cast<size_t>(item), column) : wxString();
}

// A scenery.cfg takes precedence: when it is set, the folders are not passed on. The folders keep
// their order, which decides their layers.
std::vector<std::string> LibraryChoice::Inputs() const {
  if (!sceneryCfg.empty()) return {utf8(sceneryCfg)};
  std::vector<std::string> inputs;
  for (const wxString& folder : folders) inputs.push_back(utf8(folder));
  return inputs;
}

// The names are resolved first because the result is matched against paths as the scan stored
// them; a link or relative path would not share their beginning.
std::string LibraryChoice::Folder() const {
  std::vector<std::string> named;
  for (const wxString& folder : folders) named.push_back(scanned_form(utf8(folder)));
  return library_model::library_folder(sceneryCfg.empty() ? "" : scanned_form(utf8(sceneryCfg)), named);
}

wxString LibraryChoice::Describe() const {
  if (!sceneryCfg.empty()) return sceneryCfg;
  wxString text;
  // The separator goes before every folder but the first: "A" and "B" give "A; B".
  for (const wxString& folder : folders) text += (text.empty() ? "" : "; ") + folder;
  return text;
}

LibraryChoice LibraryChoice::Load(const CProfile& profile) {
  using namespace ProfileKey;
  LibraryChoice choice;
  choice.sceneryCfg = profile.GetString(LibrarySection, SceneryCfg, "");
  // The count comes from a file that may have been edited by hand: -3 becomes 0 and 5000 becomes
  // 1000.
  const int32_t count = std::clamp(profile.GetInt(LibrarySection, Folders, 0), int32_t{0}, MaxFolders);
  // Keys are numbered from 1, as Save writes them. An empty entry is skipped without ending the
  // loop, so a count of 3 with an empty second key loads two folders.
  for (int32_t i = 1; i <= count; ++i) {
    const std::string key = FolderPrefix + std::to_string(i);
    const wxString folder = profile.GetString(LibrarySection, key.c_str(), "");
    if (!folder.empty()) choice.folders.push_back(folder);
  }
  choice.database = profile.GetString(LibrarySection, Database, "");
  return choice;
}

void LibraryChoice::Save(const CProfile& profile) const {
  using namespace ProfileKey;
  profile.WriteString(LibrarySection, SceneryCfg, sceneryCfg);
  // Keys left over from a longer list are not removed; the count keeps Load from reading them.
  profile.WriteInt(LibrarySection, Folders, static_cast<int32_t>(folders.size()));
  for (size_t i = 0; i < folders.size(); ++i) {
    const std::string key = FolderPrefix + std::to_string(i + 1);
    profile.WriteString(LibrarySection, key.c_str(), folders[i]);
  }
  profile.WriteString(LibrarySection, Database, database);
}

// All filter controls lead to one handler, which rebuilds the airport list from their current
// values. The scan's two events are bound in the constructor.
wxBEGIN_EVENT_TABLE(CLibraryWindow, wxDialog)
  EVT_BUTTON(IDL_SIMULATOR, CLibraryWindow::OnSimulator)
  EVT_BUTTON(IDL_FOLDERS, CLibraryWindow::OnFolders)
  EVT_BUTTON(IDL_SCAN, CLibraryWindow::OnScan)
  EVT_BUTTON(IDL_CANCEL_SCAN, CLibraryWindow::OnCancelScan)
  EVT_TEXT(IDL_FIND, CLibraryWindow::OnFilter)
  EVT_CHECKBOX(IDL_CONFLICTS, CLibraryWindow::OnFilter)
  EVT_CHECKBOX(IDL_PROBLEMS, CLibraryWindow::OnFilter)
  EVT_CHOICE(IDL_AREA, CLibraryWindow::OnFilter)
  EVT_CHOICE(IDL_CHECKS, CLibraryWindow::OnFilter)
  EVT_LIST_ITEM_SELECTED(IDL_AIRPORTS, CLibraryWindow::OnAirport)
  EVT_LISTBOX(IDL_DEFINITIONS, CLibraryWindow::OnDefinition)
  EVT_LIST_ITEM_SELECTED(IDL_PROBLEM_FILES, CLibraryWindow::OnProblem)
  EVT_BUTTON(IDL_DECODE, CLibraryWindow::OnDecode)
  EVT_BUTTON(IDL_OPEN_FOLDER, CLibraryWindow::OnOpenFolder)
  EVT_BUTTON(IDL_SHOW_ON_MAP, CLibraryWindow::OnShowOnMap)
  EVT_BUTTON(IDL_OVERVIEW, CLibraryWindow::OnOverview)
  EVT_BUTTON(wxID_CANCEL, CLibraryWindow::OnClose)
wxEND_EVENT_TABLE()

CLibraryWindow::CLibraryWindow(wxWindow* parent, CProfile profile)
    : wxDialog(parent, wxID_ANY, "Scenery library", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_profile(std::move(profile)),
      m_choice(LibraryChoice::Load(m_profile)),
      m_folder(m_choice.Folder()) {
  // Bound before the StartScan below, so the job's events find their handlers.
  Bind(library_model::EVT_LIBRARY_PROGRESS, &CLibraryWindow::OnProgress, this);
  Bind(library_model::EVT_LIBRARY_DONE, &CLibraryWindow::OnDone, this);
  CreateControls();
  m_source->ChangeValue(m_choice.Describe());
  ShowStatus(m_choice.Empty() ? "Choose the simulator's folder (its scenery.cfg) or folders of scenery, then Scan."
                              : "");
  UpdateButtons();
  CentreOnParent();
  // Opening the window reads the saved library's database as it stands; files are not scanned
  // until asked.
  if (!m_choice.Empty()) StartScan(false);
}

CLibraryWindow::~CLibraryWindow() {
  // The job's thread queues events to this window, so it is stopped and joined before any member
  // is destroyed.
  m_scan.Cancel();
  m_scan.Join();
}

// Sizes in dialog units, which follow the system's font and its scaling
// as the main dialog does; gaps in pixels at 96 DPI, scaled.
void CLibraryWindow::CreateControls() {
  const int gap = FromDIP(6), small = FromDIP(4), wide = FromDIP(10);
  const auto dlu = [this](int width, int height) { return wxDLG_UNIT(this, wxSize(width, height)); };
  // The Tab key visits controls in the order they are created, so moving a creation line changes
  // keyboard order even if the layout stays the same.
  m_source = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, dlu(190, -1), wxTE_READONLY);
  auto* library = new wxBoxSizer(wxHORIZONTAL);
  library->Add(new wxStaticText(this, wxID_ANY, "Library:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  library->Add(m_source, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  library->Add(new wxButton(this, IDL_SIMULATOR, "Si&mulator folder..."), 0, wxRIGHT, small);
  library->Add(new wxButton(this, IDL_FOLDERS, "F&olders..."), 0, wxRIGHT, small);
  library->Add(new wxButton(this, IDL_SCAN, "&Scan"), 0, wxRIGHT, small);
  library->Add(new wxButton(this, IDL_CANCEL_SCAN, "Cancel sca&n"), 0);

  // A range of 1 holds the place until the first progress event brings the number of files.
  m_gauge = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, dlu(-1, 8));
  // Without automatic resizing the label keeps the width the sizer gave it when a long status
  // arrives.
  m_status = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);

  m_find = new wxTextCtrl(this, IDL_FIND, "", wxDefaultPosition, dlu(115, -1));
  m_find->SetHint("Find an airport");
  m_conflictsOnly = new wxCheckBox(this, IDL_CONFLICTS, "&Conflicts only");
  m_problemsOnly = new wxCheckBox(this, IDL_PROBLEMS, "&Problem files only");
  m_area = new wxChoice(this, IDL_AREA, wxDefaultPosition, dlu(125, -1));
  // In the order of library_model::FindingsFilter.
  const wxString checks[] = {"All airports", "With errors", "With errors or warnings"};
  m_checks = new wxChoice(this, IDL_CHECKS, wxDefaultPosition, wxDefaultSize, 3, checks);
  m_checks->SetSelection(0);
  auto* filters = new wxBoxSizer(wxHORIZONTAL);
  filters->Add(m_find, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, wide);
  filters->Add(m_conflictsOnly, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, wide);
  filters->Add(m_problemsOnly, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, wide);
  filters->Add(new wxStaticText(this, wxID_ANY, "Area:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, small);
  filters->Add(m_area, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, wide);
  filters->Add(new wxStaticText(this, wxID_ANY, "Chec&ks:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, small);
  filters->Add(m_checks, 0, wxALIGN_CENTER_VERTICAL);

  // The order of these columns must match the cases in AirportCell, which receives the column by
  // number.
  m_airportList = new CRowList(this, IDL_AIRPORTS,
                               {{"Ident", 30}, {"Name", 80}, {"Files", 26}, {"In effect", 70}, {"Checks", 70}},
                               [this](size_t row, long column) { return AirportCell(row, column); },
                               wxSize(210, 150));
  m_definitions = new wxListBox(this, IDL_DEFINITIONS, wxDefaultPosition, dlu(190, 36));
  // The story wraps its long lines (a file's place, a delete's parts)
  // rather than hide their ends.
  m_story = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, dlu(190, 110),
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
  auto* story = new wxBoxSizer(wxVERTICAL);
  story->Add(new wxStaticText(this, wxID_ANY, "Definitions (* in effect):"), 0, wxBOTTOM, FromDIP(2));
  story->Add(m_definitions, 0, wxEXPAND | wxBOTTOM, small);
  story->Add(m_story, 1, wxEXPAND);
  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  middle->Add(m_airportList, 1, wxEXPAND | wxRIGHT, gap);
  middle->Add(story, 1, wxEXPAND);

  // ProblemCell numbers its columns in this order.
  m_problemList = new CRowList(this, IDL_PROBLEM_FILES, {{"Problem", 50}, {"File", 190}, {"Reason", 160}},
                               [this](size_t row, long column) { return ProblemCell(row, column); },
                               wxSize(-1, 45));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, IDL_DECODE, "&Decode in main dialog"), 0, wxRIGHT, small);
  buttons->Add(new wxButton(this, IDL_OPEN_FOLDER, "Open &folder"), 0, wxRIGHT, small);
  buttons->Add(new wxButton(this, IDL_SHOW_ON_MAP, "Show on &map"), 0, wxRIGHT, small);
  buttons->Add(new wxButton(this, IDL_OVERVIEW, "&Library map"), 0, wxRIGHT, small);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(library, 0, wxEXPAND | wxALL, gap);
  top->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
  top->Add(m_status, 0, wxEXPAND | wxALL, gap);
  top->Add(filters, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
  top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
  top->Add(new wxStaticText(this, wxID_ANY, "Problem files:"), 0, wxLEFT | wxTOP, gap);
  top->Add(m_problemList, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
  top->Add(buttons, 0, wxEXPAND | wxALL, gap);
  SetSizerAndFit(top);
  // Puts in "All areas" and selects it while the index is still empty, so the filter has a valid
  // selection before the first job ends.
  FillAreas();
}

// Goes from the visible row through m_rows to the row of the index, so both must come from the
// same job.
wxString CLibraryWindow::AirportCell(size_t row, long column) const {
  if (row >= m_rows.size()) return "";
  const library_model::AirportRow& airport = m_index.Rows()[m_rows[row]];
  switch (column) {
    case 0: return from_utf8(airport.ident);
    case 1: return from_utf8(airport.name);
    // An airport defined in two files and marked as conflicted reads "2 !".
    case 2: return wxString(std::to_string(airport.definitions.size()) + (airport.conflicted ? " !" : ""));
    case 3: return from_utf8(file_name_of(m_index.Shown(airport).definition.place.path));
    default: return from_utf8(library_model::findings_cell(airport));
  }
}

// The row indexes the problems directly, since the filter controls do not narrow this list.
wxString CLibraryWindow::ProblemCell(size_t row, long column) const {
  if (row >= m_index.Problems().size()) return "";
  const scenery_index::ProblemEntry& p = m_index.Problems()[row];
  switch (column) {
    case 0: return from_utf8(p.kind_name);
    // Shortened to the part under the library's folder; selecting the row puts the whole path in
    // the tooltip.
    case 1: return from_utf8(library_model::path_under(p.path, m_folder));
    default: return from_utf8(p.reason);
  }
}

void CLibraryWindow::ShowStatus(const wxString& text) { m_status->SetLabel(text); }

// Works out the buttons' state afresh from the job, the choice, the story and the index, so it has
// to be called after a change to any of them.
void CLibraryWindow::UpdateButtons() {
  const bool running = m_scan.Running();
  // Choosing is blocked during a job: SetChoice would save and show a library that StartScan then
  // refuses to read.
  for (int id : {IDL_SIMULATOR, IDL_FOLDERS}) FindWindow(id)->Enable(!running);
  FindWindow(IDL_SCAN)->Enable(!running && !m_choice.Empty());
  FindWindow(IDL_CANCEL_SCAN)->Enable(running);
  const bool story = m_airportStory.has_value();
  for (int id : {IDL_DECODE, IDL_OPEN_FOLDER, IDL_SHOW_ON_MAP}) FindWindow(id)->Enable(story);
  FindWindow(IDL_OVERVIEW)->Enable(!m_index.Rows().empty());
}

// m_folder follows the choice, as the lists shorten their paths by it. The choice is saved before
// the read, so it is kept even if the read fails; OnDone saves again once the database's path is
// known.
void CLibraryWindow::SetChoice(LibraryChoice choice) {
  m_choice = std::move(choice);
  m_folder = m_choice.Folder();
  m_choice.Save(m_profile);
  m_source->ChangeValue(m_choice.Describe());
  StartScan(false);
}

// The empty database name asks for the library's default one, and the path from the previous
// library is not carried over.
void CLibraryWindow::SetSceneryCfg(const wxString& path) { SetChoice({path, {}, ""}); }

// Clears the scenery.cfg, which would otherwise take precedence over the folders.
void CLibraryWindow::SetFolders(const std::vector<wxString>& folders) { SetChoice({"", folders, ""}); }

// Returns false and leaves the window as it was when nothing is chosen or a job runs. With `scan`
// false the job reads the database without looking through the files.
bool CLibraryWindow::StartScan(bool scan) {
  if (m_choice.Empty() || m_scan.Running()) return false;
  m_storyDb.reset();  // the scan writes; this window reads again once it has
  library_model::ScanJob job{m_choice.Inputs(), utf8(m_choice.database), scan};
  if (!m_scan.Start(std::move(job))) return false;
  m_gauge->SetValue(0);
  ShowStatus(scan ? "Scanning..." : "Reading the library's database...");
  UpdateButtons();
  return true;
}

void CLibraryWindow::CancelScan() {
  // Running() turns false just before the end event is queued, so a click in between finds nothing
  // left to cancel.
  if (!m_scan.Running()) return;
  // This only sets a flag; the window learns of the end through OnDone, which also puts the
  // buttons back.
  m_scan.Cancel();
  ShowStatus("Cancelling...");
}

void CLibraryWindow::OnProgress(wxThreadEvent& event) {
  const auto step = event.GetPayload<library_model::ScanStep>();
  // The gauge takes an int and needs a range of at least 1: a total of 0 becomes 1, and sizes
  // beyond INT32_MAX are capped. The range is set before the value, so the value is measured
  // against the new total.
  m_gauge->SetRange(static_cast<int>(std::clamp<size_t>(step.total, 1, INT32_MAX)));
  m_gauge->SetValue(static_cast<int>(std::min<size_t>(step.done, INT32_MAX)));
  const wxString done = "Scanning: " + std::to_string(step.done) + " of " + std::to_string(step.total) + " files";
  // With 12 of 340 files done in area "Addon" this reads "Scanning: 12 of 340 files - Addon";
  // without an area the dash is left out.
  ShowStatus(step.area.empty() ? done : done + " - " + from_utf8(step.area));
}

void CLibraryWindow::OnDone(wxThreadEvent& event) {
  auto outcome = event.GetPayload<library_model::ScanOutcome>();
  // Queuing this event was the last thing the thread did, so the wait is short.
  m_scan.Join();
  m_gauge->SetValue(0);
  // A failed or cancelled job leaves the index, the lists and m_database from the last good one in
  // place. The connection dropped at the start is reopened when a story is next asked for.
  if (!outcome.ok) {
    ShowStatus(outcome.cancelled ? wxString("Scan cancelled: the database is as it was.")
                                 : "Not read: " + from_utf8(outcome.error));
    UpdateButtons();
    return;
  }
  m_database = outcome.database;
  // Airports with errors and those with warnings arrive as two lists; the index takes them as one.
  std::vector<scenery_index::CheckedAirport> checked = std::move(outcome.checks.with_errors);
  checked.insert(checked.end(), outcome.checks.with_warnings.begin(), outcome.checks.with_warnings.end());
  // From here m_rows still holds row numbers of the old index, until ApplyFilter below replaces
  // them.
  m_index = library_model::CLibraryIndex(std::move(outcome.airports), std::move(outcome.problems), checked);
  // The story was read from the database before this job, so it goes, and with it the three
  // buttons that need one.
  m_airportStory.reset();
  m_definitions->Clear();
  m_story->Clear();
  // Before ApplyFilter, which reads the selected area through the ids filled here.
  FillAreas();
  ApplyFilter();
  m_problemList->SetRowCount(m_index.Problems().size());
  wxString status = std::to_string(m_index.Rows().size()) + " airports, " + std::to_string(m_index.ConflictCount()) +
                    " defined in more than one file, " + std::to_string(m_index.Problems().size()) +
                    " problem files.  Checks: " + std::to_string(m_index.ErrorCount()) + " with errors, " +
                    std::to_string(m_index.WarningCount()) + " with warnings only.";
  for (const std::string& note : outcome.notes) status += "  " + from_utf8(note);
  ShowStatus(status + "  Database: " + from_utf8(m_database));
  // Records the database the job really used, so the next opening reads the same one; the profile
  // is written only when the path differs.
  if (m_choice.database.empty() || utf8(m_choice.database) != m_database) {
    m_choice.database = from_utf8(m_database);
    m_choice.Save(m_profile);
  }
  UpdateButtons();
}

// Refills the areas and keeps the user's selection by id, because a scan can move an area to
// another position. An area that is gone falls back to "All areas".
void CLibraryWindow::FillAreas() {
  const int selected = m_area->GetSelection();
  // Entry 0 of the control is "All areas", so entry n stands for m_areaIds[n - 1]. No selection
  // (-1) counts as all areas too.
  const std::int64_t keep = selected > 0 ? m_areaIds[static_cast<size_t>(selected - 1)] : library_model::kEveryArea;
  m_area->Clear();
  m_areaIds.clear();
  m_area->Append("All areas");
  int select = 0;
  for (const library_model::AreaEntry& area : m_index.Areas()) {
    m_areaIds.push_back(area.id);
    m_area->Append(wxString(std::to_string(area.layer) + ": ") + from_utf8(library_model::path_under(area.title, m_folder)));
    // The size after push_back is the entry's position in the control: the third area is entry 3,
    // after "All areas" at 0.
    if (area.id == keep) select = static_cast<int>(m_areaIds.size());
  }
  m_area->SetSelection(select);
}

void CLibraryWindow::ApplyFilter() {
  library_model::LibraryFilter filter;
  filter.text = utf8(m_find->GetValue());
  filter.conflictsOnly = m_conflictsOnly->GetValue();
  filter.problemsOnly = m_problemsOnly->GetValue();
  const int area = m_area->GetSelection();
  // For "All areas" the filter keeps its default areaId.
  if (area > 0 && static_cast<size_t>(area) <= m_areaIds.size()) filter.areaId = m_areaIds[area - 1];
  // A control with nothing selected returns -1, which becomes 0, "All airports"; the clamp keeps
  // the cast within the three listed choices.
  filter.findings = static_cast<library_model::FindingsFilter>(std::clamp(m_checks->GetSelection(), 0, 2));
  // These are row numbers in m_index and not airports, so they are valid only for the index that
  // produced them.
  m_rows = m_index.Filter(filter);
  m_airportList->SetRowCount(m_rows.size());
}

// The story reads the database this window listed, read-only, opened
// once until the next scan.
scenery_index::Database* CLibraryWindow::StoryDatabase() {
  // Opened at the first request and then kept. A failed open leaves the pointer empty, so the next
  // request tries again, and callers must test the result for null.
  if (!m_storyDb && !m_database.empty()) {
    scenery_index::Database::Options options;
    options.read_only = true;
    std::string error;
    m_storyDb = scenery_index::Database::open(scenery_index::path_from_utf8(m_database), "", options, error);
    if (!m_storyDb) m_story->ChangeValue(from_utf8(error));
  }
  return m_storyDb.get();
}

void CLibraryWindow::SelectRow(size_t row) {
  // Cleared before anything is read, so a failed read leaves an empty pane and not the previous
  // airport's story.
  m_airportStory.reset();
  m_definitions->Clear();
  m_story->Clear();
  // While a job runs no story is read, since that would reopen the connection StartScan dropped
  // for the scan to write.
  if (row < m_rows.size() && !m_scan.Running()) {
    if (scenery_index::Database* db = StoryDatabase()) {
      try {
        m_airportStory = scenery_index::find_airport_story(*db, RowAt(row).ident);
      } catch (const scenery_index::DatabaseError& e) {
        m_story->ChangeValue(from_utf8(db->explain(e.code)));
      }
    }
  }
  if (m_airportStory) {
    int select = 0;
    for (const scenery_index::StoryDefinition& sd : m_airportStory->definitions) {
      // The count before Append is the position the entry is about to get. If no definition is in
      // effect, the first stays selected.
      if (sd.definition.in_effect) select = static_cast<int>(m_definitions->GetCount());
      m_definitions->Append((sd.definition.in_effect ? "* " : "   ") +
                            from_utf8(library_model::path_under(sd.definition.place.path, m_folder)));
    }
    if (m_definitions->GetCount() > 0) m_definitions->SetSelection(select);
    // A copy, because show_story_under shortens the paths for display, while GetSelectedFile needs
    // the whole paths kept in m_airportStory.
    scenery_index::AirportStory shown = *m_airportStory;
    library_model::show_story_under(shown, m_folder);
    std::ostringstream text;
    scenery_index::write_story_text(shown, text);
    m_story->ChangeValue(from_utf8(text.str()));
  }
  // SetSelection sends no event, so the tooltip is updated here and not through OnDefinition.
  ShowWholePath();
  UpdateButtons();
}

// The definitions show their paths under the library's folder; the one
// chosen has its whole path in the tooltip.
void CLibraryWindow::ShowWholePath() { m_definitions->SetToolTip(GetSelectedFile()); }

// The list's position is used as an index into the story's definitions, so SelectRow must append
// them in story order. With no story or no selection the result is empty, and callers test for
// that.
wxString CLibraryWindow::GetSelectedFile() const {
  const int selected = m_definitions->GetSelection();
  if (!m_airportStory || selected < 0 || static_cast<size_t>(selected) >= m_airportStory->definitions.size())
    return "";
  return from_utf8(m_airportStory->definitions[static_cast<size_t>(selected)].definition.place.path);
}

void CLibraryWindow::DecodeInMainDialog() {
  const wxString file = GetSelectedFile();
  // Without a target set by the owner the request does nothing and the window stays open.
  if (file.empty() || !m_decodeTarget) return;
  m_decodeTarget(file);
  // A modal window would keep the main dialog blocked, so it ends itself once the file is handed
  // over; EndModal may be called only while modal.
  if (IsModal()) EndModal(wxID_OK);
}

void CLibraryWindow::OpenFolder() {
  const wxString file = GetSelectedFile();
  // Opens the folder that holds the selected definition's file.
  if (!file.empty()) LaunchFolder(wxFileName(file).GetPath());
}

// The merged airport as the scan stored it, with its findings; an airport
// no active area shows has only its definitions' runways.
void CLibraryWindow::ShowOnMap() {
  if (!m_airportStory) return;
  LibraryMap shown{{}, "Map - " + from_utf8(m_airportStory->ident), std::nullopt, ""};
  // Stays empty when the database cannot be opened, the read fails or no merged airport is stored;
  // the story's runways are then drawn instead.
  std::optional<library_model::MergedMap> merged;
  if (scenery_index::Database* db = StoryDatabase()) {
    try {
      wxBusyCursor busy;
      merged = library_model::read_merged_map(*db, m_airportStory->ident);
    } catch (const scenery_index::DatabaseError& e) {
      // The error goes to the status line, and the map from the story in memory still opens.
      ShowStatus("Not read: " + from_utf8(db->explain(e.code)));
    }
  }
  if (!merged) {
    shown.scene = library_model::build_story_scene(*m_airportStory);
  } else {
    shown.scene = library_model::build_merged_scene(*merged, *m_airportStory, m_folder);
    // Uses the projection of the scene just built, so the findings land on the same plane as its
    // shapes; the scene must therefore come first.
    shown.findings = library_model::merged_findings(*merged, shown.scene.projection, m_folder);
    shown.summary = from_utf8(map::findings_summary(*shown.findings, 1));
  }
  ShowMap(std::move(shown));
}

void CLibraryWindow::ShowOverview() {
  if (m_index.Rows().empty()) return;
  wxBusyCursor busy;
  std::set<std::string> withErrors;
  // Airports with warnings alone are not collected. The idents are put in upper case because
  // build_overview_scene looks them up that way.
  for (const library_model::AirportRow& row : m_index.Rows())
    if (row.errors > 0) withErrors.insert(library_model::ascii_upper(row.ident));
  ShowMap({library_model::build_overview_scene(m_index.Definitions(), withErrors), "Map - scenery library",
           std::nullopt, ""});
}

bool CLibraryWindow::ChooseFolders(const wxString& message, bool several, std::vector<wxString>& folders) {
  // GetPaths belongs to a dialog opened with wxDD_MULTIPLE and GetPath to one without, so the
  // branch below must follow the same flag.
  wxDirDialog dialog(this, message, "", wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST | (several ? wxDD_MULTIPLE : 0));
  // Cancelling leaves `folders` untouched.
  if (dialog.ShowModal() != wxID_OK) return false;
  wxArrayString paths;
  if (several) dialog.GetPaths(paths);
  else paths.Add(dialog.GetPath());
  folders.assign(paths.begin(), paths.end());
  return !folders.empty();
}

// The folder is handed to the system as one argument, never through a shell.
void CLibraryWindow::LaunchFolder(const wxString& folder) { wxLaunchDefaultApplication(folder); }

void CLibraryWindow::ShowMap(LibraryMap shown) {
  // The map window lives on the stack, which works because ShowModal returns only after the user
  // has closed it. Its scene is moved out of `shown`, so nothing may read shown.scene afterwards.
  CMapWindow map(this, std::move(shown.scene), shown.title);
  if (shown.findings) map.ShowFindings(std::move(*shown.findings), shown.summary);
  map.ShowAirport(0);
  map.ShowModal();
}

void CLibraryWindow::OnSimulator(wxCommandEvent&) {
  std::vector<wxString> folders;
  if (!ChooseFolders("The simulator's folder (where scenery.cfg lies)", false, folders)) return;
  // The name is matched without regard to case, so "Scenery.CFG" is found on a file system that
  // tells cases apart.
  const auto cfg = scenery_index::find_case_insensitive(file_path(folders.front()), {"scenery.cfg"});
  // The current library stays chosen when the folder has no scenery.cfg.
  if (!cfg) {
    ShowStatus("No scenery.cfg in " + folders.front());
    return;
  }
  SetSceneryCfg(from_utf8(scenery_index::utf8_of(*cfg)));
}

void CLibraryWindow::OnFolders(wxCommandEvent&) {
  std::vector<wxString> folders;
  if (ChooseFolders("Folders of scenery (the first the lowest layer)", true, folders)) SetFolders(folders);
}

// Unlike the reads that the constructor and SetChoice start, this brings the database up to date
// first.
void CLibraryWindow::OnScan(wxCommandEvent&) { StartScan(true); }

void CLibraryWindow::OnCancelScan(wxCommandEvent&) { CancelScan(); }

// Runs at every keystroke in the search box as well as for the check boxes and choices.
void CLibraryWindow::OnFilter(wxCommandEvent&) { ApplyFilter(); }

void CLibraryWindow::OnAirport(wxListEvent& event) {
  // The index is -1 when the event names no row, and the cast would turn that into a huge number.
  if (event.GetIndex() >= 0) SelectRow(static_cast<size_t>(event.GetIndex()));
}

void CLibraryWindow::OnDefinition(wxCommandEvent&) { ShowWholePath(); }

void CLibraryWindow::OnProblem(wxListEvent& event) {
  const long row = event.GetIndex();
  // The list may still report a row from before a new index arrived, so it is checked against the
  // current problems.
  if (row >= 0 && static_cast<size_t>(row) < m_index.Problems().size())
    m_problemList->SetToolTip(from_utf8(m_index.Problems()[static_cast<size_t>(row)].path));
}

void CLibraryWindow::OnDecode(wxCommandEvent&) { DecodeInMainDialog(); }

void CLibraryWindow::OnOpenFolder(wxCommandEvent&) { OpenFolder(); }

void CLibraryWindow::OnShowOnMap(wxCommandEvent&) { ShowOnMap(); }

void CLibraryWindow::OnOverview(wxCommandEvent&) { ShowOverview(); }

// Closing stops a scan that runs; the database stays as it was.
void CLibraryWindow::OnClose(wxCommandEvent& event) {
  // Only asks the job to stop; the destructor waits for its thread. Escape and the title bar's
  // close box arrive here too, as wxDialog turns them into wxID_CANCEL.
  m_scan.Cancel();
  // Passes the event on to wxDialog, whose own handler closes the window.
  event.Skip();
}
