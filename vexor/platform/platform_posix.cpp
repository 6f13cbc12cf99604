// POSIX implementation of the platform layer.
//
// A named mapping is an advisory lock on a per-user lock file named after
// the mapping: while one process holds it, a second mapping of that name
// fails with kErrorAlreadyExists.  The lock dies with its process, so a
// crashed run never leaves a name taken.  The lock folder is
// $XDG_RUNTIME_DIR (already private to the user), else $TMPDIR or /tmp
// with the user id in the file name.
#include "vexor/platform/platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

// Wraps POSIX calls behind functions that mostly report 0 for success or an errno value, and fill
// their out-parameter only when they succeed; platform_error_text turns such a code into words. An
// input goes through size, open, create mapping and map view, and is released by the matching
// unmap and close calls. The named mapping only carries the lock, and the view is made from the
// file handle itself. The rest covers paths, arguments, whole-file output, clocks, entropy and the
// CPU count.
int platform_file_size(const char* path, std::uint64_t* size) {
  struct stat st;
  if (stat(path, &st) != 0) return errno;
  // Refused here because open with O_RDONLY would accept a directory.
  if (S_ISDIR(st.st_mode)) return EISDIR;
  *size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int platform_open_read(const char* path, PlatformHandle* file) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  *file = fd;
  return 0;
}

// ENOTDIR counts as missing too: it is what a path gives when one of its parent components is a
// plain file.
bool platform_is_missing(int code) { return code == ENOENT || code == ENOTDIR; }

std::string platform_user_config_path(const char* app, const char* file) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string dir;
  // A relative value is ignored, so the result never depends on the current directory; an empty
  // string tells the caller there is no usable base. Nothing is created here.
  if (config && config[0] == '/') {
    dir = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    dir = std::string(home) + "/.config";
  }
  return dir + "/" + app + "/" + file;
}

static std::string lock_path(const char* name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path;
  if (dir && *dir) {
    path = std::string(dir) + "/" + name + ".lock";
  } else {
    dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    path = std::string(dir) + "/" + name + "-" +
           std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
  }
  return path;
}

int platform_create_mapping(PlatformHandle, const char* name,
                            PlatformHandle* mapping) {
  *mapping = kNoHandle;
  std::string path = lock_path(name);
  // O_CLOEXEC matters for the lock as well: flock belongs to the open file description, so a
  // program started by exec would otherwise inherit it and keep the name taken.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    int err = errno;
    close(fd);
    return err == EWOULDBLOCK ? kErrorAlreadyExists : err;
  }
  *mapping = fd;
  return 0;
}

int platform_map_view(PlatformHandle file, PlatformHandle, std::uint64_t size,
                      const void** view) {
#ifdef MAP_POPULATE
  // Every page is read: mapped in one call rather than a fault at a time.
  const int flags = MAP_PRIVATE | MAP_POPULATE;
#else
  const int flags = MAP_PRIVATE;
#endif
  // A size of 0 fails with EINVAL. The view stays valid after the file descriptor is closed.
  void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ, flags, static_cast<int>(file), 0);
  if (p == MAP_FAILED) return errno;
  *view = p;
  return 0;
}

void platform_prefault(void* buffer, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  // madvise takes whole pages: those that lie inside the buffer.
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // Start rounds up and end rounds down. With 4096-byte pages, a buffer at 5000 of 10000 bytes
  // gives 8192 to 12288, one page.
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(buffer) + page - 1) / page * page;
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(buffer) + size) / page * page;
  // A buffer holding no whole page can put end below begin, and the subtraction would wrap. The
  // result is ignored because pages not populated here are still faulted in on first write.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)buffer;
  (void)size;
#endif
}

void platform_unmap_view(const void* view, std::uint64_t size) {
  munmap(const_cast<void*>(view), static_cast<size_t>(size));
}

void platform_close_mapping(PlatformHandle mapping) {
  close(static_cast<int>(mapping));
}

void platform_close_file(PlatformHandle file) { close(static_cast<int>(file)); }

