// The areas of a library copied from Windows, placed on this file system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenery_index/paths.h"
#include "scenery_index/scenery_cfg.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {


// Both separators split, and neither empty names nor "." come through, so doubled or trailing
// separators change nothing: "C:\Program Files\\FS9\" gives three names. A drive such as "C:"
// stays a name of its own, and ".." is kept for the lookup to resolve.
TEST(Paths, PathNames) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"Scenery\\World", {"Scenery", "World"}},
      {"C:\\Program Files\\\\FS9\\", {"C:", "Program Files", "FS9"}},
      {".\\Addon Scenery/KSEA", {"Addon Scenery", "KSEA"}},
      {"..\\Other", {"..", "Other"}},
      {"", {}},
      {"\\", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(path_names(c.text), c.names) << c.text;
}

// A drive path needs a letter, a colon and then a separator of either kind. "C:" and "C:FS9" fail
// because Windows takes them from the drive's current folder, which can't be known here.
TEST(Paths, DrivePaths) {
  const struct {
    const char* text;
    bool drive;
  } cases[] = {{"C:\\FS9", true}, {"d:/x", true}, {"C:", false}, {"C:FS9", false}, {"\\\\server\\share", false},
               {"Scenery\\World", false}, {"/home/fs9", false}, {"1:\\x", false}};
  for (const auto& c : cases) EXPECT_EQ(is_drive_path(c.text), c.drive) << c.text;
}

// The folders under Twins and Pair differ in letter case alone, so this needs a file system that
// tells cases apart; elsewhere each set would fall together into one folder.
TEST(Paths, FindCaseInsensitive) {
  TempFolder t;
  t.dir("Scenery/World/scenery");
  t.dir("Twins/AB");
  t.dir("Twins/Ab");
  t.dir("Twins/ab");
  t.dir("Pair/Xy");
  t.dir("Pair/xY");
  const struct {
    std::vector<std::string> names;
    const char* found;  // relative to the root; nullptr for none
  } cases[] = {
      {{"SCENERY", "world", "Scenery"}, "Scenery/World/scenery"},
      {{"scenery", "world", "..", "WORLD"}, "Scenery/World"},
      {{"Twins", "ab"}, "Twins/ab"},  // the exact spelling
      {{"Twins", "aB"}, "Twins/AB"},  // else the first in byte order
      {{"pair", "XY"}, "Pair/Xy"},
      {{"Scenery", "Europe"}, nullptr},
      {{}, ""},
  };
  for (const auto& c : cases) {
    auto found = find_case_insensitive(t.root(), c.names);
    // back() on an empty vector is undefined, so the row without names gets a label of its own.
    SCOPED_TRACE(c.names.empty() ? std::string("(none)") : c.names.back());
    // This must stop the test, not just record a failure, because found is dereferenced below for
    // every row that expects a folder.
    ASSERT_EQ(found.has_value(), c.found != nullptr);
    if (c.found) {
      // Joining an empty text to the root would add a trailing separator, which lexically_normal
      // keeps, and the comparison would fail; the root is therefore used as it is.
      fs::path expected = *c.found ? t.root() / c.found : t.root();
      // Normalising both sides lets the row with ".." pass whether the lookup returns
      // "Scenery/World/../World" or the folded path.
      EXPECT_EQ(found->lexically_normal(), expected.lexically_normal());
    }
  }
}

