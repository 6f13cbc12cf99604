// Name lists, the object-name catalogue and the one-merge table insertion.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/bgl_builder.h"
#include "vexor/collections.h"
#include "vexor/decoders.h"
#include "vexor/names.h"
#include "tests/support/navaid_records.h"
#include "vexor/run.h"

namespace {

// Tests name tables from three sides: text trimmed and parsed into a catalogue, many keys merged
// at once against the same keys added singly, and name lists loaded from binary records. The first
// two kinds use tables from ordered_table, which keep their keys sorted and refuse repeats.
// NameListRun instead puts a byte image behind a Run, so that load_name_list can be called at a
// chosen offset and length. keys_of reads a table back in entry order for the comparisons.
NameTable* ordered_table() {
  NameTable* t = name_table_create();
  t->ordered = 1;
  t->duplicate_rule = kDuplicatesRefused;
  return t;
}

// Copies the keys in entry order, so the result stays usable after the table is destroyed.
std::vector<std::string> keys_of(const NameTable* t) {
  std::vector<std::string> keys;
  for (int i = 0; i < t->count; ++i) keys.push_back(t->entries[i].key);
  return keys;
}

TEST(Names, Trim) {
  // Both ends treat control characters such as \r and \x01 as blanks along with space and tab, and
  // a text of blanks alone becomes empty. Blanks between other characters stay.
  const struct {
    const char* in;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"  \t a b \r\x01", "a b \r\x01", "  \t a b"},
      {"", "", ""},
      {" \x20\x01", "", ""},
      {"x", "x", "x"},
      // 0x7F and bytes above are not blanks.
      {"\x7F" "a\xA0", "\x7F" "a\xA0", "\x7F" "a\xA0"},
  };
  for (const auto& c : cases) {
    // The trims work in place, so each gets its own copy of the input.
    std::string a = c.in, b = c.in;
    trim_leading(a.data());
    trim_trailing(b.data());
    // Compared as C strings because trimming moves the terminating zero but leaves the
    // std::string's own size as it was.
    EXPECT_STREQ(a.c_str(), c.leading) << c.in;
    EXPECT_STREQ(b.c_str(), c.trailing) << c.in;
  }
}

// The catalogue's pairs, key -> name.
std::map<std::string, std::string> catalogue_of(const std::string& text) {
  NameTable* t = ordered_table();
  // The length is passed along, so a zero byte inside the text does not hide the lines after it.
  parse_object_catalogue(t, text.data(), text.size());
  std::map<std::string, std::string> pairs;
  for (int i = 0; i < t->count; ++i)
    pairs[t->entries[i].key] = reinterpret_cast<const char*>(t->entries[i].value);
  // Each value is a pointer to a name in allocated memory. The names are copied into pairs first,
  // then freed here, while the table's entries can still be read.
  for (int i = 0; i < t->count; ++i) mem_free(reinterpret_cast<void*>(t->entries[i].value));
  name_table_destroy(t);
  return pairs;
}

