// The output stream.
//
// All XML goes through one buffered writer.  It turns every LF into CR LF,
// writes '.' as the decimal separator (the decoder never changes the C
// locale) and remembers the first write error, which close() reports.
// Once the output has passed 1 MiB, full buffers are written by a thread
// of their own (BlockWriter), so that the system's part of writing runs
// beside the decoding.
#ifndef VEXOR_OUTPUT_H
#define VEXOR_OUTPUT_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "vexor/io/format.h"
#include "vexor/io/format_fixed.h"
#include "vexor/platform/platform.h"

class BlockWriter;

class Output {
 public:
  Output();
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Creates or truncates the file; false when it cannot be created.
  bool open(const char* file_name);
  // Keeps the text at the end of `text` instead of writing a file, up to
  // `limit` bytes in all; what passes the limit is dropped, and close()
  // gives EFBIG.
  void open_memory(std::string* text, std::size_t limit);
  bool is_open() const { return file_ != nullptr || memory_ != nullptr; }

  // printf's bytes of a format known when the decoder is built, cut into
  // its pieces by the compiler (format_fixed.h).
  template <FormatText F, typename... Args>
  void print(const Args&... args) {
    print_to<F>(*this, args...);
  }
  // Writes `length` bytes as they are (LF still becomes CR LF).
  void put(const char* text, std::size_t length);
  // Writes bytes that need no LF translation.
  void put_plain(const char* text, std::size_t length) {
    if (length <= kBufferSize - used_) {
      std::memcpy(buffer_ + used_, text, length);
      used_ += length;
    } else {
      put_plain_long(text, length);
    }
  }
  // The buffer's free part, for the formats' writer (format.h).
  OutputWindow window() { return {buffer_ + used_, buffer_ + kBufferSize}; }
  void take(char* next) { used_ = static_cast<std::size_t>(next - buffer_); }
  void put(const char* text);
  void put_char(char c) {
    if (kBufferSize - used_ < 2) flush();
    if (c == '\n') buffer_[used_++] = '\r';
    buffer_[used_++] = c;
  }

  // Flushes and closes; returns 0 or the system code of the first failed
  // write.
  int close();

  // Each system write is one buffer of at most this many bytes.
  static constexpr std::size_t kBufferSize = 16384;
  // Buffers written before the writer thread is started.
  static constexpr unsigned kBuffersBeforeThread = 64;

 private:
  void flush();
  void put_plain_long(const char* text, std::size_t length);
  void stop_writer();

  std::FILE* file_ = nullptr;
  std::string* memory_ = nullptr;
  std::size_t memory_limit_ = 0;
  // The buffer being filled: a block of the writer's, or local_ when
  // there is no writer thread (no file, a short output so far, or no
  // thread could be started).
  char* buffer_ = local_;
  std::size_t used_ = 0;
  int error_ = 0;
  unsigned buffers_written_ = 0;  // without the thread
  std::unique_ptr<BlockWriter> writer_;
  char local_[kBufferSize];
};

#endif
