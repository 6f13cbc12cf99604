/*
 * Shows the airports of one document, or of a ready-made scene, as a map that can be zoomed,
 * searched, checked and saved. The scene is built once, before the controls, and the canvas and
 * the airport list then hold references into it instead of copies. Wheel, list and button actions
 * change the one view kept in the canvas and then ask for a repaint, which draws the scene through
 * that view with the marked finding. Saving runs the same painting routine on an SVG or bitmap
 * device, so the file shows what the window shows.
 */
#include "quillet/map/map_window.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "quillet/map/map_painter.h"
#include "quillet/numeric_value.h"

namespace {


// One wheel notch zooms by this factor.
constexpr double WheelZoom = 1.25;
// A finding is shown with at least this many metres around it.
constexpr double FindingSurround = 150;

// Builds the note that ShowPosition appends to the position. A broken document with three skipped
// elements gives "Not well-formed (...): drawn as far as read; 3 elements skipped". With nothing
// to report the text stays empty, and ShowPosition tests for that.
std::string skipped_summary(const map::Scene& scene, const fsdata::Document& document) {
  std::string text;
  if (!document.wellFormed) text = "Not well-formed (" + document.parseError + "): drawn as far as read";
  if (scene.skipped > 0) {
    if (!text.empty()) text += "; ";
    text += std::to_string(scene.skipped) + (scene.skipped == 1 ? " element" : " elements") + " skipped";
  }
  return text;
}

}  // namespace

std::filesystem::path file_path(const wxString& text) {
#ifdef _WIN32
  // Paths are wide on Windows, so the text goes in as wide characters; narrow bytes would be read
  // in the system code page and spoil names outside it.
  return std::filesystem::path(text.ToStdWstring());
#else
  return std::filesystem::path(std::string(text.utf8_str()));
#endif
}

// The drawing area: paints from the scene held in memory, zooms with the
// wheel around the pointer and pans with a drag.
class CMapCanvas : public wxWindow {
 public:
  CMapCanvas(CMapWindow* owner, const map::Scene& scene)
      : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxSize(720, 520), wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE),
        m_owner(owner),
        m_scene(scene) {
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also keeps the background from
    // being erased before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMapCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CMapCanvas::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CMapCanvas::OnWheel, this);
    Bind(wxEVT_LEFT_DOWN, &CMapCanvas::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMapCanvas::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CMapCanvas::OnMotion, this);
    // wxWidgets expects a window that captures the mouse to handle this event. The capture is
    // already gone here, so only the drag ends and ReleaseMouse must not be called.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    const wxSize size = GetClientSize();
    m_view.SetSize(size.x, size.y);
  }

  map::CMapView& View() { return m_view; }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    paint_map(dc, m_scene, m_view, m_owner->GetMarkedFinding());
  }

  void OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    m_view.SetSize(size.x, size.y);
    Refresh();
    event.Skip();
  }

  void OnWheel(wxMouseEvent& event) {
    // The fallback keeps the division below from dividing by zero when an event carries no wheel
    // delta.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const double notches = static_cast<double>(event.GetWheelRotation()) / delta;
    // A rotation of 240 with a delta of 120 is two notches, so the factor is 1.25 * 1.25 = 1.5625;
    // turning back gives the inverse. The clamp holds one event between about 0.107 and 9.31.
    m_owner->ZoomAt(std::pow(WheelZoom, std::clamp(notches, -10.0, 10.0)), event.GetPosition());
  }

  void OnLeftDown(wxMouseEvent& event) {
    m_dragging = true;
    m_last = event.GetPosition();
    // Capture keeps the motion and button-up events coming when the drag leaves the canvas. It is
    // taken once and released once, hence the HasCapture tests here and in OnLeftUp.
    if (!HasCapture()) CaptureMouse();
  }

  void OnLeftUp(wxMouseEvent&) {
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
  }

  void OnMotion(wxMouseEvent& event) {
    const wxPoint at = event.GetPosition();
    if (m_dragging && event.LeftIsDown()) {
      m_view.Pan(at.x - m_last.x, at.y - m_last.y);
      // Pan gets the step since the last event, not since the button went down: a pointer at 100,
      // 110 and 115 pans by 10 and then by 5.
      m_last = at;
      Refresh();
    }
    m_owner->ShowPosition(at);
  }

  CMapWindow* m_owner;
  // Refers to the window's m_scene, which is filled before CreateControls makes the canvas.
  const map::Scene& m_scene;
  map::CMapView m_view;
  bool m_dragging = false;
  wxPoint m_last;
};

