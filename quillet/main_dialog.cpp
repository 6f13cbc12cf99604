/*
 * Builds a dialog from a table of controls and turns their state into a decoder run. The
 * constructor only creates the controls; the init event then sets the numeric ranges, loads the
 * stored settings and sets the focus, in that order. Go asks for an output file and passes it with
 * the input name to RunDecoder, which copies the switches and the circle into a request for the
 * output window. The profile joins one run of the program to the next: the folders last browsed
 * are written as soon as a file is chosen, the fields when the Cancel command closes the dialog.
 */
#include "quillet/main_dialog.h"

#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/stdpaths.h>

#include "quillet/app_icon.h"
#include "quillet/command_line.h"
#ifdef QUILLET_LIBRARY
#include "quillet/library_window/library_window.h"
#endif
#include "quillet/control_ids.h"
#include "quillet/output_dialog.h"
#include "quillet/settings.h"

namespace {

// One control of the dialog, in dialog units; the order of the table is the
// tab order.
enum class Kind { Button, Static, Edit, Numeric, Group, Check };

// The text is used for every kind but Numeric, whose field is created without one.
struct ControlTemplate {
  int id;
  Kind kind;
  const char* text;
  int x, y, width, height;
};

// CreateControls keeps one pointer for the Edit kind, so a second Edit row would take over
// m_inFile. Handlers find check boxes by id, so each Check row needs an id of its own.
constexpr ControlTemplate MainControls[] = {
    {IDC_GO, Kind::Button, "&Go!", 58, 222, 50, 14},
    {wxID_CANCEL, Kind::Button, "Cancel", 116, 222, 50, 14},
    {wxID_STATIC, Kind::Static, "Input file", 7, 7, 193, 8},
    {IDC_INFILE, Kind::Edit, "", 7, 16, 183, 14},
    {IDC_BROWSE, Kind::Button, "...", 195, 16, 21, 14},
    {wxID_STATIC, Kind::Group, "Flags", 7, 46, 209, 78},
    {IDC_TERSE, Kind::Check, "Do not &print verbose informations", 15, 60, 193, 10},
    {IDC_FEET, Kind::Check, "&Altitudes in feet", 15, 75, 193, 10},
    {IDC_MILES, Kind::Check, "&Distance in miles", 15, 90, 193, 10},
    {IDC_LATLON, Kind::Check, "&Latitudes/longitudes as DD/MM/SS", 15, 105, 193, 10},
    {wxID_STATIC, Kind::Group, "Partial decode", 7, 132, 209, 81},
    {IDC_PARTIAL, Kind::Check, "Allo&w partial decode", 15, 142, 193, 10},
    {IDC_CENTER_LAT, Kind::Numeric, "", 15, 166, 79, 14},
    {IDC_CENTER_LON, Kind::Numeric, "", 129, 166, 79, 14},
    {IDC_RADIUS, Kind::Numeric, "", 15, 193, 79, 14},
    {wxID_STATIC, Kind::Static, "Center latitude", 15, 157, 80, 8},
    {wxID_STATIC, Kind::Static, "Center longitude", 129, 157, 79, 8},
    {wxID_STATIC, Kind::Static, "Center radius", 15, 184, 80, 8},
};

// In dialog units, with a margin of 7 at the right and bottom: the flags group ends at 7 + 209 =
// 216 and the buttons at 222 + 14 = 236.
constexpr int MainWidth = 223, MainHeight = 243;

#ifdef QUILLET_LIBRARY
// "Library..." beside Cancel, after the template's controls in tab order.
constexpr ControlTemplate LibraryButton = {IDC_LIBRARY, Kind::Button, "Li&brary...", 172, 222, 44, 14};
#endif

// Pairs of description and pattern, separated by bars, as wxFileDialog expects them.
const char* const BglFilter = "BGL Files (*.bgl)|*.bgl|All files (*.*)|*.*";
const char* const XmlFilter = "XML Files (*.xml)|*.xml|All files (*.*)|*.*";

// Returns a copy, because the buffer from utf8_str() lives only until the end of the expression.
std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

wxString DefaultDecoderPath() {
#ifdef __WINDOWS__
  const char* name = "vexor.exe";
#else
  const char* name = "vexor";
#endif
  return wxString::FromUTF8(decoder_path(utf8(wxStandardPaths::Get().GetExecutablePath()), name));
}

// The Cancel id also receives Esc and the close box, so one handler covers all three. The char
// hook sees a key before the focused control does. The library entry stays in builds without
// QUILLET_LIBRARY, where no button sends it.
wxBEGIN_EVENT_TABLE(CMainDialog, wxDialog)
  EVT_INIT_DIALOG(CMainDialog::OnInitDialog)
  EVT_BUTTON(IDC_GO, CMainDialog::OnGo)
  EVT_BUTTON(IDC_BROWSE, CMainDialog::OnBrowse)
  EVT_CHECKBOX(IDC_PARTIAL, CMainDialog::OnPartial)
  EVT_BUTTON(wxID_CANCEL, CMainDialog::OnCancel)
  EVT_BUTTON(IDC_LIBRARY, CMainDialog::OnLibrary)
  EVT_CHAR_HOOK(CMainDialog::OnCharHook)
wxEND_EVENT_TABLE()

CMainDialog::CMainDialog(wxWindow* parent, CProfile profile)
    : wxDialog(parent, wxID_ANY, "Vexor", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxDIALOG_NO_PARENT),
      m_profile(std::move(profile)),
      m_decoderPath(DefaultDecoderPath()) {
#ifdef __WINDOWS__
  // Must come before CreateControls: dialog units are converted with the dialog's font, so a later
  // change would leave positions and sizes computed for another font.
  SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "MS Sans Serif"));
