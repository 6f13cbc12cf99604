#include "vexor/io/byte_ranges.h"

#include <gtest/gtest.h>

namespace {

// Ranges taken one after another from one set: whether each is taken,
// and the kept range it was refused for.
struct Step {
  ByteRange range;
  unsigned allowed_repeats;
  bool taken;
  ByteRange before;
};

TEST(ByteRanges, TakesEachByteOnce) {
  const Step steps[] = {
      {{100, 200}, 0, true, {}},
      {{100, 200}, 0, false, {100, 200}},  // the same range
      {{150, 160}, 0, false, {100, 200}},  // inside
      {{50, 101}, 0, false, {100, 200}},   // over the start
      {{199, 300}, 0, false, {100, 200}},  // over the end
      {{0, 1000}, 0, false, {100, 200}},   // around
      {{200, 300}, 0, true, {}},           // touching the end
      {{50, 100}, 0, true, {}},            // touching the start
      {{120, 120}, 0, true, {}},           // empty: overlaps nothing
      {{400, 300}, 0, true, {}},           // empty too
      {{250, 260}, 3, false, {200, 300}},  // a repeat must begin where the kept one does
      {{200, 300}, 1, true, {}},           // one repeat allowed
      {{200, 300}, 1, false, {200, 300}},  // and no second
      {{50, 60}, 5, true, {}},             // repeats of a shorter range
      {{50, 101}, 5, false, {50, 100}},    // but not of a longer one
  };
  ByteRanges taken;
  int i = 0;
  for (const Step& s : steps) {
    ByteRange before{7, 7};
    EXPECT_EQ(taken.take(s.range, &before, s.allowed_repeats), s.taken) << "step " << i;
    if (!s.taken) {
      EXPECT_EQ(before.begin, s.before.begin) << "step " << i;
      EXPECT_EQ(before.end, s.before.end) << "step " << i;
    }
    ++i;
  }
  EXPECT_EQ(taken.size(), 3u);
}

TEST(ByteRanges, ManyRangesStayCheap) {
  ByteRanges taken;
  for (std::uint64_t i = 0; i < 100000; ++i) ASSERT_TRUE(taken.take({i * 16, i * 16 + 16}, nullptr));
  for (std::uint64_t i = 0; i < 100000; i += 997) ASSERT_FALSE(taken.take({i * 16 + 8, i * 16 + 24}, nullptr));
}

}  // namespace