// Keeps a reference to the airports, so the vector has to outlive the list and stay unchanged
// while rows point into it. The empty filter at the end fills the rows with all airports.
CAirportList::CAirportList(wxWindow* parent, wxWindowID id, const std::vector<map::AirportView>& airports)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(230, -1),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_NO_HEADER),
      m_airports(airports) {
  AppendColumn("Airport", wxLIST_FORMAT_LEFT, 400);
  SetFilter("");
}

// Fills m_rows with the indices of the matching airports in document order. If only airports 1 and
// 3 match, m_rows is {1, 3} and row 1 shows airport 3. The search runs over the displayed text,
// ident and name together.
void CAirportList::SetFilter(const wxString& text) {
  const wxString wanted = text.Lower();
  m_rows.clear();
  for (size_t i = 0; i < m_airports.size(); ++i)
    if (wanted.empty() || GetRowTextOf(i).Lower().Contains(wanted)) m_rows.push_back(i);
  // A virtual list stores no texts: it learns the count here and asks OnGetItemText for what it
  // paints. Refresh is needed as well, since the same count can now stand for other airports.
  SetItemCount(static_cast<long>(m_rows.size()));
  Refresh();
}

wxString CAirportList::GetRowTextOf(size_t airport) const {
  return wxString::FromUTF8(m_airports[airport].ident + "  " + m_airports[airport].name);
}

wxString CAirportList::GetRowText(size_t row) const { return row < m_rows.size() ? GetRowTextOf(m_rows[row]) : ""; }

// Rows outside the filtered range give an empty text, the upper end being checked in GetRowText.
wxString CAirportList::OnGetItemText(long item, long) const {
  return item >= 0 ? GetRowText(static_cast<size_t>(item)) : wxString();
}

// Picks in the findings list are not routed here; they arrive through the callback given to
// CFindingList in CreateControls.
wxBEGIN_EVENT_TABLE(CMapWindow, wxDialog)
  EVT_LIST_ITEM_SELECTED(IDM_AIRPORTS, CMapWindow::OnAirport)
  EVT_TEXT(IDM_FILTER, CMapWindow::OnFilter)
  EVT_BUTTON(IDM_FIT_ALL, CMapWindow::OnFitAll)
  EVT_BUTTON(IDM_SAVE_SVG, CMapWindow::OnSaveSvg)
  EVT_BUTTON(IDM_SAVE_PNG, CMapWindow::OnSavePng)
  EVT_BUTTON(IDM_CHECK, CMapWindow::OnCheck)
wxEND_EVENT_TABLE()