#endif
  SetIcons(MakeAppIcons());
  CreateControls();
  SetClientSize(ConvertDialogToPixels(wxSize(MainWidth, MainHeight)));
  Centre();
}

void CMainDialog::CreateControls() {
  for (const ControlTemplate& c : MainControls) {
    const wxPoint pos = ConvertDialogToPixels(wxPoint(c.x, c.y));
    const wxSize size = ConvertDialogToPixels(wxSize(c.width, c.height));
    switch (c.kind) {
      case Kind::Button: {
        auto* button = new wxButton(this, c.id, c.text, pos, size);
        if (c.id == IDC_GO) m_go = button;
        break;
      }
      case Kind::Static:
        // Without wxST_NO_AUTORESIZE the label would shrink or grow to its text instead of keeping
        // the size from the table.
        new wxStaticText(this, c.id, c.text, pos, size, wxALIGN_LEFT | wxST_NO_AUTORESIZE);
        break;
      case Kind::Edit:
        m_inFile = new wxTextCtrl(this, c.id, c.text, pos, size, wxBORDER_SUNKEN);
        break;
      case Kind::Numeric: {
        auto* field = new CNumericEdit(this, c.id, pos, size);
        // Latitude is the fallback, so a further Numeric row needs a branch of its own or it would
        // replace m_latitude.
        if (c.id == IDC_RADIUS) m_radius = field;
        else if (c.id == IDC_CENTER_LON) m_longitude = field;
        else m_latitude = field;
        break;
      }
      case Kind::Group:
        new wxStaticBox(this, c.id, c.text, pos, size);
        break;
      case Kind::Check:
        new wxCheckBox(this, c.id, c.text, pos, size);
        break;
    }
  }
#ifdef QUILLET_LIBRARY
  const ControlTemplate& b = LibraryButton;
  new wxButton(this, b.id, b.text, ConvertDialogToPixels(wxPoint(b.x, b.y)),
               ConvertDialogToPixels(wxSize(b.width, b.height)));
#endif
}

// The cast is unchecked: the id must belong to a Check row of the table, and the controls must
// already exist.
wxCheckBox* CMainDialog::Check(int id) const {
  return static_cast<wxCheckBox*>(FindWindow(id));
}

