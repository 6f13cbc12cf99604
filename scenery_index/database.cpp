/*
 * Opens, checks, creates and replaces the SQLite file that holds a library's index, and wraps
 * SQLite's statements and connection settings in types that clean up after themselves. A writing
 * open goes through connect, then examine, which sorts the file into a Verdict, then create_schema
 * when the file is empty; a reading open first rolls back a left journal and then insists on a
 * finished scan. Below that level a failed SQLite call throws DatabaseError; the opening functions
 * catch it and turn it into the caller's `error` text with Database::explain. Statements and the
 * scoped guards borrow the connection of a Database, so they must be gone before it is closed.
 */
#include "scenery_index/database.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "scenery_index/paths.h"
#include "scenery_index/schema.sql.h"

namespace scenery_index {

namespace {

// Call it straight after the failed call: sqlite3_errmsg gives the text of the connection's latest
// failure, and another call may replace it.
[[noreturn]] void fail(sqlite3* db, int code) {
  throw DatabaseError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal
// put before a temporary string at -O3.
std::string quoted(const fs::path& file) {
  // Quotes inside the name are not doubled, so the result is for messages and not for SQL.
  std::string out = "'";
  out += utf8_of(file);
  out += '\'';
  return out;
}

// What the header and the tables of an opened database say about it.
enum class Verdict { ours, empty, replaceable, refused };

// No row and a NULL both give 0. The statement is finalized on return, so it holds no lock while
// the caller goes on to change a setting.
std::int64_t single_int(Database& db, const char* sql) {
  Statement s = db.prepare(sql);
  return s.step() ? s.int64(0) : 0;
}

// Our readable name for a library: letters, digits, '.', '-' and '_' of
// `label`, at most 40 of them.
std::string file_label(std::string_view label) {
  // Works byte by byte: "Add-on Scenery" gives "Add-on_Scenery", and a letter that UTF-8 writes in
  // two bytes gives two underscores.
  std::string out;
  for (char c : label) {
    if (out.size() == 40) break;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                 c == '-' || c == '_';
    out += plain ? c : '_';
  }
  // Keeps the name from being empty or, with a leading dot, hidden: ".old" becomes "library.old".
  // The prefix comes after the cut at 40, so a label can reach 47 characters.
  if (out.empty() || out.front() == '.') out.insert(0, "library");
  return out;
}

// The side files must go with the main one: SQLite could take a journal left behind as belonging
// to the next database of that name. Errors are ignored here. The connection has to be closed
// before the call.
void remove_database_files(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(fs::path(file).concat(suffix), ec);
}

// concat adds no separator, unlike operator/: "a.sqlite" gives "a.sqlite-journal".
fs::path journal_of(const fs::path& file) { return fs::path(file).concat("-journal"); }

// Whether the file's mode lets anyone write it.  Root may write any file,
// so its mode is looked at too: a file no one may write stays unwritten.
bool mode_allows_writing(const fs::path& file) {
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  // A missing file, or one whose status cannot be read, counts as writable, so that the open that
  // follows creates it or reports the failure. A single write bit is enough, so true does not mean
  // that this user may write.
  return ec || !fs::exists(st) || (st.permissions() & kWrite) != fs::perms::none;
}

std::string read_only_message(const fs::path& file) {
  return "cannot write the database " + quoted(file) + ": it is read-only; it is left as it was";
}

}  // namespace

std::string digest_hex(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) {
    // Without the cast a byte such as 0xE9 would be sign-extended where char is signed and flip
    // the upper bits too, giving another digest, and so another default file name, than where char
    // is unsigned.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, lowest four bits first, so leading zeros stay and the length is 16
  // whatever the value. `i` is signed because the loop ends at -1.
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 15];
  return out;
}

std::optional<fs::path> default_database_path(std::string_view library_key, std::string_view label,
                                              std::string& error) {
  fs::path data;
#ifdef _WIN32
  // The wide call keeps folder names that the process's code page cannot express.
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local && *local) data = fs::path(local);
#else
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg == '/') data = fs::path(xdg);
  else if (home && *home) data = fs::path(home) / ".local" / "share";
