/*
 * Walks argv and stores switch values through the table's typed targets. parse_switches turns the
 * table into a letter string in which ':' marks a switch that takes a value, then calls
 * next_option repeatedly; the scanner remembers the argument index and the place inside a grouped
 * word. Values go on to store_option_value, other arguments to the positional callback.
 */
#include "vexor/options.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void report(MessageCallback message, const char* fmt, int letter) {
  if (!message) return;
  char text[64];
  std::snprintf(text, sizeof text, fmt, letter);
  message(text);
}

// The scan format of each numeric type code.
struct ScanType {
  char code;
  const char* format;
};
// The target must point to the C type its format writes, such as int for 'd' or long for 'D',
// since void* hides a mismatch. 'h' reads hexadecimal: "ff" stores 255.
constexpr ScanType kScanTypes[] = {
    {'d', "%d"}, {'u', "%u"}, {'h', "%x"}, {'o', "%o"}, {'D', "%ld"}, {'U', "%lu"},
    {'H', "%lx"}, {'O', "%lo"}, {'f', "%f"}, {'F', "%lf"}, {'L', "%Lf"},
};

}  // namespace

int next_option(OptionScanner& s, int argc, char** argv, const char* letters, const char** argument,
                MessageCallback message) {
  *argument = nullptr;
  if (s.index >= argc) {
    s.word = nullptr;
    ++s.index;
    return -1;
  }
  if (!s.word) {
    const char* arg = argv[s.index];
    if (!arg) {
      ++s.index;
      return -1;
    }
    // The index stays on a positional argument; the caller must step past it, or the next call
    // returns -2 again.
    if (arg[0] != '-') return -2;
    s.word = arg + 1;
    if (*s.word == '-') {
      s.word = nullptr;
      report(message, "? -- invalid argument %c\n", '-');
      return -3;
    }
  }
  char c = *s.word++;
  if (c == '\0') {
    report(message, "? -- no options on line\n", 0);
    s.word = nullptr;
    return -3;
  }
  const char* found = c == ':' ? nullptr : std::strchr(letters, c);
  if (!found) {
    report(message, "? -- unrecognized option %c\n", static_cast<unsigned char>(c));
    return -3;
  }
  // When n takes a value, "-n5" yields "5" and moves on one argument, while "-n 5" yields "5" and
  // moves on two.
  if (found[1] == ':') {
    ++s.index;
    if (*s.word) {
      *argument = s.word;
    } else if (s.index >= argc) {
      report(message, "? -- expect an argument after %c\n", static_cast<unsigned char>(c));
      return -3;
    } else {
      *argument = argv[s.index];
      ++s.index;
    }
    s.word = nullptr;
    return static_cast<unsigned char>(c);
  }
  // In "-ab" the index stays put after a and moves on only once b ends the word.
  if (*s.word == '\0') {
    ++s.index;
    s.word = nullptr;
  }
  return static_cast<unsigned char>(c);
}

int store_option_value(const OptionSpec& entry, const char* argument) {
  // Only the pointer is kept, so the argument text must outlive every use of the target.
  if (entry.type == 's') {
    *static_cast<const char**>(entry.target) = argument;
    return -1;
  }
  for (const ScanType& t : kScanTypes) {
    if (t.code != entry.type) continue;
    // An empty text ends the scan before any conversion: success, target
    // unchanged.
    int converted = std::sscanf(argument, t.format, entry.target);
    return converted == 0 ? -3 : -1;
  }
  return -3;
}

int parse_switches(OptionScanner& s, int argc, char** argv, const OptionSpec* table, int entries,
                   PositionalCallback positional, void* context, MessageCallback message) {
  std::string letters = "hH?";
  for (int i = 0; i < entries; ++i) {
    letters += table[i].letter;
    if (table[i].type != '!') letters += ':';
  }
  int position = 1;
  for (;;) {
    const char* argument = nullptr;
    int r = next_option(s, argc, argv, letters.c_str(), &argument, message);
    // Help letters end the parse before the table is searched, so an entry using h, H or ? is
    // never stored.
    if (r == '?' || r == 'H' || r == 'h') return -4;
    if (r == -3) return -3;
    if (r == -1) return -1;
    if (r == -2) {
      if (!positional) return -3;
      if (positional(context, argv[s.index], position) == -3) return -3;
      ++s.index;
      ++position;
      continue;
    }
    for (int i = 0; i < entries; ++i) {
      if (static_cast<unsigned char>(table[i].letter) != r) continue;
      if (table[i].type == '!') {
        *static_cast<int*>(table[i].target) = 1;
      } else if (store_option_value(table[i], argument) == -3) {
        return -3;
      }
      break;
    }
  }
}

// The built-in help letters get no line of their own here.
void print_switch_help(const OptionSpec* table, int entries) {
  for (int i = 0; i < entries; ++i) {
    if (table[i].type == '!')
      std::printf("  -%c       %s\n", table[i].letter, table[i].description);
    else
      std::printf("  -%c<arg>  %s\n", table[i].letter, table[i].description);
  }
}
