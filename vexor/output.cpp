/*
 * Collects output text in a fixed buffer, turns each LF into CR LF on the way in, and writes the
 * buffer to the file when it fills or on close. Formatted text is built as a string first and then
 * takes the same path through put_char. The first write error is kept in error_ and handed back by
 * close, so callers can write freely and check once at the end.
 */
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "input.h"

Output::~Output() {
  if (file_) std::fclose(file_);
}

bool Output::open(const char* file_name) {
  // Binary mode matters because put_char already supplies the CR; a translating stream could add a
  // second one.
  file_ = std::fopen(file_name, "wb");
  used_ = 0;
  error_ = 0;
  return file_ != nullptr;
}

void Output::flush() {
  if (used_ == 0 || !file_) return;
  // After a first error the buffered bytes are dropped instead of written, but used_ is still
  // reset so that put_char has room.
  if (error_ == 0 && std::fwrite(buffer_, 1, used_, file_) != used_) {
    error_ = platform_last_crt_error();
    if (error_ == 0) error_ = EIO;
  }
  used_ = 0;
}

void Output::put_char(char c) {
  if (c == '\n') {
    // Room for both bytes is checked first: with one byte free, a newline flushes before CR is
    // stored.
    if (used_ + 2 > kBufferSize) flush();
    buffer_[used_++] = '\r';
  } else if (used_ + 1 > kBufferSize) {
    flush();
  }
  buffer_[used_++] = c;
}

void Output::put(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) put_char(text[i]);
}

void Output::put(const char* text) { put(text, std::strlen(text)); }

void Output::write(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_text(fmt, args);
  va_end(args);
  put(text.data(), text.size());
}

std::string vformat_text(const char* fmt, va_list args) {
  char local[512];
  va_list copy;
  // The first vsnprintf uses up args, so a second pass needs its own copy. A result of 511
  // characters fits local with its terminator; 512 goes to a 513-byte vector. A formatting error
  // gives an empty string.
  va_copy(copy, args);
  int n = std::vsnprintf(local, sizeof local, fmt, args);
  std::string result;
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof local) {
    result.assign(local, static_cast<std::size_t>(n));
  } else if (n >= 0) {
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, copy);
    result.assign(big.data(), static_cast<std::size_t>(n));
  }
  va_end(copy);
  return result;
}

std::string format_text(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string result = vformat_text(fmt, args);
  va_end(args);
  return result;
}

int Output::close() {
  if (!file_) return error_;
  // Buffered bytes must reach the stream before it is flushed and closed; a later failure never
  // replaces an earlier error.
  flush();
  if (std::fflush(file_) != 0 && error_ == 0) error_ = platform_last_crt_error();
  if (std::fclose(file_) != 0 && error_ == 0) error_ = platform_last_crt_error();
  file_ = nullptr;
  return error_;
}

void write_document_header(Output& out) {
  LocalTime t = platform_local_time();
  out.write("<!--\n\tdecoded by vexor on %.4d-%.2d-%.2d, %.2d:%.2d:%.2d\n-->\n", t.year,
            t.month, t.day, t.hour, t.minute, t.second);
  out.write("<FSData version=\"9.0\" xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'\n"
            " xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\" >\n\n");
}

int write_whole_file(const char* path, const void* bytes, std::size_t length) {
  int step = 0;
  int code = platform_write_whole_file(path, bytes, length, &step);
  if (code != 0) {
    char message[512];
    std::snprintf(message, sizeof message, step == 1 ? "Can't open %s" : "Can't write %s", path);
    report_system_error(message, code);
  }
  return code;
}
