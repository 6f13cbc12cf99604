// The typed option parser: a table of single-letter switches, each with
// the type of its value and the variable that receives it.
#ifndef VEXOR_OPTIONS_H
#define VEXOR_OPTIONS_H

struct OptionSpec {
  char letter;
  char type;  // '!' flag, 's' text, or a numeric code: d u h o D U H O f F L
  void* target;
  const char* description;
};

using PositionalCallback = int (*)(void* context, const char* argument, int position);
using MessageCallback = void (*)(const char* message);

// Scanner state, kept between calls of next_option for one parse.
struct OptionScanner {
  int index = 1;
  const char* word = nullptr;  // position inside the current switch word
};

// -1 when all arguments were taken, -3 on an error, -4 when help was
// asked for.
int parse_switches(OptionScanner& scanner, int argc, char** argv, const OptionSpec* table, int entries,
                   PositionalCallback positional, void* context, MessageCallback message);

// A switch letter, -1 at the end, -2 before a positional argument, -3 on
// an error.
int next_option(OptionScanner& scanner, int argc, char** argv, const char* letters, const char** argument,
                MessageCallback message);

// -1 on success, -3 when the argument does not convert.
int store_option_value(const OptionSpec& entry, const char* argument);

void print_switch_help(const OptionSpec* table, int entries);

#endif
