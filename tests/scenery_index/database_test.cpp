// The database: created with its schema, and refused with a clear message
// (the file left byte for byte as it was) when it is locked, read-only, of
// another version, another program or another library, or no database.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "scenery_index/database.h"
#include "tests/scenery_index/file_access.h"
#include "scenery_index/schema.sql.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {


// Opens databases in many states and checks what Database::open() makes of them, then tests the
// helpers around it. Most cases follow one path: a maker function prepares the file, its bytes are
// noted, open() is tried with quick() options, and the message and the bytes are compared. Other
// stands in for a second program and talks to SQLite directly, so it can alter or lock a file
// without the checks of Database. kKey names the library the tests open; a file made under another
// key belongs to another library.
const char* const kKey = "cfg:/fs9/scenery.cfg";

// Anything that is not a regular file gives a fixed text, so the folder case can run through the
// same comparison before and after.
std::string read_bytes(const fs::path& p) {
  if (!fs::is_regular_file(p)) return "(not a file)";
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A connection of "another program", closed at the end.
struct Other {
  explicit Other(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
  // Closing the connection also rolls back a transaction that is still open and releases its
  // locks.
  ~Other() { sqlite3_close(db); }
  // ASSERT_ returns only from this function, so after a failed statement the calling test goes on
  // with the failure recorded.
  void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  sqlite3* db = nullptr;
};

Database::Options quick(bool rebuild = false) {
  Database::Options o;
  o.rebuild = rebuild;
  // A short wait for locks, so that the tests with a locked file end quickly.
  o.busy_timeout_ms = 50;
  return o;
}

std::int64_t pragma(Database& db, const char* name) {
  Statement s = db.prepare((std::string("PRAGMA ") + name).c_str());
  return s.step() ? s.int64(0) : -1;
}

TEST(Database, CreatedWithItsSchemaAndOpenedAgain) {
  TempFolder t;
  // Neither folder exists yet, so open() has to create the parents as well.
  fs::path file = t / "deep/folder/lib.sqlite";
  std::string error;
  {
    auto db = Database::open(file, kKey, quick(), error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(pragma(*db, "user_version"), kSchemaVersion);
    EXPECT_EQ(pragma(*db, "application_id"), kApplicationId);
    EXPECT_EQ(pragma(*db, "foreign_keys"), 1);
    Statement s = db->prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    ASSERT_TRUE(s.step());
    // Counts the tables of the whole schema; adding or removing one means changing this number.
    EXPECT_EQ(s.int64(0), 28);
  }
  // The first connection was closed at the end of the block, so this opens an existing file
  // instead of sharing one in use.
  auto again = Database::open(file, kKey, quick(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(error, "");
}

// A database in a state we may not use, made by `make`; what opening it
// says; and whether --rebuild may replace it.
struct BadDatabase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* message;  // {db} stands for the quoted file name
  bool replaceable;
  bool needs_permissions = false;  // holds only where root can be made to meet file permissions
};

// The messages quote the full path, which differs on each run, so the table holds {db} and the
// name is filled in here.
std::string expand(std::string text, const fs::path& file) {
  const std::string name = "'" + file.string() + "'";
  for (std::size_t at; (at = text.find("{db}")) != std::string::npos;) text.replace(at, 4, name);
  return text;
}

void make_ours(const fs::path& file, const char* key) {
  std::string error;
  // The returned database is a temporary that closes at the end of the statement, so callers can
  // change the file or its mode straight away.
  ASSERT_TRUE(Database::open(file, key, quick(), error)) << error;
}

const BadDatabase kBadDatabases[] = {
    {"not a database",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, 'x'); },
     "{db} is not an SQLite database; it is left as it is (--rebuild replaces it)", true},
    {"a text file shorter than a database header",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "my notes\n"; },
     "{db} is not an SQLite database; it is left as it is (--rebuild replaces it)", true},
    {"another program's database",
     [](const fs::path& f) {
       Other o(f);
       // With a table of its own and without our application id, the file is recognised as
       // belonging to someone else.
       o.exec("CREATE TABLE notes(x); INSERT INTO notes VALUES (1)");
     },
     "{db} is a database of another program; it is left as it is (--rebuild replaces it)", true},
    {"another schema version",
     [](const fs::path& f) {
       make_ours(f, kKey);
       Other o(f);
       // Only the version is changed; the application id stays ours, so the version message is the
       // one expected and not the one about another program. The 4 in that message has to follow
       // kSchemaVersion.
       o.exec("PRAGMA user_version = 7");
     },
     "the database {db} has schema version 7, this program writes 4; it is left as it is (--rebuild replaces it and "
     "scans the library anew)",
     true},
    {"another library's database", [](const fs::path& f) { make_ours(f, "folders:/elsewhere"); },
     "the database {db} holds the index of another library (folders:/elsewhere); it is left as it is (--rebuild "
     "replaces it, --db names another)",
     true},
    {"read-only",
     [](const fs::path& f) {
       make_ours(f, kKey);
       ::chmod(f.c_str(), 0444);
     },
     "cannot write the database {db}: it is read-only; it is left as it was", false, true},
    {"not a file", [](const fs::path& f) { fs::create_directory(f); }, "{db} is not a file", false},
};

TEST(Database, BadDatabasesAreRefusedAndLeftAsTheyWere) {
  for (bool rebuild : {false, true}) {
    for (const auto& c : kBadDatabases) {
      SCOPED_TRACE(std::string(c.name) + (rebuild ? " with --rebuild" : ""));
      TempFolder t;
      fs::path file = t / "lib.sqlite";
      c.make(file);
      std::string before = read_bytes(file);
      std::string error;
      // Comes after make() and the first read, so the file is prepared with the rights the test
      // began with. It ends with each turn of the loop, before the temporary folder does.
      library_test::WithoutFileOverride as_a_user;
      if (c.needs_permissions && !as_a_user.holds()) continue;
      auto db = Database::open(file, kKey, quick(rebuild), error);
      // A replaceable file must give a database of the current schema. The others fall through and
      // must be refused with the same message as without --rebuild, their bytes unchanged.
      if (rebuild && c.replaceable) {
        ASSERT_TRUE(db) << error;
        EXPECT_EQ(pragma(*db, "user_version"), kSchemaVersion);
        continue;
      }
      EXPECT_FALSE(db);
      EXPECT_EQ(error, expand(c.message, file));
      db.reset();
      EXPECT_EQ(read_bytes(file), before);
    }
  }
}

// Root may write any file: the file's mode says it is read-only, and it
// is left unwritten also when the tests run as root.
TEST(Database, ReadOnlyFileIsRefusedAlsoForRoot) {
  for (bool rebuild : {false, true}) {
    SCOPED_TRACE(rebuild ? "with --rebuild" : "without --rebuild");
    TempFolder t;
    const fs::path file = t / "lib.sqlite";
    make_ours(file, kKey);
    ::chmod(file.c_str(), 0444);
    const std::string before = read_bytes(file);
    std::string error;
    EXPECT_FALSE(Database::open(file, kKey, quick(rebuild), error));
    EXPECT_EQ(error, expand("cannot write the database {db}: it is read-only; it is left as it was", file));
    EXPECT_EQ(read_bytes(file), before);
  }
}

TEST(Database, LockedByAnotherProgram) {
  for (bool rebuild : {false, true}) {
    SCOPED_TRACE(rebuild ? "with --rebuild" : "without --rebuild");
    TempFolder t;
    fs::path file = t / "lib.sqlite";
    make_ours(file, kKey);
    // Read before the lock is taken. On POSIX systems, closing any descriptor of a file drops the
    // fcntl locks that the process holds on it, and SQLite locks with these, so reading the file
    // during the transaction could end the lock under test.
    std::string before = read_bytes(file);
    Other holder(file);
    // An exclusive transaction keeps other connections from reading as well as writing, so open()
    // cannot even look at the schema.
    holder.exec("BEGIN EXCLUSIVE; INSERT INTO library VALUES ('note', 'pending')");
    std::string error;
    EXPECT_FALSE(Database::open(file, kKey, quick(rebuild), error));
    EXPECT_EQ(error, expand("the database {db} is in use by another program (locked); it is left as it was: try "
                            "again when that program has finished",
                            file));
    // Drops the pending row and the lock before the bytes are compared; the file must then be as
    // it was before the transaction.
    holder.exec("ROLLBACK");
    EXPECT_EQ(read_bytes(file), before);
  }
}

TEST(Database, RebuildStartsAnew) {
  TempFolder t;
  fs::path file = t / "lib.sqlite";
  std::string error;
  {
    auto db = Database::open(file, kKey, quick(), error);
    ASSERT_TRUE(db) << error;
    // A marker row: if the rebuild kept the old tables, the count below would be 1.
    db->exec("INSERT INTO library VALUES ('note', 'old')");
  }
  auto db = Database::open(file, kKey, quick(true), error);
  ASSERT_TRUE(db) << error;
  Statement s = db->prepare("SELECT count(*) FROM library WHERE key = 'note'");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.int64(0), 0);
}

