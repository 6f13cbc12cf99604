// The simulator's scenery configuration, scenery.cfg: an INI text with a
// [General] section and one [Area.NNN] section per area of the library.
//
// The parser is lenient, as users edit the file by hand: keys and section
// names in any letter case, blanks around keys and values, values in
// double or single quotes, CR LF, LF or CR line ends (mixed too),
// whole-line ';' comments, missing keys, repeated area numbers.  What it
// cannot use is reported as a diagnostic with its line number, the values
// it quotes made readable (readable_value); it prints nothing and touches
// no file.  Time and memory grow with the length of the text alone.
#ifndef SCENERY_INDEX_SCENERY_CFG_H
#define SCENERY_INDEX_SCENERY_CFG_H

#include <string>
#include <string_view>
#include <vector>

namespace scenery_index {

// One line the parser could not use, or used only in part.
struct Diagnostic {
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string reason;
};

// An Exclude= line: lower layers' content of the given categories inside
// the rectangle is hidden.  Degrees, north and east positive.  An empty
// category list hides everything.
struct CfgExclude {
  int line = 0;
  double north_deg = 0, west_deg = 0, south_deg = 0, east_deg = 0;
  std::vector<std::string> categories;  // lower case, as written otherwise
};

struct CfgArea {
  int line = 0;    // line of the [Area.NNN] header
  int number = 0;  // NNN: names the section only
  std::string title;
  std::string local;   // as written (backslashes kept), text in UTF-8
  std::string remote;
  bool active = true;     // an area without Active= is taken as listed, so active
  bool required = false;
  int layer = 0;          // from Layer=, else the area number
  std::vector<CfgExclude> excludes;
};

struct SceneryCfg {
  std::string title;        // [General] Title
  std::string description;  // [General] Description
  std::vector<CfgArea> areas;  // in the order of the file
  std::vector<Diagnostic> diagnostics;
};

// Parses the text of a scenery.cfg.  After a byte-order mark the text is
// UTF-16 (either byte order) or UTF-8; without one, text that is not valid
// UTF-8 is read as Windows code page 1252 (the western code page).  Either
// way it is converted to UTF-8.
// An area without a Local is dropped with a diagnostic, as it names no
// folder.
SceneryCfg parse_scenery_cfg(std::string_view text);

// One coordinate of an Exclude= line: a hemisphere letter (N/S for a
// latitude, E/W for a longitude) with degrees and optional minutes and
// seconds ("N47 30", "W122 20 30.5", "N47.5"), or signed decimal degrees
// ("-122.33").  False, with `why` set, for anything else or a value out of
// range.
bool parse_cfg_coordinate(std::string_view text, bool latitude, double& degrees, std::string& why);

// Text in Windows code page 1252 as UTF-8; valid UTF-8 is returned as is.
std::string cp1252_to_utf8(std::string_view text);

// A value as a diagnostic quotes it: every control character (and every
// byte that is not UTF-8) written as \xHH, C1 controls as \uHHHH, and a
// value of more than 80 characters cut to its first 48 and last 24 with
// "..." between and its length after it.
std::string readable_value(std::string_view text);

}  // namespace scenery_index

#endif
