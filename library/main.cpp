// vexscan: scans a scenery library into its database.
#include <iostream>
#include <string>
#include <vector>

#include "vexscan.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

// The arguments in UTF-8, as the program takes every name: the narrow
// arguments of Windows are in the ANSI code page and cannot hold every name.
static std::vector<std::string> utf8_arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string a(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, a.data(), bytes, nullptr, nullptr);
    a.resize(a.size() - 1);  // the terminating zero
    args.push_back(std::move(a));
  }
  LocalFree(wide);
  return args;
}
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  // What vexscan prints (paths, titles) is UTF-8.
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args = utf8_arguments();
#else
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
  return library::run_vexscan(args, std::cout, std::cerr);
}
