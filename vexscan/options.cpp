/*
 * Reads the command line into VexscanOptions and builds the usage text, both from the table
 * kOptions. parse_vexscan_options sends an argument that looks like an option to take_option,
 * which finds its row with find_option, works out the value and calls the row's setter; other
 * arguments become inputs. Rules that join several options are checked only after the last
 * argument, so the order of options on the command line does not matter. The first error ends the
 * parse, and its text goes back to the caller in `error`.
 */
#include "vexscan/options.h"

#include <algorithm>

#include "scenery_index/paths.h"

namespace vexscan {

namespace {

// vexscan_usage puts this text first, then the lines made from the table, then kUsageTail.
const char* const kUsageHead =
    "Usage: vexscan [options] SCENERY.CFG\n"
    "       vexscan [options] SIMULATOR_FOLDER\n"
    "       vexscan [options] FOLDER...\n"
    "       vexscan --check [--json] FILE.bgl...\n"
    "\n"
    "Scans a scenery library into its database and lists the files that need attention.\n"
    "The library is the simulator's scenery.cfg (its areas, their layers and Exclude= lines;\n"
    "a single folder that holds a scenery.cfg is the simulator's folder, and that file is read),\n"
    "or folders of BGL files, each a layer in the order given (a folder's BGL files are in its\n"
    "scenery subfolder when that holds any). A re-scan reads only new and changed files.\n"
    "\n"
    "Options:\n";

// The exit codes here are plain text, not built from the kExit constants, so a changed constant
// needs a change here too.
const char* const kUsageTail =
    "\n"
    "In effect: a higher layer wins; areas of one layer: the later in scenery.cfg; files of one\n"
    "area: the name last as Windows lists them, letter case aside. This is an approximation of\n"
    "the simulator.\n"
    "The merged airport of an ident: the header from the definition in effect; every part of\n"
    "every definition kept unless a DeleteAirport record of a higher one removes it. Each scan\n"
    "checks the merged airports whose definitions changed. This too is an approximation.\n"
    "\n"
    "Exit codes:\n"
    "  0  scanned (or read); no problem\n"
    "  1  scanned; with problem files (later generation, damaged, unreadable), areas that\n"
    "     could not be read, folders without BGL files, or scenery.cfg lines that could not\n"
    "     be used; with --no-scan:\n"
    "     the database lists problem files\n"
    "  2  nothing scanned: a wrong command line, scenery.cfg unreadable or without areas,\n"
    "     or the database could not be opened or written (it is left as it was; a new one is\n"
    "     removed); with --no-scan: there is none, it holds no finished scan, or the journal an\n"
    "     interrupted scan left cannot be rolled back\n"
    "  3  an airport named with --icao is not defined in any active area\n"
    "  4  the GeoJSON file could not be written\n"
    "  6  the Little Navmap database could not be written (a file already there is left as it\n"
    "     was: --force replaces it)\n"
    "  With --check: 0 no error or warning (notes may be listed); 1 warnings, or a file that is\n"
    "     not a sound facility file (damaged, unreadable, of another kind); 2 a wrong command\n"
    "     line; 5 an error found in an airport\n"
    "  130  stopped by Ctrl-C during the scan, which is rolled back: the database is as it was\n"
    "  143  stopped by SIGTERM (on Windows Ctrl-Break) during the scan; as 130\n";

// The usage's column of help texts; a longer name ends two blanks before
// its text.
constexpr std::size_t kHelpColumn = 23;

// The names --report takes.
struct ReportName {
  // A name can stand for several bits at once, as "all" does.
  const char* name;
  unsigned bits;
};
// A new report needs a row here, its bit in "all" and its name in the error text of add_reports,
// which is written out by hand.
constexpr ReportName kReportNames[] = {{"problems", kReportProblems},
                                       {"conflicts", kReportConflicts},
                                       {"hidden", kReportHidden},
                                       {"checks", kReportChecks},
                                       {"all", kReportProblems | kReportConflicts | kReportHidden | kReportChecks}};

// Splits the list at its commas. In "problems,hidden" the names run from 0 to 8 and from 9 to 15;
// start then becomes 16, past the size of 15, and the loop ends. The test is <= so that an empty
// last name is still looked up: "problems," and an empty list are both refused.
bool add_reports(std::string_view list, unsigned& bits, std::string& error) {
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = std::min(list.find(',', start), list.size());
    std::string_view name = list.substr(start, end - start);
    const ReportName* found = nullptr;
    for (const ReportName& r : kReportNames)
      if (name == r.name) found = &r;
    if (!found) {
      error = "--report takes problems, conflicts, hidden, checks or all, not '" + std::string(name) + "'";
      return false;
    }
    // The bits are added to those already set, so a repeated name does no harm and several
    // --report options add up.
    bits |= found->bits;
    start = end + 1;
  }
  return true;
}

// The setters of the table.
template <bool VexscanOptions::*Flag>
bool set_flag(VexscanOptions& o, std::string_view, std::string&) {
  // The member is a template argument, so each switch gets a plain function of its own that fits
  // the function pointer in OptionSpec.
  o.*Flag = true;
  return true;
}

// The text is copied into the member, since the view ends with the call. An option given twice
// keeps its last value. An empty value looks to the later checks like an option not given.
template <std::string VexscanOptions::*Text>
bool set_text(VexscanOptions& o, std::string_view value, std::string&) {
  o.*Text = value;
  return true;
}

// Idents collect in the order given, repeats included. The result is read from `error`, so `error`
// must be empty on entry; the parser keeps to this by stopping at the first failure.
bool add_icao(VexscanOptions& o, std::string_view ident, std::string& error) {
  if (ident.empty()) error = "--icao needs an airport ident";
  else o.icaos.emplace_back(ident);
  return error.empty();
}

// Fits add_reports to the setter's signature by passing it the report bits of the options.
bool add_report_list(VexscanOptions& o, std::string_view list, std::string& error) {
  return add_reports(list, o.reports, error);
}

// The flag is kept apart from the name because the value is optional: the flag set with an empty
// name asks for the export at its default place.
bool set_little_navmap(VexscanOptions& o, std::string_view file, std::string&) {
  o.little_navmap = true;
  o.little_navmap_file = file;
  return true;
}

using enum OptionValue;

// A row holds the spellings, whether a value follows, the value's name for the usage, the help
// text and the setter. Parser and usage both pick up a new row, but a rule that joins it to other
// options belongs in check_options_valid or options_valid. The order of the rows is the order of
// the usage.
constexpr OptionSpec kOptions[] = {
    {"--db", kRequired, "PATH",
     "the database to write; by default one per library in\n"
     "$XDG_DATA_HOME/vexor (else ~/.local/share/vexor; %LOCALAPPDATA%\\vexor on Windows)",
     set_text<&VexscanOptions::db>},
    {"--windows-root", kRequired, "DIR",
     "the simulator's folder as it was on Windows (for example 'C:\\Games\\FS9'):\n"
     "absolute Local folders under it are found under the folder of scenery.cfg.\n"
     "Without it, the folder is learned from the absolute Local folders that\n"
     "can be found.",
     set_text<&VexscanOptions::windows_root>},
    {"--rebuild", kNone, nullptr, "start the database anew, also when it is of another version or program",
     set_flag<&VexscanOptions::rebuild>},
    {"--no-scan", kNone, nullptr,
     "read nothing of the library: answer from its database as it is\n"
     "(the library's default one, or --db PATH, then naming the library is optional)",
     set_flag<&VexscanOptions::no_scan>},
    {"--report", kRequired, "LIST",
     "after the summary, the reports named (comma-separated):\n"
     "problems   problem files by area\n"
     "conflicts  airport idents defined in more than one file, the one in effect\n"
     "hidden     what DeleteAirport records, exclusion rectangles and\n"
     "           scenery.cfg Exclude= lines hide\n"
     "checks     the airport checks over the merged airports: those with\n"
     "           errors, then those with warnings, and the findings by rule\n"
     "all        the four\n"
     "With --no-scan and neither --report nor --icao: problems.",
     add_report_list},
    {"--icao", kRequired, "IDENT",
     "one airport's story: every definition, its runways, the deletes and\n"
     "exclusions over it, the one in effect (the ident in any letter case);\n"
     "then, apart, its definitions in inactive areas (not loaded); then the\n"
     "merged airport, each part with its file and record, what deletes\n"
     "removed and by which record, and the checks' findings there. Repeat\n"
     "it for more airports.",
     add_icao},
    {"--json", kNone, nullptr,
     "the answers as one JSON document on standard output, in place of text\n"
     "(the scan's scenery.cfg lines and area problems, the problem files\n"
     "always, the reports asked for)",
     set_flag<&VexscanOptions::json>},
    {"--geojson", kRequired, "FILE",
     "the airports (points), runways (rectangles) and the checks' findings\n"
     "(points) as GeoJSON into FILE",
     set_text<&VexscanOptions::geojson>},
    {"--check", kNone, nullptr,
     "check the airports of the BGL files named, with no database: each\n"
     "file decoded as a scan decodes it, the findings of the airport checks\n"
     "per airport (errors: AI traffic or ATC will fail; warnings: likely\n"
     "wrong; notes), as text or with --json as one JSON document",
     set_flag<&VexscanOptions::check>},
    {"--little-navmap", kOptional, "FILE",
     "the library as Little Navmap's scenery database, read by the planner\n"
     "as its FSX library: by default little_navmap_fsx.sqlite in\n"
     "~/.config/ABarthel/little_navmap_db ($XDG_CONFIG_HOME when set;\n"
     "%APPDATA%\\ABarthel\\little_navmap_db on Windows), or FILE",
     set_little_navmap},
    {"--force", kNone, nullptr, "with --little-navmap: replace the file that is there",
     set_flag<&VexscanOptions::force>},
    {"-h, --help", kNone, nullptr, "this text", set_flag<&VexscanOptions::help>},
};

// The option `arg` spells, and in `value_at` where a value given after
// "=" starts (npos for none); null for an argument no option spells.
const OptionSpec* find_option(std::string_view arg, std::size_t& value_at) {
  // Spellings must match in full; a shortened name is not accepted.
  for (const OptionSpec& option : kOptions)
    for (std::string_view name : option_names(option)) {
      if (arg == name) {
        value_at = std::string_view::npos;
        return &option;
      }
      // The length is tested before the character after the name is read. For "--db=x" the name
      // has 4 characters, the "=" is at 4 and value_at becomes 5. "--dbx=1" fails because no "="
      // follows the name, and "--json=1" fails because a switch takes no value; both end up as
      // unknown options.
      if (option.takes != kNone && arg.size() > name.size() && arg.substr(0, name.size()) == name &&
          arg[name.size()] == '=') {
        value_at = name.size() + 1;
        return &option;
      }
    }
  return nullptr;
}

// Sets what one option says; `i` moves past a value in the next argument.
bool take_option(const std::vector<std::string>& args, std::size_t& i, VexscanOptions& o, std::string& error) {
  // This reference stays good when `i` moves on, because the argument list itself does not change.
  const std::string& a = args[i];
  std::size_t value_at = 0;
  const OptionSpec* option = find_option(a, value_at);
  if (!option) {
    error = "unknown option " + a;
    return false;
  }
  // Stays empty for a switch and for an optional value not given. An optional value is taken only
  // after "=": in "--little-navmap FILE", FILE is left for the parser as an input.
  std::string value;
  if (value_at != std::string_view::npos) {
    value = a.substr(value_at);
  } else if (option->takes == kRequired) {
    // A required value as the last argument's missing half, such as a closing "--db", is caught
    // here before the next argument is read.
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    // The next argument is taken as it is, even when it starts with "-". Moving `i` keeps the
    // parser from reading it again as an option or input.
    value = args[++i];
  }
  // The setter gets a view of the local `value`, so it must copy what it wants to keep.
  return option->set(o, value, error);
}

// --check takes files and --json only.
bool check_options_valid(const VexscanOptions& o, std::string& error) {
  const bool library = !o.db.empty() || !o.windows_root.empty() || o.rebuild || o.no_scan || o.reports != 0 ||
                       !o.icaos.empty() || !o.geojson.empty();
  // An option for the library is reported before missing files, so "--check --db x" without a file
  // names the option as the mistake.
  if (library) error = "--check takes BGL files and --json only";
  else if (o.inputs.empty()) error = "--check needs one or more BGL files";
  return error.empty();
}

// The options that go together: a library to scan or read, a Windows
// folder with its drive.
bool options_valid(const VexscanOptions& o, std::string& error) {
  // Only the first broken rule is reported. Inputs may be missing only when --no-scan and --db
  // come together, since the database then stands for the library; --db alone still needs a
  // library to scan.
  if (o.inputs.empty() && !(o.no_scan && !o.db.empty()))
    error = o.no_scan ? "name a scenery.cfg, folders or the database (--db)"
                      : "name a scenery.cfg or one or more folders";
  else if (o.no_scan && o.rebuild) error = "--rebuild scans anew; it cannot go with --no-scan";
  else if (!o.windows_root.empty() && !scenery_index::is_drive_path(o.windows_root))
    error = "--windows-root takes a Windows folder with its drive, such as 'C:\\FS9'";
  return error.empty();
}

// The usage's lines of one option: its names and value, then its help
// text in the column.
std::string usage_lines(const OptionSpec& option) {
  // An optional value is shown as "[=FILE]", because it can only be given with the equals sign.
  std::string text = std::string("  ") + option.names;
  if (option.takes == kRequired) text += std::string(" ") + option.value_name;
  if (option.takes == kOptional) text += std::string("[=") + option.value_name + "]";
  // Pads the names to the help column with at least two blanks. "  --db PATH" has 11 characters
  // and is filled to 23; "  --little-navmap[=FILE]" has 24, so its help starts after 26.
  text.resize(std::max(text.size() + 2, kHelpColumn), ' ');
  for (const char* c = option.help; *c; ++c) {
    text += *c;
    // Further help lines start at the column too, and blanks of their own come on top of that.
    if (*c == '\n') text.append(kHelpColumn, ' ');
  }
  return text + "\n";
}

}  // namespace