#endif
  if (data.empty()) {
    error = "no folder for the database is known (no HOME, XDG_DATA_HOME or LOCALAPPDATA); name one with --db";
    return std::nullopt;
  }
  // The label alone does not tell libraries apart: "My Files" and "My_Files" both become
  // "My_Files", and only the digest of the whole key differs. A change to file_label or digest_hex
  // changes the default path, so databases already made there would no longer be found.
  return data / "vexor" / (file_label(label) + "-" + digest_hex(library_key) + ".sqlite");
}

// The source is left with a null statement, which sqlite3_finalize ignores, so the statement is
// finalized once.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int i, std::int64_t v) {
  // SQLite refuses a bind on a statement that has been stepped and not yet reset, and an index the
  // SQL does not have; both end up as a DatabaseError.
  if (int rc = sqlite3_bind_int64(stmt_, i, v); rc != SQLITE_OK) fail(db_, rc);
  return *this;
}

Statement& Statement::bind(int i, double v) {
  if (int rc = sqlite3_bind_double(stmt_, i, v); rc != SQLITE_OK) fail(db_, rc);
  return *this;
}

Statement& Statement::bind(int i, std::string_view v) {
  // SQLITE_TRANSIENT makes SQLite copy the text before the call returns, so the caller may drop it
  // at once. A view whose data() is null binds NULL, not an empty text.
  if (int rc = sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8); rc != SQLITE_OK)
    fail(db_, rc);
  return *this;
}

Statement& Statement::bind_static(int i, std::string_view v) {
  if (int rc = sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8); rc != SQLITE_OK)
    fail(db_, rc);
  return *this;
}

Statement& Statement::bind_blob(int i, const void* data, std::size_t size) {
  if (int rc = sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_TRANSIENT); rc != SQLITE_OK) fail(db_, rc);
  return *this;
}

Statement& Statement::bind_null(int i) {
  if (int rc = sqlite3_bind_null(stmt_, i); rc != SQLITE_OK) fail(db_, rc);
  return *this;
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The reset makes the statement usable again; it repeats the failure,
  // at times with a closer code.
  const int after = sqlite3_reset(stmt_);
  fail(db_, after != SQLITE_OK ? after : rc);
}

void Statement::reset() {
  // The bindings are cleared before the result is looked at, so they are gone even when this
  // throws.
  const int rc = sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (rc != SQLITE_OK) fail(db_, rc);
}

void Statement::rewind() {
  // Text given to bind_static stays bound as well: it must still be alive at the next step unless
  // that parameter is bound anew.
  const int rc = sqlite3_reset(stmt_);
  if (rc != SQLITE_OK) fail(db_, rc);
}

// Columns count from 0, while binds count from 1. A NULL reads as 0 here and in real(), so is_null
// tells them apart; ask it first, since SQLite leaves the type undefined once a read has converted
// the value.
std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }
bool Statement::is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string Statement::text(int column) const {
  // The order matters: sqlite3_column_text may convert the value to UTF-8, and
  // sqlite3_column_bytes then counts that form. Taking the length from there keeps text with a NUL
  // inside whole. A NULL gives an empty string.
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
           : std::string();
}

// With a statement still alive, sqlite3_close_v2 puts off the real close and the file stays open,
// so finalize statements before a database is dropped to have its files removed.
Database::~Database() { sqlite3_close_v2(db_); }

void Database::exec(const char* sql) {
  // `sql` may hold several statements. They run in order up to the first failure, and those before
  // it stay done unless a transaction surrounds them.
  if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(db_, rc);
}

Statement Database::prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  // Only the first statement in `sql` is compiled; anything after it is ignored, as no tail
  // pointer is passed.
  if (int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr); rc != SQLITE_OK) fail(db_, rc);
  return Statement(db_, stmt);
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

// BEGIN IMMEDIATE takes the write lock here, waiting up to the busy timeout; plain BEGIN takes
// none until the first query. If this throws, the destructor does not run, and there is nothing to
// roll back.
Transaction::Transaction(Database& db, Kind kind) : db_(db) { db.exec(kind == write ? "BEGIN IMMEDIATE" : "BEGIN"); }

