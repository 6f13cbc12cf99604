// Fuzz target: one input as the scenery index takes a facility file:
// decoded in-process, its document read into the document model, and its
// records written into a database in memory.
//
// One database serves every input; each input's rows are written in a
// transaction that is rolled back, so the database does not grow.  A
// failed SQLite call (DatabaseError) is a finding: the document model
// hands the writer nothing the schema refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "scenery_index/content.h"
#include "scenery_index/database.h"
#include "scenery_index/decode.h"

namespace {

// Small, so that an input whose document grows far past its size meets
// the limit path too.
constexpr std::size_t kFuzzDocumentLimit = std::size_t{16} << 20;

std::unique_ptr<scenery_index::Database> g_db;
std::int64_t g_file_id = 0;

// The one area and file every input's rows belong to.
void add_area_and_file(scenery_index::Database& db) {
  db.exec("INSERT INTO areas (area_key, cfg_number, title, local, folder, layer, active, required, position) "
          "VALUES ('fuzz', 1, 'Fuzz', 'fuzz', '/fuzz', 1, 1, 0, 1)");
  db.exec("INSERT INTO files (area_id, path, name, size_bytes, mtime_ns, kind, content_level) "
          "SELECT area_id, '/fuzz/in.bgl', 'in.bgl', 0, 0, 0, 1 FROM areas");
  scenery_index::Statement s = db.prepare("SELECT file_id FROM files");
  if (!s.step()) std::abort();
  g_file_id = s.int64(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string error;
  g_db = scenery_index::Database::open(":memory:", "fuzz", {}, error);
  if (!g_db) {
    std::fprintf(stderr, "no database in memory: %s\n", error.c_str());
    std::abort();
  }
  add_area_and_file(*g_db);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scenery_index::DecodedFile decoded = scenery_index::decode_facility_bytes(std::span(data, size), kFuzzDocumentLimit);
  if (decoded.kind.kind != scenery_index::FileKind::facility && decoded.kind.kind != scenery_index::FileKind::damaged)
    return 0;
  scenery_index::Database& db = *g_db;
  // Never committed: the rows leave with the transaction.
  scenery_index::Transaction rows(db);
  try {
    scenery_index::ContentWriter writer(db);
    writer.clear(g_file_id);
    writer.write(g_file_id, decoded.document);
  } catch (const scenery_index::DatabaseError& e) {
    std::fprintf(stderr, "the database refused a document's rows: %s\n", e.what());
    std::abort();
  }
  return 0;
}
