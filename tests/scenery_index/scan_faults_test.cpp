// Scans that do not end: cancelled after some files, stopped by Ctrl-C or
// SIGTERM, killed from outside, or out of room on the disk.  A re-scan
// leaves the database as it was; a first scan leaves none, or one that
// says it holds no finished scan; what a killed scan left is rolled back by
// the next program that reads the database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/named_library.h"
#include "scenery_index/scan.h"
#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {
namespace {


// A 56-byte facility header: a file the scan reads and writes a row for.
std::string facility() {
  std::string h(56, '\0');
  h[0] = 1;
  h[16] = 0x03, h[17] = 0x18, h[18] = 0x05, h[19] = 0x08;
  return h;
}

// A folder library of `count` facility files; `from` numbers the first.
void add_files(const TempFolder& t, int from, int count) {
  for (int i = from; i < from + count; ++i) t.write("lib/F" + std::to_string(100000 + i) + ".bgl", facility());
}

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path journal(const fs::path& db) { return fs::path(db).concat("-journal"); }

struct Answers {
  int code;
  std::string out, err;
  bool operator==(const Answers&) const = default;
};

// What vexscan --no-scan answers from the database.
Answers answers(const fs::path& db) {
  std::ostringstream out, err;
  int code = vexscan::run_vexscan({"--no-scan", "--db", db.string(), "--report", "all"}, out, err);
  return {code, out.str(), err.str()};
}

// Scans the folder library into `db`; false, with `error` set, when the
// scan failed.
bool scan(const TempFolder& t, const fs::path& db_file, std::string& error, const ScanOptions& options = {},
          const char* pragma = nullptr) {
  NamedLibrary named;
  if (!name_library({(t / "lib").string()}, "", named, error)) return false;
  std::unique_ptr<Database> db = Database::open(db_file, named.key, {}, error);
  if (!db) return false;
  if (pragma) db->exec(pragma);
  ScanSummary summary;
  if (scan_library(*db, named.lib, summary, error, options)) return true;
  close_and_discard_if_created(db);
  return false;
}

// A library of three files, for a re-scan scanned already, then `more`
// files added; returns what the database answered before them.
Answers prepare(const TempFolder& t, bool first, int more) {
  add_files(t, 0, 3);
  std::string error;
  if (!first) {
    EXPECT_TRUE(scan(t, t / "lib.sqlite", error)) << error;
  }
  Answers before = first ? Answers{} : answers(t / "lib.sqlite");
  add_files(t, 3, more);
  return before;
}

TEST(ScanFaults, CancelledAfterSomeFiles) {
  for (bool first : {true, false}) {
    for (std::size_t after : {0, 1, 3}) {
      SCOPED_TRACE((first ? "first scan, cancelled after " : "re-scan, cancelled after ") + std::to_string(after));
      TempFolder t;
      const fs::path db = t / "lib.sqlite";
      const Answers before = prepare(t, first, 5);
      std::string error;
      std::atomic<bool> cancel{after == 0};
      ScanOptions options;
      options.cancel = &cancel;
      options.progress = [&](const ScanProgress& p) { cancel = cancel || p.done == after; };
      EXPECT_FALSE(scan(t, db, error, options));
      EXPECT_EQ(error, kScanCancelled);
      EXPECT_FALSE(fs::exists(journal(db)));
      if (first)
        EXPECT_FALSE(fs::exists(db));
      else
        EXPECT_EQ(answers(db), before);
    }
  }
}

// SQLite's page limit stands in for a full disk: set below the database's
// size, it becomes that size, and the scan's rows need more.
TEST(ScanFaults, FullDisk) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "first scan" : "re-scan");
    TempFolder t;
    const fs::path db = t / "lib.sqlite";
    const Answers before = prepare(t, first, 300);
    std::string error;
    EXPECT_FALSE(scan(t, db, error, {}, "PRAGMA max_page_count = 1"));
    EXPECT_EQ(error, "cannot write the database '" + db.string() + "': the disk is full; it is left as it was");
    EXPECT_FALSE(fs::exists(journal(db)));
    if (first)
      EXPECT_FALSE(fs::exists(db));
    else
      EXPECT_EQ(answers(db), before);
  }
}

// vexscan started as a child; its output goes to files in the tree.
class Child {
 public:
  // `file_size_limit` (bytes, 0 for none) makes writes past it fail, as a
  // full disk does.
  Child(const TempFolder& t, const std::vector<std::string>& args, rlim_t file_size_limit = 0)
      : out_(t / "out.txt"), err_(t / "err.txt") {
    std::vector<std::string> words{VEXSCAN_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0) return;
    int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
    // As started from a terminal: a shell without job control starts
    // background commands with Ctrl-C ignored, and vexscan keeps it so.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    if (file_size_limit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
      rlimit limit{file_size_limit, file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
    }
    execv(argv[0], argv.data());
    _exit(122);
  }
  ~Child() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      wait();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void signal_it(int signal) const { kill(pid_, signal); }
  // The exit code, or 128 and the signal's number for a child a signal ended.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string out() const { return read_text(out_); }
  std::string err() const { return read_text(err_); }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  bool waited_ = false;
};

