// Writes the output's full buffers on a thread of its own.
//
// Writing is the system's work: copying the bytes into the file's pages.
// Done by the decoding thread it adds to the decoding time; done here it
// runs beside it on another processor.  The blocks are written in the
// order they were handed over, each with one system write, and the first
// failed write ends the writing: later blocks are dropped, as the writer
// without a thread drops them.
#ifndef VEXOR_BLOCK_WRITER_H
#define VEXOR_BLOCK_WRITER_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

class BlockWriter {
 public:
  // A writer of blocks of block_size bytes into file (unbuffered), or
  // nullptr when its memory or its thread cannot be had.
  static std::unique_ptr<BlockWriter> start(std::FILE* file, std::size_t block_size);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // The block to fill first.
  char* first_block() { return block(0); }
  // Hands over the block last returned, with its first `used` bytes to
  // write, and returns the next one to fill, waiting while every block is
  // still to be written.
  char* hand_over(std::size_t used);
  // Writes what is handed over, ends the thread and returns 0 or the
  // system code of the first failed write.  Called once.
  int finish();

 private:
  // A ring of blocks; the thread is woken when a few are waiting, so that
  // it is not woken for each one.
  static constexpr std::uint64_t kBlocks = 256;
  static constexpr std::uint64_t kWakeAfter = 128;

  BlockWriter(std::FILE* file, std::size_t block_size, std::unique_ptr<char[]> blocks);
  char* block(std::uint64_t n) { return blocks_.get() + (n % kBlocks) * block_size_; }
  void write_blocks();

  std::FILE* const file_;
  const std::size_t block_size_;
  const std::unique_ptr<char[]> blocks_;
  std::size_t used_[kBlocks] = {};

  std::mutex mutex_;
  std::condition_variable work_;  // blocks to write, or finish
  std::condition_variable room_;  // a block written
  // Under mutex_: blocks handed over and written since the start.
  std::uint64_t handed_ = 0;
  std::uint64_t written_ = 0;
  bool finishing_ = false;
  bool thread_idle_ = false;
  bool decoder_waiting_ = false;

  int error_ = 0;  // the thread's until it has ended
  std::thread thread_;
};

#endif
