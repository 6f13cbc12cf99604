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
  // An empty title leaves two bars together, as in "7||Scenery\\0000|7|on|opt". Exclusions are not
  // part of the text; they have tests of their own.
  return std::to_string(a.number) + "|" + a.title + "|" + a.local + "|" + std::to_string(a.layer) + "|" +
         (a.active ? "on" : "off") + "|" + (a.required ? "req" : "opt");
}

std::vector<std::string> describe_all(const SceneryCfg& cfg) {
  std::vector<std::string> out;
  for (const auto& a : cfg.areas) out.push_back(describe(a));
  return out;
}

// Both lists are compared whole, so a diagnostic too many fails a case just as a missing one does.
// Area numbers are read as decimal whatever their leading zeros: [Area.007] is 7, and [Area.010]
// repeats 10. Values that cannot be used leave the default standing: Active=maybe counts as on,
// and Layer=two falls back to the area number.
TEST(SceneryCfg, AreasAndDiagnostics) {
  const struct {
    const char* name;
    // A \x escape takes in every hex digit that follows it, so the character after one must not be
    // 0-9 or a-f; split the literal where it would be.
    const char* text;
    // The text here is UTF-8 whatever the input was. In the case of one encoding for the whole
    // file, C3 A9 alone would be a valid é, but the later lone E9 is not UTF-8, so the file is
    // read as a Windows code page: C3 becomes Ã (C3 83), A9 becomes © (C2 A9) and E9 becomes é (C3
    // A9).
    std::vector<std::string> areas;
    // An ignored section is reported once, at its header: the Local=z under [Area.x1] and the
    // Local=y under "[Area.4" bring no line of their own. The later, well-formed [Area.4] is then
    // no duplicate. Keys in an unknown section such as [Other] are passed over silently.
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

// `text` as UTF-16, with its byte-order mark unless told.
std::string utf16(std::u16string_view text, bool big_endian, bool mark = true) {
  // The mark is U+FEFF in the chosen byte order.
  std::string out = !mark ? "" : big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    // Each 16-bit unit is split into its two bytes: è, U+00E8, becomes 00 E8 in big-endian and E8
    // 00 in little-endian. Units are written as they come, with no check of surrogates, so a test
    // can put a lone one into the text.
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  }
  return out;
}

// One library in every encoding and with every kind of line end: the same
// area, and the diagnostic on the same line.
TEST(SceneryCfg, EncodingsAndLineEnds) {
  const struct {
    const char* name;
    // std::string and not const char*, because UTF-16 text has a zero byte in each ASCII character
    // and a C string would end at the first.
    std::string text;
  } cases[] = {
      {"UTF-8, LF", "[Area.1]\nTitle=Sc\xC3\xA8nes\nLocal=a\nActive=maybe\nLayer=1\n"},
      {"UTF-8 with its mark, CR LF",
       "\xEF\xBB\xBF[Area.1]\r\nTitle=Sc\xC3\xA8nes\r\nLocal=a\r\nActive=maybe\r\nLayer=1\r\n"},
      {"code page 1252, CR alone", "[Area.1]\rTitle=Sc\xE8nes\rLocal=a\rActive=maybe\rLayer=1\r"},
      // "\n\r" is two line ends: an empty line before Layer=.
      {"mixed line ends", "[Area.1]\r\nTitle=Sc\xC3\xA8nes\nLocal=a\rActive=maybe\n\rLayer=1"},
      {"UTF-16 little-endian, CR LF",
       utf16(u"[Area.1]\r\nTitle=Sc\u00E8nes\r\nLocal=a\r\nActive=maybe\r\nLayer=1\r\n", false)},
      {"UTF-16 big-endian, CR alone", utf16(u"[Area.1]\rTitle=Sc\u00E8nes\rLocal=a\rActive=maybe\rLayer=1\r", true)},
      {"UTF-16 little-endian without its mark",
       utf16(u"[Area.1]\r\nTitle=Sc\u00E8nes\r\nLocal=a\r\nActive=maybe\r\nLayer=1\r\n", false, false)},
      {"UTF-16 big-endian without its mark",
       utf16(u"[Area.1]\nTitle=Sc\u00E8nes\nLocal=a\nActive=maybe\nLayer=1\n", true, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneryCfg cfg = parse_scenery_cfg(c.text);
    // The title has to come out as the same UTF-8 bytes from each encoding, with or without a
    // mark.
    EXPECT_EQ(describe_all(cfg), std::vector<std::string>{"1|Sc\xC3\xA8nes|a|1|on|opt"});
    EXPECT_EQ(diagnostic_lines(cfg),
              std::vector<std::string>{"4: Active=maybe is neither TRUE nor FALSE; taken as TRUE"});
  }
}

TEST(SceneryCfg, Utf16BeyondTheBasicPlane) {
  // An airplane (U+1F6E9) as a surrogate pair, a lone surrogate, an odd last byte.
  std::string text = utf16(u"[Area.1]\nTitle=\U0001F6E9 \xD800x\nLocal=a\nLayer=1\n", false) + "Z";
  SceneryCfg cfg = parse_scenery_cfg(text);
  ASSERT_EQ(cfg.areas.size(), 1u);
  // U+1F6E9 is the unit pair D83D DEE9 and must be joined into the four bytes F0 9F 9B A9. The
  // lone D800 becomes the replacement character U+FFFD (EF BF BD), and the x after it must survive
  // rather than be swallowed as a second half.
  EXPECT_EQ(cfg.areas[0].title, "\xF0\x9F\x9B\xA9 \xEF\xBF\xBDx");
  EXPECT_EQ(diagnostic_lines(cfg), std::vector<std::string>{"5: not a section header nor a key=value line; ignored"});
}

// Values as they are taken and as diagnostics quote them.
TEST(SceneryCfg, ValuesAndTheirDiagnostics) {
  const std::string nines(100, '9');
  const struct {
    const char* name;
    std::string line;  // the fourth line of an area with Local=a and Layer=1 before it
    std::string area;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {"single quotes", "Title='A2'", "1|A2|a|1|on|opt", {}},
      {"double quotes", "Title=\" A2 \"", "1|A2|a|1|on|opt", {}},
      {"quotes that do not pair stay", "Title='A2\"", "1|'A2\"|a|1|on|opt", {}},
      {"a sign before a layer", "Layer=+5", "1||a|5|on|opt", {}},
      {"a negative layer", "Layer=-5", "1||a|-5|on|opt", {}},
      {"a layer that is no whole number", "Layer=1.5", "1||a|1|on|opt",
       {"4: Layer=1.5 is not a whole number; ignored"}},
      {"a layer beyond the range", "Layer=99999999999", "1||a|1|on|opt",
       {"4: Layer=99999999999 is out of range (-2147483648 to 2147483647); ignored"}},
      {"control characters are written as codes", std::string("Active=a\x01\tb\x7F\0c\xC2\x85", 16), "1||a|1|on|opt",
       {"4: Active=a\\x01\\x09b\\x7F\\x00c\\u0085 is neither TRUE nor FALSE; taken as TRUE"}},
      {"a long value is cut", "Layer=" + nines, "1||a|1|on|opt",
       {"4: Layer=" + nines.substr(0, 48) + "..." + nines.substr(0, 24) +
        " (100 characters) is out of range (-2147483648 to 2147483647); ignored"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneryCfg cfg = parse_scenery_cfg("[Area.1]\nLocal=a\nLayer=1\n" + c.line + "\n");
    ASSERT_EQ(cfg.areas.size(), 1u);
    EXPECT_EQ(describe(cfg.areas[0]), c.area);
    // The added line may be the area's second Layer=, which brings a diagnostic about the
    // repetition. It is filtered out so that the cases list just what concerns the value.
    std::vector<std::string> got = diagnostic_lines(cfg);
    // A second Layer= also names the first.
    std::erase_if(got, [](const std::string& d) { return d.find("given again") != std::string::npos; });
    EXPECT_EQ(got, c.diagnostics);
  }
}

TEST(SceneryCfg, AreaNumbers) {
  const struct {
    const char* header;
    // Tells the two kinds of case apart by its first character, so a refused header must have its
    // text here.
    const char* diagnostic;  // empty: the area is taken
    // Compared when the area is taken; 0 fills the place in the refused cases.
    int number;
  } cases[] = {
      {"[Area.+3]", "", 3},
      {"[Area.-3]", "", -3},
      {"[Area.3x]", "1: the area number in [Area.3x] is not a number; the section is ignored", 0},
      {"[Area.99999999999]",
       "1: the area number in [Area.99999999999] is out of range (-2147483648 to 2147483647); the section is ignored",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    SceneryCfg cfg = parse_scenery_cfg(std::string(c.header) + "\nLocal=a\nLayer=1\n");
    if (*c.diagnostic) {
      // Exactly one diagnostic: the Local and Layer lines below a refused header are skipped
      // without a word.
      EXPECT_TRUE(cfg.areas.empty());
      EXPECT_EQ(diagnostic_lines(cfg), std::vector<std::string>{c.diagnostic});
    } else {
      ASSERT_EQ(cfg.areas.size(), 1u);
      EXPECT_EQ(cfg.areas[0].number, c.number);
      EXPECT_TRUE(cfg.diagnostics.empty());
    }
  }
}

// Up to 80 characters a value is quoted whole. From 81 on it becomes the first 48, "...", the last
// 24 and the count: 80 a's and a b end in 23 a's and the b. The 80 x's with é are 82 bytes but 81
// characters. Bytes that are not UTF-8 are written as codes.
TEST(SceneryCfg, ReadableValues) {
  const std::string a80(80, 'a');
  const struct {
    std::string text, readable;
  } cases[] = {
      {"", ""},
      {"C:\\Program Files\\FS9", "C:\\Program Files\\FS9"},
      {a80, a80},
      {a80 + "b", std::string(48, 'a') + "..." + std::string(23, 'a') + "b (81 characters)"},
      // A character of several bytes counts once and is never cut.
      {std::string(80, 'x') + "\xC3\xA9",
       std::string(48, 'x') + "..." + std::string(23, 'x') + "\xC3\xA9 (81 characters)"},
      {"\r\n", "\\x0D\\x0A"},
      {"caf\xE9", "caf\\xE9"},  // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(readable_value(c.text), c.readable) << c.text;
}

// Section names and keys match in any letter case, and a Title in this section goes to the library
// itself, creating no area.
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
    // In the order of the Exclude line: north, west, south, east. South and west are negative, so
    // W122 20 is -(122 + 20/60) = -122.333..., and S33 52 30 is -(33 + 52/60 + 30/3600) = -33.875.
    // Without a letter a signed number of degrees is accepted, but "-47 30", a sign with minutes,
    // is not. Minutes of 60 are out of range.
    double north, west, south, east;
    // Lower-cased, with blanks trimmed and empty entries dropped: "Objects,VORS,, ndbs" gives
    // three. An empty coordinate, by contrast, refuses the line.
    std::vector<std::string> categories;
    // West may be greater than east, as in E179 to W179, which crosses the 180th meridian; north
    // below south is refused.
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
    // A refused Exclude costs the area nothing but that exclusion. The size is asserted because
    // the first element is used next.
    ASSERT_EQ(ex.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(ex[0].line, 2);
      // Compared within a few units in the last place: fractions such as 20/60 are not exact in
      // binary, and the parser may add the parts in another order than the table.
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
  // "Exclude" and "Exclude.2" are both taken, so repeated lines add up instead of the later
  // replacing the earlier. "Excluded" only begins alike and does not count.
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
  // The text has 11 lines; 12 allows for the empty one after the last line end.
  const int lines = 12;
  // Runs from the empty text to the whole one, so cuts fall inside headers, numbers and CR LF
  // pairs. The E9 in the title is not UTF-8, so the text is pure ASCII in the cuts before it and
  // code page text after it.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SceneryCfg cfg = parse_scenery_cfg(text.substr(0, cut));
    for (const auto& d : cfg.diagnostics) EXPECT_LE(d.line, lines);
  }
  for (std::size_t at = 0; at < text.size(); ++at)
    for (int b : {0x00, 0x0A, 0x0D, 0x2C, 0x3B, 0x3D, 0x5B, 0x5D, 0x80, 0xC3, 0xFF}) {
      // A fresh copy each time, so exactly one position differs from the original.
      std::string mutated = text;
      mutated[at] = static_cast<char>(b);
      SceneryCfg cfg = parse_scenery_cfg(mutated);
      // One changed byte can add at most one line end: a CR turned into LF before an LF makes two
      // ends out of one, hence the bound of 13.
      for (const auto& d : cfg.diagnostics) EXPECT_LE(d.line, lines + 1);
      EXPECT_LE(cfg.areas.size(), 3u);
    }
}

}  // namespace
}  // namespace scenery_index
