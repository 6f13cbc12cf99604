/*
 * Passes filled blocks from the decoding thread to a writing thread through a ring. handed_ and
 * written_ only grow; their difference is the number of blocks waiting, and their remainder by
 * kBlocks picks the slot. finish must come after the last hand_over.
 */
#include "vexor/io/block_writer.h"

#include <cerrno>
#include <new>
#include <system_error>

#include "vexor/platform/platform.h"

std::unique_ptr<BlockWriter> BlockWriter::start(std::FILE* file, std::size_t block_size) {
  std::unique_ptr<char[]> blocks(new (std::nothrow) char[kBlocks * block_size]);
  if (!blocks) return nullptr;
  platform_prefault(blocks.get(), kBlocks * block_size);
  std::unique_ptr<BlockWriter> writer(new (std::nothrow) BlockWriter(file, block_size, std::move(blocks)));
  if (!writer) return nullptr;
  try {
    writer->thread_ = std::thread(&BlockWriter::write_blocks, writer.get());
  } catch (const std::system_error&) {
    // The thread never started, so the destructor finds it not joinable and skips finish.
    return nullptr;
  }
  return writer;
}

BlockWriter::BlockWriter(std::FILE* file, std::size_t block_size, std::unique_ptr<char[]> blocks)
    : file_(file), block_size_(block_size), blocks_(std::move(blocks)) {}

BlockWriter::~BlockWriter() {
  if (thread_.joinable()) finish();
}

char* BlockWriter::hand_over(std::size_t used) {
  std::unique_lock<std::mutex> lock(mutex_);
  used_[handed_ % kBlocks] = used;
  ++handed_;
  // A busy thread needs no signal: it checks the counters again before it sleeps.
  if (thread_idle_ && handed_ - written_ >= kWakeAfter) work_.notify_one();
  while (handed_ - written_ == kBlocks) {
    decoder_waiting_ = true;
    room_.wait(lock);
  }
  decoder_waiting_ = false;
  return block(handed_);
}

int BlockWriter::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
  }
  work_.notify_one();
  thread_.join();
  // Read without the lock, since join has ended the only thread that sets it.
  return error_;
}

// Sleeps until a few blocks wait (or the end), writes them without the
// lock, and gives their room back.
void BlockWriter::write_blocks() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (!finishing_ && handed_ - written_ < kWakeAfter) {
      thread_idle_ = true;
      work_.wait(lock);
      thread_idle_ = false;
    }
    const std::uint64_t from = written_, to = handed_;
    if (from == to) return;  // finishing, and everything is written
    // Slots from `from` up to `to` stay untouched by hand_over until written_ advances, so they
    // can be read unlocked.
    lock.unlock();
    for (std::uint64_t n = from; n != to; ++n) {
      std::size_t size = used_[n % kBlocks];
      if (error_ == 0 && std::fwrite(block(n), 1, size, file_) != size) {
        error_ = platform_last_crt_error();
        // Zero means success, so a failure without a code still needs a nonzero one.
        if (error_ == 0) error_ = EIO;
      }
    }
    lock.lock();
    written_ = to;
    if (decoder_waiting_) room_.notify_one();
  }
}
