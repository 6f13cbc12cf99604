// Memory blocks, the ordered name table, the two record lists and the
// airport index: what one section leaves for another.
#ifndef VEXOR_COLLECTIONS_H
#define VEXOR_COLLECTIONS_H

#include <cstddef>
#include <cstdint>
#include <memory>

void* mem_alloc(std::size_t size);  // zero-filled, or null
void* mem_realloc(void* block, std::size_t old_size, std::size_t new_size);
void mem_free(void* block);

struct NameEntry {
  std::uintptr_t value;  // a file offset, or a pointer the owner decides on
  char* key;             // the table's own copy
};

enum DuplicateRule : std::int32_t {
  kDuplicatesAllowed = 0,
  kDuplicatesRefused = 1,
  kDuplicatesReported = 2,
};

struct NameTable {
  NameEntry* entries;
  std::int32_t count;
  std::int32_t capacity;
  std::int32_t ordered;
  std::int32_t duplicate_rule;
  void (*before_change)();
  void (*after_change)();
  void (*error_callback)(int code, int index, int count);
};

NameTable* name_table_create();
// The index the pair now stands at; -1 when the key was refused (or
// memory ran out).
int name_table_add(NameTable* table, const char* key, std::uintptr_t value);
// 1 when the key is present; *position is set in both cases.
int name_table_find(const NameTable* table, const char* key, int* position);
void name_table_clear(NameTable* table);
void name_table_destroy(NameTable* table);
// The key at a position, or null when the position is outside the table.
const NameEntry* name_table_at(const NameTable* table, std::int64_t position);

struct ListNode {
  std::uint32_t record_offset;
  std::int32_t pending;
  ListNode* next;
};

struct RecordList {
  ListNode* head = nullptr;
  ListNode* tail = nullptr;
};

// Appends at the tail; false when the node cannot be allocated.
bool list_append(RecordList& list, std::uint32_t record_offset, std::int32_t pending);
void list_free(RecordList& list);

inline constexpr std::size_t kAirportIndexEntrySize = 20;

struct AirportIndex {
  std::uint8_t* entries = nullptr;  // count entries of 20 bytes, copied from the file
  std::uint32_t count = 0;
};

// What the airport decoder builds once from the collections below.
struct AirportLookups;

struct Collections {
  NameTable* city_names = nullptr;
  NameTable* state_names = nullptr;
  NameTable* country_names = nullptr;
  NameTable* region_names = nullptr;
  RecordList ils_list;
  RecordList sign_list;
  AirportIndex airport_index;
  // Built on first use by the airport decoder; the lists and the index
  // above are complete before the airport section is decoded.
  std::shared_ptr<AirportLookups> airport_lookups;
};

bool allocate_collections(Collections& c);
void free_collections(Collections& c);

#endif