// Latitude and longitude get their initial value here; the radius text
// comes only from the settings.
void CMainDialog::ConfigureNumericFields() {
  m_latitude->SetMode(NumericFloat);
  m_latitude->SetMaximum(90.0);
  m_latitude->SetMinimum(-90.0);
  m_latitude->SetStep(0.1);
  m_latitude->SetPageStep(1.0);
  m_latitude->SetDecimals(3);
  m_latitude->SetValue(0.0);

  m_longitude->SetMode(NumericFloat);
  m_longitude->SetMaximum(180.0);
  m_longitude->SetMinimum(-180.0);
  m_longitude->SetStep(0.1);
  m_longitude->SetPageStep(1.0);
  m_longitude->SetDecimals(3);
  m_longitude->SetValue(0.0);

  // The range has to be in place before LoadSettings, which relies on it to limit the stored
  // radius.
  m_radius->SetMode(NumericInteger);
  m_radius->SetMaximum(150.0);
  m_radius->SetMinimum(0.0);
  m_radius->SetStep(1.0);
  m_radius->SetPageStep(10.0);
}

void CMainDialog::OnInitDialog(wxInitDialogEvent& event) {
  // Skip lets wxDialog do its own initialisation as well.
  event.Skip();
  ConfigureNumericFields();
  LoadSettings();
  m_go->SetFocus();
}

// Keys are read in this order and applied at once; missing keys take their
// defaults.
void CMainDialog::LoadSettings() {
  using namespace ProfileKey;
  Check(IDC_LATLON)->SetValue(m_profile.GetInt(Section, LatLon, 0) != 0);
  Check(IDC_MILES)->SetValue(m_profile.GetInt(Section, Miles, 0) != 0);
  Check(IDC_FEET)->SetValue(m_profile.GetInt(Section, Feet, 0) != 0);
  Check(IDC_TERSE)->SetValue(m_profile.GetInt(Section, Terse, 0) != 0);
  // ChangeValue, unlike SetValue, sends no text event.
  m_inFile->ChangeValue(m_profile.GetString(Section, InFile, wxEmptyString));
  // The radius is read as an unsigned 32-bit number, so the field limits it.
  m_radius->SetValue(static_cast<double>(static_cast<uint32_t>(m_profile.GetInt(Section, Radius, 0))));
  m_latitude->SetValue(scan_float(utf8(m_profile.GetString(Section, CenterLat, "0.0"))));
  m_longitude->SetValue(scan_float(utf8(m_profile.GetString(Section, CenterLon, "0.0"))));
  const bool partial = m_profile.GetInt(Section, PartialDecode, 0) != 0;
  Check(IDC_PARTIAL)->SetValue(partial);
  // Setting a check box from code sends no event, so OnPartial does not run and the fields must be
  // enabled or disabled here.
  EnablePartialFields(partial);
}

// The fields are saved as they read now, before a freshly typed value has
// been limited.
void CMainDialog::SaveSettings() {
  using namespace ProfileKey;
  m_profile.WriteInt(Section, LatLon, Check(IDC_LATLON)->GetValue());
  m_profile.WriteInt(Section, Miles, Check(IDC_MILES)->GetValue());
  m_profile.WriteInt(Section, Feet, Check(IDC_FEET)->GetValue());
  m_profile.WriteInt(Section, Terse, Check(IDC_TERSE)->GetValue());
  m_profile.WriteString(Section, InFile, m_inFile->GetValue());
  // The coordinates are stored as text, which LoadSettings turns back into numbers with
  // scan_float; the radius is stored as an integer.
  m_profile.WriteString(Section, CenterLat, wxString::FromUTF8(profile_float_text(m_latitude->GetValue())));
  m_profile.WriteString(Section, CenterLon, wxString::FromUTF8(profile_float_text(m_longitude->GetValue())));
  m_profile.WriteInt(Section, Radius, truncate_to_int32(m_radius->GetValue()));
  m_profile.WriteInt(Section, PartialDecode, Check(IDC_PARTIAL)->GetValue());
}

// The labels stay enabled.
void CMainDialog::EnablePartialFields(bool enable) {
  m_radius->Enable(enable);
  m_latitude->Enable(enable);
  m_longitude->Enable(enable);
}

// On cancel the path is left as it was, and callers return before they write anything to the
// profile.
bool CMainDialog::ChooseFile(const FileRequest& request, wxString& path) {
  wxFileDialog dialog(this, request.message, request.directory, wxEmptyString, request.wildcard,
                      request.style);
  if (dialog.ShowModal() != wxID_OK) return false;
  path = dialog.GetPath();
  return true;
}

