#include "tests/support/vexor_runner.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#ifndef VEXOR_EXE
// start_decoder makes this path absolute, so a bare name is looked for in the tests' working
// directory, not on PATH.
#define VEXOR_EXE "vexor"
#endif

namespace fs = std::filesystem;

namespace {

// The program to run and, when set, the runner to start it with.
struct Decoder {
  std::string exe;
  std::string runner;
};

Decoder decoder_under_test() {
  const char* exe = std::getenv("VEXOR_TEST_EXE");
  const char* runner = std::getenv("VEXOR_TEST_RUNNER");
  // A variable that is set but empty counts as unset.
  return {exe && *exe ? exe : VEXOR_EXE, runner && *runner ? runner : ""};
}

Decoder decoder_for(const VexorRun& run) {
  return run.native ? Decoder{VEXOR_EXE, ""} : decoder_under_test();
}

// A Windows program starts with the "MZ" of its DOS header.
bool is_windows_program(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char magic[2] = {};
  return f.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

}  // namespace

bool decoder_is_windows_build() {
  // Worked out once per process, so changing VEXOR_TEST_EXE after the first call has no effect
  // here.
  static const bool windows = is_windows_program(decoder_under_test().exe);
  return windows;
}

std::string decoder_dir_for_console() { return decoder_is_windows_build() ? ".\\" : "./"; }

std::vector<std::string> with_input(std::vector<std::string> args) {
  // The name under which start_decoder stores the run's input.
  args.push_back("in.bgl");
  return args;
}

std::string decoder_path_for_console() {
  return decoder_is_windows_build() ? ".\\vexor.exe" : "./vexor";
}

std::string crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Expects bare LF line ends: text that already has CR LF would get a second CR.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string mask_date(const std::string& xml) {
  static const std::string kMark = "decoded by vexor on ";
  std::size_t at = xml.find(kMark);
  // Only a mark within the opening comment counts, where it sits at offset 6 (7 with CR LF). The
  // same words further down stay as they are.
  if (at == std::string::npos || at > 16) return xml;
  std::string out = xml;
  out.replace(at + kMark.size(), 20, "YYYY-MM-DD, hh:mm:ss");
  return out;
}

std::string xml_head() {
  return "<!--\n\tdecoded by vexor on YYYY-MM-DD, hh:mm:ss\n-->\n"
         "<FSData version=\"9.0\" xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'\n"
         " xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\" >\n\n";
}

std::string xml_tail() { return "</FSData>\n"; }

std::string banner() {
  return "Vexor version 1.0 / WIN32 - decodes FS2004 facility BGL files into XML source\n";
}

std::string missing_catalogue_lines() {
  return system_error_lines("Can't open " + decoder_dir_for_console() + "objfile.txt",
                            system_error_code(SystemError::kFileNotFound));
}

int system_error_code(SystemError error) {
  const bool windows = decoder_is_windows_build();
  switch (error) {
    // Windows tells a missing file from a missing path; elsewhere both are ENOENT.
    case SystemError::kFileNotFound: return windows ? 2 : ENOENT;
    case SystemError::kPathNotFound: return windows ? 3 : ENOENT;
    case SystemError::kAccessDenied: return windows ? 5 : EACCES;
    case SystemError::kDiskFull: return windows ? 112 : ENOSPC;
    case SystemError::kIsADirectory: return windows ? 5 : EISDIR;
  }
  return -1;
}

// The Windows build is tested under wine, whose message table words the
// texts its own way ("File not found." where Windows says "The system
// cannot find the file specified.").
std::string system_error_text(int code) {
  std::string text;
  if (decoder_is_windows_build()) {
    static const struct {
      int code;
      const char* text;
    } kWineTexts[] = {
        {2, "File not found."},    {3, "Path not found."},          {5, "Access denied."},
        {112, "Disk full."},       {183, "File already exists."},
    };
    for (const auto& t : kWineTexts)
      if (t.code == code) text = t.text;
    // Fails the test without stopping it; the caller goes on with an empty text.
    if (text.empty()) ADD_FAILURE() << "no system text known for code " << code;
  } else {
    text = std::strerror(code);
  }
  // Drops trailing stops, blanks and control characters. The cast keeps bytes from 0x80 up from
  // looking negative and being cut off a UTF-8 text.
  while (!text.empty() && (text.back() == '.' || text.back() == ' ' ||
                           static_cast<unsigned char>(text.back()) < 0x20))
    text.pop_back();
  return text;
}

std::string system_error_lines(const std::string& message, int code) {
  return message + "\n(" + system_error_text(code) + ")\nError code: " + std::to_string(code) + "\n";
}

VexorResult run_vexor(const VexorRun& run) {
  TempFolder dir;
  return run_vexor(run, dir);
}

namespace {

// Writes the files of a run into its folder and starts the decoder there
// with its console on `console_fd`; returns the process id.
pid_t start_decoder(const VexorRun& run, const TempFolder& dir, int console_fd, int other_fd) {
  if (!run.input.empty()) dir.write("in.bgl", run.input);
  if (!run.catalogue.empty()) dir.write("objfile.txt", run.catalogue);
  Decoder decoder = decoder_for(run);
  bool with_runner = !decoder.runner.empty();
  std::string local = with_runner ? "vexor.exe" : "vexor";
  if (!fs::exists(dir.file(local))) {
    if (with_runner)
      fs::copy_file(decoder.exe, dir.file(local));
    else
      fs::create_symlink(fs::absolute(decoder.exe), dir.file(local));
  }

  std::vector<std::string> argv_text;
  if (with_runner) argv_text.push_back(decoder.runner);
  argv_text.push_back("./" + local);
  argv_text.insert(argv_text.end(), run.args.begin(), run.args.end());

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(console_fd, 1);
    close(console_fd);
    if (other_fd >= 0) close(other_fd);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() + "/config").c_str(), 1);
    for (const auto& [name, value] : run.environment) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Appends what is left of the console until the decoder closes it.
void read_to_end(int fd, std::string& console) {
  char buf[4096];
  for (;;) {
    // End of file comes once every write end is closed, so callers close their own copy before
    // reading.
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    console.append(buf, static_cast<std::size_t>(n));
  }
}

int wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal gives 128 plus its number, as in a shell: signal 11 becomes 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The Windows build's console as the tests compare it (see the header).
std::string windows_console(const std::string& raw, const TempFolder& dir) {
  std::string console;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      console += '\n';
      ++i;
      continue;
    }
    if (raw[i] == '\n') return raw;  // a bare LF: leave it to fail
    console += raw[i];
  }
  std::string folder = "Z:" + dir.path() + "/";
  for (char& c : folder)
    if (c == '/') c = '\\';
  for (std::size_t at = console.find(folder); at != std::string::npos; at = console.find(folder, at + 2))
    console.replace(at, folder.size(), ".\\");
  return console;
}

