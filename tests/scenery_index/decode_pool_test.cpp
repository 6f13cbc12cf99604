// The decoding pool: results come in the order the files were added,
// whichever finishes first; what a decoding throws becomes that file's
// problem; a pool the system gives fewer threads than it asks for goes on
// with those it has; the thread count follows the CPUs the process may use;
// results made ahead on a thread of their own come in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "scenery_index/decode_pool.h"

namespace scenery_index {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFiles = {"a.bgl", "b.bgl", "c.bgl", "d.bgl", "e.bgl", "f.bgl", "g.bgl", "h.bgl",
                                         "i.bgl", "j.bgl", "k.bgl", "l.bgl"};

// Starts at most `allowed` threads and refuses the others as the system
// does when it has no more.
ThreadStarter starting_at_most(unsigned allowed) {
  auto started = std::make_shared<unsigned>(0);
  return [=](std::function<void()> body) {
    if (*started >= allowed) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++*started;
    return std::thread(std::move(body));
  };
}

// A facility file whose reason is its name, and the threads that decoded.
// Earlier files take longer, so the later ones are done first.
struct Echo {
  std::mutex mutex;
  std::set<std::thread::id> threads;

  DecodedFile operator()(const fs::path& file) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds('m' - file.string()[0]));
    DecodedFile d;
    d.kind = {FileKind::facility, file.string()};
    return d;
  }
};

// Adds the files as room allows and takes them one after another, as a
// scan does; "kind:reason" of each result.
std::vector<std::string> decode_all(DecodePool& pool, const std::vector<std::string>& files) {
  std::vector<std::string> out;
  std::size_t added = 0;
  while (out.size() < files.size()) {
    while (added < files.size() && pool.has_room()) pool.add(files[added++]);
    DecodedFile d = pool.take();
    out.push_back(std::string(kind_name(d.kind.kind)) + ":" + d.kind.reason);
  }
  return out;
}

TEST(DecodePool, ResultsInOrderWithTheThreadsItGets) {
  struct Case {
    unsigned threads, allowed, workers;
  };
  const Case cases[] = {
      {1, 8, 0},   // one thread: the caller's own
      {4, 0, 0},   // none started: all decoded on the caller's thread
      {4, 2, 2},   // two of three started
      {6, 99, 5},  // all started
  };
  std::vector<std::string> expected;
  for (const std::string& f : kFiles) expected.push_back("facility:" + f);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.allowed) + " allowed");
    Echo echo;
    DecodePool pool(c.threads, std::ref(echo), starting_at_most(c.allowed));
    EXPECT_EQ(pool.workers(), c.workers);
    EXPECT_EQ(decode_all(pool, kFiles), expected);
    if (c.workers == 0) {
      EXPECT_EQ(echo.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
  }
}

TEST(DecodePool, WhatADecodingThrowsIsThatFilesProblem) {
  const auto decode = [](const fs::path& file) -> DecodedFile {
    const std::string name = file.string();
    if (name == "b.bgl") throw std::bad_alloc();
    if (name == "d.bgl") throw std::runtime_error("lost its way");
    if (name == "e.bgl") throw 7;
    DecodedFile d;
    d.kind = {FileKind::facility, name};
    return d;
  };
  const std::vector<std::string> expected = {
      "facility:a.bgl",
      "unreadable:not enough memory to decode it",
      "facility:c.bgl",
      "unreadable:its decoding failed: lost its way",
      "unreadable:its decoding failed",
      "facility:f.bgl",
  };
  const std::vector<std::string> files(kFiles.begin(), kFiles.begin() + 6);
  for (unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    DecodePool pool(threads, decode);
    EXPECT_EQ(decode_all(pool, files), expected);
  }
}

// While the caller waits for a file a worker decodes, it decodes the
// files after it that no worker has started.
TEST(DecodePool, WhileItWaitsTheCallerDecodesLaterFiles) {
  std::mutex mutex;
  std::condition_variable changed;
  bool a_started = false, b_done = false;
  std::thread::id b_thread;
  const auto decode = [&](const fs::path& file) {
    std::unique_lock<std::mutex> lock(mutex);
    if (file == "a.bgl") {
      a_started = true;
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(10), [&] { return b_done; });
    } else {
      b_thread = std::this_thread::get_id();
      b_done = true;
      changed.notify_all();
    }
    DecodedFile d;
    d.kind = {FileKind::facility, file.string()};
    return d;
  };
  DecodePool pool(2, decode);
  ASSERT_EQ(pool.workers(), 1u);
  pool.add("a.bgl");
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return a_started; });
  }
  pool.add("b.bgl");
  EXPECT_EQ(pool.take().kind.reason, "a.bgl");
  EXPECT_EQ(b_thread, std::this_thread::get_id());
  EXPECT_EQ(pool.take().kind.reason, "b.bgl");
}