void CMainDialog::BrowseInput() {
  const wxString initial = m_profile.GetString(ProfileKey::PathsSection, ProfileKey::Open, wxEmptyString);
  wxString path;
  if (!ChooseFile({"Open", initial, BglFilter, wxFD_OPEN}, path)) return;
  // Only the folder is remembered here; the file name itself reaches the profile through
  // SaveSettings. Go keeps its folder under a separate key, so opening and saving can start in
  // different places.
  m_profile.WriteString(ProfileKey::PathsSection, ProfileKey::Open,
                        wxString::FromUTF8(directory_part(utf8(path))));
  m_inFile->ChangeValue(path);
}

void CMainDialog::Go() {
  const wxString initial = m_profile.GetString(ProfileKey::PathsSection, ProfileKey::Save, wxEmptyString);
  wxString path;
  if (!ChooseFile({"Save As", initial, XmlFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT}, path)) return;
  // Repaints at once what the closed file dialog uncovered, rather than waiting for the event
  // loop.
  Update();
  m_profile.WriteString(ProfileKey::PathsSection, ProfileKey::Save,
                        wxString::FromUTF8(directory_part(utf8(path))));
  RunDecoder(m_inFile->GetValue(), path);
}

// The main dialog stays disabled while the output window is open, and is
// enabled again however the run ends.
void CMainDialog::RunDecoder(const wxString& inputName, const wxString& outputPath) {
  DecoderRequest request;
  request.decoderPath = utf8(m_decoderPath);
  request.inputName = utf8(inputName);
  request.outputPath = utf8(outputPath);
  request.latLonDms = Check(IDC_LATLON)->GetValue();
  request.miles = Check(IDC_MILES)->GetValue();
  request.feet = Check(IDC_FEET)->GetValue();
  request.terse = Check(IDC_TERSE)->GetValue();
  // The circle is copied below whether or not this is set, so the request can carry coordinates
  // while partial is false.
  request.partial = Check(IDC_PARTIAL)->GetValue();
  request.radius = m_radius->GetValue();
  request.latitude = m_latitude->GetValue();
  request.longitude = m_longitude->GetValue();

  // Declared before the output window, so it is destroyed after it: the output window is gone by
  // the time the main dialog is enabled. As a destructor it also runs when an exception leaves
  // this method.
  struct EnableAgain {
    wxWindow* window;
    ~EnableAgain() { window->Enable(); }
  } enableAgain{this};
  // Comes before Start, so the main dialog takes no input even before ShowModal is reached.
  Disable();
  COutputDialog output(this);
  output.Start(request);
  output.ShowModal();
}

void CMainDialog::OpenLibrary() {
#ifdef QUILLET_LIBRARY
  CLibraryWindow library(this, m_profile);
  // Capturing this is sound because the library window is a local of this method and cannot
  // outlive the dialog.
  library.SetDecodeTarget([this](const wxString& file) { m_inFile->ChangeValue(file); });
  library.ShowModal();
#endif
}

void CMainDialog::OnGo(wxCommandEvent&) { Go(); }

void CMainDialog::OnLibrary(wxCommandEvent&) { OpenLibrary(); }

void CMainDialog::OnBrowse(wxCommandEvent&) { BrowseInput(); }

// The event carries the state after the click, so the fields follow the box directly.
void CMainDialog::OnPartial(wxCommandEvent& event) { EnablePartialFields(event.IsChecked()); }

// The Cancel command (the button, Esc, the close box) saves the settings.
void CMainDialog::OnCancel(wxCommandEvent&) {
  // Reads the live controls, so it runs before the dialog is ended.
  SaveSettings();
  SetReturnCode(wxID_CANCEL);
  EndDialog(wxID_CANCEL);
}

// The OK command: Enter while the focus is not on a push button ends the
// dialog without saving. On a push button Enter presses that button.
void CMainDialog::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Enter with Shift, Ctrl or Alt is passed on. A check box is not a wxButton, so Enter on one
  // ends the dialog, and so does Enter when nothing has the focus, since the cast of a null
  // pointer gives null.
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() &&
      !dynamic_cast<wxButton*>(FindFocus())) {
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
    return;
  }
  // Every other key must be skipped, or it would not reach the focused control and typing would
  // stop working.
  event.Skip();
}
