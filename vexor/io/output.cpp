#include "vexor/io/output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vexor/io/block_writer.h"

Output::Output() = default;

Output::~Output() {
  stop_writer();
  if (file_) std::fclose(file_);
}

bool Output::open(const char* file_name) {
  stop_writer();
  memory_ = nullptr;
  file_ = platform_create_output(file_name);
  used_ = 0;
  error_ = 0;
  if (!file_) return false;
  // The buffers here are the only ones: each flush is one system write.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  buffers_written_ = 0;
  return true;
}

void Output::open_memory(std::string* text, std::size_t limit) {
  stop_writer();
  memory_ = text;
  memory_limit_ = limit;
  used_ = 0;
  error_ = 0;
}

// Without an open file the text is dropped, so the buffer never overflows.
void Output::flush() {
  if (used_ == 0) return;
  if (memory_) {
    if (error_ == 0 && used_ > memory_limit_ - std::min(memory_limit_, memory_->size())) error_ = EFBIG;
    if (error_ == 0) memory_->append(buffer_, used_);
    used_ = 0;
    return;
  }
  if (writer_) {
    buffer_ = writer_->hand_over(used_);
    used_ = 0;
    return;
  }
  if (file_ && error_ == 0 && std::fwrite(buffer_, 1, used_, file_) != used_) {
    error_ = platform_last_crt_error();
    if (error_ == 0) error_ = EIO;
  }
  used_ = 0;
  // A long output goes on with a writer thread; a short one is written
  // without one, as starting it would cost more than it saves.  Without
  // a thread the buffer is written where it is filled.
  if (file_ && error_ == 0 && ++buffers_written_ == kBuffersBeforeThread) {
    writer_ = BlockWriter::start(file_, kBufferSize);
    if (writer_) buffer_ = writer_->first_block();
  }
}

// Waits for the writer thread to write what it was given; keeps its
// error, unless one came before.
void Output::stop_writer() {
  if (writer_) {
    int error = writer_->finish();
    if (error_ == 0) error_ = error;
    writer_.reset();
  }
  buffer_ = local_;
}

// The runs between LFs are copied whole; each LF is written as CR LF.
void Output::put(const char* text, std::size_t length) {
  while (length > 0) {
    const void* lf = std::memchr(text, '\n', length);
    std::size_t run = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : length;
    put_plain(text, run);
    if (!lf) return;
    put_char('\n');
    text += run + 1;
    length -= run + 1;
  }
}

void Output::put_plain_long(const char* text, std::size_t length) {
  while (length > 0) {
    if (used_ == kBufferSize) flush();
    std::size_t n = std::min(length, kBufferSize - used_);
    std::memcpy(buffer_ + used_, text, n);
    used_ += n;
    text += n;
    length -= n;
  }
}

void Output::put(const char* text) { put(text, std::strlen(text)); }

int Output::close() {
  if (memory_) {
    flush();
    memory_ = nullptr;
    return error_;
  }
  if (!file_) return error_;
  flush();
  stop_writer();
  if (std::fflush(file_) != 0 && error_ == 0) error_ = platform_last_crt_error();
  if (std::fclose(file_) != 0 && error_ == 0) error_ = platform_last_crt_error();
  file_ = nullptr;
  return error_;
}
