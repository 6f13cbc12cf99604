// vexscan's command line: every option declared once, in one table that
// the parser and the usage text both read.
#ifndef VEXSCAN_OPTIONS_H
#define VEXSCAN_OPTIONS_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexscan/vexscan.h"

namespace vexscan {

// What follows an option's name.
enum class OptionValue {
  kNone,      // a switch: the name alone
  kRequired,  // "--name VALUE" or "--name=VALUE"
  kOptional,  // "--name" or "--name=VALUE"
};

struct OptionSpec {
  const char* names;  // its spellings, ", " between them: "-h, --help"
  OptionValue takes;
  const char* value_name;  // the value as the usage names it ("PATH"); null for a switch
  // The usage's lines after the name column, LF between them; a line's own
  // leading blanks indent it further.
  const char* help;
  // Stores what the option says.  `value` is empty for a switch and for an
  // optional value not given; false, with `error` set, for a value the
  // option cannot take.
  bool (*set)(VexscanOptions& options, std::string_view value, std::string& error);
};

// The options in the order the usage lists them.
std::span<const OptionSpec> vexscan_option_table();

// The spellings of one option: "-h" and "--help".
std::vector<std::string_view> option_names(const OptionSpec& option);

// The whole usage text: synopsis, the options of the table, exit codes.
std::string vexscan_usage();

}  // namespace vexscan

#endif
