// A stand-in for the decoder in the front end's tests: its input file is a
// script of what to print, and it writes the arguments it was given to its
// output file, one per line.
//
//   out TEXT    TEXT and a line feed on standard output
//   crlf TEXT   TEXT, carriage return and line feed on standard output
//   err TEXT    TEXT and a line feed on standard error
//   raw TEXT    TEXT alone on standard output
//   wide N      N letters W and a line feed
//   wait PATH   waits (up to 20 seconds) until PATH exists
//   args        each argument after the program name in brackets, one a line
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

static void put(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

int main(int argc, char** argv) {
  if (argc > 2 && argv[2][0]) {
    std::ofstream out(argv[2], std::ios::binary);
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  }
  std::ifstream script(argc > 1 ? argv[1] : "", std::ios::binary);
  if (!script) {
    put(stdout, std::string("fake decoder: cannot open \"") + (argc > 1 ? argv[1] : "") + "\"\n");
    return 2;
  }
  std::string line;
  while (std::getline(script, line)) {
    const size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string text = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (verb == "out") put(stdout, text + "\n");
    else if (verb == "crlf") put(stdout, text + "\r\n");
    else if (verb == "err") put(stderr, text + "\n");
    else if (verb == "raw") put(stdout, text);
    else if (verb == "wide") put(stdout, std::string(std::strtoul(text.c_str(), nullptr, 10), 'W') + "\n");
    else if (verb == "args")
      for (int i = 1; i < argc; ++i) put(stdout, std::string("[") + argv[i] + "]\n");
    else if (verb == "wait")
      for (int i = 0; i < 2000 && !std::ifstream(text); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
