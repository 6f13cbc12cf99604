/*
 * Turns the dialog's request into a call of the decoder, in two forms: a vector of separate
 * arguments and a single quoted line for Windows. Both forms take their options from
 * build_switches, so order and number format agree between them. Names lose their double quotes
 * before use, because quote_argument does not escape quotes inside its text. The functions share
 * no state and can be called in any order, but the request's decoder path is expected to come from
 * decoder_path.
 */
#include "quillet/command_line.h"

#include "quillet/numeric_value.h"

std::string remove_quotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

std::string decoder_path(std::string_view ownPath, std::string_view decoderName) {
  // Stays 0 when no separator is found, or for an empty path, and the result is then the bare
  // decoder name.
  size_t cut = 0;
  for (size_t i = 1; i < ownPath.size(); ++i)
    if (ownPath[i] == '\\' || ownPath[i] == '/') cut = i + 1;
  return remove_quotes(ownPath.substr(0, cut)) + std::string(decoderName);
}

// "-n" or "-e" with the value in three decimals; a value below zero is
// written negated after the hemisphere letter.
static std::string hemisphere_switch(const char* name, char negativeLetter, double value) {
  std::string text = name;
  // The sign becomes a letter, so -33.5 with -n and S gives -nS33.500, while 47.25 gives -n47.250
  // with no letter.
  if (value < 0.0) {
    text += negativeLetter;
    value = -value;
  }
  return text + format_fixed(value, 3);
}

std::vector<std::string> build_switches(const DecoderRequest& request) {
  std::vector<std::string> switches;
  if (request.latLonDms) switches.push_back("-d");
  if (request.miles) switches.push_back("-m");
  if (request.feet) switches.push_back("-f");
  if (request.terse) switches.push_back("-t");
  if (request.partial) {
    // The fraction is dropped, not rounded: 12.9 gives -r12. Number and switch form one argument
    // with no blank between them.
    switches.push_back("-r" + std::to_string(truncate_to_int32(request.radius)));
    switches.push_back(hemisphere_switch("-n", 'S', request.latitude));
    switches.push_back(hemisphere_switch("-e", 'W', request.longitude));
  }
  return switches;
}

std::vector<std::string> build_decoder_arguments(const DecoderRequest& request) {
  // The decoder path goes in as it is, since decoder_path has already taken the quotes out of its
  // directory; the two names come straight from the user and are stripped here.
  std::vector<std::string> args{request.decoderPath, remove_quotes(request.inputName),
                                remove_quotes(request.outputPath)};
  // The temporary vector lives until the loop ends, so its strings can be moved out instead of
  // copied.
  for (std::string& s : build_switches(request)) args.push_back(std::move(s));
  return args;
}

std::string quote_argument(std::string_view text) {
  // Counts the backslashes at the very end of the text. Those further in are left alone, because
  // the Windows splitting rules treat a backslash as special just when a run of them leads up to a
  // quote.
  size_t trailing = 0;
  while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') ++trailing;
  return '"' + std::string(text) + std::string(trailing, '\\') + '"';
}

std::string build_command_line(const DecoderRequest& request) {
  // Quotes are removed first and added after; the other way round would strip the enclosing pair
  // and split a name at its blanks.
  std::string line = quote_argument(remove_quotes(request.decoderPath)) + ' ' +
                     quote_argument(remove_quotes(request.inputName)) + ' ' +
                     quote_argument(remove_quotes(request.outputPath)) + ' ';
  for (const std::string& s : build_switches(request)) line += s + ' ';
  return line;
}
