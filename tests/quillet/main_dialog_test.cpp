// The main dialog under a real display: layout, settings, browsing and the
// commands that end it.
#include "tests/quillet/gui_test_support.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "quillet/control_ids.h"

namespace {

namespace fs = std::filesystem;

// Opens the dialog, drives it with ticks, clicks, keys and typed text, then reads back its
// widgets, its return code and the profile file. The profile at ProfilePath() is the state that
// links one opening to the next: a test either writes it before Open or lets the dialog write it,
// then opens a second dialog to see what was loaded. Each dialog comes from Open and goes back
// through Close, also after a command has already hidden it. Settings are therefore checked twice,
// as text in the file and as values on screen.
class MainDialog : public GuiTest {
 protected:
  // The dialog lives on the heap and no test deletes it; the pointer has to be handed to Close.
  // Events are pumped before returning, so tests start with a dialog that has been shown.
  CTestMainDialog* Open() {
    auto* dialog = new CTestMainDialog(nullptr);
    dialog->Show();
    Pump(100);
    return dialog;
  }
  // Destroy only queues a top-level window for deletion, and the pump gives the event loop time to
  // carry it out. The pointer must not be used after this call.
  void Close(CTestMainDialog* dialog) {
    dialog->Destroy();
    Pump(20);
  }
  // The cast is unchecked, so the id must belong to a check box that exists in this dialog.
  static bool Ticked(wxWindow* dialog, int id) {
    return static_cast<wxCheckBox*>(dialog->FindWindow(id))->GetValue();
  }
  // SetValue changes the box without sending wxEVT_CHECKBOX, so the event is built and sent by
  // hand. The value is set first, so a handler that asks the box sees the new state.
  static void Tick(wxWindow* dialog, int id, bool on) {
    auto* box = static_cast<wxCheckBox*>(dialog->FindWindow(id));
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(on);
    box->ProcessWindowEvent(event);
  }
};

TEST_F(MainDialog, ControlsFollowTheTemplateInTabOrder) {
  struct Expected {
    int id;
    const char* kind;
    const char* text;
    // In dialog units, converted to pixels when compared, so the table does not depend on the
    // display's font.
    int x, y, width, height;
  };
  // Row order matters: children are matched by position, not by id, because six of them share
  // wxID_STATIC.
  const Expected expected[] = {
      {IDC_GO, "button", "&Go!", 58, 222, 50, 14},
      {wxID_CANCEL, "button", "Cancel", 116, 222, 50, 14},
      {wxID_STATIC, "static", "Input file", 7, 7, 193, 8},
      {IDC_INFILE, "edit", "", 7, 16, 183, 14},
      {IDC_BROWSE, "button", "...", 195, 16, 21, 14},
      {wxID_STATIC, "group", "Flags", 7, 46, 209, 78},
      {IDC_TERSE, "check", "Do not &print verbose informations", 15, 60, 193, 10},
      {IDC_FEET, "check", "&Altitudes in feet", 15, 75, 193, 10},
      {IDC_MILES, "check", "&Distance in miles", 15, 90, 193, 10},
      {IDC_LATLON, "check", "&Latitudes/longitudes as DD/MM/SS", 15, 105, 193, 10},
      {wxID_STATIC, "group", "Partial decode", 7, 132, 209, 81},
      {IDC_PARTIAL, "check", "Allo&w partial decode", 15, 142, 193, 10},
      {IDC_CENTER_LAT, "numeric", "0.000", 15, 166, 79, 14},
      {IDC_CENTER_LON, "numeric", "0.000", 129, 166, 79, 14},
      {IDC_RADIUS, "numeric", "0", 15, 193, 79, 14},
      {wxID_STATIC, "static", "Center latitude", 15, 157, 80, 8},
      {wxID_STATIC, "static", "Center longitude", 129, 157, 79, 8},
      {wxID_STATIC, "static", "Center radius", 15, 184, 80, 8},
#ifdef QUILLET_LIBRARY
      // With the library index: "Library..." beside Cancel, last in tab order.
      {IDC_LIBRARY, "button", "Li&brary...", 172, 222, 44, 14},
#endif
  };
  CTestMainDialog* dialog = Open();
  EXPECT_EQ(dialog->GetTitle(), "Vexor");
  EXPECT_EQ(dialog->GetClientSize(), dialog->ConvertDialogToPixels(wxSize(223, 243)));
  const wxWindowList& children = dialog->GetChildren();
  // The loop below indexes the table once per child, so a surplus child would read past its end;
  // the test has to stop here.
  ASSERT_EQ(children.size(), std::size(expected));
  size_t i = 0;
  for (wxWindow* child : children) {
    const Expected& e = expected[i++];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(child->GetId(), e.id);
    // The first cast that succeeds names the kind. CNumericEdit is tried before wxTextCtrl, since
    // a numeric field that is also a text control would otherwise be reported as "edit".
    const std::string kind = dynamic_cast<CNumericEdit*>(child) ? "numeric"
                             : dynamic_cast<wxTextCtrl*>(child) ? "edit"
                             : dynamic_cast<wxButton*>(child)   ? "button"
                             : dynamic_cast<wxCheckBox*>(child) ? "check"
                             : dynamic_cast<wxStaticBox*>(child) ? "group"
                             : dynamic_cast<wxStaticText*>(child) ? "static" : "?";
    EXPECT_EQ(kind, e.kind);
    EXPECT_EQ(TextOf(child), e.text);
    EXPECT_EQ(child->GetPosition(), dialog->ConvertDialogToPixels(wxPoint(e.x, e.y)));
    EXPECT_EQ(child->GetSize(), dialog->ConvertDialogToPixels(wxSize(e.width, e.height)));
  }
  Close(dialog);
}

TEST_F(MainDialog, FirstStartShowsTheDefaults) {
  CTestMainDialog* dialog = Open();
  for (int id : {IDC_TERSE, IDC_FEET, IDC_MILES, IDC_LATLON, IDC_PARTIAL}) EXPECT_FALSE(Ticked(dialog, id)) << id;
  EXPECT_EQ(TextOf(dialog->FindWindow(IDC_INFILE)), "");
  EXPECT_EQ(TextOf(dialog->GetLatitudeField()), "0.000");
  EXPECT_EQ(TextOf(dialog->GetLongitudeField()), "0.000");
  EXPECT_EQ(TextOf(dialog->GetRadiusField()), "0");
  EXPECT_FALSE(dialog->GetLatitudeField()->IsEnabled());
  EXPECT_FALSE(dialog->GetLongitudeField()->IsEnabled());
  EXPECT_FALSE(dialog->GetRadiusField()->IsEnabled());
  // FindFocus gives null when no window of the program has the focus, and the next line
  // dereferences it.
  ASSERT_NE(wxWindow::FindFocus(), nullptr);
  EXPECT_EQ(wxWindow::FindFocus()->GetId(), IDC_GO);
  // Opening and showing the dialog must not create a profile by itself.
  EXPECT_FALSE(fs::exists(ProfilePath()));
  Close(dialog);
}

TEST_F(MainDialog, ProfileIsNamedAfterTheExecutableInTheConfigDirectory) {
  EXPECT_EQ(std::string(CProfile::DefaultPath().utf8_str()), ProfilePath().string());
}

#ifdef __WINDOWS__
// A profile an earlier front end left in the Windows folder is copied to
// %APPDATA% once and shown; the old file is not read again.
TEST_F(MainDialog, AProfileLeftInTheWindowsFolderIsTakenOverOnce) {
  const fs::path legacy = fs::path(std::string(wxGetOSDirectory().utf8_str())) / "quillet_gui_tests.INI";
  WriteFile(legacy, "[Quillet]\r\nFeet=1\r\nInFile=C:\\old\\ap.bgl\r\n");
  // Its destructor deletes the old profile however the test is left, so the file cannot leak into
  // later tests.
  struct RemoveAfterwards {
    fs::path path;
    ~RemoveAfterwards() { fs::remove(path); }
  } removeAfterwards{legacy};
  // The takeover is for a start without a profile of its own, so the whole config directory goes
  // first, and the copy has to bring it back.
  fs::remove_all(ProfilePath().parent_path());

  // Only the path has been asked for when the next line finds the copy; no dialog is open yet.
  EXPECT_EQ(std::string(CProfile::DefaultPath().utf8_str()), ProfilePath().string());
  EXPECT_EQ(ReadFile(ProfilePath()), ReadFile(legacy));
  CTestMainDialog* dialog = Open();
  EXPECT_TRUE(Ticked(dialog, IDC_FEET));
  EXPECT_EQ(TextOf(dialog->FindWindow(IDC_INFILE)), "C:\\old\\ap.bgl");
  // Makes the two files differ: Feet is saved as 0 in the new profile and stays 1 in the old one,
  // so the next opening shows which was read.
  Tick(dialog, IDC_FEET, false);
  Click(dialog, wxID_CANCEL);
  Close(dialog);

  dialog = Open();
  EXPECT_FALSE(Ticked(dialog, IDC_FEET));
  Close(dialog);
  EXPECT_EQ(ReadFile(legacy), "[Quillet]\r\nFeet=1\r\nInFile=C:\\old\\ap.bgl\r\n");
}
#endif

// The fields start disabled, so the box is ticked first; otherwise the check after unticking would
// pass without any handler running.
TEST_F(MainDialog, PartialDecodeBoxEnablesTheThreeFields) {
  CTestMainDialog* dialog = Open();
  Tick(dialog, IDC_PARTIAL, true);
  for (CNumericEdit* f : {dialog->GetRadiusField(), dialog->GetLatitudeField(), dialog->GetLongitudeField()})
    EXPECT_TRUE(f->IsEnabled());
  Tick(dialog, IDC_PARTIAL, false);
  for (CNumericEdit* f : {dialog->GetRadiusField(), dialog->GetLatitudeField(), dialog->GetLongitudeField()})
    EXPECT_FALSE(f->IsEnabled());
  Close(dialog);
}

TEST_F(MainDialog, CancelWritesTheProfileAndTheNextStartShowsIt) {
  CTestMainDialog* dialog = Open();
  Tick(dialog, IDC_FEET, true);
  Tick(dialog, IDC_PARTIAL, true);
  // ChangeValue sends no text event, so the saved values have to come from the fields themselves.
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue("/data/my scenery/ap.bgl");
  dialog->GetLatitudeField()->ChangeValue("-33.946");
  dialog->GetLongitudeField()->ChangeValue("151.177");
  dialog->GetRadiusField()->ChangeValue("25");
  Click(dialog, wxID_CANCEL);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
  Close(dialog);

  // The whole file is compared, so key order and line ends count too. Coordinates are stored with
  // an exponent and six decimals: -33.946 becomes -3.394600e+01, enough digits to show -33.946
  // again.
  EXPECT_EQ(ReadFile(ProfilePath()),
            NativeLines("[Quillet]\n"
            "LatLon=0\n"
            "Miles=0\n"
            "Feet=1\n"
            "Terse=0\n"
            "InFile=/data/my scenery/ap.bgl\n"
            "CenterLat=-3.394600e+01\n"
            "CenterLon=1.511770e+02\n"
            "Radius=25\n"
            "PartialDecode=1\n"));

  dialog = Open();
  EXPECT_TRUE(Ticked(dialog, IDC_FEET));
  EXPECT_TRUE(Ticked(dialog, IDC_PARTIAL));
  EXPECT_FALSE(Ticked(dialog, IDC_MILES));
  // No check box event is sent here, so loading the setting must enable the fields as well.
  EXPECT_TRUE(dialog->GetRadiusField()->IsEnabled());
  EXPECT_EQ(TextOf(dialog->FindWindow(IDC_INFILE)), "/data/my scenery/ap.bgl");
  EXPECT_EQ(TextOf(dialog->GetLatitudeField()), "-33.946");
  EXPECT_EQ(TextOf(dialog->GetLongitudeField()), "151.177");
  EXPECT_EQ(TextOf(dialog->GetRadiusField()), "25");
  Close(dialog);
}

TEST_F(MainDialog, StoredValuesAreLimitedWhenLoaded) {
  struct Case {
    const char* profile;
    const char* latitude;
    const char* longitude;
    const char* radius;
  };
  // Out of range values go to the nearest limit: latitude 100 to 90, -1e3 to -90, radius 400 to
  // 150. Text without a number gives 0, and 12abc keeps its leading 12. Longitude -179.9996 is
  // within range and only rounds to -180.000.
  const Case cases[] = {
      {"[Quillet]\nRadius=400\nCenterLat=100\nCenterLon=abc\n", "90.000", "0.000", "150"},
      {"[Quillet]\nRadius=12abc\nCenterLat=-1e3\nCenterLon=-179.9996\n", "-90.000", "-180.000", "12"},
      // The radius is read as an unsigned number: a stored -5 is a huge
      // value and shows as the maximum.
      {"[Quillet]\nRadius=-5\n", "0.000", "0.000", "150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // The profile is replaced before each opening. The last case has no coordinates, so it also
    // shows that missing keys give zero.
    WriteFile(ProfilePath(), c.profile);
    CTestMainDialog* dialog = Open();
    EXPECT_EQ(TextOf(dialog->GetLatitudeField()), c.latitude);
    EXPECT_EQ(TextOf(dialog->GetLongitudeField()), c.longitude);
    EXPECT_EQ(TextOf(dialog->GetRadiusField()), c.radius);
    Close(dialog);
  }
}

TEST_F(MainDialog, EscSavesTheFieldsAsTypedAndEnterInAnEditEndsWithoutSaving) {
  CTestMainDialog* dialog = Open();
  Tick(dialog, IDC_PARTIAL, true);
  dialog->GetRadiusField()->SetFocus();
  Pump(50);
  // With the old text selected, typing replaces it instead of adding to it.
  dialog->GetRadiusField()->SelectAll();
  Type("500");
  Key(WXK_ESCAPE);  // the field has not limited the typed value yet
  EXPECT_FALSE(dialog->IsShown());
  // The line breaks on both sides make this match a complete line, not part of a longer number.
  EXPECT_NE(ReadFile(ProfilePath()).find(NativeLines("\nRadius=500\n")), std::string::npos);
  Close(dialog);

  dialog = Open();
  // The stored 500 is limited on loading, not on saving.
  EXPECT_EQ(TextOf(dialog->GetRadiusField()), "150");
  // An unsaved change, so that a save by Enter would alter the file compared below.
  Tick(dialog, IDC_MILES, true);
  dialog->FindWindow(IDC_INFILE)->SetFocus();
  Pump(50);
  const std::string before = ReadFile(ProfilePath());
  Key(WXK_RETURN);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  EXPECT_EQ(ReadFile(ProfilePath()), before);
  Close(dialog);
}

TEST_F(MainDialog, BrowseRemembersTheDirectoryAndFillsTheInput) {
  fs::create_directories(dir / "scenery");
  CTestMainDialog* dialog = Open();
  // The test dialog returns this path in place of a user's choice and records each request in
  // shown.
  dialog->answer = wxString::FromUTF8((dir / "scenery" / "ap.bgl").string());
  Click(dialog, IDC_BROWSE);
  ASSERT_EQ(dialog->shown.size(), 1u);
  EXPECT_EQ(dialog->shown[0].wildcard, "BGL Files (*.bgl)|*.bgl|All files (*.*)|*.*");
  EXPECT_EQ(dialog->shown[0].directory, "");
  EXPECT_TRUE(dialog->shown[0].style & wxFD_OPEN);
  // The chosen file need not exist; here only its directory was created.
  EXPECT_FALSE(dialog->shown[0].style & wxFD_FILE_MUST_EXIST);
  EXPECT_EQ(TextOf(dialog->FindWindow(IDC_INFILE)), (dir / "scenery" / "ap.bgl").string());
  // The directory is stored at once, with its trailing separator, and nothing else is: the
  // settings section is still absent.
  const std::string profile = NativeLines("[Paths]\nOpen=" + (dir / "scenery").string() + Separator + "\n");
  EXPECT_EQ(ReadFile(ProfilePath()), profile);

  // The next browse opens there; cancelling changes nothing.
  dialog->answer.clear();
  // A text unlike the earlier answer shows that cancelling leaves the field alone.
  static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_INFILE))->ChangeValue("typed.bgl");
  Click(dialog, IDC_BROWSE);
  ASSERT_EQ(dialog->shown.size(), 2u);
  EXPECT_EQ(std::string(dialog->shown[1].directory.utf8_str()), (dir / "scenery").string() + Separator);
  EXPECT_EQ(TextOf(dialog->FindWindow(IDC_INFILE)), "typed.bgl");
  EXPECT_EQ(ReadFile(ProfilePath()), profile);
  Close(dialog);
}

}  // namespace
