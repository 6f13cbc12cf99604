// The bundled demo BGL is what the builder makes, and it decodes cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "demo.h"
#include "vexor_runner.h"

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
