// The record set that lets each record of a boundary-type section through
// once, and the prime slot count it is sized with.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <vector>

#include "vexor/boundaries/record_set.h"

#if defined(__SANITIZE_ADDRESS__)
#define RECORD_SET_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RECORD_SET_TEST_ASAN 1
#endif
#endif

namespace {

bool is_prime(std::uint32_t x) {
  if (x < 2) return false;
  for (std::uint32_t d = 2; d * d <= x; ++d)
    if (x % d == 0) return false;
  return true;
}

struct SlotCase {
  std::uint32_t n;
  std::uint32_t slots;
};

TEST(PrimeSlotCount, GivesTheTableValues) {
  const SlotCase cases[] = {
      {0, 0},         {1, 1},         {2, 2},     {3, 3},          {4, 5},
      {4098, 4099},   {4099, 4099},   {4100, 4111}, {65536, 65537}, {10000000, 10000019},
      // 4099² is no prime: the first prime after it.
      {16801800, 16801819}, {16801801, 16801819},
      // Beyond 4099² only raised to odd, without a test.
      {16801802, 16801803}, {16801803, 16801803}, {0xFFFFFFFE, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const SlotCase& c : cases) EXPECT_EQ(prime_slot_count(c.n), c.slots) << "n = " << c.n;
}

TEST(PrimeSlotCount, IsTheSmallestPrimeNotBelowNThroughTheTestedRange) {
  // Covers the table search and the division test on both sides of 4099.
  for (std::uint32_t n = 3; n <= 20000; ++n) {
    std::uint32_t m = prime_slot_count(n);
    ASSERT_GE(m, n);
    ASSERT_TRUE(is_prime(m)) << "n = " << n << " gave " << m;
    for (std::uint32_t k = n; k < m; ++k) ASSERT_FALSE(is_prime(k)) << "n = " << n << " skipped " << k;
  }
}

TEST(RecordSet, LetsEachOffsetThroughOnce) {
  RecordSet set;
  ASSERT_TRUE(record_set_create(set, 5));
  EXPECT_EQ(set.slot_count, 5u);
  EXPECT_TRUE(record_set_insert(set, 0x100));
  EXPECT_FALSE(record_set_insert(set, 0x100));
  EXPECT_TRUE(record_set_insert(set, 0x104));
  EXPECT_FALSE(record_set_insert(set, 0x100));
  EXPECT_FALSE(record_set_insert(set, 0x104));
  record_set_destroy(set);
  EXPECT_EQ(set.slots, nullptr);
}

TEST(RecordSet, FillsEverySlotThroughCollisionsAndWrapAround) {
  // Seven keys with remainder 6 of 7: each probes on from the last slot,
  // wrapping to slot 0, until the set is full.
  RecordSet set;
  ASSERT_TRUE(record_set_create(set, 7));
  ASSERT_EQ(set.slot_count, 7u);
  std::vector<std::uint32_t> keys;
  for (std::uint32_t k = 0; k < 7; ++k) keys.push_back(6 + 7 * (k + 1));
  for (std::uint32_t key : keys) EXPECT_TRUE(record_set_insert(set, key)) << key;
  for (std::uint32_t key : keys) EXPECT_FALSE(record_set_insert(set, key)) << key;
  // Full: a new key is refused rather than probed for ever.
  EXPECT_FALSE(record_set_insert(set, 1000));
  record_set_destroy(set);
}

TEST(RecordSet, RefusesZeroAndKeysForAnEmptySet) {
  RecordSet set;
  ASSERT_TRUE(record_set_create(set, 3));
  EXPECT_FALSE(record_set_insert(set, 0));  // 0 marks an empty slot
  EXPECT_TRUE(record_set_insert(set, 3));   // remainder 0 lands on slot 0
  EXPECT_FALSE(record_set_insert(set, 3));
  record_set_destroy(set);

  RecordSet none;
  ASSERT_TRUE(record_set_create(none, 0));
  EXPECT_EQ(none.slot_count, 0u);
  EXPECT_FALSE(record_set_insert(none, 8));  // no division by zero
  record_set_destroy(none);
}

#if !defined(_WIN32) && !defined(RECORD_SET_TEST_ASAN)
// Exits with 0 when the set could not be created and was left empty.
[[noreturn]] void create_largest_set_in_little_memory() {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = rlim_t{1} << 30;
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
  RecordSet set;
  bool created = record_set_create(set, 0xFFFFFFFF);
  bool empty = set.slots == nullptr && set.slot_count == 0 && !record_set_insert(set, 8);
  record_set_destroy(set);
  _exit(!created && empty ? 0 : 1);
}

// In a child process whose address space is limited to 1 GiB, the
// 0xFFFFFFFF slots (16 GiB) of the largest set cannot be had.  (Not
// under the address sanitizer, which reserves more address space than
// that for itself.)
TEST(RecordSetDeathTest, SlotsThatCannotBeAllocatedGiveFalseAndAnEmptySet) {
  EXPECT_EXIT(create_largest_set_in_little_memory(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
