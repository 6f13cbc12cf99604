// Profile location, key readings and value texts.
#include <gtest/gtest.h>

#include "quillet/settings.h"

namespace {

// The last path component loses its final extension and gets ".INI". The dot in the folder
// my.tools does not count: "/opt/my.tools/quillet.bin" gives quillet.INI.
TEST(ProfileFile, IsNamedAfterTheExecutable) {
  EXPECT_EQ(profile_file_name("/usr/bin/quillet"), "quillet.INI");
#ifdef _WIN32
  EXPECT_EQ(profile_file_name("C:\\Program Files\\Vexor\\quillet.exe"), "quillet.INI");
#endif
  EXPECT_EQ(profile_file_name("/opt/my.tools/quillet.bin"), "quillet.INI");
  EXPECT_EQ(profile_file_name("quillet"), "quillet.INI");
}

// The first argument is used when it is an absolute path. Null, empty or relative, it gives way to
// .config under the second, joined with one slash whether or not the home path ends in one. With
// neither, the result is empty.
TEST(ProfileFile, LivesInTheUserConfigurationDirectory) {
  EXPECT_EQ(profile_directory("/xdg/config", "/home/u"), "/xdg/config");
  EXPECT_EQ(profile_directory(nullptr, "/home/u"), "/home/u/.config");
  EXPECT_EQ(profile_directory("", "/home/u/"), "/home/u/.config");
  EXPECT_EQ(profile_directory("relative/dir", "/home/u"), "/home/u/.config");
  EXPECT_EQ(profile_directory(nullptr, nullptr), "");
}

TEST(ProfileFile, LivesInTheApplicationDataFolderOnWindows) {
  EXPECT_EQ(windows_profile_path("C:\\Users\\ann\\AppData\\Roaming", "C:\\Windows", "quillet.INI"),
            "C:\\Users\\ann\\AppData\\Roaming\\quillet\\quillet.INI");
  EXPECT_EQ(windows_profile_path("D:\\profiles\\ann\\", "C:\\Windows", "quillet.INI"),
            "D:\\profiles\\ann\\quillet\\quillet.INI");
  // No application data folder: the Windows folder, as before.
  EXPECT_EQ(windows_profile_path("", "C:\\Windows", "quillet.INI"), "C:\\Windows\\quillet.INI");
}

TEST(ProfileFile, EarlierFrontEndsLeftItInTheWindowsFolderOrItsVirtualStore) {
  struct Case {
    const char* windowsDir;
    const char* localAppData;
    std::vector<std::string> expected;
  };
  // The virtual store's file comes before the one in the Windows folder. It is left out without a
  // local data folder and for a network path, which has no drive letter to strip. Without a
  // Windows folder the list is empty.
  const Case cases[] = {
      {"C:\\Windows", "C:\\Users\\ann\\AppData\\Local",
       {"C:\\Users\\ann\\AppData\\Local\\VirtualStore\\Windows\\quillet.INI", "C:\\Windows\\quillet.INI"}},
      {"C:\\WINNT\\", "C:\\Local\\",
       {"C:\\Local\\VirtualStore\\WINNT\\quillet.INI", "C:\\WINNT\\quillet.INI"}},
      {"C:\\Windows", "", {"C:\\Windows\\quillet.INI"}},
      {"\\\\server\\win", "C:\\Local", {"\\\\server\\win\\quillet.INI"}},
      {"", "C:\\Local", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(legacy_profile_paths(c.windowsDir, c.localAppData, "quillet.INI"), c.expected) << c.windowsDir;
}

TEST(ProfileInt, ReadsLikeTheProfileFunctions) {
  struct Case {
    const char* text;  // nullptr: key missing
    int32_t defaultValue;
    int32_t expected;
  };
  // The default serves for a missing key alone: "abc" and "" with default 5 give 0. Digits are
  // read up to the first other character, so "12abc" gives 12, and 4294967295 wraps to -1 in 32
  // bits.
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
  // The mantissa has six decimals, so -33.946 is written as -3.394600e+01.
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
  // A drive without a separator still counts as the directory, since C:ap.bgl is relative to the
  // current folder of C:.
  EXPECT_EQ(directory_part("C:ap.bgl"), "C:");
#endif
}

}  // namespace
