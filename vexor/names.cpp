#include "vexor/names.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "vexor/collections.h"
#include "vexor/decoders.h"
#include "vexor/run.h"
#include "vexor/sections.h"

namespace {

// Name-list record (section 0x27), offsets from its start R:
//   0x00  6    not read
//   0x06  u16  number of region names
//   0x08  u16  number of country names
//   0x0A  u16  number of state names
//   0x0C  u16  number of city names
//   0x0E  u16  number of airport names (not loaded: nothing is written from them)
//   0x10  u16  number of airport index entries
//   0x12  u32  region name list, from R
//   0x16  u32  country name list, from R
//   0x1A  u32  state name list, from R
//   0x1E  u32  city name list, from R
//   0x22  u32  airport name list, from R
//   0x26  u32  airport index, from R
// A name list holds n u32 words (skipped), then n zero-terminated names.
// An airport index entry (20 bytes): u32 packed positions (region bits
// 0-3, country 8-11, state 20-27), u16 city position, 2 unused, u32
// packed airport ident, 8 unused.
constexpr std::uint64_t kNameListHeaderSize = 0x2A;

struct ListField {
  std::uint64_t count_at;
  std::uint64_t offset_at;
  NameTable* Collections::*table;
};
constexpr ListField kNameLists[] = {
    {0x06, 0x12, &Collections::region_names},
    {0x08, 0x16, &Collections::country_names},
    {0x0A, 0x1A, &Collections::state_names},
    {0x0C, 0x1E, &Collections::city_names},
};
constexpr std::uint64_t kIndexCountAt = 0x10;
constexpr std::uint64_t kIndexOffsetAt = 0x26;

// Every airport that names a place writes the name again, so a name far
// longer than any place's is cut: a file cannot make one name fill the
// document.
constexpr std::size_t kLongestPlaceName = 127;

// Adds the names of one list, each with its file offset as value.  A list
// that runs past the end of its subsection keeps the names before that
// point.
void load_list(Run& run, NameTable* table, std::uint64_t record, const ListField& field, std::uint64_t end) {
  std::uint32_t count = run.in.u16(record + field.count_at);
  std::uint64_t names = record + run.in.u32(record + field.offset_at) + 4ull * count;
  std::vector<PendingName> pending;
  const char* data = reinterpret_cast<const char*>(run.in.data());
  std::uint64_t at = names;
  for (std::uint32_t i = 0; i < count; ++i) {
    const void* zero = at < end ? std::memchr(data + at, 0, end - at) : nullptr;
    if (!zero) {
      run.in.report_damage(at, "name %u of a name list of %u goes past the end of its subsection", i + 1, count);
      break;
    }
    std::size_t length = static_cast<std::size_t>(static_cast<const char*>(zero) - (data + at));
    if (length > kLongestPlaceName)
      run.in.report_damage(at, "name %u of a name list of %u is %llu bytes long; its first %u are kept", i + 1, count,
                           static_cast<unsigned long long>(length), static_cast<unsigned>(kLongestPlaceName));
    pending.push_back({std::string(data + at, std::min(length, kLongestPlaceName)), static_cast<std::uintptr_t>(at)});
    at += length + 1;
  }
  // Out of memory: the names are not there, as if the list were empty.
  name_table_add_all(table, pending);
}

// Replaces the airport index by this record's; entries past the end of
// the subsection are left out.
void load_airport_index(Run& run, std::uint64_t record, std::uint64_t end) {
  AirportIndex& index = run.collections.airport_index;
  mem_free(index.entries);
  index = AirportIndex{};
  std::uint32_t count = run.in.u16(record + kIndexCountAt);
  std::uint64_t start = record + run.in.u32(record + kIndexOffsetAt);
  std::uint64_t fit = start <= end ? (end - start) / kAirportIndexEntrySize : 0;
  if (count > fit) {
    run.in.report_damage(start, "an airport index of %u entries goes past the end of its subsection (room for %llu)",
                         count, static_cast<unsigned long long>(fit));
    count = static_cast<std::uint32_t>(fit);
  }
  std::size_t bytes = std::size_t{count} * kAirportIndexEntrySize;
  index.entries = static_cast<std::uint8_t*>(mem_alloc(bytes));
  if (!index.entries) return;
  run.in.bytes(start, index.entries, bytes);
  index.count = count;
}

bool is_blank(unsigned char c) { return c >= 0x01 && c <= 0x20; }

constexpr std::size_t kLongestKey = 63;  // the 64-byte key buffer with its terminator

// The fields of a line, split at commas; empty fields do not count.
std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) comma = line.size();
    if (comma > start) fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

std::string trimmed(std::string text) {
  trim_leading(text.data());
  trim_trailing(text.data());
  return std::string(text.c_str());
}

// One line's content (no line end, no comment): lower-cased, then the
// key and the name.  False for a line the catalogue cannot use.
bool parse_catalogue_line(std::string line, std::string* key, std::string* name) {
  line.resize(std::strlen(line.c_str()));  // a zero byte ends the text
  for (char& c : line)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::vector<std::string> fields = split_fields(line);
  if (fields.size() < 2) return false;
  *key = trimmed(fields[0]);
  *name = trimmed(fields[1]);
  // A longer key is refused rather than cut into some other key.
  return !key->empty() && key->size() <= kLongestKey && !name->empty();
}

}  // namespace

void trim_leading(char* text) {
  std::size_t n = 0;
  while (is_blank(static_cast<unsigned char>(text[n]))) ++n;
  if (n > 0) std::memmove(text, text + n, std::strlen(text + n) + 1);
}