// Our database of kKey as a finished scan leaves it.
void make_scanned(const fs::path& file) {
  make_ours(file, kKey);
  // The last_scan row marks a finished scan. A database without it, as make_ours() leaves it, is
  // refused when opened read-only.
  Other(file).exec("INSERT INTO library (key, value) VALUES ('last_scan', '2026-01-01T00:00:00Z')");
}

// A database and the journal of a write that never ended, as a killed
// scan leaves them: its pages changed past what the cache holds, so the
// journal is hot.  Made by copying both files in the middle of the write.
void make_interrupted(const fs::path& file) {
  // The write happens in a second file beside the target, so that the target is only ever a copy
  // taken halfway, with no connection on it.
  const fs::path work = fs::path(file).concat(".work");
  make_scanned(work);
  Other writer(work);
  // About 200 rows of 2000 bytes, some 400,000 bytes, cannot stay in a cache of one page, so
  // SQLite writes changed pages to the file before any commit and keeps the old ones in the
  // journal. The update gives the library rows a value that a rollback must undo.
  writer.exec(
      "PRAGMA cache_size = 1; BEGIN IMMEDIATE; CREATE TABLE filler(x); "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
      "INSERT INTO filler (x) SELECT randomblob(2000) FROM n; UPDATE library SET value = 'changed'");
  fs::copy_file(work, file);
  // SQLite finds a journal by the database's name plus "-journal", so the copy must be renamed
  // along with the database.
  fs::copy_file(fs::path(work).concat("-journal"), fs::path(file).concat("-journal"));
  // Ends only the writer's own transaction; the two copies keep the interrupted state.
  writer.exec("ROLLBACK");
}