// Quietly: after some failures (a full disk) SQLite has rolled back already.
Transaction::~Transaction() {
  if (open_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  // `open_` is cleared only after COMMIT has succeeded. A COMMIT that fails because the database
  // is busy leaves the transaction open, and the destructor then rolls it back.
  db_.exec("COMMIT");
  open_ = false;
}

std::string Database::explain(int code) const {
  const std::string name = quoted(file_);
  // Only a connection that may write rolls back what an interrupted write
  // left; deleting the journal instead would damage the database.
  if (code == SQLITE_READONLY_ROLLBACK)
    return "cannot read the database " + name + ": a scan that was interrupted left its journal " +
           quoted(journal_of(file_)) +
           ", which only a program that may write the database can roll back; make the database and its folder "
           "writable and open it once (vexscan --no-scan does), and do not delete the journal";
  // The low byte is the primary code; the rest refines it. SQLITE_READONLY_ROLLBACK is 776, or 8 +
  // 3 * 256, and masks to 8, SQLITE_READONLY, which is why it is tested before the switch.
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "the database " + name + " is in use by another program (locked); it is left as it was: try again "
             "when that program has finished";
    case SQLITE_READONLY:
      return read_only_message(file_);
    case SQLITE_NOTADB:
      return name + " is not an SQLite database; it is left as it is (--rebuild replaces it)";
    case SQLITE_FULL:
      return "cannot write the database " + name + ": the disk is full; it is left as it was";
    case SQLITE_CORRUPT:
      return "the database " + name + " is damaged; it is left as it is (--rebuild replaces it)";
    default:
      // sqlite3_errmsg speaks of the connection's latest call, so explain must come before any
      // further use of the connection.
      return "the database " + name + ": " + sqlite3_errstr(code) + " (" + sqlite3_errmsg(db_) + ")";
  }
}

// The old setting is read before the body switches it off. Declare this guard before the
// Transaction it serves: it is then destroyed after it, when SQLite heeds the switch again.
ForeignKeysOff::ForeignKeysOff(Database& db) : db_(db), were_on_(single_int(db, "PRAGMA foreign_keys") != 0) {
  db.exec("PRAGMA foreign_keys = OFF");
}

