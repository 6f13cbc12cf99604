// The hash input, the printed line and the generator, for given inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "uidgen/identifier.h"

namespace {

// Thursday 19 February 2004, 17:40:52.123.
const LocalTime ExampleTime{2004, 2, 4, 19, 17, 40, 52, 123};

// Every field with two different bytes, so a swapped byte order shows.
const LocalTime DistinctBytesTime{0x0102, 0x0304, 0x0506, 0x0708,
                                  0x090A, 0x0B0C, 0x0D0E, 0x0F10};

// The cases cover zero padding, upper-case letters and values with the top bit set, which must not
// come out as negative.
TEST(HashInput, NumbersAreEightUpperCaseDigits) {
  const struct {
    std::uint32_t value;
    const char* text;
  } cases[] = {
      {0, "00000000"},
      {0x1A, "0000001A"},
      {0xABCDEF01, "ABCDEF01"},
      {0x7FFFFFFE, "7FFFFFFE"},
      {0xFFFFFFFF, "FFFFFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_hex32(c.value), c.text);
}

// Each field is a 16-bit number of four hex digits, and the last field comes first: 123 ms gives
// 007B, 52 s gives 0034, and so on to the year 2004 as 07D4.
TEST(HashInput, TimePieceReadsTheTimeBytesFromLastToFirst) {
  EXPECT_EQ(hash_input_pieces(0, ExampleTime, 0)[1],
            "007B00340028001100130004000207D4");
  EXPECT_EQ(hash_input_pieces(0, DistinctBytesTime, 0)[1],
            "0F100D0E0B0C090A0708050603040102");
}

// The fourth piece stays all zeros in both cases, although the random number, time and serial
// differ.
TEST(HashInput, PiecesAreLaidOutInOrder) {
  const struct {
    std::uint32_t random_number;
    LocalTime time;
    std::uint32_t serial;
    HashInputPieces pieces;
  } cases[] = {
      {0, ExampleTime, 0,
       {"00000000", "007B00340028001100130004000207D4", "00000000", "00000000"}},
      {0x7FFFFFFE, DistinctBytesTime, 0xABCDEF01,
       {"7FFFFFFE", "0F100D0E0B0C090A0708050603040102", "ABCDEF01", "00000000"}},
  };
  for (const auto& c : cases) {
    HashInputPieces pieces = hash_input_pieces(c.random_number, c.time, c.serial);
    EXPECT_EQ(pieces, c.pieces);
    std::string joined = c.pieces[0] + c.pieces[1] + c.pieces[2] + c.pieces[3];
    // 8 digits for the random number, 32 for the time, 8 for the serial and 8 for the last piece.
    EXPECT_EQ(joined.size(), 56u);
    EXPECT_EQ(build_hash_input(c.random_number, c.time, c.serial), joined);
  }
}

TEST(Identifier, IsTheDigestOfTheHashInput) {
  const struct {
    std::uint32_t random_number;
    LocalTime time;
    std::uint32_t serial;
    const char* line;
  } cases[] = {
      {0, ExampleTime, 0, "FA17CE2B 990F722B 9A5E10FD 24A05176 \r\n"},
      {0x7FFFFFFE, DistinctBytesTime, 0xABCDEF01,
       "5718F7F5 F9736B71 633FCB33 0EA8AEE3 \r\n"},
  };
  for (const auto& c : cases) {
    HashInputPieces pieces = hash_input_pieces(c.random_number, c.time, c.serial);
    Md5Digest digest = hash_identifier(pieces);
    // Hashing the four pieces must equal hashing the joined text, so the piece boundaries may not
    // affect the digest.
    EXPECT_EQ(digest, md5_digest(build_hash_input(c.random_number, c.time, c.serial)));
    EXPECT_EQ(format_identifier_line(digest), c.line);
  }
}

// The bytes run 00, 11, 22 up to 15 * 0x11 = FF, so each shows its own position. Groups read as
// little-endian words would start with 33221100 instead. The blank after the last group belongs to
// the line.
TEST(Identifier, LineGroupsTheDigestBytesInOrder) {
  Md5Digest digest;
  for (std::size_t i = 0; i < digest.size(); ++i)
    digest[i] = static_cast<std::uint8_t>(i * 0x11);
  EXPECT_EQ(format_identifier_line(digest),
            "00112233 44556677 8899AABB CCDDEEFF \r\n");
}

TEST(Generator, ScalesUniformRealsIntoTheRangeOfR) {
  const struct {
    double u;
    std::uint32_t r;
  } cases[] = {
      {0.0, 0},
      {0x1.0p-40, 0},
      {0.5, 0x3FFFFFFF},
      {std::nextafter(1.0, 0.0), 0x7FFFFFFE},
      // Outside [0, 1): never past the range, never undefined.
      {1.0, 0x7FFFFFFE},
      {-0.5, 0},
      {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(random_number_from_uniform(c.u), c.r) << c.u;
}

TEST(Generator, DrawsRealsInTheUnitInterval) {
  UniformGenerator generator = generator_seed(12345, 678);
  double sum = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    double u = generator_next_uniform(generator);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += u;
  }
  // The mean of 100000 uniform draws strays by about 0.001, so 0.01 leaves ample room, and the
  // fixed seed makes the outcome repeatable.
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(Generator, SameSeedGivesTheSameNumbers) {
  UniformGenerator a = generator_seed(1000, 42);
  UniformGenerator b = generator_seed(1000, 42);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(generator_next_uniform(a), generator_next_uniform(b));
}

// Two processes started in the same millisecond share the tick count;
// the entropy alone has to set their numbers apart.
TEST(Generator, RunsInTheSameMillisecondDrawDifferentNumbers) {
  const std::uint32_t ticks[] = {0, 1, 0xFFFFFFFF};
  for (std::uint32_t tick : ticks) {
    std::set<std::uint32_t> drawn;
    // Only the first draw of each seed is taken, so neighbouring entropy values must already lead
    // to different numbers there. A single repeat leaves the set short of 1000.
    for (std::uint32_t entropy = 0; entropy < 1000; ++entropy) {
      UniformGenerator generator = generator_seed(tick, entropy);
      drawn.insert(random_number_from_uniform(generator_next_uniform(generator)));
    }
    EXPECT_EQ(drawn.size(), 1000u) << "tick " << tick;
  }
}

}  // namespace