VexorResult collect(const VexorRun& run, const TempFolder& dir, std::string raw_console, int exit_code) {
  VexorResult result;
  result.exit_code = exit_code;
  bool windows = run.native ? false : decoder_is_windows_build();
  result.console = windows ? windows_console(raw_console, dir) : raw_console;
  result.raw_console = std::move(raw_console);
  if (!run.output_name.empty() && dir.exists(run.output_name)) {
    result.has_xml = true;
    result.xml = mask_date(dir.read(run.output_name));
  }
  return result;
}

}  // namespace

namespace {

// Decoders a test keeps waiting with their input mapped.
int stalled_decoders = 0;

// Under wine a process's handles are closed by the wine server after the
// process has ended, not before, so the next decoder may still find the
// mapping name of the one before it.  Windows closes them first; a test
// that wants the name in use keeps a StalledVexor, and its second run is
// taken as it comes.
bool mapping_name_left_behind(const VexorRun& run, const std::string& console, int exit_code) {
  return !decoder_for(run).runner.empty() && stalled_decoders == 0 && exit_code == 183 &&
         console.find("File mapping failed, object already exists") != std::string::npos;
}

// The decoder prints its banner before anything else, so a run under a
// runner that failed with no console at all never reached the decoder:
// wine now and then fails to start a program (seen on a prefix made
// moments before), and says why only on its own debug channel.
bool runner_started_nothing(const VexorRun& run, const std::string& console, int exit_code) {
  return !decoder_for(run).runner.empty() && exit_code != 0 && console.empty();
}

}  // namespace

VexorResult run_vexor(const VexorRun& run, const TempFolder& dir) {
  for (int attempt = 0;; ++attempt) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = start_decoder(run, dir, pipe_fds[1], pipe_fds[0]);
    close(pipe_fds[1]);
    std::string console;
    read_to_end(pipe_fds[0], console);
    close(pipe_fds[0]);
    int exit_code = wait_for_exit(pid);
    if (attempt < 50 && mapping_name_left_behind(run, console, exit_code)) {
      usleep(20000);
      continue;
    }
    if (attempt < 3 && runner_started_nothing(run, console, exit_code)) {
      std::fprintf(stderr, "the runner ended with %d before the decoder printed anything: starting it again\n",
                   exit_code);
      usleep(200000);
      continue;
    }
    return collect(run, dir, std::move(console), exit_code);
  }
}

StalledVexor::StalledVexor(const VexorRun& run, const TempFolder& dir) : run_(run), dir_(dir) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  // One page: the smallest pipe there is.
  if (fcntl(pipe_fds[0], F_SETPIPE_SZ, 4096) < 0) throw std::runtime_error("F_SETPIPE_SZ failed");
  pid_ = start_decoder(run, dir, pipe_fds[1], pipe_fds[0]);
  close(pipe_fds[1]);
  console_fd_ = pipe_fds[0];
  ++stalled_decoders;
}

StalledVexor::~StalledVexor() {
  // finish() sets pid_ to -1, so a finished run is not reaped twice; an unfinished one is drained
  // here so that the decoder can end.
  if (pid_ >= 0) finish();
}

bool StalledVexor::wait_for_analyzing(int timeout_ms) {
  // One deadline covers all the single-byte reads, so a slow trickle cannot stretch the timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Waits for the line's end too, not just its first word.
  while (console_.find("Analyzing ") == std::string::npos ||
         console_.find('\n', console_.find("Analyzing ")) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p = {console_fd_, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // A byte at a time, so nothing past the line is taken from the pipe.
    char c;
    ssize_t n = read(console_fd_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // The decoder closed its console before the line was complete.
    if (n <= 0) return false;
    console_ += c;
  }
  return true;
}

VexorResult StalledVexor::finish() {
  read_to_end(console_fd_, console_);
  close(console_fd_);
  console_fd_ = -1;
  int exit_code = wait_for_exit(pid_);
  pid_ = -1;
  --stalled_decoders;
  return collect(run_, dir_, std::move(console_), exit_code);
}
