// The bundled demo BGL is what the builder makes, it decodes cleanly, and
// its document is the committed one: the contract of the decoder's readers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "samples/demo.h"
#include "tests/support/vexor_runner.h"

namespace {

std::string source_text(const char* name) {
  std::ifstream f(std::string(VEXOR_SOURCE_DIR "/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Demo, CommittedFileMatchesTheBuilder) {
  std::ifstream f(VEXOR_SOURCE_DIR "/samples/demo.bgl", std::ios::binary);
  ASSERT_TRUE(f) << "samples/demo.bgl is missing: run make_demo samples/demo.bgl";
  std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(committed == build_demo_bgl()) << "samples/demo.bgl is stale: run make_demo samples/demo.bgl";
}

TEST(Demo, DecodesWithoutDamage) {
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = build_demo_bgl()});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find("Done!"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("Damaged"), std::string::npos) << r.console;
}

// What tools/demo.sh writes: the committed demo file with the demo catalogue.
TEST(Demo, DocumentIsTheCommittedOne) {
  const std::string golden = source_text("samples/demo.xml");
  ASSERT_FALSE(golden.empty()) << "samples/demo.xml is missing";
  const std::string bgl = source_text("samples/demo.bgl");
  VexorResult r = run_vexor({.args = {"in.bgl"},
                             .input = std::vector<std::uint8_t>(bgl.begin(), bgl.end()),
                             .catalogue = source_text("samples/objfile.txt")});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_EQ(r.xml, mask_date(golden))
      << "the decoder's document for samples/demo.bgl is not samples/demo.xml; when the change is meant, "
         "run bash tools/demo.sh and copy out/demo.xml to samples/demo.xml";
}