// Waits until the scan writes its transaction: the database has its
// schema, written with a journal of its own for a new one, and then a
// journal is there again.
bool wait_for_scan_transaction(const fs::path& db) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool has_schema = false;
  while (std::chrono::steady_clock::now() < give_up) {
    std::error_code ec;
    const bool journal_there = fs::exists(journal(db), ec);
    if (has_schema && journal_there) return true;
    const std::uintmax_t size = fs::file_size(db, ec);
    has_schema = has_schema || (!ec && size > 0 && !journal_there);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// A library a scan takes a while to read: the signal reaches it between
// two files.
constexpr int kManyFiles = 5000;

TEST(ScanFaults, StoppedByCtrlCOrSigterm) {
  const struct {
    int signal;
    int code;
    const char* by;
  } signals[] = {{SIGINT, vexscan::kExitInterrupted, "Ctrl-C"}, {SIGTERM, vexscan::kExitTerminated, "SIGTERM"}};
  for (const auto& s : signals) {
    for (bool first : {true, false}) {
      SCOPED_TRACE(std::string(s.by) + (first ? ", first scan" : ", re-scan"));
      TempFolder t;
      const fs::path db = t / "lib.sqlite";
      const Answers before = prepare(t, first, kManyFiles);
      Child child(t, {"--db", db.string(), (t / "lib").string()});
      ASSERT_TRUE(wait_for_scan_transaction(db));
      child.signal_it(s.signal);
      EXPECT_EQ(child.wait(), s.code);
      EXPECT_EQ(child.out(), "");
      const std::string name = "'" + db.string() + "'";
      EXPECT_EQ(child.err(), "vexscan: stopped by " + std::string(s.by) + " before the scan ended: " +
                                 (first ? "there is no database " + name + ", as before\n"
                                        : "the database " + name + " is as it was\n"));
      EXPECT_FALSE(fs::exists(journal(db)));
      if (first)
        EXPECT_FALSE(fs::exists(db));
      else
        EXPECT_EQ(answers(db), before);
    }
  }
}

// Killed, a scan leaves its journal; the next read rolls back what it
// wrote: a re-scan's database answers as before, a first scan's says it
// holds no finished scan.
TEST(ScanFaults, KilledFromOutside) {
  for (int delay_ms : {0, 20}) {
    for (bool first : {true, false}) {
      SCOPED_TRACE((first ? "first scan, killed after " : "re-scan, killed after ") + std::to_string(delay_ms) + " ms");
      TempFolder t;
      const fs::path db = t / "lib.sqlite";
      const Answers before = prepare(t, first, kManyFiles);
      Child child(t, {"--db", db.string(), (t / "lib").string()});
      ASSERT_TRUE(wait_for_scan_transaction(db));
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      child.signal_it(SIGKILL);
      EXPECT_EQ(child.wait(), 128 + SIGKILL);
      EXPECT_TRUE(fs::exists(journal(db)));
      const Answers after = answers(db);
      if (!first) {
        EXPECT_EQ(after, before);
        continue;
      }
      EXPECT_EQ(after.code, vexscan::kExitFailed);
      EXPECT_EQ(after.out, "");
      EXPECT_EQ(after.err, "vexscan: the database '" + db.string() +
                               "' holds no finished scan: the scan that began it was interrupted; scan the library "
                               "again\n");
    }
  }
}

// Writes past 300 KB fail: the new database's schema fits, the scan's rows
// do not.
TEST(ScanFaults, FailingFirstScanLeavesNoDatabase) {
  TempFolder t;
  const fs::path db = t / "lib.sqlite";
  add_files(t, 0, kManyFiles);
  Child child(t, {"--db", db.string(), (t / "lib").string()}, 300 * 1024);
  EXPECT_EQ(child.wait(), vexscan::kExitFailed);
  EXPECT_EQ(child.out(), "");
  const std::string err = child.err();
  EXPECT_EQ(err.rfind("vexscan: the database '" + db.string() + "': disk I/O error", 0), 0u) << err;
  EXPECT_NE(err.find("\nvexscan: the new database '" + db.string() + "' is removed\n"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(db));
  EXPECT_FALSE(fs::exists(journal(db)));
}

}  // namespace
}  // namespace scenery_index
