// Where the decoder finds its object-name catalogue: beside itself first,
// then in the user's configuration folder, and with neither it reports
// the one beside it as missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/bgl_builder.h"
#include "tests/support/scenery_records.h"
#include "tests/support/vexor_runner.h"

namespace {

const ObjectPlacement kSeattle{.lat = 47.5, .lon = -122.25, .alt_mm = 12500, .heading = 0x8000};
const ObjectId kHangar{0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978};

std::vector<std::uint8_t> hangar_file() {
  BglBuilder bgl(1);
  bgl.add_section(kSceneryObjectSection, {Subsection({library_object(kSeattle, {.id = kHangar})})});
  return bgl.build();
}

const char kDone[] = "Analyzing in.bgl...\nDone!\nOutput saved as in.xml\n";

// The name the document gives the hangar, or "" when it has none.
std::string hangar_name(const VexorResult& r) {
  const std::string mark = "<!-- Object ";
  std::size_t at = r.xml.find(mark);
  if (at == std::string::npos) return "";
  at += mark.size();
  return r.xml.substr(at, r.xml.find(" -->", at) - at);
}

void write_catalogue(const TempFolder& dir, const std::string& folder, const std::string& name) {
  std::filesystem::create_directories(dir.file(folder));
  dir.write(folder + "/objfile.txt", object_name(kHangar) + "," + name + "\r\n");
}

struct Place {
  const char* what;
  const char* beside;        // the name in the catalogue beside the decoder, or null for none
  const char* config_home;   // XDG_CONFIG_HOME below the run's folder; "" unsets it; "relative" as typed
  const char* user_folder;   // where the user's catalogue lies below the run's folder, or null
  const char* expected;      // the name the hangar gets; "" for none
  bool missing_lines;        // the open failure of the catalogue beside the decoder is reported
};

const Place kPlaces[] = {
    {"beside only", "beside", "config", nullptr, "beside", false},
    {"beside wins over the user's", "beside", "config", "config/vexor", "beside", false},
    {"the user's, in XDG_CONFIG_HOME", nullptr, "config", "config/vexor", "user", false},
    {"the user's, in ~/.config", nullptr, "", "home/.config/vexor", "user", false},
    {"a relative XDG_CONFIG_HOME is no folder: ~/.config", nullptr, "relative", "home/.config/vexor", "user", false},
    {"XDG_CONFIG_HOME set: ~/.config is not looked at", nullptr, "config", "home/.config/vexor", "", true},
    {"none anywhere (an empty folder vexor)", nullptr, "config", nullptr, "", true},
};

TEST(CataloguePlaces, BesideTheDecoderThenTheUsersConfigurationFolder) {
  if (decoder_is_windows_build()) GTEST_SKIP() << "the Windows build looks in %APPDATA%";
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.what);
    TempFolder dir;
    std::filesystem::create_directories(dir.file("config/vexor"));
    if (p.beside) write_catalogue(dir, ".", p.beside);
    if (p.user_folder) write_catalogue(dir, p.user_folder, "user");
    std::string config = p.config_home;
    // Taken as a folder below the current one, it would name the hangar.
    if (config == "relative") write_catalogue(dir, "config/vexor", "relative");
    std::string config_value = config.empty() ? "" : config == "relative" ? "config" : dir.file(config);
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"},
                               .input = hangar_file(),
                               .environment = {{"XDG_CONFIG_HOME", config_value}, {"HOME", dir.file("home")}}},
                              dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.console, banner() + (p.missing_lines ? missing_catalogue_lines() : "") + kDone);
    EXPECT_EQ(hangar_name(r), p.expected);
  }
}

}  // namespace
