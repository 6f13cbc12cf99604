// The library's SQLite database: opening it safely, its schema and its
// transactions.
//
// A database is never overwritten unless the user asks (--rebuild): a file
// that is not an SQLite database, a database of another program, of another
// schema version or of another library is refused with a message that says
// so.  A locked or read-only database is refused with a message, and left
// as it was.
#ifndef SCENERY_INDEX_DATABASE_H
#define SCENERY_INDEX_DATABASE_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace scenery_index {

namespace fs = std::filesystem;

// The default database of a library: in the user's data folder
// ($XDG_DATA_HOME/vexor, else ~/.local/share/vexor; %LOCALAPPDATA%\vexor on
// Windows), named after `label` (the library's folder name) and a digest of
// `library_key`, so two libraries never share one.  Nothing, with `error`
// set, when no data folder is known.
std::optional<fs::path> default_database_path(std::string_view library_key, std::string_view label,
                                              std::string& error);

// 64-bit FNV-1a of `text`, as 16 lower-case hex digits.
std::string digest_hex(std::string_view text);

struct DatabaseError;

// A prepared statement of a Database (Database::prepare); binds are
// 1-based like SQLite's.  It must not outlive its database.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, std::int64_t v);
  Statement& bind(int i, double v);
  Statement& bind(int i, std::string_view v);
  // Binds text that stays where it is, unchanged, until the statement is
  // reset: SQLite takes no copy of it.
  Statement& bind_static(int i, std::string_view v);
  Statement& bind_blob(int i, const void* data, std::size_t size);
  Statement& bind_null(int i);
  // Steps once: true while a row is there.  A failure throws DatabaseError.
  bool step();
  // Ready to step anew, with no values bound; throws DatabaseError when
  // SQLite reports a failure of the last step.
  void reset();
  // As reset, but the values bound stay bound (a caller that binds every
  // value each time saves clearing them).
  void rewind();
  std::int64_t int64(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool is_null(int column) const;

 private:
  friend class Database;
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

// A failed SQLite call: SQLite's result code and text.
struct DatabaseError : std::runtime_error {
  DatabaseError(int result, const std::string& what) : std::runtime_error(what), code(result) {}
  int code;
};

class Database {
 public:
  struct Options {
    bool rebuild = false;        // start anew: replace the database, whatever it holds, unless locked or read-only
    int busy_timeout_ms = 2000;  // how long to wait for another program's lock
    // Only to read: an existing database of ours that holds a finished
    // scan, never created or changed (rebuild is not taken).  An empty
    // library key takes any library's.  A journal an interrupted scan left
    // is rolled back first when the file may be written.
    bool read_only = false;
  };

  // Opens `file` for the library `library_key`, creating it and its folder
  // when missing.  Nothing, with `error` set, when it cannot be used.
  static std::unique_ptr<Database> open(const fs::path& file, std::string_view library_key, const Options& options,
                                        std::string& error);
  // Makes the new, empty SQLite file `file` for another program's schema
  // (an export): none of ours, no checks beyond its being new.  Nothing,
  // with `error` set, when the file exists or cannot be made.
  static std::unique_ptr<Database> create_foreign(const fs::path& file, std::string& error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const fs::path& file() const { return file_; }
  // True when this open made the file (also --rebuild): nothing in it was
  // there before.
  bool created() const { return created_; }

  // Prepares one SQL statement; throws DatabaseError on failure.
  Statement prepare(const char* sql);
  Statement prepare(const std::string& sql) { return prepare(sql.c_str()); }
  // Runs SQL without results; throws DatabaseError on failure.
  void exec(const char* sql);
  // The rowid of the row inserted last on this connection.
  std::int64_t last_insert_id() const;

  // Our message for the last failure of `code`: a lock, a read-only file,
  // a full disk, or SQLite's own text.
  std::string explain(int code) const;

 private:
  friend class Transaction;
  friend class ForeignKeysOff;
  friend class UnsyncedWrites;
  Database(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}
  static std::unique_ptr<Database> open_to_read(const fs::path& file, std::string_view library_key, int busy_timeout_ms,
                                                std::string& error);
  static std::unique_ptr<Database> connect(const fs::path& file, bool to_write, int busy_timeout_ms,
                                           std::string& error);
  bool holds_finished_scan();

  sqlite3* db_;
  fs::path file_;
  bool created_ = false;
};

// A transaction, ended by commit(); left any other way (a return, an
// exception) it is rolled back, so the database is as it was.
class Transaction {
 public:
  enum Kind {
    write,  // taken at once, so a locked database is found before any work is done
    read,   // the answers: every query sees the same database, and SQLite takes its lock once
  };
  explicit Transaction(Database& db, Kind kind = write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws DatabaseError when the changes cannot be written; the
  // transaction is then rolled back.
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

// The foreign keys' checks left out while it lives, for writes that delete
// nothing: each row written then skips the look-up of its parent.  Made
// and ended outside a transaction (SQLite ignores the switch inside one);
// the connection's setting is restored when it ends.
class ForeignKeysOff {
 public:
  // Throws DatabaseError.
  explicit ForeignKeysOff(Database& db);
  ~ForeignKeysOff();
  ForeignKeysOff(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

 private:
  Database& db_;
  bool were_on_;
};

// The writes of the first scan of a database this open made
// (Database::created) are not synced to disk while it lives (SQLite's
// synchronous = OFF): such a scan that fails removes the database anyway,
// and the commit does not wait for the disk.  The journal stays, so a scan
// killed from outside is rolled back as ever; a system crash soon after
// the scan may leave the database damaged, which the next open reports
// (--rebuild makes it anew).  The connection's setting is restored when it
// ends.
class UnsyncedWrites {
 public:
  // Throws DatabaseError.
  explicit UnsyncedWrites(Database& db);
  ~UnsyncedWrites();
  UnsyncedWrites(const UnsyncedWrites&) = delete;
  UnsyncedWrites& operator=(const UnsyncedWrites&) = delete;

 private:
  Database& db_;
  std::int64_t level_;  // the setting before
};

// Closes `db`; when this open made it, also removes its file and journal,
// so that a first scan that failed leaves no database behind.  True when
// the file was removed.
bool close_and_discard_if_created(std::unique_ptr<Database>& db);

}  // namespace scenery_index

#endif
