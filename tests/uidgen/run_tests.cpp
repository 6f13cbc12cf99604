// The real uidgen program: one run, a run whose output cannot be written,
// and a burst of runs that must all print different identifiers.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::regex LinePattern("^([0-9A-F]{8} ){4}\r\n$");

bool runner_set() {
  const char* runner = std::getenv("VEXOR_TEST_RUNNER");
  return runner && *runner;
}

// The program under test and, when set, the runner to start it with.
std::vector<std::string> command_line(const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (const char* runner = std::getenv("VEXOR_TEST_RUNNER"); runner && *runner)
    argv.push_back(runner);
  const char* exe = std::getenv("UIDGEN_TEST_EXE");
  argv.push_back(exe && *exe ? exe : UIDGEN_EXE);
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

struct Child {
  pid_t pid = -1;
  int output = -1;          // read end of its stdout pipe, or -1
  std::string errors_path;  // file that takes its stderr
};

// The environment with the sanitizer's leak check turned off at exit: it
// costs tens of milliseconds per run, too much for a burst of a thousand.
// The single runs keep it.
std::vector<std::string> environment_without_leak_check() {
  std::vector<std::string> env;
  bool amended = false;
  for (char** e = environ; *e; ++e) {
    env.emplace_back(*e);
    if (env.back().rfind("ASAN_OPTIONS=", 0) == 0) {
      env.back() += ":detect_leaks=0";
      amended = true;
    }
  }
  if (!amended) env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

// Starts uidgen with stdout on a pipe, or on `stdout_path` when given;
// stderr goes to a file of its own, so that a failed run can say why
// (under wine the reason may come from wine, not from uidgen).  `env`
// replaces the environment when given.
Child start_uidgen(const std::vector<std::string>& args = {},
                   const char* stdout_path = nullptr,
                   std::vector<std::string>* env = nullptr) {
  Child child;
  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_path) {
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path, O_WRONLY, 0);
  } else {
    if (pipe(pipe_fds) != 0) ADD_FAILURE() << "pipe failed";
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  }
  char errors_path[] = "/tmp/uidgen-test-stderr.XXXXXX";
  int errors_fd = mkstemp(errors_path);
  if (errors_fd >= 0) {
    close(errors_fd);
    child.errors_path = errors_path;
    posix_spawn_file_actions_addopen(&actions, 2, errors_path, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }

  std::vector<std::string> argv_text = command_line(args);
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (env) {
    for (std::string& e : *env) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(),
                        env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) ADD_FAILURE() << "cannot start " << argv[0] << ": " << rc;
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  child.output = pipe_fds[0];
  return child;
}

// Reads everything the child printed on stdout into `output` and on
// stderr into `errors`, and returns its exit code (-1 when it did not
// exit normally).
int finish_uidgen(Child& child, std::string* output, std::string* errors = nullptr) {
  if (child.output >= 0) {
    char buffer[256];
    ssize_t n;
    while ((n = read(child.output, buffer, sizeof buffer)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      if (output) output->append(buffer, static_cast<std::size_t>(n));
    }
    close(child.output);
  }
  int status = 0;
  bool waited = child.pid >= 0 && waitpid(child.pid, &status, 0) == child.pid;
  if (!child.errors_path.empty()) {
    if (errors) {
      std::ifstream file(child.errors_path, std::ios::binary);
      errors->assign(std::istreambuf_iterator<char>(file), {});
    }
    unlink(child.errors_path.c_str());
  }
  if (!waited) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UidgenRun, PrintsOneLineAndExitsWithZero) {
  const std::vector<std::string> arg_sets[] = {{}, {"-x", "ignored"}};
  for (const auto& args : arg_sets) {
    Child child = start_uidgen(args);
    std::string output, errors;
    EXPECT_EQ(finish_uidgen(child, &output, &errors), 0) << errors;
    EXPECT_EQ(output.size(), 38u);
    EXPECT_TRUE(std::regex_match(output, LinePattern)) << output;
  }
}

TEST(UidgenRun, FailedWriteGivesNonZeroExitCode) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Child child = start_uidgen({}, "/dev/full");
  EXPECT_NE(finish_uidgen(child, nullptr), 0);
}

// Runs started together, many in the same millisecond, still print
// different identifiers.
TEST(UidgenRun, BurstOfRunsPrintsDistinctLines) {
  // UIDGEN_TEST_BURST shortens the burst where a start is slow (a run
  // under wine costs a hundred times a native one); a multiple of 20.
  const char* burst = std::getenv("UIDGEN_TEST_BURST");
  const int runs = burst && std::atoi(burst) >= 20 ? std::atoi(burst) / 20 * 20 : 1000;
  const int batch = 20;
  std::vector<std::string> env = environment_without_leak_check();
  std::set<std::string> lines;
  for (int started = 0; started < runs; started += batch) {
    std::vector<Child> children;
    for (int i = 0; i < batch; ++i) children.push_back(start_uidgen({}, nullptr, &env));
    for (Child& child : children) {
      std::string output, errors;
      int code = finish_uidgen(child, &output, &errors);
      // Under a runner (wine), twenty starts at once now and then fail in
      // the runner before uidgen runs: nonzero, with none of uidgen's own
      // words.  Such a run is started again, alone, a few times at most;
      // every failure of uidgen itself still fails the test.
      for (int again = 0; code != 0 && runner_set() && errors.find("uidgen:") == std::string::npos && again < 3;
           ++again) {
        while (!errors.empty() && std::isspace(static_cast<unsigned char>(errors.back()))) errors.pop_back();
        std::printf("note: a start under the runner failed (exit code %d, \"%s\"); started again\n", code,
                    errors.c_str());
        output.clear();
        errors.clear();
        child = start_uidgen({}, nullptr, &env);
        code = finish_uidgen(child, &output, &errors);
      }
      ASSERT_EQ(code, 0) << errors;
      ASSERT_TRUE(std::regex_match(output, LinePattern)) << output;
      lines.insert(output);
    }
  }
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(runs));
}

}  // namespace
