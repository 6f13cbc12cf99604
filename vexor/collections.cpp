/*
 * Supplies the heap storage that one section's decoding leaves for another: growable name tables
 * searched by bisection, and singly linked record lists with constant-time append. The blocks come
 * zero-filled, and the tables and lists rely on that for their starting state, string terminators
 * and end-of-list links. decode_bgl allocates the collections before the walk, and they are freed
 * both after the walk and again by its owner object, so freeing must leave them empty and
 * reusable.
 */
#include "vexor/collections.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

// A size of 0 still asks for one byte, so null means only that memory ran out.
void* mem_alloc(std::size_t size) { return std::calloc(1, size == 0 ? 1 : size); }

// On null the old block is untouched and still belongs to the caller, so the result must be
// checked before the old pointer is overwritten.
void* mem_realloc(void* block, std::size_t old_size, std::size_t new_size) {
  void* grown = std::realloc(block, new_size == 0 ? 1 : new_size);
  if (grown && new_size > old_size)
    std::memset(static_cast<char*>(grown) + old_size, 0, new_size - old_size);
  return grown;
}

void mem_free(void* block) { std::free(block); }

NameTable* name_table_create() {
  return static_cast<NameTable*>(mem_alloc(sizeof(NameTable)));
}

// Plain byte-wise text order, bytes compared unsigned.
static int compare_keys(const char* a, const char* b) {
  return std::strcmp(a, b);  // strcmp compares as unsigned char
}

// Without a match, *position is where the key would be inserted: for "b" in {"a", "c"} it is 1.
// The entries must already be in compare_keys order.
int name_table_find(const NameTable* table, const char* key, int* position) {
  int lo = 0, hi = table->count - 1, found = 0;
  while (hi >= lo) {
    int mid = lo + (hi - lo) / 2;
    int cmp = compare_keys(table->entries[mid].key, key);
    if (cmp < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (cmp == 0) {
        found = 1;
        // With hi already at mid - 1, this ends the loop on the match; when duplicates are
        // allowed, the search goes on left to the first equal key.
        if (table->duplicate_rule != kDuplicatesAllowed) lo = mid;
      }
    }
  }
  *position = lo;
  return found;
}

// Grows by 4 up to 16 pairs, by 8 up to 64, then by a quarter.
static std::int32_t next_capacity(std::int32_t capacity) {
  // From 0 the capacities run 4, 8, 12, 16, 20, 28 and so on to 60, 68, 85.
  if (capacity <= 16) return capacity + 4;
  if (capacity <= 64) return capacity + 8;
  return capacity + capacity / 4;
}

int name_table_add(NameTable* table, const char* key, std::uintptr_t value) {
  int position = table->count;
  if (table->ordered) {
    if (name_table_find(table, key, &position)) {
      if (table->duplicate_rule == kDuplicatesRefused) return -1;
      if (table->duplicate_rule == kDuplicatesReported && table->error_callback)
        table->error_callback(0, 0, 0);
    }
  }
  if (table->before_change) table->before_change();
  if (table->count == table->capacity) {
    std::int32_t capacity = next_capacity(table->capacity);
    void* grown = table->entries
        ? mem_realloc(table->entries, sizeof(NameEntry) * static_cast<std::size_t>(table->capacity),
                      sizeof(NameEntry) * static_cast<std::size_t>(capacity))
        : mem_alloc(sizeof(NameEntry) * static_cast<std::size_t>(capacity));
    if (!grown) return -1;
    table->entries = static_cast<NameEntry*>(grown);
    table->capacity = capacity;
  }
  std::size_t length = std::strlen(key);
  // The extra zero-filled byte is the terminator, as only length bytes are copied.
  char* copy = static_cast<char*>(mem_alloc(length + 1));
  if (!copy) return -1;
  std::memcpy(copy, key, length);
  // The ranges overlap, hence memmove; the growth above guarantees room for one more entry.
  std::memmove(table->entries + position + 1, table->entries + position,
               sizeof(NameEntry) * static_cast<std::size_t>(table->count - position));
  table->entries[position].value = value;
  table->entries[position].key = copy;
  ++table->count;
  if (table->after_change) table->after_change();
  return position;
}

// The pointer leads into the entries array, so an add or a clear can invalidate it.
const NameEntry* name_table_at(const NameTable* table, std::int64_t position) {
  if (!table || position < 0 || position >= table->count) return nullptr;
  return &table->entries[position];
}

// The order flag, duplicate rule and callbacks survive, so the table can be filled again; values
// are not freed.
void name_table_clear(NameTable* table) {
  for (std::int32_t i = 0; i < table->count; ++i) mem_free(table->entries[i].key);
  mem_free(table->entries);
  table->entries = nullptr;
  table->count = 0;
  table->capacity = 0;
}

void name_table_destroy(NameTable* table) {
  if (!table) return;
  name_table_clear(table);
  mem_free(table);
}

bool list_append(RecordList& list, std::uint32_t record_offset, std::int32_t pending) {
  ListNode* node = static_cast<ListNode*>(mem_alloc(sizeof(ListNode)));
  if (!node) return false;
  node->record_offset = record_offset;
  node->pending = pending;
  if (!list.head)
    list.head = node;
  else
    list.tail->next = node;
  list.tail = node;
  return true;
}

void list_free(RecordList& list) {
  // Iterative, so a long list cannot exhaust the stack.
  ListNode* node = list.head;
  while (node) {
    ListNode* next = node->next;
    mem_free(node);
    node = next;
  }
  list.head = list.tail = nullptr;
}

bool allocate_collections(Collections& c) {
  NameTable** tables[] = {&c.city_names, &c.state_names, &c.country_names, &c.region_names};
  bool all = true;
  // A failure does not stop the loop: every pointer ends up null or valid, which free_collections
  // needs.
  for (NameTable** t : tables) {
    *t = name_table_create();
    if (*t) {
      (*t)->ordered = 1;
      (*t)->duplicate_rule = kDuplicatesRefused;
    } else {
      all = false;
    }
  }
  c.ils_list = RecordList{};
  c.sign_list = RecordList{};
  c.airport_index = AirportIndex{};
  return all;
}

void free_collections(Collections& c) {
  mem_free(c.airport_index.entries);
  c.airport_index = AirportIndex{};
  for (NameTable** t : {&c.city_names, &c.state_names, &c.country_names, &c.region_names}) {
    name_table_destroy(*t);
    *t = nullptr;
  }
  list_free(c.ils_list);
  list_free(c.sign_list);
  c.airport_lookups.reset();
}
