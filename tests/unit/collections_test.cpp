// The name table and the record lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vexor/collections.h"

namespace {

// Checks a table of keys and values, either sorted or in order of arrival, and a linked list that
// keeps the order of appending. This helper sets the sorting and duplicate rules while the table
// is still empty, and its caller must destroy the table. Adding returns the new pair's position,
// or -1 when refused; a failed find still gives the position where the key would go.
NameTable* ordered_table() {
  NameTable* t = name_table_create();
  t->ordered = 1;
  t->duplicate_rule = kDuplicatesRefused;
  return t;
}

TEST(NameTable, OrderedInsertion) {
  NameTable* t = ordered_table();
  EXPECT_EQ(name_table_add(t, "b", 1), 0);
  EXPECT_EQ(name_table_add(t, "a", 2), 0);
  EXPECT_EQ(name_table_add(t, "c", 3), 2);
  ASSERT_EQ(t->count, 3);
  EXPECT_STREQ(t->entries[0].key, "a");
  EXPECT_STREQ(t->entries[1].key, "b");
  EXPECT_STREQ(t->entries[2].key, "c");
  // Refused duplicates change nothing.
  EXPECT_EQ(name_table_add(t, "b", 9), -1);
  EXPECT_EQ(t->count, 3);
  EXPECT_EQ(t->entries[1].value, 1u);
  // Upper case sorts before lower case; bytes compare unsigned.
  name_table_add(t, "Z", 4);
  // As an unsigned byte 0xE9 is 233 and sorts after "c"; as a signed one it would be -23 and come
  // first.
  name_table_add(t, "\xE9", 5);
  EXPECT_STREQ(t->entries[0].key, "Z");
  EXPECT_STREQ(t->entries[4].key, "\xE9");
  name_table_destroy(t);
}

TEST(NameTable, FindAndOwnCopies) {
  NameTable* t = ordered_table();
  int position = -1;
  EXPECT_EQ(name_table_find(t, "x", &position), 0);
  EXPECT_EQ(position, 0);
  char key[] = "hangar";
  name_table_add(t, key, 7);
  // The new text is as long as the old, so it fits the array. A table that had kept the pointer
  // would now hold "zzzzzz".
  std::strcpy(key, "zzzzzz");
  EXPECT_EQ(name_table_find(t, "hangar", &position), 1);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(name_table_find(t, "zzzzzz", &position), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(name_table_at(t, 0)->value, 7u);
  EXPECT_EQ(name_table_at(t, 1), nullptr);
  EXPECT_EQ(name_table_at(t, -1), nullptr);
  name_table_destroy(t);
}

TEST(NameTable, GrowthSteps) {
  NameTable* t = ordered_table();
  // Steps of 4 up to 20, of 8 up to 68, then a quarter rounded down: 85 / 4 = 21 gives 106.
  const int expected[] = {4, 8, 12, 16, 20, 28, 36, 44, 52, 60, 68, 85, 106, 132, 165};
  int step = 0;
  for (int i = 0; i < 165; ++i) {
    char key[16];
    // Zero padding makes byte order equal number order, so each key lands at the end and the add
    // returns i.
    std::snprintf(key, sizeof key, "%05d", i);
    ASSERT_EQ(name_table_add(t, key, static_cast<std::uintptr_t>(i)), i);
    if (t->capacity != expected[step]) {
      ++step;
      ASSERT_LT(step, 15);
      EXPECT_EQ(t->capacity, expected[step]) << "after " << i + 1 << " pairs";
    }
  }
  EXPECT_EQ(step, 14);
  name_table_destroy(t);
}

TEST(NameTable, UnorderedAppendsAndAllowsDuplicates) {
  NameTable* t = name_table_create();
  EXPECT_EQ(name_table_add(t, "b", 1), 0);
  EXPECT_EQ(name_table_add(t, "a", 2), 1);
  EXPECT_EQ(name_table_add(t, "a", 3), 2);
  name_table_destroy(t);
}

TEST(RecordList, KeepsFileOrder) {
  RecordList list;
  for (std::uint32_t offset : {300u, 100u, 200u}) ASSERT_TRUE(list_append(list, offset, 1));
  std::string order;
  for (ListNode* n = list.head; n; n = n->next) order += std::to_string(n->record_offset) + " ";
  EXPECT_EQ(order, "300 100 200 ");
  EXPECT_EQ(list.tail->record_offset, 200u);
  list_free(list);
  // With head cleared, a walk over the freed list ends at once.
  EXPECT_EQ(list.head, nullptr);
}

}  // namespace
