#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name no other test (of this process or another) is likely to take;
// one that is taken all the same is tried again.
std::string random_suffix() {
  static std::atomic<std::uint64_t> counter{0};
  static std::random_device device;
  std::uint64_t mix = (std::uint64_t{device()} << 32) ^ device();
  mix ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  mix ^= ++counter * 0x9E3779B97F4A7C15ull;
  constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix;
  for (int i = 0; i < 12; ++i, mix >>= 4) suffix += kDigits[mix & 15];
  return suffix;
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) {
  const fs::path base = fs::temp_directory_path();
  constexpr int kTries = 100;
  for (int i = 0; i < kTries && root_.empty(); ++i) {
    const fs::path candidate = base / (std::string(prefix) + "-" + random_suffix());
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) root_ = candidate;
  }
  if (root_.empty()) throw std::runtime_error("cannot make a temporary folder in " + base.string());
  // Only its owner may look in (as mkdtemp would make it).
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::replace);
}

TempFolder::~TempFolder() {
  // A test may have taken its own rights away to see a failure.
  std::error_code ec;
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

fs::path TempFolder::dir(std::string_view relative) const {
  fs::create_directories(root_ / relative);
  return root_ / relative;
}

fs::path TempFolder::write(std::string_view relative, std::string_view bytes) const {
  const fs::path p = root_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

fs::path TempFolder::write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
  return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool TempFolder::exists(std::string_view relative) const { return fs::exists(root_ / relative); }

std::string TempFolder::read(std::string_view relative) const {
  std::ifstream f(root_ / relative, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