TEST(Names, CatalogueLines) {
  using Pairs = std::map<std::string, std::string>;
  // The two keys lie on either side of the limit: 63 characters fit, 64 do not.
  const std::string k64(64, 'a'), k63(63, 'b');
  // The zero-byte case gives its length, 15, because a string built from the bare literal would
  // stop at the first zero. In its second line the zero comes before the comma, so k2 has no name
  // and gives no pair.
  const struct {
    const char* what;
    std::string text;
    Pairs pairs;
  } cases[] = {
      {"first key wins, whatever its case", "key,Hangar\r\nKEY,Other\r\n", {{"key", "hangar"}}},
      {"a ';' ends the content", "k1,Tower ; the old one\nk2,mast;x\n", {{"k1", "tower"}, {"k2", "mast"}}},
      {"comment lines and empty lines", "; k0,none\r\n\r\n\n;\nk1,one", {{"k1", "one"}}},
      {"last line without a line end", "k1,one\rk2,two", {{"k1", "one"}, {"k2", "two"}}},
      {"leading and doubled commas, further fields", ",,k1,,one,three\n", {{"k1", "one"}}},
      {"blanks around key and name", " \t k1 \t, big  hangar \x01\n", {{"k1", "big  hangar"}}},
      {"no name, blank name, no key", "k1\nk2,\nk3, \t\n,\n , x\n", {}},
      {"a key longer than 63 characters is refused, not cut", k64 + ",long\n" + k63 + ",fits\n",
       {{k63, "fits"}}},
      {"a zero byte ends the line's text", std::string("k1,na\0me\nk2\0,x\n", 15), {{"k1", "na"}}},
      {"names keep bytes above 0x7F", "k1,caf\xC9\n", {{"k1", "caf\xC9"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue_of(c.text), c.pairs) << c.what;
}

// One merge gives the table that adding the pairs one by one gives.
TEST(Names, AddAllMatchesAddingOneByOne) {
  // The first batch repeats a key within itself and holds an upper-case, a non-ASCII and an empty
  // key. The second repeats keys of its own and of the first, and the third is empty.
  const std::vector<std::vector<std::string>> batches = {
      {"delta", "alpha", "charlie", "alpha", "bravo", "Zulu", "\xE9t\xE9", ""},
      {"echo", "bravo", "aa", "delta", "zz", "echo"},
      {},
  };
  NameTable* one_by_one = ordered_table();
  NameTable* merged = ordered_table();
  // Every pair gets a number of its own, so comparing values shows which of two equal keys was
  // kept: the first alpha carries 2, the refused one 4.
  std::uintptr_t value = 1;
  for (const auto& batch : batches) {
    std::vector<PendingName> pending;
    std::vector<bool> expected_added;
    for (const std::string& key : batch) {
      // A negative result means the key was refused; the merge must report the same through added.
      expected_added.push_back(name_table_add(one_by_one, key.c_str(), value) >= 0);
      pending.push_back({key, value++});
    }
    ASSERT_TRUE(name_table_add_all(merged, pending));
    for (std::size_t i = 0; i < pending.size(); ++i) EXPECT_EQ(pending[i].added, expected_added[i]) << i;
    // This has to stop the test on a mismatch, since the next loop reads both tables with one
    // index.
    ASSERT_EQ(keys_of(merged), keys_of(one_by_one));
    for (int i = 0; i < merged->count; ++i) EXPECT_EQ(merged->entries[i].value, one_by_one->entries[i].value);
  }
  // The table goes on growing normally afterwards.
  EXPECT_EQ(name_table_add(merged, "b", 99), name_table_add(one_by_one, "b", 99));
  EXPECT_EQ(keys_of(merged), keys_of(one_by_one));
  name_table_destroy(one_by_one);
  name_table_destroy(merged);
}

// A name-list record decoded in place, without an output.
struct NameListRun {
  explicit NameListRun(std::vector<std::uint8_t> bytes) : file(std::move(bytes)) {
    // Input is laid over the member, because the parameter's bytes have been moved out. The vector
    // must not grow or be reassigned while run reads from it.
    run.in = Input(file.data(), static_cast<std::uint32_t>(file.size()));
    EXPECT_TRUE(allocate_collections(run.collections));
  }
  ~NameListRun() { free_collections(run.collections); }
  // The offset counts from the start of the file, and the length is the limit the record has to
  // keep to, which may be less than the bytes present.
  void load(std::uint32_t offset, std::int32_t length) { load_name_list(run, 1, offset, length); }
  // The pointer to member selects which of the run's name tables to read.
  std::vector<std::string> keys(NameTable* Collections::*table) { return keys_of(run.collections.*table); }
  std::vector<std::uint8_t> file;
  ::Run run;
};

TEST(Names, NameListsAccumulateSortedWithoutRepeats) {
  // Pacific appears twice, so the table ends up with three regions from four names. The index
  // entry's region 2 is a position in the record's own list.
  Bytes first = name_list_record({.regions = {"Pacific", "Atlantic", "Pacific", "Alaska"},
                                  .countries = {"United States"},
                                  .states = {"Washington", "Oregon"},
                                  .cities = {"Seattle", "Everett"},
                                  .airports = {"Boeing Field"},
                                  .index = {{.region = 2, .country = 0, .state = 1, .city = 1, .ident = 0x1234}}});
  Bytes second = name_list_record({.regions = {"Europe"},
                                   .cities = {"Seattle", "Bellevue"},
                                   .index = {{.city = 3, .ident = 0x5678}, {.ident = 0x9ABC}}});
  std::vector<std::uint8_t> file(first.data);
  file.insert(file.end(), second.data.begin(), second.data.end());
  NameListRun t(file);
  t.load(0, static_cast<std::int32_t>(first.size()));
  EXPECT_EQ(t.keys(&Collections::region_names), (std::vector<std::string>{"Alaska", "Atlantic", "Pacific"}));
  ASSERT_EQ(t.run.collections.airport_index.count, 1u);
  // The entry is copied as stored: positions packed, city, ident.
  const std::uint8_t* e = t.run.collections.airport_index.entries;
  // The stored position stays 2, although Pacific has the same number in the sorted table only by
  // chance of the names; nothing is renumbered.
  EXPECT_EQ(e[0], 2);
  EXPECT_EQ(e[4], 1);
  // The ident is stored low byte first: 0x34, then 0x12.
  EXPECT_EQ(e[8] | e[9] << 8, 0x1234);
  // Each value is the file offset of the name.
  const NameEntry* alaska = name_table_at(t.run.collections.region_names, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(t.file.data() + alaska->value), "Alaska");

  // The second record starts right behind the first, so this load uses a non-zero offset and adds
  // to tables that are already filled.
  t.load(static_cast<std::uint32_t>(first.size()), static_cast<std::int32_t>(second.size()));
  EXPECT_EQ(t.keys(&Collections::region_names),
            (std::vector<std::string>{"Alaska", "Atlantic", "Europe", "Pacific"}));
  // The second record has no countries or states, which must leave the earlier names in place.
  EXPECT_EQ(t.keys(&Collections::country_names), (std::vector<std::string>{"United States"}));
  EXPECT_EQ(t.keys(&Collections::state_names), (std::vector<std::string>{"Oregon", "Washington"}));
  EXPECT_EQ(t.keys(&Collections::city_names), (std::vector<std::string>{"Bellevue", "Everett", "Seattle"}));
  // The second record's index replaces the first.
  ASSERT_EQ(t.run.collections.airport_index.count, 2u);
  // Byte 4 holds the city, now the 3 of the second record instead of the 1 of the first.
  EXPECT_EQ(t.run.collections.airport_index.entries[4], 3);
  EXPECT_FALSE(t.run.in.damaged());
}

TEST(Names, DamagedNameListKeepsWhatFits) {
  Bytes record = name_list_record({.regions = {"Alaska", "Pacific"},
                                   .cities = {"Seattle"},
                                   .index = {{.ident = 1}, {.ident = 2}}});
  // Cut inside the index's second entry.
  std::int32_t cut = static_cast<std::int32_t>(record.size()) - 10;
  NameListRun t(record.data);
  // Damage is reported on the standard output, so the capture surrounds just the load.
  testing::internal::CaptureStdout();
  t.load(0, cut);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(t.keys(&Collections::region_names), (std::vector<std::string>{"Alaska", "Pacific"}));
  // The first entry lies wholly before the cut and is kept; the second is only partly there and
  // does not count.
  EXPECT_EQ(t.run.collections.airport_index.count, 1u);
  EXPECT_NE(console.find("airport index of 2 entries goes past the end of its subsection"), std::string::npos)
      << console;

  // A region list pointing past the subsection loads no region; the
  // other lists load.
  Bytes bad = record;
  // Five bytes from the end there is no room for a list of two names, so already name 1 fails the
  // check.
  bad.set_u32(kNameListRegionOffset, static_cast<std::uint32_t>(record.size()) - 5);
  // A new run starts with empty tables, so the names found below can only come from this record.
  NameListRun u(bad.data);
  testing::internal::CaptureStdout();
  u.load(0, static_cast<std::int32_t>(bad.size()));
  console = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(u.keys(&Collections::region_names).empty());
  EXPECT_EQ(u.keys(&Collections::city_names), (std::vector<std::string>{"Seattle"}));
  EXPECT_NE(console.find("name 1 of a name list of 2 goes past the end of its subsection"), std::string::npos)
      << console;

  // A record shorter than its header loads nothing.
  NameListRun v(record.data);
  testing::internal::CaptureStdout();
  // All the record's bytes are in memory, but the length of 0x20 is what limits the read.
  v.load(0, 0x20);
  console = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(v.keys(&Collections::region_names).empty());
  // The header is refused before an index is made, so the pointer is still null.
  EXPECT_EQ(v.run.collections.airport_index.entries, nullptr);
  EXPECT_TRUE(v.run.in.damaged());
}

}  // namespace
