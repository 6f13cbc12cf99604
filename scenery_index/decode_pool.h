// Decodes the library's facility files on worker threads while the scan's
// own thread classifies headers and writes the database.
//
// The caller adds files and takes their results in the order it added
// them.  At most 8 × threads files are added and not yet taken, so the
// documents in memory do not grow with the library.  A file no worker has
// started when its turn comes is decoded on the caller's thread, so the
// caller never waits for a file nobody is working on: with one thread (or
// when no worker could be started) every file is decoded there.  While the
// caller waits for a file a worker has, it decodes the later files no
// worker has started.
//
// A worker wakes only when a file is added while it waits, and the caller
// only when the result it waits for is in.
#ifndef SCENERY_INDEX_DECODE_POOL_H
#define SCENERY_INDEX_DECODE_POOL_H

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "scenery_index/decode.h"

namespace scenery_index {

// Decodes one file; may throw (the pool makes what it throws the file's
// problem).
using FileDecoder = std::function<DecodedFile(const std::filesystem::path&)>;

// Starts a thread running `body`; throws std::system_error when the system
// refuses one.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

// decode_library_file with its default document limit.
DecodedFile decode_file(const std::filesystem::path& file);

// std::thread itself.
std::thread start_thread(std::function<void()> body);

// The threads that decode for a scan asked for `asked` (0: one for each CPU
// the process may run on), at least 1 and at most kMaxThreads.
inline constexpr unsigned kMaxThreads = 256;
unsigned thread_count(unsigned asked);

class DecodePool {
 public:
  // `threads` decode (at most kMaxThreads), the caller's among them: up to
  // threads - 1 workers are started.  One the system refuses ends the starting; the pool goes
  // on with those that started.
  explicit DecodePool(unsigned threads, FileDecoder decode = decode_file, ThreadStarter start = start_thread);
  ~DecodePool();
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  // The workers that started.
  unsigned workers() const { return static_cast<unsigned>(workers_.size()); }

  // Whether one file more may be added before the oldest is taken.
  bool has_room() const { return added_ - taken_ < slots_.size(); }

  // Adds a file; only when has_room().
  void add(std::filesystem::path file);

  // The result of the oldest file added and not taken; only when there is
  // one.  What its decoding threw becomes an unreadable file with why.
  DecodedFile take();

 private:
  struct Slot {
    std::filesystem::path file;
    std::optional<DecodedFile> result;
  };

  Slot& slot(std::size_t n) { return slots_[n % slots_.size()]; }
  DecodedFile decode_guarded(const std::filesystem::path& file) const;
  void work();

  FileDecoder decode_;
  std::vector<Slot> slots_;
  // Files numbered from 0 as added: [taken_, next_) are with the workers
  // or done, [next_, added_) wait for one.  added_ and taken_ change only
  // on the caller's thread.
  std::size_t added_ = 0, next_ = 0, taken_ = 0;
  unsigned idle_ = 0;                       // workers waiting for a file
  std::optional<std::size_t> waiting_for_;  // the file the caller waits for
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable work_, ready_;
  std::vector<std::thread> workers_;
};

// The results of files 0, 1, 2 ... made in turn by `make` on a thread of
// its own, at most kAhead ahead of the one taken, so that the taker (the
// scan's thread, which writes the database) never waits on what `make`
// does (classifying headers, handing files to the pool, decoding what no
// worker has started).  When the thread cannot be started, next() makes
// each result itself.  What `make` throws is thrown by next() for that
// file; `make` is not called again.
class ResultsAhead {
 public:
  static constexpr std::size_t kAhead = 8;
  using Maker = std::function<DecodedFile(std::size_t)>;

  ResultsAhead(std::size_t count, Maker make, const ThreadStarter& start = start_thread);
  // Stops the thread once its current file is made, and waits for it.
  ~ResultsAhead();
  ResultsAhead(const ResultsAhead&) = delete;
  ResultsAhead& operator=(const ResultsAhead&) = delete;

  bool threaded() const { return thread_.joinable(); }
  // The result of the next file; only `count` times.
  DecodedFile next();

 private:
  void run();

  std::size_t count_;
  Maker make_;
  std::size_t made_ = 0, taken_ = 0;
  std::vector<std::optional<DecodedFile>> ring_;  // kAhead results, by file number modulo kAhead
  std::exception_ptr failure_;                    // what make_ threw for file made_
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable room_, filled_;
  std::thread thread_;
};

}  // namespace scenery_index

#endif
