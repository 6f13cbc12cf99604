#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "quillet/decoder_process.h"

extern char** environ;

bool CDecoderProcess::SpawnWithPipe(const DecoderRequest& request, std::string& error) {
  Close();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // The child gets the write end as both standard output and standard
  // error, and /dev/null as standard input; dup2 clears close-on-exec on
  // the copies only.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);

  const std::vector<std::string> args = build_decoder_arguments(request);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);  // the pipe ends when the decoder lets go of its copy
  if (rc != 0) {
    close(ends[0]);
    error = std::strerror(rc);
    return false;
  }
  m_pipe = ends[0];
  m_pid = pid;
  return true;
}

size_t CDecoderProcess::Read(char* buffer, size_t size) {
  if (m_pipe < 0) return 0;
  for (;;) {
    const ssize_t got = read(m_pipe, buffer, size);
    if (got > 0) return static_cast<size_t>(got);
    if (got < 0 && errno == EINTR) continue;
    return 0;
  }
}

void CDecoderProcess::Close() {
  if (m_pipe >= 0) close(m_pipe);
  m_pipe = -1;
  if (m_pid > 0) {
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  m_pid = -1;
}
