// The typed option parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexor/options.h"

namespace {

// Feeds lists of words to parse_switches and compares the result, the option values, the
// positional words and the messages. parse builds the argument vector and an option table that
// points into one Parsed; take gets that Parsed through the context pointer, while collect has no
// context and reaches it through g_messages. In these tests -1 is a completed parse, -3 an error
// and -4 a request for help.
struct Parsed {
  int t = 0, d = 0, f = 0;
  const char* n = nullptr;
  std::string n_text;  // n points into the argument words, gone after parse()
  unsigned long r = 0;
  std::vector<std::string> positional;
  std::string messages;
  int result = 0;
};

std::string* g_messages;
void collect(const char* message) { *g_messages += message; }

// Returning -1 lets the parser go on, and -3 becomes the result of the whole parse. A third
// positional word has a position above 2 and is refused.
int take(void* context, const char* argument, int position) {
  auto* p = static_cast<Parsed*>(context);
  if (position > 2) return -3;
  p->positional.push_back(argument);
  return -1;
}

Parsed parse(std::vector<std::string> words) {
  Parsed p;
  // The callback's target is set anew for each parse, before the first message can arrive.
  g_messages = &p.messages;
  const OptionSpec table[] = {
      {'t', '!', &p.t, "t"}, {'d', '!', &p.d, "d"}, {'f', '!', &p.f, "f"},
      {'n', 's', &p.n, "n"}, {'r', 'U', &p.r, "r"},
  };
  // Stands in for the program name that the parser passes over. It goes in before the pointers are
  // taken, because inserting moves the strings.
  words.insert(words.begin(), "vexor");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  OptionScanner scanner;
  p.result = parse_switches(scanner, static_cast<int>(argv.size()), argv.data(), table, 5, take, &p, collect);
  // The words die when this function returns, so the text is copied and the pointer cleared.
  if (p.n) p.n_text = p.n;
  p.n = nullptr;
  return p;
}

TEST(Options, Flags) {
  // Letters joined behind one dash must act like separate options.
  for (auto words : {std::vector<std::string>{"-tdf"}, {"-t", "-d", "-f"}}) {
    Parsed p = parse(words);
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.t + p.d + p.f, 3);
  }
}

TEST(Options, Arguments) {
  EXPECT_EQ(parse({"-r100"}).r, 100u);
  EXPECT_EQ(parse({"-r", "100"}).r, 100u);
  EXPECT_EQ(parse({"-r", "5", "-r", "7"}).r, 7u);
  // The word after -n is its argument even though it starts with a dash.
  Parsed p = parse({"-n", "-47:30"});
  EXPECT_EQ(p.result, -1);
  EXPECT_EQ(p.n_text, "-47:30");
  // An empty argument converts nothing and leaves the value as it was.
  p = parse({"-r", "5", "-r", ""});
  EXPECT_EQ(p.result, -1);
  EXPECT_EQ(p.r, 5u);
}

TEST(Options, Positional) {
  Parsed p = parse({"-t", "apt.bgl", "-d"});
  EXPECT_EQ(p.result, -1);
  EXPECT_EQ(p.t + p.d, 2);
  ASSERT_EQ(p.positional.size(), 1u);
  EXPECT_EQ(p.positional[0], "apt.bgl");
  EXPECT_EQ(parse({"a", "b", "c"}).result, -3);
}

TEST(Options, ErrorsAndHelp) {
  // In -rt the t is the argument of r, not a flag, and fails to convert as a number. Conversion
  // errors give -3 without a message.
  const struct {
    std::vector<std::string> words;
    int result;
    const char* message;
  } cases[] = {
      {{"--t"}, -3, "? -- invalid argument -\n"},
      {{"-"}, -3, "? -- no options on line\n"},
      {{"-x"}, -3, "? -- unrecognized option x\n"},
      {{"-:"}, -3, "? -- unrecognized option :\n"},
      {{"-r"}, -3, "? -- expect an argument after r\n"},
      {{"-r", "abc"}, -3, ""},
      {{"-rt"}, -3, ""},
      {{"-th"}, -4, ""},
      {{"-?"}, -4, ""},
      {{"-H"}, -4, ""},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.words);
    EXPECT_EQ(p.result, c.result) << c.words[0];
    EXPECT_EQ(p.messages, c.message) << c.words[0];
  }
  // Options before the help letter have already taken effect.
  EXPECT_EQ(parse({"-th"}).t, 1);
}

TEST(Options, Help) {
  int flag = 0;
  unsigned long radius = 0;
  const OptionSpec table[] = {{'t', '!', &flag, "Quiet"}, {'r', 'U', &radius, "Radius"}};
  testing::internal::CaptureStdout();
  print_switch_help(table, 2);
  // Options without an argument are padded to the width of <arg>, so the descriptions line up.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  -t       Quiet\n  -r<arg>  Radius\n");
}

}  // namespace
