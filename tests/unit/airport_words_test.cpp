// The word tables of the airport records: surfaces, sides, runway numbers
// and the 41 services words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vexor/airports/airport_words.h"

namespace {

// Pins the texts that the word lookups give at the edges of their tables, and the complete set of
// fuel words that are recognised. The plain lookups turn a value outside their table into its
// decimal number. The fuel test gathers the recognised words in a set and then sweeps other bit
// patterns against it, so the gathering has to come first.
TEST(AirportWords, SurfacesSidesAndRunwayNumbers) {
  EXPECT_EQ(surface_word(0), "CONCRETE");
  EXPECT_EQ(surface_word(1), "GRASS");
  EXPECT_EQ(surface_word(23), "TARMAC");
  EXPECT_EQ(surface_word(24), "UNKNOWN");
  EXPECT_EQ(surface_word(254), "UNKNOWN");
  EXPECT_EQ(surface_word(25), "25");
  EXPECT_EQ(surface_word(255), "255");
  EXPECT_EQ(side_word(0), "NONE");
  EXPECT_EQ(side_word(5), "BOTH");
  EXPECT_EQ(side_word(6), "6");
  EXPECT_EQ(runway_number_text(0), "36");
  EXPECT_EQ(runway_number_text(9), "09");
  EXPECT_EQ(runway_number_text(36), "36");
  EXPECT_EQ(runway_number_text(37), "NORTH");
  EXPECT_EQ(runway_number_text(44), "NORTHWEST");
  EXPECT_EQ(runway_number_text(45), "45");
  EXPECT_EQ(runway_number_text(0x109), "09");  // only the low 8 bits count
}

TEST(FuelWords, ExactlyFortyOneWordsMatch) {
  struct Grade {
    std::uint32_t group;
    const char* type;
    unsigned shift;
  };
  const Grade grades[] = {
      {0x40000000u, "73", 0},     {0x40000000u, "87", 2},    {0x40000000u, "100", 4},
      {0x40000000u, "130", 6},    {0x40000000u, "145", 8},   {0x40000000u, "MOGAS", 14},
      {0x80000000u, "JET", 12},   {0x80000000u, "JETA", 14}, {0x80000000u, "JETA1", 16},
      {0x80000000u, "JETAP", 18}, {0x80000000u, "JETB", 20}, {0x80000000u, "JET4", 22},
      {0x80000000u, "JET5", 24},
  };
  const char* availability[4] = {"NO", "UNKNOWN", "PRIOR_REQUEST", "YES"};
  std::set<std::uint32_t> valid;
  for (const Grade& g : grades) {
    // Availability 0 is left out because it sets no bit: for any grade the word would be the bare
    // group bit, which is checked once for each group below.
    for (std::uint32_t a = 1; a <= 3; ++a) {
      // MOGAS with YES, for example, is 0x40000000 | 3 << 14 = 0x4000C000.
      std::uint32_t word = g.group | a << g.shift;
      FuelWords fuel{};
      ASSERT_TRUE(find_fuel_word(word, &fuel)) << std::hex << word;
      EXPECT_STREQ(fuel.type, g.type);
      EXPECT_STREQ(fuel.availability, availability[a]);
      valid.insert(word);
    }
  }
  FuelWords fuel{};
  ASSERT_TRUE(find_fuel_word(0x40000000u, &fuel));
  EXPECT_STREQ(fuel.type, "100");
  EXPECT_STREQ(fuel.availability, "NO");
  ASSERT_TRUE(find_fuel_word(0x80000000u, &fuel));
  EXPECT_STREQ(fuel.type, "JET");
  EXPECT_STREQ(fuel.availability, "NO");
  valid.insert(0x40000000u);
  valid.insert(0x80000000u);
  // 13 grades with 3 availabilities make 39, and the two bare group words make 41. Two grades
  // sharing a word would lower the count.
  EXPECT_EQ(valid.size(), 41u);
  // Every other word of the two groups with at most two fields set, and
  // words without a group bit, match nothing.
  for (std::uint32_t group : {0u, 0x40000000u, 0x80000000u, 0xC0000000u})
    for (unsigned s1 = 0; s1 < 26; s1 += 2)
      for (unsigned s2 = s1; s2 < 26; s2 += 2)
        for (std::uint32_t a = 0; a <= 3; ++a) {
          // Some of these words are valid, such as 0x40004000 from a = 0 and s2 = 14, so the set
          // decides what to expect.
          std::uint32_t word = group | a << s1 | 1u << s2;
          EXPECT_EQ(find_fuel_word(word, &fuel), valid.count(word) == 1) << std::hex << word;
        }
}

}  // namespace