// The library table's rows, "key=value" by key, read on a connection of
// our own; "(unreadable)" when it cannot be read.
std::string library_rows(const fs::path& file) {
  // Opens read-only, which needs kKey and a finished scan. A refusal comes back as text, so a
  // failed comparison shows the reason.
  std::string error;
  Database::Options read;
  read.read_only = true;
  auto db = Database::open(file, kKey, read, error);
  if (!db) return "(unreadable) " + error;
  std::string rows;
  for (Statement s = db->prepare("SELECT key || '=' || value FROM library ORDER BY key"); s.step();)
    rows += s.text(0) + ";";
  return rows;
}

TEST(Database, AJournalLeftByAnInterruptedScanIsRolledBack) {
  for (bool read_only : {true, false}) {
    SCOPED_TRACE(read_only ? "opened to read" : "opened to scan");
    TempFolder t;
    const fs::path file = t / "lib.sqlite";
    // The expected rows come from a separate scanned database, because opening the interrupted one
    // to look would already roll it back. The fixed last_scan text makes the two comparable.
    make_scanned(t / "before.sqlite");
    const std::string before = library_rows(t / "before.sqlite");
    make_interrupted(file);
    // Confirms that the maker really left a journal; otherwise the check that it is gone would
    // prove nothing.
    ASSERT_TRUE(fs::exists(fs::path(file).concat("-journal")));
    Database::Options options = quick();
    // Both ways of opening must lead to the rollback, also the one that is asked only to read.
    options.read_only = read_only;
    std::string error;
    EXPECT_TRUE(Database::open(file, kKey, options, error)) << error;
    EXPECT_FALSE(fs::exists(fs::path(file).concat("-journal")));
    EXPECT_EQ(library_rows(file), before);
  }
}

// Only a connection that may write rolls a journal back; for a file no one
// may write (also for root) the message says what is there and what to do.
TEST(Database, AJournalThatCannotBeRolledBackIsNamed) {
  TempFolder t;
  const fs::path file = t / "lib.sqlite";
  make_interrupted(file);
  ::chmod(file.c_str(), 0444);
  // Both files count: the database already holds some changed pages, and the old ones are only in
  // the journal, so losing or altering either would make the rollback impossible.
  const std::string db_bytes = read_bytes(file), journal_bytes = read_bytes(fs::path(file).concat("-journal"));
  Database::Options read = quick();
  read.read_only = true;
  std::string error;
  EXPECT_FALSE(Database::open(file, kKey, read, error));
  EXPECT_EQ(error,
            expand("cannot read the database {db}: a scan that was interrupted left its journal '" + file.string() +
                       "-journal', which only a program that may write the database can roll back; make the "
                       "database and its folder writable and open it once (vexscan --no-scan does), and do "
                       "not delete the journal",
                   file));
  EXPECT_EQ(read_bytes(file), db_bytes);
  EXPECT_EQ(read_bytes(fs::path(file).concat("-journal")), journal_bytes);
}

