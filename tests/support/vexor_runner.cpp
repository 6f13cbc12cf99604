#include "vexor_runner.h"

#include <cerrno>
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
#define VEXOR_EXE "vexor"
#endif

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vexor-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream f(file(name), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::write(const std::string& name, const std::string& text) const {
  std::ofstream f(file(name), std::ios::binary);
  f << text;
}

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

std::string TempDir::read(const std::string& name) const {
  std::ifstream f(file(name), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

static std::string decoder_exe() {
  const char* env = std::getenv("VEXOR_TEST_EXE");
  return env && *env ? env : VEXOR_EXE;
}

std::string decoder_path_for_console() { return "./vexor"; }

std::string crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string mask_date(const std::string& xml) {
  static const std::string kMark = "decoded by vexor on ";
  std::size_t at = xml.find(kMark);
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
  return "Can't open ./objfile.txt\n(No such file or directory)\nError code: 2\n";
}

VexorResult run_vexor(const VexorRun& run) {
  TempDir dir;
  return run_vexor(run, dir);
}

VexorResult run_vexor(const VexorRun& run, const TempDir& dir) {
  if (!run.input.empty()) dir.write("in.bgl", run.input);
  if (!run.catalogue.empty()) dir.write("objfile.txt", run.catalogue);
  std::string exe = decoder_exe();
  const char* runner = std::getenv("VEXOR_TEST_RUNNER");
  bool with_runner = runner && *runner;
  std::string local = with_runner ? "vexor.exe" : "vexor";
  if (!fs::exists(dir.file(local))) {
    if (with_runner)
      fs::copy_file(exe, dir.file(local));
    else
      fs::create_symlink(fs::absolute(exe), dir.file(local));
  }

  std::vector<std::string> argv_text;
  if (with_runner) argv_text.push_back(runner);
  argv_text.push_back("./" + local);
  argv_text.insert(argv_text.end(), run.args.begin(), run.args.end());

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  VexorResult result;
  char buf[4096];
  for (;;) {
    ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.console.append(buf, static_cast<std::size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!run.output_name.empty() && dir.exists(run.output_name)) {
    result.has_xml = true;
    result.xml = mask_date(dir.read(run.output_name));
  }
  return result;
}
