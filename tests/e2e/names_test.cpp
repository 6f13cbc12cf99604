// Name lists and the object-name catalogue, end to end: what the console
// says, and that a name list writes nothing of its own.
#include <gtest/gtest.h>

#include "tests/support/bgl_builder.h"
#include "tests/support/expected_text.h"
#include "tests/support/navaid_records.h"
#include "tests/support/vexor_runner.h"

namespace {

const char kDone[] = "Analyzing in.bgl...\nDone!\nOutput saved as in.xml\n";

std::vector<std::uint8_t> name_list_file() {
  BglBuilder bgl(1);
  bgl.add_section(0x27, {Subsection({name_list_record({.regions = {"Pacific", "Alaska"},
                                                       .cities = {"Seattle"},
                                                       .index = {{.city = 0, .ident = pack_ident("KSEA", 0x41)}}})})});
  return bgl.build();
}

TEST(NamesEndToEnd, CatalogueMessages) {
  std::vector<std::uint8_t> file = name_list_file();
  // Missing: the open failure, then the run goes on.
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());

  // Empty: one line, then the run goes on.
  TempFolder dir;
  dir.write("objfile.txt", std::string());
  r = run_vexor({.args = {"-t", "in.bgl"}, .input = file}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, banner() + decoder_dir_for_console() + "objfile.txt is 0 bytes in size. Nothing to decode\n" + kDone);

  // Present, with lines the catalogue skips: nothing to say.
  r = run_vexor({.args = {"-t", "in.bgl"},
                 .input = file,
                 .catalogue = "; demo\r\n" + catalogue_key(1, 2, 3, 4) + ",Hangar\r\nno name\r\n,\r\n"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, banner() + kDone);
  EXPECT_EQ(r.xml, crlf(xml_head() + xml_tail()));
}

// A name-list subsection that claims 5 records holds one; a second
// subsection adds its names.  Only the walk's comments are written.
TEST(NamesEndToEnd, NameListsWriteNothing) {
  BglBuilder bgl(1);
  BuiltSection s = bgl.add_section(
      0x27, {Subsection({name_list_record({.regions = {"Pacific"}})}),
             Subsection({name_list_record({.regions = {"Alaska", "Pacific"}, .index = {{.ident = 1}}})})});
  std::vector<std::uint8_t> file = bgl.build();
  file[s.table_offset + 4] = 5;
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  EXPECT_EQ(r.xml, crlf(xml_head() + xml_tail()));
}

TEST(NamesEndToEnd, DamagedNameList) {
  BglBuilder bgl(1);
  Bytes record = name_list_record({.regions = {"Pacific"}, .index = {{.ident = 1}, {.ident = 2}}});
  record.set_u16(kNameListIndexCount, 3);
  BuiltSection s = bgl.add_section(0x27, {Subsection({record})});
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(r.console,
            damaged_console(damage_line(static_cast<std::uint32_t>(s.record_offsets[0][0] + record.size() - 40),
                                        "an airport index of 3 entries goes past the end of its subsection (room for 2)")));
  EXPECT_EQ(r.xml, document(""));
}

}  // namespace
