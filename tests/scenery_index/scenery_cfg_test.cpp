// scenery.cfg: the areas read from hand-edited files, and the lines that
// cannot be used reported with their numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenery_index/scenery_cfg.h"

namespace scenery_index {
namespace {

// The diagnostics as "line: reason" texts, for whole-list comparison.
std::vector<std::string> diagnostic_lines(const SceneryCfg& cfg) {
  std::vector<std::string> out;
  for (const auto& d : cfg.diagnostics) out.push_back(std::to_string(d.line) + ": " + d.reason);
  return out;
}

// One area described in a line: number, title, local, layer, active, required.
std::string describe(const CfgArea& a) {
  return std::to_string(a.number) + "|" + a.title + "|" + a.local + "|" + std::to_string(a.layer) + "|" +
         (a.active ? "on" : "off") + "|" + (a.required ? "req" : "opt");
}

std::vector<std::string> describe_all(const SceneryCfg& cfg) {
  std::vector<std::string> out;
  for (const auto& a : cfg.areas) out.push_back(describe(a));
  return out;
}

TEST(SceneryCfg, AreasAndDiagnostics) {
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> areas;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"stock file with CR LF",
       "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nClean_on_Exit=TRUE\r\n\r\n"
       "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nRemote=\r\nActive=TRUE\r\nRequired=TRUE\r\n"
       "Layer=1\r\nTexture_ID=0\r\n",
       {"1|Default Terrain|Scenery\\World|1|on|req"},
       {}},
      {"LF only, any letter case, blanks around keys and values",
       "[AREA.12]\n  TITLE =  Addon  \nlocal= Addon Scenery \nACTIVE = false\n layer=  40\n",
       {"12|Addon|Addon Scenery|40|off|opt"},
       {}},
      {"comments and blank lines are skipped, a quoted Local loses its quotes",
       "; my scenery\n\n[Area.3]\n; Title=Old\nTitle=New\nLocal=\"C:\\My Scenery\\KSEA\"\nLayer=3\n",
       {"3|New|C:\\My Scenery\\KSEA|3|on|opt"},
       {}},
      {"missing Active and Layer: active, the area number as layer",
       "[Area.007]\nLocal=Scenery\\0000\n",
       {"7||Scenery\\0000|7|on|opt"},
       {"1: [Area.7] has no Layer; its area number is taken as its layer"}},
      {"no Local: the area is dropped",
       "[Area.5]\nTitle=Nothing\nLayer=5\n[Area.6]\nLocal=x\nLayer=6\n",
       {"6||x|6|on|opt"},
       {"1: [Area.5] has no Local folder; the area is ignored"}},
      {"an empty Local is no Local",
       "[Area.5]\nLocal=\nLayer=5\n",
       {},
       {"1: [Area.5] has no Local folder; the area is ignored"}},
      {"duplicate area numbers: both kept, reported",
       "[Area.10]\nLocal=a\nLayer=10\n[Area.010]\nLocal=b\nLayer=11\n",
       {"10||a|10|on|opt", "10||b|11|on|opt"},
       {"4: area number 10 is used again (first at line 1); both areas are kept"}},
      {"a key given twice: the later one wins",
       "[Area.1]\nLocal=a\nLocal=b\nLayer=1\n",
       {"1||b|1|on|opt"},
       {"3: Local given again (first at line 2); this later value is used"}},
      {"bad values: reported, defaults kept",
       "[Area.2]\nLocal=a\nActive=maybe\nRequired=1\nLayer=two\n",
       {"2||a|2|on|req"},
       {"3: Active=maybe is neither TRUE nor FALSE; taken as TRUE", "5: Layer=two is not a whole number; ignored",
        "1: [Area.2] has no Layer; its area number is taken as its layer"}},
      {"lines that are no key=value, keys before a section, bad headers",
       "Title=x\n[General]\njunk line\n[Area.x1]\nLocal=z\n[Area.4\nLocal=y\n[Other]\nLocal=q\n[Area.4]\n=v\nLocal=w\nLayer=4\n",
       {"4||w|4|on|opt"},
       {"1: a key before any section; ignored", "3: not a section header nor a key=value line; ignored",
        "4: the area number in [Area.x1] is not a number; the section is ignored",
        "6: a section header without its closing ']'; the section is ignored", "11: a value without a key; ignored"}},
      {"Windows code page text becomes UTF-8",
       "[Area.1]\nTitle=Sc\xE8nes \x80\nLocal=Sc\xE8nes\nLayer=1\n",
       {"1|Sc\xC3\xA8nes \xE2\x82\xAC|Sc\xC3\xA8nes|1|on|opt"},
       {}},
      {"one encoding for the whole file: a Windows code page byte anywhere makes it so",
       "[Area.1]\nTitle=\xC3\xA9t\xE9\nLocal=a\nLayer=1\n",
       {"1|\xC3\x83\xC2\xA9t\xC3\xA9|a|1|on|opt"},
       {}},
      {"UTF-8 text and its byte-order mark are kept",
       "\xEF\xBB\xBF[Area.1]\nLocal=Sc\xC3\xA8nes\nLayer=1\n",
       {"1||Sc\xC3\xA8nes|1|on|opt"},
       {}},
      {"no line end after the last line", "[Area.1]\r\nLocal=a\r\nLayer=1", {"1||a|1|on|opt"}, {}},
      {"empty text", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneryCfg cfg = parse_scenery_cfg(c.text);
    EXPECT_EQ(describe_all(cfg), c.areas);
    EXPECT_EQ(diagnostic_lines(cfg), c.diagnostics);
  }
}

TEST(SceneryCfg, GeneralSection) {
  SceneryCfg cfg = parse_scenery_cfg("[general]\r\ntitle=FS9 World Scenery\r\nDESCRIPTION=Data\r\n");
  EXPECT_EQ(cfg.title, "FS9 World Scenery");
  EXPECT_EQ(cfg.description, "Data");
  EXPECT_TRUE(cfg.areas.empty());
}

TEST(SceneryCfg, ExcludeLines) {
  const struct {
    const char* line;
    bool taken;
    double north, west, south, east;
    std::vector<std::string> categories;
    const char* diagnostic;
  } cases[] = {
      {"Exclude=N47 30,W122 20,N47 20,W122 10,objects", true, 47.5, -122 - 20 / 60.0, 47 + 20 / 60.0,
       -122 - 10 / 60.0, {"objects"}, ""},
      {"exclude = n47 30 , w122 20 , n47 20 , w122 10", true, 47.5, -122 - 20 / 60.0, 47 + 20 / 60.0,
       -122 - 10 / 60.0, {}, ""},
      {"Exclude=47.5,-122.5,47.25,-122,Objects,VORS,, ndbs", true, 47.5, -122.5, 47.25, -122,
       {"objects", "vors", "ndbs"}, ""},
      {"Exclude=S33 52 30,E151 10,S34,E151 20.5", true, -(33 + 52 / 60.0 + 30 / 3600.0), 151 + 10 / 60.0, -34,
       151 + 20.5 / 60.0, {}, ""},
      {"Exclude=N10,E179,S10,W179", true, 10, 179, -10, -179, {}, ""},
      {"Exclude=N47 30,W122 20,N47 20", false, 0, 0, 0, 0, {},
       "2: Exclude= needs north, west, south and east; ignored"},
      {"Exclude=W47 30,W122 20,N47 20,W122 10", false, 0, 0, 0, 0, {},
       "2: Exclude= north latitude 'W47 30': a latitude starts with N or S; ignored"},
      {"Exclude=N91,W122,N47,W121", false, 0, 0, 0, 0, {},
       "2: Exclude= north latitude 'N91': beyond 90 degrees; ignored"},
      {"Exclude=N47 60,W122,N47,W121", false, 0, 0, 0, 0, {},
       "2: Exclude= north latitude 'N47 60': not a number in range; ignored"},
      {"Exclude=N47,W122 x,N46,W121", false, 0, 0, 0, 0, {},
       "2: Exclude= west longitude 'W122 x': not a number in range; ignored"},
      {"Exclude=N47,-181,N46,W121", false, 0, 0, 0, 0, {},
       "2: Exclude= west longitude '-181': beyond 180 degrees; ignored"},
      {"Exclude=N47,W1,,W0", false, 0, 0, 0, 0, {}, "2: Exclude= south latitude '': empty; ignored"},
      {"Exclude=-47 30,W1,N46,W0", false, 0, 0, 0, 0, {},
       "2: Exclude= north latitude '-47 30': not degrees and minutes; ignored"},
      {"Exclude=N46,W122,N47,W121", false, 0, 0, 0, 0, {},
       "2: Exclude= has its north edge below its south edge; ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SceneryCfg cfg = parse_scenery_cfg(std::string("[Area.1]\n") + c.line + "\nLocal=a\nLayer=1\n");
    ASSERT_EQ(cfg.areas.size(), 1u);
    const auto& ex = cfg.areas[0].excludes;
    ASSERT_EQ(ex.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(ex[0].line, 2);
      EXPECT_DOUBLE_EQ(ex[0].north_deg, c.north);
      EXPECT_DOUBLE_EQ(ex[0].west_deg, c.west);
      EXPECT_DOUBLE_EQ(ex[0].south_deg, c.south);
      EXPECT_DOUBLE_EQ(ex[0].east_deg, c.east);
      EXPECT_EQ(ex[0].categories, c.categories);
      EXPECT_TRUE(cfg.diagnostics.empty());
    } else {
      ASSERT_EQ(cfg.diagnostics.size(), 1u);
      EXPECT_EQ(std::to_string(cfg.diagnostics[0].line) + ": " + cfg.diagnostics[0].reason, c.diagnostic);
    }
  }
}

TEST(SceneryCfg, SeveralExcludeLinesInOneArea) {
  SceneryCfg cfg = parse_scenery_cfg(
      "[Area.1]\nLocal=a\nExclude=N2,W2,N1,W1\nExclude.2=N4,W4,N3,W3,vors\nExcluded=N6,W6,N5,W5\nLayer=1\n");
  ASSERT_EQ(cfg.areas.size(), 1u);
  ASSERT_EQ(cfg.areas[0].excludes.size(), 2u);
  EXPECT_EQ(cfg.areas[0].excludes[1].line, 4);
  EXPECT_EQ(cfg.areas[0].excludes[1].categories, std::vector<std::string>{"vors"});
}

// Every cut of a file and every byte value at every place: the parser
// ends, and what it reports stays within the text (the sanitizers watch).
TEST(SceneryCfg, CutAndMutatedTexts) {
  const std::string text =
      "[General]\r\nTitle=FS9\r\n[Area.001]\r\nTitle=A\xE9\r\nLocal=Scenery\\World\r\nActive=TRUE\r\n"
      "Layer=1\r\nExclude=N47 30,W122 20,N47 20,W122 10,objects\r\n[Area.2]\r\nLocal=x\r\nLayer=2\r\n";
  const int lines = 12;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SceneryCfg cfg = parse_scenery_cfg(text.substr(0, cut));
    for (const auto& d : cfg.diagnostics) EXPECT_LE(d.line, lines);
  }
  for (std::size_t at = 0; at < text.size(); ++at)
    for (int b : {0x00, 0x0A, 0x0D, 0x2C, 0x3B, 0x3D, 0x5B, 0x5D, 0x80, 0xC3, 0xFF}) {
      std::string mutated = text;
      mutated[at] = static_cast<char>(b);
      SceneryCfg cfg = parse_scenery_cfg(mutated);
      for (const auto& d : cfg.diagnostics) EXPECT_LE(d.line, lines + 1);
      EXPECT_LE(cfg.areas.size(), 3u);
    }
}

}  // namespace
}  // namespace scenery_index
