#include "scenery_index/decode_pool.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "vexor/platform/platform.h"

namespace scenery_index {

DecodedFile decode_file(const std::filesystem::path& file) { return decode_library_file(file); }

std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

unsigned thread_count(unsigned asked) {
  unsigned n = asked;
  if (n == 0) n = platform_usable_cpus();
  if (n == 0) n = std::thread::hardware_concurrency();
  return std::clamp(n, 1u, kMaxThreads);
}

// Eight files for each thread: one being decoded, the others done and
// waiting for the caller, so a worker rarely waits for room while the
// caller writes the rows of a large file (as long as several small files
// take to decode).
constexpr std::size_t kSlotsPerThread = 8;

DecodePool::DecodePool(unsigned threads, FileDecoder decode, ThreadStarter start)
    : decode_(std::move(decode)), slots_(kSlotsPerThread * std::size_t{std::clamp(threads, 1u, kMaxThreads)}) {
  const unsigned n = static_cast<unsigned>(slots_.size() / kSlotsPerThread);
  workers_.reserve(n - 1);
  for (unsigned i = 1; i < n; ++i) {
    try {
      workers_.push_back(start([this] { work(); }));
    } catch (const std::system_error&) {
      break;  // the system gives no more: those started do the work
    }
  }
}

DecodePool::~DecodePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void DecodePool::add(std::filesystem::path file) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Slot& s = slot(added_);
    s.file = std::move(file);
    s.result.reset();
    ++added_;
    wake = idle_ > 0;
  }
  if (wake) work_.notify_one();
}

DecodedFile DecodePool::take() {
  const std::size_t n = taken_;
  std::unique_lock<std::mutex> lock(mutex_);
  if (next_ == n) {  // no worker has it: decode it here
    ++next_;
    lock.unlock();
    ++taken_;
    return decode_guarded(slot(n).file);
  }
  // While a worker decodes it, this thread decodes the files after it
  // that no worker has started, rather than wait.
  while (!slot(n).result && next_ < added_) {
    const std::size_t later = next_++;
    lock.unlock();
    DecodedFile r = decode_guarded(slot(later).file);
    lock.lock();
    slot(later).result = std::move(r);
  }
  waiting_for_ = n;
  ready_.wait(lock, [&] { return slot(n).result.has_value(); });
  waiting_for_.reset();
  DecodedFile r = std::move(*slot(n).result);
  slot(n).result.reset();
  ++taken_;
  return r;
}

DecodedFile DecodePool::decode_guarded(const std::filesystem::path& file) const {
  std::string why;
  try {
    return decode_(file);
  } catch (const std::bad_alloc&) {
    why = "not enough memory to decode it";
  } catch (const std::exception& e) {
    why = std::string("its decoding failed: ") + e.what();
  } catch (...) {
    why = "its decoding failed";
  }
  DecodedFile r;
  r.kind = {FileKind::unreadable, std::move(why)};
  return r;
}

void DecodePool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    work_.wait(lock, [&] { return stop_ || next_ < added_; });
    --idle_;
    if (stop_) return;
    const std::size_t n = next_++;
    // The slot's file stays as it is until the result is taken.
    lock.unlock();
    DecodedFile r = decode_guarded(slot(n).file);
    lock.lock();
    slot(n).result = std::move(r);
    if (waiting_for_ == n) ready_.notify_one();
  }
}

ResultsAhead::ResultsAhead(std::size_t count, Maker make, const ThreadStarter& start)
    : count_(count), make_(std::move(make)), ring_(kAhead) {
  try {
    if (count_ > 0) thread_ = start([this] { run(); });
  } catch (const std::system_error&) {
    // No thread: next() makes each result.
  }
}

ResultsAhead::~ResultsAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  room_.notify_one();
  if (thread_.joinable()) thread_.join();
}

DecodedFile ResultsAhead::next() {
  if (!thread_.joinable()) return make_(taken_++);
  std::unique_lock<std::mutex> lock(mutex_);
  const std::size_t n = taken_;
  filled_.wait(lock, [&] { return made_ > n || (failure_ && made_ == n); });
  if (made_ == n) std::rethrow_exception(failure_);
  DecodedFile d = std::move(*ring_[n % kAhead]);
  ring_[n % kAhead].reset();
  ++taken_;
  lock.unlock();
  room_.notify_one();
  return d;
}

void ResultsAhead::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (made_ < count_) {
    room_.wait(lock, [&] { return stop_ || made_ - taken_ < kAhead; });
    if (stop_) return;
    const std::size_t n = made_;
    lock.unlock();
    std::optional<DecodedFile> d;
    std::exception_ptr failure;
    try {
      d = make_(n);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      failure_ = failure;
      filled_.notify_one();
      return;
    }
    ring_[n % kAhead] = std::move(d);
    ++made_;
    filled_.notify_one();
  }
}

}  // namespace scenery_index