ForeignKeysOff::~ForeignKeysOff() {
  // Calls SQLite directly because Database::exec could throw, which a destructor must not do.
  if (were_on_) sqlite3_exec(db_.db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
}

UnsyncedWrites::UnsyncedWrites(Database& db) : db_(db), level_(single_int(db, "PRAGMA synchronous")) {
  db.exec("PRAGMA synchronous = OFF");
}

UnsyncedWrites::~UnsyncedWrites() {
  const std::string sql = "PRAGMA synchronous = " + std::to_string(level_);
  sqlite3_exec(db_.db_, sql.c_str(), nullptr, nullptr, nullptr);
}

namespace {

// Tells whether `db` is ours, for this library, of our schema version.
Verdict examine(Database& db, std::string_view library_key, std::string& error) {
  const std::string name = quoted(db.file());
  try {
    // SQLite opens a file without reading it, so this query is the first to meet a lock, a damaged
    // file or one that is no database; the catch below sorts those out.
    std::int64_t tables = single_int(db, "SELECT count(*) FROM sqlite_master");
    std::int64_t app = single_int(db, "PRAGMA application_id");
    std::int64_t version = single_int(db, "PRAGMA user_version");
    // All three must be 0: a file without tables that carries another program's id or version is
    // not taken for a new one.
    if (tables == 0 && app == 0 && version == 0) return Verdict::empty;
    // The id is checked before the version, since the version number of another program's file
    // means nothing here. Only a file that passes both is asked for its `library` table.
    if (app != kApplicationId) {
      error = name + " is a database of another program; it is left as it is (--rebuild replaces it)";
      return Verdict::replaceable;
    }
    if (version != kSchemaVersion) {
      error = "the database " + name + " has schema version " + std::to_string(version) + ", this program writes " +
              std::to_string(kSchemaVersion) + "; it is left as it is (--rebuild replaces it and scans the library anew)";
      return Verdict::replaceable;
    }
    Statement s = db.prepare("SELECT value FROM library WHERE key = 'library'");
    std::string stored = s.step() ? s.text(0) : std::string();
    if (stored != library_key && !library_key.empty()) {
      error = "the database " + name + " holds the index of another library (" + stored +
              "); it is left as it is (--rebuild replaces it, --db names another)";
      return Verdict::replaceable;
    }
    return Verdict::ours;
  } catch (const DatabaseError& e) {
    // Only a file that is no database or is damaged may be replaced. A lock, a read-only file or
    // any other failure is refused even with --rebuild, because the contents may be good.
    error = db.explain(e.code);
    return (e.code & 0xFF) == SQLITE_NOTADB || (e.code & 0xFF) == SQLITE_CORRUPT ? Verdict::replaceable
                                                                                  : Verdict::refused;
  }
}

void create_schema(Database& db, std::string_view library_key) {
  // Tables, both header numbers and the library's key are committed together. If a step fails, the
  // rollback leaves the file empty, and a later open sees Verdict::empty rather than half a
  // schema.
  Transaction create(db);
  db.exec(kSchemaSql);
  db.exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
  db.exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  db.prepare("INSERT INTO library (key, value) VALUES ('library', ?1)").bind(1, library_key).step();
  create.commit();
}

}  // namespace

std::unique_ptr<Database> Database::connect(const fs::path& file, bool to_write, int busy_timeout_ms,
                                            std::string& error) {
  // SQLite's count of the memory it holds takes a lock of the process on
  // every allocation; we never read it.  Only before SQLite starts: later
  // the call is refused, which does no harm.
  static const int kNoMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)kNoMemoryCount;
  sqlite3* raw = nullptr;
  // A connection is used by one thread at a time: it needs no lock of its own.
  const int flags = (to_write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(utf8_of(file).c_str(), &raw, flags, nullptr);
  // sqlite3_open_v2 usually hands out a connection even when it fails, and that one must be closed
  // too. Wrapping it before `rc` is tested leaves the close to the destructor, after the message
  // has been read from it.
  std::unique_ptr<Database> db(new Database(raw, file));
  if (rc != SQLITE_OK) {
    error = "cannot open the database " + quoted(file) + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return nullptr;
  }
  // Without the extended codes explain would never see SQLITE_READONLY_ROLLBACK, only the plain
  // read-only code.
  sqlite3_extended_result_codes(raw, 1);
  // A timeout of 0 means no waiting: a locked database then fails at once.
  sqlite3_busy_timeout(raw, busy_timeout_ms);
  return db;
}

bool Database::holds_finished_scan() {
  // create_schema writes only the 'library' row, so a database fresh from it answers false.
  return single_int(*this, "SELECT count(*) FROM library WHERE key = 'last_scan'") > 0;
}

namespace {

// A journal left by a write that never ended (a scan killed, a crash) is
// rolled back by the first connection that reads the database and may
// write it: one opened only to read refuses to read instead.  This opens
// the database to write just long enough, when its mode lets us; what
// cannot be rolled back here the reading connection then reports.
void roll_back_left_journal(const fs::path& file, int busy_timeout_ms) {
  std::error_code ec;
  if (!fs::exists(journal_of(file), ec) || !mode_allows_writing(file)) return;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(utf8_of(file).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_db_readonly(raw, "main") == 0) {
    sqlite3_busy_timeout(raw, busy_timeout_ms);
    // Opening alone does not touch the journal; this first read makes SQLite roll it back. The
    // result is ignored, as the caller's own connection meets whatever remains.
    sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(raw);
}

}  // namespace

// An existing database of ours opened only to read.  An empty key takes
// the database of any library.
std::unique_ptr<Database> Database::open_to_read(const fs::path& file, std::string_view library_key,
                                                 int busy_timeout_ms, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "there is no database " + quoted(file) + ": scan the library first";
    return nullptr;
  }
  roll_back_left_journal(file, busy_timeout_ms);
  std::unique_ptr<Database> db = connect(file, false, busy_timeout_ms, error);
  if (!db) return nullptr;
  switch (examine(*db, library_key, error)) {
    case Verdict::ours:
      break;
    case Verdict::empty:
      error = "the database " + quoted(file) + " is empty: scan the library first";
      return nullptr;
    // `error` has been set by examine. Nothing is replaced on this path, whatever the verdict.
    default:
      return nullptr;
  }
  try {
    if (db->holds_finished_scan()) return db;
    error = "the database " + quoted(file) +
            " holds no finished scan: the scan that began it was interrupted; scan the library again";
  } catch (const DatabaseError& e) {
    error = db->explain(e.code);
  }
  return nullptr;
}

std::unique_ptr<Database> Database::open(const fs::path& file, std::string_view library_key, const Options& options,
                                         std::string& error) {
  if (options.read_only) return open_to_read(file, library_key, options.busy_timeout_ms, error);
  std::error_code ec;
  fs::file_status st = fs::status(file, ec);
  if (fs::exists(st) && !fs::is_regular_file(st)) {
    error = quoted(file) + " is not a file";
    return nullptr;
  }
  if (!mode_allows_writing(file)) {
    error = read_only_message(file);
    return nullptr;
  }
  // Taken before connect, which creates a missing file.
  const bool existed = fs::exists(st);
  // create_directories returns false also when the folder is there already, so the comma
  // expression drops its result and tests `ec`. A bare file name has no parent and skips this.
  if (!existed && file.has_parent_path() && !fs::is_directory(file.parent_path(), ec) &&
      (fs::create_directories(file.parent_path(), ec), ec)) {
    error = "cannot make the folder " + quoted(file.parent_path()) + " for the database: " + ec.message();
    return nullptr;
  }
  // The second round serves --rebuild only. For another program's database, round 0 gets
  // `replaceable`, closes it and removes its files; round 1 then creates the file, finds it empty
  // and writes the schema.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<Database> db = connect(file, true, options.busy_timeout_ms, error);
    if (!db) return nullptr;
    // Set before create_schema can fail, because close_and_discard_if_created reads it there.
    db->created_ = !existed || attempt > 0;
    // SQLite falls back to reading when it may not write: we stop there.
    if (sqlite3_db_readonly(db->db_, "main") == 1) {
      error = read_only_message(file);
      return nullptr;
    }
    Verdict verdict = examine(*db, library_key, error);
    if (verdict == Verdict::ours && options.rebuild && attempt == 0) verdict = Verdict::replaceable;
    switch (verdict) {
      case Verdict::ours:
        break;
      case Verdict::empty:
        try {
          create_schema(*db, library_key);
        } catch (const DatabaseError& e) {
          // The message is made first: the discard on the next line closes the connection that
          // explain asks.
          error = db->explain(e.code);
          close_and_discard_if_created(db);
          return nullptr;
        }
        break;
      case Verdict::refused:
        return nullptr;
      case Verdict::replaceable:
        if (!options.rebuild || attempt > 0) return nullptr;
        // Closed before its files are removed, since Windows does not delete a file that is open.
        db.reset();
        remove_database_files(file);
        continue;
    }
    try {
      // SQLite keeps this setting per connection, not in the file, so each writing open sets it,
      // after create_schema's transaction has ended.
      db->exec("PRAGMA foreign_keys = ON");
    } catch (const DatabaseError& e) {
      error = db->explain(e.code);
      return nullptr;
    }
    // After a rebuild `error` still holds the refusal that examine wrote in the first round.
    error.clear();
    return db;
  }
  return nullptr;
}

std::unique_ptr<Database> Database::create_foreign(const fs::path& file, std::string& error) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a missing file counts as existing;
  // following it would let SQLite create the file it points to.
  if (fs::exists(fs::symlink_status(file, ec))) {
    error = quoted(file) + " exists already; it is left as it is";
    return nullptr;
  }
  std::unique_ptr<Database> db = connect(file, true, 0, error);
  if (!db) return nullptr;
  // Lets close_and_discard_if_created remove the file if the caller gives up on it.
  db->created_ = true;
  return db;
}

bool close_and_discard_if_created(std::unique_ptr<Database>& db) {
  if (!db) return false;
  // A copy, because file() returns a reference into the object that reset() destroys.
  const fs::path file = db->file();
  const bool created = db->created();
  db.reset();
  if (!created) return false;
  remove_database_files(file);
  std::error_code ec;
  return !fs::exists(file, ec);
}

}  // namespace scenery_index
