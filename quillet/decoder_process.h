// Starting the decoder with its standard output and standard error on one
// pipe, and reading that pipe on a thread of its own so that the window
// stays responsive.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "quillet/command_line.h"

class CDecoderProcess {
 public:
  CDecoderProcess() = default;
  CDecoderProcess(const CDecoderProcess&) = delete;
  CDecoderProcess& operator=(const CDecoderProcess&) = delete;
  ~CDecoderProcess() { Close(); }

  // Starts the decoder (argument vector on POSIX, command line on Windows)
  // with no standard input. On failure both pipe ends are closed and
  // `error` says why.
  bool SpawnWithPipe(const DecoderRequest& request, std::string& error);

  // Reads what the decoder printed; 0 when its output has ended or a read
  // failed.
  size_t Read(char* buffer, size_t size);

  // Closes the read end, waits for the decoder to end and lets go of it.
  // The exit code is not read.
  void Close();

 private:
#ifdef _WIN32
  void* m_pipe = nullptr;
  void* m_process = nullptr;
#else
  int m_pipe = -1;
  int m_pid = -1;
#endif
};

// Reads a started decoder's output on a thread: every chunk goes to
// `onChunk`, then `onEnd` is called once, and neither is called again.
// Both run on the reader thread.
class CDecoderReader {
 public:
  CDecoderReader(std::unique_ptr<CDecoderProcess> process,
                 std::function<void(std::string)> onChunk, std::function<void()> onEnd);
  CDecoderReader(const CDecoderReader&) = delete;
  CDecoderReader& operator=(const CDecoderReader&) = delete;
  // Joins the thread once it has let go of the process; a decoder that
  // closed its output but keeps running is left to finish on its own.
  ~CDecoderReader();

 private:
  std::shared_ptr<std::atomic<bool>> m_finished;
  std::thread m_thread;
};
