// The decoder's command line, built from the main dialog's state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the main dialog hands over for one run; the field values are read
// as typed, before the fields limit them.
struct DecoderRequest {
  std::string decoderPath;  // from decoder_path()
  std::string inputName;    // text of the input edit
  std::string outputPath;   // chosen in the save dialog
  bool latLonDms = false;   // 1005, -d
  bool miles = false;       // 1004, -m
  bool feet = false;        // 1003, -f
  bool terse = false;       // 1002, -t
  bool partial = false;     // 1006, -r -n -e
  double radius = 0.0;      // km, truncated toward zero
  double latitude = 0.0;    // decimal degrees, S for south
  double longitude = 0.0;   // decimal degrees, W for west
};

// The decoder beside the front end's own executable: the directory of
// `ownPath` (up to and including its last '\' or '/', the first character
// never counting as that separator) with every double quote removed,
// followed by `decoderName` ("vexor.exe" on Windows, "vexor" elsewhere).
std::string decoder_path(std::string_view ownPath, std::string_view decoderName);

// The text with every double quote removed.
std::string remove_quotes(std::string_view text);

// The switches in the decoder's order: -d -m -f -t, then -r -n -e.
std::vector<std::string> build_switches(const DecoderRequest& request);

// The argument vector: decoder path, input, output (quotes removed), then
// each switch as one argument. Started without a shell, nothing in a name
// can become another argument.
std::vector<std::string> build_decoder_arguments(const DecoderRequest& request);

// The Windows command line: the three names each between double quotes, one
// blank between them, then every switch followed by a blank (so a line
// without switches ends in one blank). Backslashes before a closing quote
// are doubled, so that a name ending in '\' cannot swallow the quote.
std::string build_command_line(const DecoderRequest& request);

// One argument between double quotes in the form the Windows C runtime
// splits back into exactly that argument (the text holds no quotes).
std::string quote_argument(std::string_view text);
