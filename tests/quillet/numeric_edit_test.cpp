// The numeric fields of the main dialog driven through the real keyboard.
#include "tests/quillet/gui_test_support.h"

#include "quillet/control_ids.h"

namespace {

// Fixture that opens the main dialog for each test and sends real focus changes and key presses to
// its numeric fields. Enter prepares a field, the test types, steps or moves the focus away, and
// the text then shown is compared with a table. The base set-up runs before the dialog is created,
// and the dialog is destroyed before the base is torn down.
class NumericEdit : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dialog = new CTestMainDialog(nullptr);
    dialog->Show();
    dialog->EnablePartialFields(true);
    Pump(100);
  }
  void TearDown() override {
    dialog->Destroy();
    GuiTest::TearDown();
  }
  CNumericEdit* Field(int id) { return static_cast<CNumericEdit*>(dialog->FindWindow(id)); }
  // Puts the focus into an emptied field.
  CNumericEdit* Enter(int id, const char* text = "") {
    // The focus moves first and Pump lets its events run, so a rewrite caused by leaving another
    // field is over before this text is set. ChangeValue sends no text event, and the caret at the
    // end makes typed keys append and Backspace remove the last character.
    CNumericEdit* field = Field(id);
    field->SetFocus();
    Pump(50);
    field->ChangeValue(text);
    field->SetInsertionPointEnd();
    return field;
  }

  CTestMainDialog* dialog = nullptr;
};

TEST_F(NumericEdit, TypedCharactersAreFilteredByMode) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  // Each key is judged alone, not the number as a whole: "+-7.5e" loses only the point and the
  // letter in the integer field, and the odd "+-75" stays.
  const Case cases[] = {
      {IDC_RADIUS, "12abc", "12"},
      {IDC_RADIUS, "+-7.5e", "+-75"},
      {IDC_CENTER_LAT, "-1.5e1x,", "-1.5e1"},
      {IDC_CENTER_LON, "E9 ", "E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CNumericEdit* field = Enter(c.id);
    Type(c.typed);
    EXPECT_EQ(TextOf(field), c.shown);
  }
  // Backspace, a control code, still reaches the field.
  CNumericEdit* field = Enter(IDC_RADIUS, "123");
  Key(WXK_BACK);
  EXPECT_EQ(TextOf(field), "12");
}

TEST_F(NumericEdit, ArrowKeysStepTheValue) {
  struct Case {
    int id;
    const char* text;
    int key;
    int modifiers;
    const char* shown;
  };
  // Shift or Ctrl selects the page step. Results are limited after stepping: 7 - 10 = -3 shows 0,
  // 500 + 1 = 501 shows 150, and an empty field counts as 0, so one step down gives -0.100.
  const Case cases[] = {
      {IDC_RADIUS, "7", WXK_UP, wxMOD_NONE, "8"},
      {IDC_RADIUS, "7", WXK_UP, wxMOD_SHIFT, "17"},
      {IDC_RADIUS, "7", WXK_DOWN, wxMOD_RAW_CONTROL, "0"},
      {IDC_RADIUS, "500", WXK_UP, wxMOD_NONE, "150"},
      {IDC_CENTER_LAT, "89.95", WXK_UP, wxMOD_NONE, "90.000"},
      {IDC_CENTER_LAT, "-89.5", WXK_DOWN, wxMOD_RAW_CONTROL, "-90.000"},
      {IDC_CENTER_LON, "", WXK_DOWN, wxMOD_NONE, "-0.100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CNumericEdit* field = Enter(c.id, c.text);
    Key(c.key, c.modifiers);
    EXPECT_EQ(TextOf(field), c.shown);
    EXPECT_EQ(wxWindow::FindFocus(), field);  // the arrow does not move the focus
  }
}

TEST_F(NumericEdit, LeavingTheFieldRewritesItsText) {
  struct Case {
    int id;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {IDC_CENTER_LAT, "123", "90.000"},
      {IDC_CENTER_LAT, "", "0.000"},
      {IDC_CENTER_LON, "-12.34567", "-12.346"},
      {IDC_RADIUS, "-5", "0"},
      {IDC_RADIUS, "042", "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CNumericEdit* field = Enter(c.id, c.text);
    // The rewrite happens on losing the focus, so the focus must really go to another control and
    // the events must be handled before the text is read.
    dialog->FindWindow(IDC_GO)->SetFocus();
    Pump(100);
    EXPECT_EQ(TextOf(field), c.shown);
  }
}

}  // namespace
