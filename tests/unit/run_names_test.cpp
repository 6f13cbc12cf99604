// How the decoder settles its file names.
#include <gtest/gtest.h>

#include "vexor/vexor.h"

namespace {

// Checks two path helpers on tables of names with forward and backward slashes. replace_extension
// cuts at the last dot behind the last separator and appends when there is none, so the dot in
// my.dir does not count, while .hidden becomes .xml.
TEST(RunNames, ReplaceExtensionLooksOnlyAtTheFileName) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\data\\apt.bgl", "C:\\data\\apt.xml"},
      {"apt", "apt.xml"},
      {"C:\\my.dir\\apt", "C:\\my.dir\\apt.xml"},
      {"/data/my.dir/apt", "/data/my.dir/apt.xml"},
      {"a.b.bgl", "a.b.xml"},
      {".hidden", ".xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_extension(c.in, ".xml"), c.out) << c.in;
}

TEST(RunNames, DirectoryPart) {
  // The separator stays at the end of the result, and a bare file name gives an empty text.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\fs\\vexor.exe", "C:\\fs\\"}, {"vexor.exe", ""}, {"./vexor", "./"},
      {"/usr/bin/vexor", "/usr/bin/"},   {"/vexor", ""},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(directory_part(c.in), c.out) << c.in;
}

}  // namespace
