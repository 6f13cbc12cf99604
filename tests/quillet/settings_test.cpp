// Profile location, key readings and value texts.
#include <gtest/gtest.h>

#include "settings.h"

namespace {

TEST(ProfileFile, IsNamedAfterTheExecutable) {
  EXPECT_EQ(profile_file_name("/usr/bin/quillet"), "quillet.INI");
#ifdef _WIN32
  EXPECT_EQ(profile_file_name("C:\\Program Files\\Vexor\\quillet.exe"), "quillet.INI");
#endif
  EXPECT_EQ(profile_file_name("/opt/my.tools/quillet.bin"), "quillet.INI");
  EXPECT_EQ(profile_file_name("quillet"), "quillet.INI");
}

TEST(ProfileFile, LivesInTheUserConfigurationDirectory) {
  EXPECT_EQ(profile_directory("/xdg/config", "/home/u"), "/xdg/config");
  EXPECT_EQ(profile_directory(nullptr, "/home/u"), "/home/u/.config");
  EXPECT_EQ(profile_directory("", "/home/u/"), "/home/u/.config");
  EXPECT_EQ(profile_directory("relative/dir", "/home/u"), "/home/u/.config");
  EXPECT_EQ(profile_directory(nullptr, nullptr), "");
}

TEST(ProfileInt, ReadsLikeTheProfileFunctions) {
  struct Case {
    const char* text;  // nullptr: key missing
    int32_t defaultValue;
    int32_t expected;
  };
  const Case cases[] = {
      {nullptr, 0, 0},   {nullptr, 7, 7},  {"1", 0, 1},       {"  42", 0, 42},
      {"12abc", 0, 12},  {"abc", 5, 0},    {"", 5, 0},        {"-5", 0, -5},
      {"+3", 0, 3},      {"400", 0, 400},  {"4294967295", 0, -1},
  };
  for (const Case& c : cases) {
    std::string text = c.text ? c.text : "";
    EXPECT_EQ(profile_int(c.text ? &text : nullptr, c.defaultValue), c.expected)
        << (c.text ? c.text : "(missing)");
  }
}

TEST(ProfileText, IntegersInDecimalAndTheCentreInExponentForm) {
  EXPECT_EQ(profile_int_text(0), "0");
  EXPECT_EQ(profile_int_text(-12), "-12");
  EXPECT_EQ(profile_float_text(-33.946), "-3.394600e+01");
  EXPECT_EQ(profile_float_text(0.0), "0.000000e+00");
  EXPECT_EQ(profile_float_text(151.177), "1.511770e+02");
}

TEST(DirectoryPart, KeepsTheFinalSeparator) {
  EXPECT_EQ(directory_part("/home/u/scenery/ap.bgl"), "/home/u/scenery/");
  EXPECT_EQ(directory_part("/ap.bgl"), "/");
  EXPECT_EQ(directory_part("ap.bgl"), "");
#ifdef _WIN32
  EXPECT_EQ(directory_part("C:\\scenery\\ap.bgl"), "C:\\scenery\\");
  EXPECT_EQ(directory_part("C:ap.bgl"), "C:");
#endif
}

}  // namespace
