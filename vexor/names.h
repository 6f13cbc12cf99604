// Name lists and the object-name catalogue.
#ifndef VEXOR_NAMES_H
#define VEXOR_NAMES_H

#include <cstdint>
#include <string>
#include <vector>

struct NameTable;
struct Run;

// The catalogue to load: `beside` (the one in the decoder's folder) when
// anything is there under that name; otherwise the user's own catalogue
// (objfile.txt in the folder "vexor" of the user's configuration folder)
// when there is one; otherwise `beside` again, whose open failure the
// load then reports.
std::string find_object_catalogue(const std::string& beside);

// Fills the catalogue from the text of a catalogue file: one "key,name"
// line each, ';' starting a comment.  The first line with a key wins;
// lines without a name, or with a key longer than 63 characters, are
// skipped.
void parse_object_catalogue(NameTable* catalogue, const char* text, std::size_t length);

// In place: remove the bytes 0x01 to 0x20 at the start, at the end.
void trim_leading(char* text);
void trim_trailing(char* text);

struct PendingName {
  std::string key;
  std::uintptr_t value = 0;
  bool added = false;  // set when the pair went into the table
};

// Adds the pairs to an ordered table that refuses duplicates, exactly as
// name_table_add would one after the other (a key already present, or
// met earlier in `names`, is refused), but in one sort and merge, so a
// long list out of order costs no more than a sorted one.  False when
// memory runs out; the table is then unchanged and nothing is marked
// added.
bool name_table_add_all(NameTable* table, std::vector<PendingName>& names);

#endif
