// Runs the real decoder in a fresh folder of its own and collects what it
// wrote: the exit code, the console text and the XML document.
//
// The decoder is started as "./vexor" from that folder, so it looks for
// "objfile.txt" there, and with XDG_RUNTIME_DIR pointing into it, so that
// runs in parallel never share a mapping name.  VEXOR_TEST_EXE names
// another decoder binary, VEXOR_TEST_RUNNER a program to start it with
// (wine, for instance).
#ifndef TESTS_VEXOR_RUNNER_H
#define TESTS_VEXOR_RUNNER_H

#include <cstdint>
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  void write(const std::string& name, const std::string& text) const;
  bool exists(const std::string& name) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

struct VexorResult {
  int exit_code = -1;
  std::string console;
  std::string xml;  // the output document with its date masked; empty when none was written
  bool has_xml = false;
};

struct VexorRun {
  std::vector<std::string> args;         // the command line after the program's name
  std::vector<std::uint8_t> input;       // written as "in.bgl" unless empty
  std::string catalogue;                 // written as "objfile.txt" unless empty
  std::string output_name = "in.xml";    // the document collected afterwards
};

// Runs the decoder in `dir` (a fresh TempDir when none is given).
VexorResult run_vexor(const VexorRun& run);
VexorResult run_vexor(const VexorRun& run, const TempDir& dir);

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

#endif