// The placed areas in one text each: "number:folder relative to the main
// folder" or "number!problem", with the main folder written as {main}.
std::vector<std::string> outcome(const Library& lib, const fs::path& main_folder) {
  std::vector<std::string> out;
  // Placed folders are canonical, so the main folder must be too. Were the temporary folder
  // reached through a symbolic link, the relative paths would otherwise come out as chains of
  // "..".
  std::string main_text = fs::canonical(main_folder).string();
  for (const auto& a : lib.areas) {
    // The folder wins here: an area that has both a folder and a problem shows just the folder.
    if (!a.folder.empty()) {
      out.push_back(std::to_string(a.number) + ":" + a.folder.lexically_relative(fs::canonical(main_folder)).string());
    } else {
      std::string p = a.problem;
      // Each search starts again at the front. The loop ends because the main folder's text
      // contains a separator and "{main}" has none, so every replacement leaves fewer to match.
      for (std::size_t at; (at = p.find(main_text)) != std::string::npos;) p.replace(at, main_text.size(), "{main}");
      out.push_back(std::to_string(a.number) + "!" + p);
    }
  }
  return out;
}

TEST(Paths, PlaceCfgAreas) {
  TempFolder t;
  t.dir("fs9/Scenery/World/Scenery");
  t.dir("fs9/Addon Scenery/KSEA/scenery");
  t.dir("fs9/Addon Scenery/EGLL/SCENERY");
  // With a texture folder but no scenery folder, this area's Local is found on disk and still
  // can't be placed.
  t.dir("fs9/Addon Scenery/Empty/texture");
  t.dir("fs9/Addon/X/scenery");
  const fs::path main_folder = t / "fs9";
  const struct {
    const char* name;
    const char* cfg;
    // Empty leaves the Windows folder to be learned from the absolute Locals; otherwise it is
    // taken as the user's word, and Locals outside it are refused even if their last names exist
    // here.
    const char* windows_root_option;
    // In ascending layer order, not by area number: areas 1, 2 and 3 with layers 9, 3 and 5 are
    // expected as 2, 3, 1.
    std::vector<std::string> outcome;
    // The root the library should report: the option as given, the learned folder, or empty when
    // no absolute Local could be matched.
    const char* windows_root;
  } cases[] = {
      {"relative Locals in other letter cases, one already ending in scenery",
       "[Area.1]\nLocal=scenery\\world\nLayer=1\n[Area.2]\nLocal=ADDON SCENERY\\KSEA\\Scenery\nLayer=2\n",
       "",
       {"1:Scenery/World/Scenery", "2:Addon Scenery/KSEA/scenery"},
       ""},
      {"areas come out by layer, a missing folder and one without scenery reported",
       "[Area.1]\nLocal=Addon Scenery\\Empty\nLayer=9\n[Area.2]\nLocal=Nowhere\\x\nLayer=3\n"
       "[Area.3]\nLocal=Addon Scenery\\EGLL\nLayer=5\n",
       "",
       {"2!folder not found: Nowhere\\x", "3:Addon Scenery/EGLL/SCENERY",
        "1!no scenery folder in {main}/Addon Scenery/Empty"},
       ""},
      {"the simulator's Windows folder learned from the absolute Locals",
       "[Area.1]\nLocal=C:\\Program Files\\FS9\\Addon Scenery\\KSEA\nLayer=1\n"
       "[Area.2]\nLocal=c:\\program files\\fs9\\scenery\\WORLD\nLayer=2\n"
       "[Area.3]\nLocal=D:\\Other\\KBFI\nLayer=3\n"
       "[Area.4]\nLocal=C:\\Program Files\\FS9\\Addon Scenery\\Gone\nLayer=4\n",
       "",
       {"1:Addon Scenery/KSEA/scenery", "2:Scenery/World/Scenery",
        "3!the absolute folder D:\\Other\\KBFI lies outside the simulator's folder C:\\Program Files\\FS9 and cannot "
        "be placed here",
        "4!folder not found: C:\\Program Files\\FS9\\Addon Scenery\\Gone"},
       "C:\\Program Files\\FS9"},
      {"the simulator's Windows folder named by the user",
       "[Area.1]\nLocal=c:\\sim\\addon\\x\nLayer=1\n[Area.2]\nLocal=C:\\Addon Scenery\\KSEA\nLayer=2\n",
       "C:\\Sim",
       {"1:Addon/X/scenery",
        "2!the absolute folder C:\\Addon Scenery\\KSEA lies outside the simulator's folder C:\\Sim and cannot be "
        "placed here"},
       "C:\\Sim"},
      {"a drive's root as the Windows folder", "[Area.1]\nLocal=E:\\Addon Scenery\\KSEA\nLayer=1\n", "E:\\",
       {"1:Addon Scenery/KSEA/scenery"}, "E:\\"},
      {"no absolute Local can be placed: nothing guessed",
       "[Area.1]\nLocal=C:\\Elsewhere\\KSEA\nLayer=1\n",
       "",
       {"1!the absolute folder C:\\Elsewhere\\KSEA cannot be placed here; name the simulator's Windows folder with "
        "--windows-root"},
       ""},
      {"network shares and drive-relative folders are not placed",
       "[Area.1]\nLocal=\\\\server\\fs9\\KSEA\nLayer=1\n[Area.2]\nLocal=C:KSEA\nLayer=2\n",
       "",
       {"1!the folder \\\\server\\fs9\\KSEA (a network share or a drive's current folder) cannot be placed here",
        "2!the folder C:KSEA (a network share or a drive's current folder) cannot be placed here"},
       ""},
      {"two areas with one folder: the higher layer reads it",
       "[Area.1]\nLocal=Addon Scenery\\KSEA\nLayer=7\n[Area.2]\nTitle=Seattle\nLocal=addon scenery\\ksea\\scenery\n"
       "Layer=8\n",
       "",
       {"1!the same folder as area 2 (Seattle); read there only", "2:Addon Scenery/KSEA/scenery"},
       ""},
      {"two areas with one folder: an active one reads it before a higher inactive one",
       "[Area.1]\nTitle=On\nLocal=Addon Scenery\\KSEA\nLayer=7\n[Area.2]\nLocal=Addon Scenery\\KSEA\nLayer=8\n"
       "Active=FALSE\n",
       "",
       {"1:Addon Scenery/KSEA/scenery", "2!the same folder as area 1 (On); read there only"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneryCfg cfg = parse_scenery_cfg(c.cfg);
    Library lib = place_cfg_areas(cfg, main_folder, c.windows_root_option);
    EXPECT_EQ(outcome(lib, main_folder), c.outcome);
    EXPECT_EQ(lib.windows_root, c.windows_root);
  }
}

// A 120 KB scenery.cfg of two absolute Locals of 30,000 names each: the
// Windows folder is learned holding each name once (not every prefix of
// every Local), and the problem of the Local outside it is cut short.
TEST(Paths, LongAbsoluteLocals) {
  TempFolder t;
  // Of the 30,000 names in the first Local, just the last one has a counterpart below the main
  // folder, so the longest proper prefix has to be the Windows folder.
  t.dir("fs9/a/scenery");
  std::string placed = "C:", outside = "D:";
  // The comma joins both appends into the loop's one statement. Each text ends up 2 + 30,000 * 2 =
  // 60,002 characters long.
  for (int i = 0; i < 30000; ++i) placed += "\\a", outside += "\\b";
  const std::string text = "[Area.1]\nLocal=" + placed + "\nLayer=1\n[Area.2]\nLocal=" + outside + "\nLayer=2\n";
  SceneryCfg cfg = parse_scenery_cfg(text);
  ASSERT_EQ(cfg.areas.size(), 2u);

  RootLearning learnt = learn_windows_root(cfg, t / "fs9");
  EXPECT_EQ(learnt.prefixes, 2u * 30000);  // "C:", "C:\a" ... less the whole Local, and the same for D:
  // Storing every prefix as its own text would take about 900 million characters for each Local;
  // half the size of the file leaves room for each name once.
  EXPECT_LE(learnt.name_bytes, text.size() / 2);
  // Matching must not list a folder again for each of the 60,000 prefixes.
  EXPECT_LE(learnt.folders_listed, 3u);
  ASSERT_EQ(learnt.root.size(), 30000u);  // C: and 29,999 names a: "a\scenery" is below it

  // No option is passed, so the root is learned again inside this call and the problem text below
  // names it.
  Library lib = place_cfg_areas(cfg, t / "fs9", "");
  ASSERT_EQ(lib.areas.size(), 2u);
  EXPECT_EQ(lib.areas[0].folder, fs::canonical(t / "fs9/a/scenery"));
  auto names = [](const char* name, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string("\\") + name;
    return out;
  };
  // Each long path keeps its first 48 characters (the drive and 23 names) and its last 24 (12
  // names). The lengths given are those of the full paths: 60,002 for the Local and 2 + 29,999 * 2
  // = 60,000 for the root.
  EXPECT_EQ(lib.areas[1].problem, "the absolute folder D:" + names("b", 23) + "..." + names("b", 12) +
                                      " (60002 characters) lies outside the simulator's folder C:" + names("a", 23) +
                                      "..." + names("a", 12) + " (60000 characters) and cannot be placed here");
}

TEST(Paths, FoldersAreLayersInTheOrderGiven) {
  TempFolder t;
  // There is no scenery subfolder here, so the folder itself becomes the area.
  t.write("pile/a.bgl", "x");
  t.write("addon/Scenery/b.BGL", "x");
  Library lib = place_folders({t / "addon", t / "pile", t / "missing"});
  ASSERT_EQ(lib.areas.size(), 3u);
  EXPECT_EQ(lib.areas[0].layer, 1);
  EXPECT_EQ(lib.areas[0].folder, fs::canonical(t / "addon/Scenery"));
  EXPECT_EQ(lib.areas[1].layer, 2);
  EXPECT_EQ(lib.areas[1].folder, fs::canonical(t / "pile"));
  // A missing folder keeps its place and its layer number instead of being dropped, so the numbers
  // still follow the order of the arguments.
  EXPECT_EQ(lib.areas[2].layer, 3);
  EXPECT_TRUE(lib.areas[2].folder.empty());
  // The path is quoted as it was given; fs::canonical would throw for a folder that doesn't exist.
  EXPECT_EQ(lib.areas[2].problem, "folder not found: " + (t / "missing").string());
}

// Where a folder's BGL files are: its scenery subfolder when that holds
// any, else the folder itself; when neither does, that is its problem.
TEST(Paths, FolderWithoutBglFiles) {
  const struct {
    const char* name;
    std::vector<const char*> files;
    const char* folder;
    const char* problem;
  } cases[] = {
      {"BGL files in the scenery subfolder", {"x/scenery/a.bgl", "x/b.bgl"}, "x/scenery", ""},
      {"an empty scenery subfolder beside BGL files", {"x/Scenery/texture.txt", "x/b.bgl"}, "x", ""},
      {"no BGL files in either", {"x/Scenery/texture.txt", "x/notes.txt"}, "x/Scenery",
       "no BGL files in {x} nor in its scenery folder"},
      {"no BGL files, no scenery subfolder", {"x/notes.txt"}, "x", "no BGL files in {x}"},
      {"a folder named like a BGL file is none", {"x/a.bgl/b.txt"}, "x", "no BGL files in {x}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that BGL files of an earlier case can't be found in a later one.
    TempFolder t;
    for (const char* f : c.files) t.write(f, "x");
    Library lib = place_folders({t / "x"});
    ASSERT_EQ(lib.areas.size(), 1u);
    // Unlike a missing folder, one without BGL files still gets its folder set, next to the
    // problem.
    EXPECT_EQ(lib.areas[0].folder, fs::canonical(t / c.folder));
    std::string problem = lib.areas[0].problem;
    // One replacement is enough, as each expected message names the folder once. The path is
    // searched for as it was passed in, not in canonical form.
    if (std::size_t at = problem.find((t / "x").string()); at != std::string::npos)
      problem.replace(at, (t / "x").string().size(), "{x}");
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace scenery_index