CMapWindow::CMapWindow(wxWindow* parent, const wxString& xmlPath)
    : wxDialog(parent, wxID_ANY, "Map - " + wxFileName(xmlPath).GetFullName(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_name(xmlPath) {
  {
    // The busy cursor lasts for this block, which does the slow reading and building. Scene,
    // document and summary must all be set before CreateControls, which uses them.
    wxBusyCursor busy;
    m_document = fsdata::read_document(file_path(xmlPath));
    m_scene = map::build_scene(*m_document);
    m_summary = skipped_summary(m_scene, *m_document);
  }
  CreateControls();
}

CMapWindow::CMapWindow(wxWindow* parent, map::Scene scene, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_scene(std::move(scene)),
      m_name(title) {
  // m_document and m_summary stay empty on this path, so there is no Check button, RunChecks
  // returns false and the status line shows the position alone.
  CreateControls();
}

void CMapWindow::CreateControls() {
  m_filter = new wxTextCtrl(this, IDM_FILTER, "", wxDefaultPosition, wxSize(230, -1));
  m_filter->SetHint("Find an airport");
  m_airports = new CAirportList(this, IDM_AIRPORTS, m_scene.airports);
  m_findings = new CFindingList(this, IDM_FINDINGS, [this](size_t row) { ShowFinding(row); });
  // Hidden before the sizer is fitted, so the window reserves no room for the list until
  // ShowFindings brings it up.
  m_findings->Hide();

  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  bar->Add(m_filter, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  bar->AddStretchSpacer();
  if (m_document) bar->Add(new wxButton(this, IDM_CHECK, "Chec&k"), 0, wxRIGHT, 4);
  bar->Add(new wxButton(this, IDM_FIT_ALL, "&Fit all"), 0, wxRIGHT, 4);
  bar->Add(new wxButton(this, IDM_SAVE_SVG, "Save &SVG..."), 0, wxRIGHT, 4);
  bar->Add(new wxButton(this, IDM_SAVE_PNG, "Save &PNG..."), 0, wxRIGHT, 4);
  // With wxID_CANCEL, wxDialog itself closes the window for this button and for Escape.
  bar->Add(new wxButton(this, wxID_CANCEL, "&Close"), 0);

  m_canvas = new CMapCanvas(this, m_scene);
  m_status = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(m_summary), wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE);
  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  middle->Add(m_airports, 0, wxEXPAND | wxRIGHT, 6);
  middle->Add(m_canvas, 1, wxEXPAND);
  middle->Add(m_findings, 0, wxEXPAND | wxLEFT, 6);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(bar, 0, wxEXPAND | wxALL, 6);
  top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
  top->Add(m_status, 0, wxEXPAND | wxALL, 6);
  SetSizerAndFit(top);
  Layout();
  // The canvas measured itself in its constructor, before the layout. The view takes the laid-out
  // size here, ahead of FitAll, so that the first fit works from the real drawing area.
  const wxSize size = m_canvas->GetClientSize();
  m_canvas->View().SetSize(size.x, size.y);
  FitAll();
  CentreOnParent();
}

map::CMapView& CMapWindow::GetView() { return m_canvas->View(); }

// The mark is a row number, checked against the list before use. The pointer leads into the list's
// findings, so fetch it anew for each paint and don't keep it across ShowFindings.
const map::FindingView* CMapWindow::GetMarkedFinding() const {
  return m_marked && *m_marked < m_findings->GetRowCount() ? &m_findings->GetFindings()[*m_marked] : nullptr;
}

bool CMapWindow::RunChecks() {
  if (!m_document) return false;
  std::vector<map::FindingView> findings;
  {
    wxBusyCursor busy;
    findings = map::check_document(*m_document, m_scene.projection, std::string(wxFileName(m_name).GetFullName().utf8_str()));
  }
  // The summary has to be made before the next line moves the findings away.
  const std::string summary = map::findings_summary(findings, m_document->airports.size());
  ShowFindings(std::move(findings), wxString::FromUTF8(summary));
  return true;
}

// The list appears beside the map the first time; the window widens by
// its width, as far as the screen has room, unless it fills the screen.
void CMapWindow::ShowFindings(std::vector<map::FindingView> findings, const wxString& summary) {
  // The old row number would mark an unrelated finding in the new list, so it is dropped first.
  m_marked.reset();
  m_findings->SetFindings(std::move(findings), summary);
  if (!m_findings->IsShown()) {
    m_findings->Show();
    if (!IsMaximized()) Widen(m_findings->GetBestSize().x + FromDIP(6));
  }
  Layout();
  RedrawMap();
}

// The width is cut to the screen's usable area, then the window moves left as far as needed. On an
// area from 0 to 1920, a window at 1200 that grows from 700 to 946 pixels moves to 1920 - 946 =
// 974.
void CMapWindow::Widen(int by) {
  wxRect rect = GetRect();
  rect.width += by;
  const int display = wxDisplay::GetFromWindow(this);
  if (display != wxNOT_FOUND) {
    const wxRect room = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    rect.width = std::min(rect.width, room.width);
    rect.x = std::max(room.x, std::min(rect.x, room.GetRight() + 1 - rect.width));
  }
  SetSize(rect);
}

// The view is fitted to the finding's elements, with the finding's
// position in the middle.
void CMapWindow::ShowFinding(size_t row) {
  if (row >= m_findings->GetRowCount()) return;
  m_marked = row;
  const map::FindingView& f = m_findings->GetFindings()[row];
  // The larger distance is used on both sides, which keeps the position in the middle. With at.x
  // 1000 and a box from 700 to 1100, the distances are 100 and 300, so halfX is 300 and the view
  // covers 700 to 1300.
  const double halfX = std::max({FindingSurround, f.box.maxX - f.at.x, f.at.x - f.box.minX});
  const double halfY = std::max({FindingSurround, f.box.maxY - f.at.y, f.at.y - f.box.minY});
  GetView().Fit(map::Box{f.at.x - halfX, f.at.y - halfY, f.at.x + halfX, f.at.y + halfY}, 40);
  RedrawMap();
}

void CMapWindow::RedrawMap() { m_canvas->Refresh(); }

void CMapWindow::FitAll() {
  GetView().Fit(m_scene.extent);
  RedrawMap();
}

// Takes the airport's index in the scene, not its row in the filtered list; an index out of range
// leaves the view alone.
void CMapWindow::ShowAirport(size_t index) {
  if (index >= m_scene.airports.size()) return;
  GetView().Fit(m_scene.airports[index].extent, 40);
  RedrawMap();
}

void CMapWindow::ZoomAt(double factor, wxPoint at) {
  GetView().Zoom(factor, {static_cast<double>(at.x), static_cast<double>(at.y)});
  RedrawMap();
}

// The latitude and longitude in the main dialog's notation: decimal
// degrees with three decimals.
void CMapWindow::ShowPosition(wxPoint at) {
  // Goes back the way the map was drawn: from canvas pixels to the plane, then through the scene's
  // projection to degrees.
  const map::Vec2 plane = GetView().ToPlane({static_cast<double>(at.x), static_cast<double>(at.y)});
  const map::GeoPoint geo = m_scene.projection.Unproject(plane);
  std::string text = "Latitude " + format_fixed(geo.lat, 3) + "  Longitude " + format_fixed(geo.lon, 3);
  if (!m_summary.empty()) text += "    " + m_summary;
  m_status->SetLabel(wxString::FromUTF8(text));
}

// The event carries a row of the filtered list, which AirportOf turns into an airport index.
// AirportOf does no range check, so it is done here.
void CMapWindow::OnAirport(wxListEvent& event) {
  if (event.GetIndex() >= 0 && static_cast<size_t>(event.GetIndex()) < m_airports->GetRowCount())
    ShowAirport(m_airports->AirportOf(static_cast<size_t>(event.GetIndex())));
}

void CMapWindow::OnFilter(wxCommandEvent&) { m_airports->SetFilter(m_filter->GetValue()); }

void CMapWindow::OnFitAll(wxCommandEvent&) { FitAll(); }

void CMapWindow::OnCheck(wxCommandEvent&) { RunChecks(); }

// Proposes the name without folder and old extension, so "field.xml" becomes "field.svg". The path
// is written only when the user confirms.
bool CMapWindow::ChooseSavePath(const wxString& wildcard, const wxString& extension, wxString& path) {
  wxFileDialog dialog(this, "Save the map", "", wxFileName(m_name).GetName() + extension,
                      wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  path = dialog.GetPath();
  return true;
}

void CMapWindow::OnSaveSvg(wxCommandEvent&) {
  wxString path;
  if (ChooseSavePath("SVG files (*.svg)|*.svg", ".svg", path)) SaveSvg(path);
}

void CMapWindow::OnSavePng(wxCommandEvent&) {
  wxString path;
  if (ChooseSavePath("PNG files (*.png)|*.png", ".png", path)) SavePng(path);
}

bool CMapWindow::SaveSvg(const wxString& path) {
  const map::CMapView& view = GetView();
  bool ok = false;
  {
    wxSVGFileDC dc(path, view.Width(), view.Height(), 72.0, "Map");
    ok = dc.IsOk();
    if (ok) paint_map(dc, m_scene, view, GetMarkedFinding());
  }
  // The file is complete once the DC is gone.
  std::error_code error;
  // On failure file_size returns the largest value, not 0, so the error code is tested too, after
  // the call that sets it.
  if (!ok || std::filesystem::file_size(file_path(path), error) == 0 || error) {
    wxMessageBox("Cannot write " + path, "Map", wxOK | wxICON_ERROR, this);
    return false;
  }
  return true;
}

// The view is drawn into a bitmap and written by wxWidgets' PNG handler
// (libpng, compressed), registered the first time a PNG is saved. wxWidgets'
// own complaint is held back: the one message is ours.
bool CMapWindow::SavePng(const wxString& path) {
  const map::CMapView& view = GetView();
  wxBitmap bitmap(view.Width(), view.Height(), 24);
  {
    // The DC must be gone before the bitmap is converted, because a bitmap still selected into a
    // DC is not free for other use.
    wxMemoryDC dc(bitmap);
    paint_map(dc, m_scene, view, GetMarkedFinding());
  }
  // wxImage takes ownership of the handler; the lookup keeps a second save from adding another.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  bool saved = false;
  {
    wxLogNull quiet;
    saved = bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
  }
  if (!saved) {
    wxMessageBox("Cannot write " + path, "Map", wxOK | wxICON_ERROR, this);
    return false;
  }
  return true;
}
