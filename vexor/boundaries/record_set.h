// RecordSet: the small open-addressing hash set of record offsets that
// lets each record of a boundary-type section through once.
//
// The slot count is prime and at least the number of index entries of the
// section, so the set never fills; keys are spread by their remainder and
// a collision moves on to the next slot.
#ifndef VEXOR_BOUNDARIES_RECORD_SET_H
#define VEXOR_BOUNDARIES_RECORD_SET_H

#include <cstdint>

struct RecordSet {
  std::uint32_t* slots = nullptr;  // 0 marks an empty slot
  std::uint32_t slot_count = 0;
};

// The smallest prime not below n for n from 3 to 4099², n itself for 0 to
// 2, and above 4099² n raised to odd without a test.
std::uint32_t prime_slot_count(std::uint32_t n);

// Sizes the set for n entries.  False when the slots cannot be allocated;
// the set is then empty and holds no memory.
bool record_set_create(RecordSet& set, std::uint32_t n);

// True when the key was not in the set yet (it is now); false when it was.
// 0 marks an empty slot and is never a record offset: it is refused.
bool record_set_insert(RecordSet& set, std::uint32_t key);

void record_set_destroy(RecordSet& set);

#endif
