// A facility file's document written into the database's content tables
// (airports and what they hold, navaids, exclusion rectangles, placed
// objects, airspace boundaries), replacing what the file had there before.
#ifndef SCENERY_INDEX_CONTENT_H
#define SCENERY_INDEX_CONTENT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/row_batch.h"
#include "fsdata/document.h"

namespace scenery_index {

// The tables a facility file's rows go to.
inline constexpr const char* kContentTables[] = {
    "airports",      "runways",         "helipads",      "starts",          "coms",
    "parking_spots", "taxiway_counts",  "navaids",       "airport_deletes", "airport_delete_items",
    "exclusions",    "scenery_objects", "boundaries",    "boundary_steps",  "taxiway_points",
    "taxiway_paths", "taxi_names",      "apron_vertices", "approaches",     "airport_marks",
};

// The secondary indexes of the content tables whose keys come in any
// order (idents, positions), dropped while a scan into a database that
// holds no file writes its rows, and made again after them: SQLite builds
// an index from the finished table in one sort, much faster than it keeps
// one up row by row.  In the scan's transaction, so a scan that fails
// leaves them as they were.
class DeferredIndexes {
 public:
  // Drops the indexes; throws DatabaseError.
  explicit DeferredIndexes(Database& db);
  // Makes them again, as the schema has them; throws DatabaseError.
  void restore();

 private:
  Database& db_;
  std::vector<std::string> sql_;  // each index's CREATE INDEX statement
};

// A document's rows, gathered where the file is decoded, so that the
// thread that writes the database only binds them.  The parents' ids are
// not known there: each row names its parent (the file, its airport, its
// DeleteAirport record, its boundary) by its place in the document.
struct ContentRows {
  ContentRows();
  std::vector<std::string> idents;  // of the document's airports, in order
  std::vector<RowValues> tables;    // by table, as content.cpp lists them
};

ContentRows content_rows(const fsdata::Document& document);

// The statements are prepared once and used for every file of a scan.
class ContentWriter {
 public:
  explicit ContentWriter(Database& db);
  ~ContentWriter();
  ContentWriter(const ContentWriter&) = delete;
  ContentWriter& operator=(const ContentWriter&) = delete;

  // Drops the file's rows; throws DatabaseError.
  void clear(std::int64_t file_id);
  // Writes the document as the file's rows (after clear); throws
  // DatabaseError.  Returns the airport_id of each of its airports.
  std::vector<std::int64_t> write(std::int64_t file_id, const fsdata::Document& document);
  std::vector<std::int64_t> write(std::int64_t file_id, const ContentRows& rows);

 private:
  struct Statements;

  std::unique_ptr<Statements> s_;
};

}  // namespace scenery_index

#endif
