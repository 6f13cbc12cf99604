// The run sequence, the document frame and the section walk, end to end.
#include <gtest/gtest.h>

#include "bgl_builder.h"
#include "vexor_runner.h"

namespace {

std::string analyzing_lines() {
  return missing_catalogue_lines() + "Analyzing in.bgl...\n";
}

std::string done_lines() { return "Done!\nOutput saved as in.xml\n"; }

TEST(Frame, FileWithoutSectionsGivesHeadAndTail) {
  BglBuilder bgl(0);
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, banner() + analyzing_lines() + done_lines());
  ASSERT_TRUE(r.has_xml);
  EXPECT_EQ(r.xml, crlf(xml_head() + xml_tail()));
}

}  // namespace
