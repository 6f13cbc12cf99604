// Splitting the decoder's output into list lines.
#include <gtest/gtest.h>

#include "quillet/output_lines.h"

namespace {

// Feeds the strings as separate chunks into a single splitter, as reads from a pipe would deliver
// them, so a line may begin in one chunk and end in another. Finish comes last and cannot add a
// line, as it is not given the vector.
std::vector<std::string> split(const std::vector<std::string>& chunks) {
  COutputLines splitter;
  std::vector<std::string> lines;
  for (const std::string& c : chunks) splitter.Feed(c.data(), c.size(), lines);
  splitter.Finish();
  return lines;
}

TEST(OutputLines, SplitsAtLineFeedsAndDropsCarriageReturns) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split({"one\r\ntwo\nthree"}), (V{"one", "two"}));  // last line without LF dropped
  EXPECT_EQ(split({"o", "ne\r", "\n", "\ntw", "o\n"}), (V{"one", "", "two"}));
  EXPECT_EQ(split({"a\rb\n"}), (V{"ab"}));
  EXPECT_EQ(split({""}), V{});
  EXPECT_EQ(split({"\n\n"}), (V{"", ""}));
}

TEST(OutputLines, AVeryLongLineKeepsItsStart) {
  std::string longLine(COutputLines::MaxLineLength + 100, 'x');
  const auto lines = split({longLine + "\nnext\n"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), COutputLines::MaxLineLength);
  EXPECT_EQ(lines[1], "next");
}

TEST(ExtentTracker, GrowsButNeverShrinks) {
  CExtentTracker tracker;
  EXPECT_TRUE(tracker.Add(100, 17));
  // 100 + 17 - 2 = 115. Add returns true when the widest value grows, so 50 and a second 100
  // return false.
  EXPECT_EQ(tracker.GetWidest(), 115);
  EXPECT_FALSE(tracker.Add(50, 17));
  EXPECT_FALSE(tracker.Add(100, 17));
  EXPECT_EQ(tracker.GetWidest(), 115);
  EXPECT_TRUE(tracker.Add(300, 17));
  EXPECT_EQ(tracker.GetWidest(), 315);
}

}  // namespace