// A scan that stops early leaves files added and not taken; the pool ends
// its workers all the same.
TEST(DecodePool, LeftWithFilesNotTakenItEnds) {
  Echo echo;
  DecodePool pool(4, std::ref(echo));
  while (pool.has_room()) pool.add("a.bgl");
  EXPECT_EQ(pool.take().kind.reason, "a.bgl");
}

// A result whose reason is its file number; file `fails` throws.
DecodedFile numbered(std::size_t n, std::size_t fails) {
  if (n == fails) throw std::runtime_error("file " + std::to_string(n) + " failed");
  DecodedFile d;
  d.kind = {FileKind::facility, std::to_string(n)};
  return d;
}

// Results made ahead come in order, on a thread of their own or, when none
// can be started, on the taker's; what the maker throws comes with its
// file, after the files before it.
TEST(ResultsAhead, InOrderWithOrWithoutItsThread) {
  constexpr std::size_t kNone = ~std::size_t{0};
  for (unsigned threads : {1u, 0u}) {
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, ResultsAhead::kAhead, std::size_t{50}}) {
      for (std::size_t fails : {kNone, std::size_t{0}, count / 2}) {
        if (fails != kNone && fails >= count) continue;
        SCOPED_TRACE(std::to_string(threads) + " thread(s), " + std::to_string(count) + " files, file " +
                     std::to_string(fails) + " fails");
        std::set<std::thread::id> makers;
        std::mutex mutex;
        ResultsAhead ahead(
            count,
            [&](std::size_t n) {
              std::lock_guard<std::mutex> lock(mutex);
              makers.insert(std::this_thread::get_id());
              return numbered(n, fails);
            },
            starting_at_most(threads));
        EXPECT_EQ(ahead.threaded(), threads == 1 && count > 0);
        const std::size_t whole = std::min(count, fails);
        for (std::size_t n = 0; n < whole; ++n) EXPECT_EQ(ahead.next().kind.reason, std::to_string(n));
        if (fails != kNone) {
          EXPECT_THROW(ahead.next(), std::runtime_error);
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (whole > 0) {
          EXPECT_EQ(makers.count(std::this_thread::get_id()), threads == 1 ? 0u : 1u);
        }
      }
    }
  }
}

// A scan that stops early leaves results made and not taken, and its
// thread waiting for room: it ends all the same.
TEST(ResultsAhead, LeftWithResultsNotTakenItEnds) {
  ResultsAhead ahead(1000, [](std::size_t n) { return numbered(n, ~std::size_t{0}); });
  EXPECT_EQ(ahead.next().kind.reason, "0");
}

#ifdef __linux__
// The CPUs the test may run on, in order.
std::vector<int> allowed_cpus(const cpu_set_t& set) {
  std::vector<int> cpus;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) cpus.push_back(i);
  return cpus;
}

// Gives the thread back the CPUs it had, however the test ends.
struct AffinityRestorer {
  cpu_set_t before;
  bool saved = sched_getaffinity(0, sizeof before, &before) == 0;
  ~AffinityRestorer() {
    if (saved) sched_setaffinity(0, sizeof before, &before);
  }
};

TEST(ThreadCount, FollowsTheCpusTheProcessMayUse) {
  AffinityRestorer restorer;
  ASSERT_TRUE(restorer.saved);
  const cpu_set_t& before = restorer.before;
  const std::vector<int> cpus = allowed_cpus(before);
  for (std::size_t n : {std::size_t{1}, std::size_t{2}}) {
    if (n > cpus.size()) continue;
    SCOPED_TRACE(std::to_string(n) + " CPUs");
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(thread_count(0), n);
    EXPECT_EQ(thread_count(3), 3u);  // asked for: as asked
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  }
  EXPECT_EQ(thread_count(0), std::min<std::size_t>(cpus.size(), kMaxThreads));
  EXPECT_EQ(thread_count(100000), kMaxThreads);
}
#endif

}  // namespace
}  // namespace scenery_index