TEST(Database, ReadOnlyOpenWantsAFinishedScan) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* message;  // empty: opened
  } cases[] = {
      {"finished", make_scanned, ""},
      {"never finished", [](const fs::path& f) { make_ours(f, kKey); },
       "the database {db} holds no finished scan: the scan that began it was interrupted; scan the library again"},
      {"empty",
       [](const fs::path& f) {
         Other o(f);
         // No table is created, so this is a database without any schema, which has a message of
         // its own.
         o.exec("VACUUM");
       },
       "the database {db} is empty: scan the library first"},
      {"missing", [](const fs::path&) {}, "there is no database {db}: scan the library first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    const fs::path file = t / "lib.sqlite";
    c.make(file);
    Database::Options read = quick();
    read.read_only = true;
    std::string error;
    // An empty message stands for success, so one line checks both outcomes, and the next wants no
    // error text after a successful open.
    EXPECT_EQ(Database::open(file, kKey, read, error) != nullptr, *c.message == '\0');
    EXPECT_EQ(error, *c.message ? expand(c.message, file) : "");
  }
}

// What a failed first scan calls: only a database this open made is removed.
TEST(Database, OnlyANewDatabaseIsDiscarded) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> before;
    bool rebuild;
    bool removed;
  } cases[] = {
      {"new", [](const fs::path&) {}, false, true},
      {"rebuilt", make_scanned, true, true},
      {"there before", make_scanned, false, false},
      {"empty file there before", [](const fs::path& f) { std::ofstream{f}; }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder t;
    const fs::path file = t / "lib.sqlite";
    c.before(file);
    std::string error;
    auto db = Database::open(file, kKey, quick(c.rebuild), error);
    ASSERT_TRUE(db) << error;
    // created() and the result of the discard must agree. A rebuilt database counts as created,
    // although a file stood there before.
    EXPECT_EQ(db->created(), c.removed);
    EXPECT_EQ(close_and_discard_if_created(db), c.removed);
    // The pointer is null afterwards in both cases: the connection is closed even when the file is
    // kept.
    EXPECT_FALSE(db);
    EXPECT_EQ(fs::exists(file), !c.removed);
    EXPECT_FALSE(fs::exists(fs::path(file).concat("-journal")));
  }
}

// A first scan's writes are not synced while UnsyncedWrites lives; the
// connection's setting is back afterwards.
TEST(Database, UnsyncedWritesEndWithTheSettingBefore) {
  TempFolder t;
  std::string error;
  std::unique_ptr<Database> db = Database::create_foreign(t / "x.sqlite", error);
  ASSERT_TRUE(db) << error;
  const auto level = [&] {
    Statement s = db->prepare("PRAGMA synchronous");
    return s.step() ? s.int64(0) : -1;
  };
  // NORMAL is 1 and differs from SQLite's usual default of FULL, 2. A guard that restored the
  // default instead of the earlier setting would fail the last check.
  db->exec("PRAGMA synchronous = NORMAL");
  {
    UnsyncedWrites unsynced(*db);
    // 0 is OFF: SQLite does not wait for the disk while the guard lives.
    EXPECT_EQ(level(), 0);
  }
  EXPECT_EQ(level(), 1);
}

TEST(Database, DefaultPathOnePerLibrary) {
  const char* saved_xdg = getenv("XDG_DATA_HOME");
  const char* saved_home = getenv("HOME");
  // Copied at once, because later setenv() calls may invalidate the pointers that getenv()
  // returned.
  std::string xdg = saved_xdg ? saved_xdg : "", home = saved_home ? saved_home : "";
  std::string error;
  setenv("HOME", "/home/pilot", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  auto a = default_database_path("cfg:/fs9/scenery.cfg", "fs9", error);
  auto b = default_database_path("cfg:/fs9b/scenery.cfg", "fs9", error);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent_path(), fs::path("/data/vexor"));
  EXPECT_EQ(a->filename().string(), "fs9-" + digest_hex("cfg:/fs9/scenery.cfg") + ".sqlite");
  // Both libraries pass the same name, fs9, so only the digest of the key keeps their files apart.
  EXPECT_NE(*a, *b);
  setenv("XDG_DATA_HOME", "relative/data", 1);  // ignored, as the XDG rules say
  // The space in the name becomes an underscore in the file name, and HOME supplies the folder
  // because the relative path is ignored.
  auto c = default_database_path("k", "FS9 Library", error);
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, fs::path("/home/pilot/.local/share/vexor/FS9_Library-" + digest_hex("k") + ".sqlite"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(default_database_path("k", "x", error));
  EXPECT_EQ(error, "no folder for the database is known (no HOME, XDG_DATA_HOME or LOCALAPPDATA); name one with --db");
  // The environment belongs to the whole process, so variables that were set before are put back
  // for later tests.
  if (saved_xdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (saved_home) setenv("HOME", home.c_str(), 1);
}

TEST(Database, DigestIsFnv1a) {
  // The digest is part of the default file name, so a change to it would make the program look for
  // existing databases under other names.
  EXPECT_EQ(digest_hex(""), "cbf29ce484222325");
  EXPECT_EQ(digest_hex("a"), "af63dc4c8601ec8c");
}

}  // namespace
}  // namespace scenery_index