void trim_trailing(char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0 && is_blank(static_cast<unsigned char>(text[n - 1]))) text[--n] = 0;
}

bool name_table_add_all(NameTable* table, std::vector<PendingName>& names) {
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so of equal keys the first in the list wins.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return names[a].key < names[b].key; });
  std::vector<std::size_t> accepted;
  for (std::size_t i : order) {
    int position = 0;
    if (!accepted.empty() && names[accepted.back()].key == names[i].key) continue;
    if (name_table_find(table, names[i].key.c_str(), &position)) continue;
    accepted.push_back(i);
  }
  if (accepted.empty()) return true;

  std::size_t total = static_cast<std::size_t>(table->count) + accepted.size();
  if (total > 0x7FFFFFFF / sizeof(NameEntry)) return false;
  NameEntry* merged = static_cast<NameEntry*>(mem_alloc(total * sizeof(NameEntry)));
  if (!merged) return false;
  std::vector<char*> copies;
  for (std::size_t i : accepted) {
    const std::string& key = names[i].key;
    char* copy = static_cast<char*>(mem_alloc(key.size() + 1));
    if (!copy) {
      for (char* c : copies) mem_free(c);
      mem_free(merged);
      return false;
    }
    std::memcpy(copy, key.c_str(), key.size());
    copies.push_back(copy);
  }

  if (table->before_change) table->before_change();
  // Both runs are in key order and share no key.
  std::size_t old = 0, fresh = 0, out = 0;
  const std::size_t old_count = static_cast<std::size_t>(table->count);
  while (old < old_count || fresh < accepted.size()) {
    bool take_old = fresh == accepted.size() ||
                    (old < old_count && std::strcmp(table->entries[old].key, copies[fresh]) < 0);
    if (take_old) {
      merged[out++] = table->entries[old++];
    } else {
      merged[out++] = NameEntry{names[accepted[fresh]].value, copies[fresh]};
      names[accepted[fresh]].added = true;
      ++fresh;
    }
  }
  mem_free(table->entries);
  table->entries = merged;
  table->count = static_cast<std::int32_t>(total);
  table->capacity = static_cast<std::int32_t>(total);
  if (table->after_change) table->after_change();
  return true;
}

// One name-list record at `offset`, whatever the record count says.  Its
// names join those of earlier records; its airport index replaces theirs.
void load_name_list(Run& run, std::int32_t, std::uint32_t offset, std::int32_t length) {
  std::uint64_t end = subsection_end(run, offset, length);
  if (!record_fits(run, "name-list record", offset, kNameListHeaderSize, kNameListHeaderSize, end)) return;
  for (const ListField& field : kNameLists) load_list(run, run.collections.*field.table, offset, field, end);
  load_airport_index(run, offset, end);
}

void parse_object_catalogue(NameTable* catalogue, const char* text, std::size_t length) {
  std::vector<PendingName> pending;
  std::size_t i = 0;
  while (i < length) {
    char c = text[i];
    if (c == ';') {
      while (i < length && text[i] != '\r' && text[i] != '\n') ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < length && text[j] != '\r' && text[j] != '\n' && text[j] != ';') ++j;
    std::string key, name;
    if (parse_catalogue_line(std::string(text + i, j - i), &key, &name)) {
      char* block = static_cast<char*>(mem_alloc(name.size() + 1));
      if (block) {
        std::memcpy(block, name.c_str(), name.size());
        pending.push_back({key, reinterpret_cast<std::uintptr_t>(block)});
      }
    }
    i = j;
  }
  name_table_add_all(catalogue, pending);
  // The catalogue owns the names it took; a repeated key's name goes.
  for (const PendingName& p : pending)
    if (!p.added) mem_free(reinterpret_cast<void*>(p.value));
}

std::string find_object_catalogue(const std::string& beside) {
  std::uint64_t size = 0;
  if (!platform_is_missing(platform_file_size(beside.c_str(), &size))) return beside;
  std::string user = platform_user_config_path("vexor", "objfile.txt");
  if (!user.empty() && platform_file_size(user.c_str(), &size) == 0) return user;
  return beside;
}

// An ordered table that refuses a second line with a key; the values are
// the names, owned by the table.  Without memory for the table the
// catalogue stays empty.
ObjectCatalogue::ObjectCatalogue() : table_(name_table_create()) {
  if (!table_) return;
  table_->ordered = 1;
  table_->duplicate_rule = kDuplicatesRefused;
}

ObjectCatalogue::~ObjectCatalogue() {
  if (!table_) return;
  for (std::int32_t i = 0; i < table_->count; ++i) mem_free(reinterpret_cast<void*>(table_->entries[i].value));
  name_table_destroy(table_);
}

void ObjectCatalogue::load(const char* path) {
  MappedFile catalogue;
  if (map_file(path, kCatalogueMappingName, catalogue) != 0) return;
  add_text(reinterpret_cast<const char*>(catalogue.view), catalogue.size);
  unmap_file(catalogue);
}

void ObjectCatalogue::add_text(const char* text, std::size_t length) {
  if (table_) parse_object_catalogue(table_, text, length);
}

const char* ObjectCatalogue::find(const std::string& object_name) const {
  int position = 0;
  if (!table_ || !name_table_find(table_, object_name.c_str(), &position)) return nullptr;
  const NameEntry* entry = name_table_at(table_, position);
  const char* text = entry ? reinterpret_cast<const char*>(entry->value) : nullptr;
  return text && *text ? text : nullptr;
}