// The table is static, so the span stays good for the whole run.
std::span<const OptionSpec> vexscan_option_table() { return kOptions; }

// The views point into the option's own `names` text and are good as long as that text is.
std::vector<std::string_view> option_names(const OptionSpec& option) {
  std::vector<std::string_view> names;
  constexpr std::string_view kBetween = ", ";
  std::string_view rest = option.names;
  // For "-h, --help" the separator is found at 2: "-h" is stored, 4 characters are dropped and
  // "--help" remains. The last or only name has no separator after it, so it is stored after the
  // loop.
  for (std::size_t end; (end = rest.find(kBetween)) != std::string_view::npos; rest.remove_prefix(end + kBetween.size()))
    names.push_back(rest.substr(0, end));
  names.push_back(rest);
  return names;
}

std::string vexscan_usage() {
  std::string text = kUsageHead;
  for (const OptionSpec& option : kOptions) text += usage_lines(option);
  return text + kUsageTail;
}

// Expects fresh options and an empty `error`: setters add to what is there, and the checks at the
// end take any text in `error` as a failure.
bool parse_vexscan_options(const std::vector<std::string>& args, VexscanOptions& o, std::string& error) {
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" count as inputs. After "--" everything does, so a file
    // whose name starts with "-" can still be named. The "--" itself is dropped.
    if (options_end || a.empty() || a[0] != '-' || a == "-") o.inputs.push_back(a);
    else if (a == "--") options_end = true;
    else if (!take_option(args, i, o, error)) return false;
  }
  // Help skips the checks, so "--help" works without naming a library. An option that take_option
  // refused has already ended the parse, even when --help was given too.
  if (o.help) return true;
  // The two modes have different rules: here the inputs are BGL files and the library's options
  // are refused, so only one of the two checks runs.
  if (o.check) return check_options_valid(o, error);
  return options_valid(o, error);
}

}  // namespace vexscan
