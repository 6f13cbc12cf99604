#include "vexor/boundaries/record_set.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "vexor/collections.h"

namespace {

// The 565 primes from 2 to 4099, built in at compile time.
constexpr std::size_t kPrimeCount = 565;
constexpr std::uint32_t kLargestTablePrime = 4099;
// Up to here the table's odd primes decide whether a number is prime.
constexpr std::uint32_t kLargestTestedCount = kLargestTablePrime * kLargestTablePrime;  // 16801801

constexpr std::array<std::uint16_t, kPrimeCount> make_prime_table() {
  std::array<bool, kLargestTablePrime + 1> composite{};
  std::array<std::uint16_t, kPrimeCount> primes{};
  std::size_t found = 0;
  for (std::uint32_t i = 2; i <= kLargestTablePrime; ++i) {
    if (composite[i]) continue;
    if (found < kPrimeCount) primes[found] = static_cast<std::uint16_t>(i);
    ++found;
    for (std::uint32_t j = i * i; j <= kLargestTablePrime; j += i) composite[j] = true;
  }
  return primes;
}

constexpr std::array<std::uint16_t, kPrimeCount> kPrimeTable = make_prime_table();
static_assert(kPrimeTable.front() == 2 && kPrimeTable[1] == 3 && kPrimeTable.back() == kLargestTablePrime,
              "the table holds exactly the primes from 2 to 4099");

// No odd prime of the table up to the square root of c divides c (c odd,
// at most a little above 4099²).
bool has_no_table_divisor(std::uint32_t c) {
  for (std::size_t i = 1; i < kPrimeTable.size(); ++i) {
    std::uint32_t p = kPrimeTable[i];
    if (p * p > c) break;
    if (c % p == 0) return false;
  }
  return true;
}

}  // namespace

std::uint32_t prime_slot_count(std::uint32_t n) {
  if (n <= 2) return n;
  if (n <= kLargestTablePrime) {
    if (n % 2 == 0) ++n;
    return *std::lower_bound(kPrimeTable.begin(), kPrimeTable.end(), n);
  }
  if (n <= kLargestTestedCount) {
    // Ends within a few dozen steps: primes are dense here, and the next
    // prime after 4099² is far below the square of the next table prime.
    std::uint32_t c = n | 1u;
    while (!has_no_table_divisor(c)) c += 2;
    return c;
  }
  return n | 1u;  // 0xFFFFFFFF stays itself: no overflow
}

bool record_set_create(RecordSet& set, std::uint32_t n) {
  set = RecordSet{};
  std::uint32_t m = prime_slot_count(n);
  if (m == 0) return true;
  // On a 32-bit build, m × 4 bytes may not fit a size_t.
  std::uint64_t bytes = std::uint64_t{m} * sizeof(std::uint32_t);
  if (bytes > SIZE_MAX) return false;
  void* block = mem_alloc(static_cast<std::size_t>(bytes));
  if (!block) return false;
  set.slots = static_cast<std::uint32_t*>(block);
  set.slot_count = m;
  return true;
}

bool record_set_insert(RecordSet& set, std::uint32_t key) {
  if (key == 0 || set.slot_count == 0) return false;
  std::uint32_t i = key % set.slot_count;
  // At most one round: the set never fills, but the loop must end anyway.
  for (std::uint32_t probes = 0; probes < set.slot_count; ++probes) {
    std::uint32_t held = set.slots[i];
    if (held == key) return false;
    if (held == 0) {
      set.slots[i] = key;
      return true;
    }
    i = (i + 1 == set.slot_count) ? 0 : i + 1;
  }
  return false;
}

void record_set_destroy(RecordSet& set) {
  mem_free(set.slots);
  set = RecordSet{};
}
