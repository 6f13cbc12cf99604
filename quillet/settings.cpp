/*
 * Works out profile locations and converts profile values as pure string functions: nothing here
 * touches the disk or reads the environment, so callers pass in the folders and variables. Paths
 * are split at the last separator by file_name_start, and the Windows ones are joined by
 * windows_join. An empty path or list tells the caller that no location is known.
 */
#include "quillet/settings.h"

#include "quillet/numeric_value.h"

namespace {

bool is_separator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '/';
#endif
}

// Without a separator the start is 0, so the whole path counts as the file name.
size_t file_name_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (is_separator(path[i])) start = i + 1;
  return start;
}

// `dir` and `name` with one backslash between them.
std::string windows_join(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path + std::string(name);
}

}  // namespace

std::string windows_profile_path(std::string_view appData, std::string_view windowsDir,
                                 std::string_view fileName) {
  if (appData.empty()) return windows_join(windowsDir, fileName);
  return windows_join(windows_join(appData, "quillet"), fileName);
}

std::vector<std::string> legacy_profile_paths(std::string_view windowsDir, std::string_view localAppData,
                                              std::string_view fileName) {
  std::vector<std::string> paths;
  // A bare root such as "C:\" is too short to qualify. For "C:\Windows", substr(3) drops the drive
  // and leaves "Windows", giving VirtualStore\Windows under the local folder.
  const bool drivePath = windowsDir.size() > 3 && windowsDir[1] == ':' &&
                         (windowsDir[2] == '\\' || windowsDir[2] == '/');
  if (drivePath && !localAppData.empty())
    paths.push_back(windows_join(windows_join(windows_join(localAppData, "VirtualStore"), windowsDir.substr(3)),
                                 fileName));
  if (!windowsDir.empty()) paths.push_back(windows_join(windowsDir, fileName));
  return paths;
}

std::string profile_file_name(std::string_view executablePath) {
  std::string_view name = executablePath.substr(file_name_start(executablePath));
  const size_t dot = name.rfind('.');
  // Only the last extension goes, so "a.b.exe" gives "a.b.INI"; a leading dot is part of the name
  // and stays.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name) + ".INI";
}

std::string profile_directory(const char* xdgConfigHome, const char* home) {
  // A relative value is ignored and HOME is tried instead.
  if (xdgConfigHome && xdgConfigHome[0] == '/') return xdgConfigHome;
  if (home && home[0]) {
    std::string dir = home;
    if (dir.back() != '/') dir += '/';
    return dir + ".config";
  }
  return std::string();
}

int32_t profile_int(const std::string* text, int32_t defaultValue) {
  if (!text) return defaultValue;
  std::string_view rest = *text;
  while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  uint32_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');  // unsigned: wraps, never UB
  }
  // Negating in unsigned arithmetic is defined for every value, so "-2147483648" comes out right;
  // "4294967295" without a sign becomes -1 in the cast.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::string profile_int_text(int32_t value) { return std::to_string(value); }

std::string profile_float_text(double value) { return format_exponent(value); }

std::string directory_part(std::string_view path) {
  return std::string(path.substr(0, file_name_start(path)));
}