std::string platform_error_text(int code) {
  std::string text = std::strerror(code);
  while (!text.empty()) {
    // Unsigned, so bytes of a UTF-8 character (0x80 and up) do not compare as negative and get
    // trimmed as control characters.
    unsigned char c = static_cast<unsigned char>(text.back());
    if (c == ' ' || c == '.' || c < 0x20 || c == 0x7F)
      text.pop_back();
    else
      break;
  }
  return text;
}

int platform_last_crt_error() { return errno; }

bool platform_printf_signs_nan() { return true; }

int platform_write_whole_file(const char* path, const void* bytes,
                              std::size_t length, int* failed_step) {
  // O_TRUNC drops the old content before the first write. In failed_step, 1 means the open failed,
  // 2 a write or the close.
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *failed_step = 1;
    return errno;
  }
  const char* p = static_cast<const char*>(bytes);
  while (length > 0) {
    ssize_t n = write(fd, p, length);
    if (n < 0 && errno == EINTR) continue;
    // write may take fewer bytes than asked, so the loop advances by n; a return of 0 becomes EIO
    // rather than looping forever.
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      close(fd);
      *failed_step = 2;
      return err;
    }
    p += n;
    length -= static_cast<std::size_t>(n);
  }
  // Some file systems report a delayed write error only at close.
  if (close(fd) != 0) {
    *failed_step = 2;
    return errno;
  }
  return 0;
}

PlatformArguments::PlatformArguments(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) texts_.push_back(argv[i] ? argv[i] : "");
  // Pointers are taken only once texts_ is complete: growing the vector moves its strings, and
  // short ones keep their characters inside the object. The closing null matches the argv
  // convention.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

void platform_start_console() {}

std::FILE* platform_create_output(const char* path) { return std::fopen(path, "wb"); }

void platform_binary_stdout() {}

LocalTime platform_local_time() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  struct tm tm;
  localtime_r(&secs, &tm);
  LocalTime t;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1; tm_wday is already
  // 0 for Sunday.
  t.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
  t.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
  t.day_of_week = static_cast<std::uint16_t>(tm.tm_wday);
  t.day = static_cast<std::uint16_t>(tm.tm_mday);
  t.hour = static_cast<std::uint16_t>(tm.tm_hour);
  t.minute = static_cast<std::uint16_t>(tm.tm_min);
  t.second = static_cast<std::uint16_t>(tm.tm_sec);
  t.milliseconds = static_cast<std::uint16_t>(tv.tv_usec / 1000);
  return t;
}

std::uint32_t platform_tick_count() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Summed in 64 bits, then cut to 32: 5 s and 250000000 ns give 5250. The count wraps after about
  // 49.7 days, so compare ticks by unsigned subtraction.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

std::uint32_t platform_volume_serial() {
  struct statvfs sv;
  if (statvfs(".", &sv) != 0) return 0;
  return static_cast<std::uint32_t>(sv.f_fsid);
}

std::uint32_t platform_process_entropy() {
  std::uint32_t value = 0;
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // A short read discards the partial value; the process id and clock still vary the result.
    if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
      value = 0;
    close(fd);
  }
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return value ^ static_cast<std::uint32_t>(getpid()) * 2654435761u ^
         static_cast<std::uint32_t>(ts.tv_nsec);
}

unsigned platform_usable_cpus() {
#ifdef __linux__
  // The set grows until it holds every CPU the kernel knows of.
  for (int cpus = 1024; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) return 0;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    const int got = sched_getaffinity(0, size, set);
    const int count = got == 0 ? CPU_COUNT_S(size, set) : 0;
    // Captured before CPU_FREE, which could change errno.
    const int error = got == 0 ? 0 : errno;
    CPU_FREE(set);
    if (got == 0) return static_cast<unsigned>(count);
    // EINVAL means the set was too small, so the next size is tried, up to 65536; any other error
    // ends the search. 0 means the count is unknown.
    if (error != EINVAL) return 0;
  }
#endif
  return 0;
}
