// Runs the real decoder in a fresh folder of its own and collects what it
// wrote: the exit code, the console text and the XML document.
//
// The decoder is started as "./vexor" from that folder, so it looks for
// "objfile.txt" there, and with XDG_RUNTIME_DIR pointing into it, so that
// runs in parallel never share a mapping name.  XDG_CONFIG_HOME points to
// the folder "config" in it, so no catalogue of the user's own takes part.  VEXOR_TEST_EXE names
// another decoder binary, VEXOR_TEST_RUNNER a program to start it with
// (wine, for instance).
#ifndef TESTS_VEXOR_RUNNER_H
#define TESTS_VEXOR_RUNNER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

struct VexorResult {
  int exit_code = -1;
  std::string console;
  std::string xml;  // the output document with its date masked; empty when none was written
  bool has_xml = false;
  std::string raw_console;  // the console bytes as printed (CR LF from the Windows build)
};

struct VexorRun {
  std::vector<std::string> args;         // the command line after the program's name
  std::vector<std::uint8_t> input;       // written as "in.bgl" unless empty
  std::string catalogue;                 // written as "objfile.txt" unless empty
  std::string output_name = "in.xml";    // the document collected afterwards
  bool native = false;                   // run this build's own decoder, whatever VEXOR_TEST_EXE names
  // Set in the decoder's environment after the runner's own variables;
  // an empty value unsets the variable.
  std::vector<std::pair<std::string, std::string>> environment;
};

// The switches `args` followed by the input's name, "in.bgl".
std::vector<std::string> with_input(std::vector<std::string> args);

// Runs the decoder in `dir` (a fresh TempFolder when none is given).
VexorResult run_vexor(const VexorRun& run);
VexorResult run_vexor(const VexorRun& run, const TempFolder& dir);

// The console of a run with the same folder every time: "./vexor".
std::string decoder_path_for_console();

// The text with every LF turned into CR LF.
std::string crlf(const std::string& text);

// The date line of the document head as the runner masks it.
std::string mask_date(const std::string& xml);

// The document head (date masked) and tail, LF line ends.
std::string xml_head();
std::string xml_tail();

// The banner line every run prints first.
std::string banner();

// The console lines of a run without objfile.txt, before "Analyzing".
std::string missing_catalogue_lines();

// The decoder under test may be the Windows build (VEXOR_TEST_EXE names a
// Windows program, VEXOR_TEST_RUNNER=wine starts it).  Its XML is the
// same to the byte; its console differs in what the system supplies:
//  - CR LF line ends: the runner checks that every line ends so and hands
//    the console on with LF alone (VexorResult::raw_console keeps the
//    bytes); a bare LF leaves the console as printed, so the test fails;
//  - the folder it was started from: wine gives the program its full
//    Windows path, shown as ".\" as if a user in that folder had typed
//    ".\vexor.exe";
//  - the system's error codes and texts, below.
bool decoder_is_windows_build();

// The folder part of the decoder's own path as its console shows it.
std::string decoder_dir_for_console();

// kIsADirectory: a file to be created or opened is a directory (Windows
// reports that as access denied).
enum class SystemError { kFileNotFound, kPathNotFound, kAccessDenied, kDiskFull, kIsADirectory };

// The system's code for a condition on the platform of the decoder under test.
int system_error_code(SystemError error);

// The system's text for a code as the decoder prints it: without trailing
// blanks, control characters and full stop.
std::string system_error_text(int code);

// A report as the decoder prints it: the message, the system's text in
// parentheses and the code.
std::string system_error_lines(const std::string& message, int code);

// A decoder held in the middle of its run, to see what a second decoder
// meets meanwhile.  Its console goes into a pipe of one page that is read
// only up to the "Analyzing" line, which comes after the input is mapped;
// an input that makes it print more than a page after that line (damage
// lines do) keeps it waiting there, its input mapped, until finish().
class StalledVexor {
 public:
  StalledVexor(const VexorRun& run, const TempFolder& dir);
  ~StalledVexor();
  StalledVexor(const StalledVexor&) = delete;
  StalledVexor& operator=(const StalledVexor&) = delete;

  // True once the "Analyzing" line has come, within the time given.
  bool wait_for_analyzing(int timeout_ms = 60000);
  // Lets the decoder run to its end and collects what it wrote.
  VexorResult finish();

 private:
  const VexorRun& run_;
  const TempFolder& dir_;
  int pid_ = -1;
  int console_fd_ = -1;
  std::string console_;
};

#endif
