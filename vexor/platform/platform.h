// The one place that knows the operating system.  platform_posix.cpp and
// platform_win32.cpp implement it; CMake compiles exactly one of them.
//
// Every function that can fail returns 0 or the system's error code
// (errno on POSIX, GetLastError on Windows).
#ifndef VEXOR_PLATFORM_H
#define VEXOR_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Lets the compiler check every printf-style call.
#if defined(__GNUC__) || defined(__clang__)
#define VEXOR_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define VEXOR_PRINTF_FORMAT(fmt, first)
#endif

// A system handle (a file descriptor, or a Win32 HANDLE) or kNoHandle.
using PlatformHandle = std::intptr_t;
inline constexpr PlatformHandle kNoHandle = -1;

// The code a named mapping reports when another mapping of that name is
// alive (ERROR_ALREADY_EXISTS); used as the exit code on every platform.
inline constexpr int kErrorAlreadyExists = 183;

// The size of the named file, looked up before it is opened.
int platform_file_size(const char* path, std::uint64_t* size);

// Opens an existing file for reading; others may read it too.
int platform_open_read(const char* path, PlatformHandle* file);

// Creates the read-only mapping object of the whole file under `name`.
// A name that another live mapping holds gives kErrorAlreadyExists with
// *mapping left at kNoHandle.  The name is private to the user.
int platform_create_mapping(PlatformHandle file, const char* name,
                            PlatformHandle* mapping);

// Maps a read-only view of the first `size` bytes (size > 0).
int platform_map_view(PlatformHandle file, PlatformHandle mapping,
                      std::uint64_t size, const void** view);

void platform_unmap_view(const void* view, std::uint64_t size);
// Asks the system to map the pages of a new buffer now, in one call,
// instead of one page fault at a time as they are first written.  Only a
// hint: where the system has no such call, nothing happens.
void platform_prefault(void* buffer, std::size_t size);
void platform_close_mapping(PlatformHandle mapping);
void platform_close_file(PlatformHandle file);

// The system's text for an error code, with its trailing blanks, control
// characters and full stop removed; empty when the system has none.
std::string platform_error_text(int code);

// The code of the last failed C library call, in the same code space as
// the other functions (errno on POSIX, the system code on Windows), so
// platform_error_text has a text for it.
int platform_last_crt_error();

// Writes `length` bytes as a new file, replacing one of that name.
// *failed_step is 1 when the file could not be created, 2 when the
// write failed.
int platform_write_whole_file(const char* path, const void* bytes,
                              std::size_t length, int* failed_step);

// Whether the system's printf writes a NaN whose sign bit is set as
// "-nan" (glibc) rather than "nan" (mingw-w64); the decoder's own number
// writers follow it, so each build writes what it always wrote.
bool platform_printf_signs_nan();

// The program's arguments as UTF-8 texts (on Windows read from the wide
// command line, so that they hold any character), with argv's layout.
class PlatformArguments {
 public:
  PlatformArguments(int argc, char** argv);
  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// Makes the UTF-8 text written to standard output show as such in a
// console window (on Windows, which shows bytes in the console's own
// code page); a pipe or a file gets the bytes as they are.
void platform_start_console();

// Creates (or empties) a file for writing bytes as they are; null with
// the C library's error set when it cannot.
std::FILE* platform_create_output(const char* path);

// Makes standard output write bytes as they are (no LF to CR LF), for
// output that carries its own line ends.
void platform_binary_stdout();

// Whether a code of platform_file_size says that nothing is there under
// the name (no such file, or a folder of its path missing).
bool platform_is_missing(int code);

// The path of `file` in the folder `app` of the user's configuration
// folder: $XDG_CONFIG_HOME, else ~/.config on POSIX (each taken only when
// it is an absolute path); %APPDATA% on Windows.  Empty when the
// environment names no such folder.
std::string platform_user_config_path(const char* app, const char* file);

// The local time, field for field as the Win32 SYSTEMTIME holds it.
struct LocalTime {
  std::uint16_t year, month, day_of_week, day;
  std::uint16_t hour, minute, second, milliseconds;
};
LocalTime platform_local_time();

// A millisecond tick count, the serial number of the volume that holds
// the current directory (0 when it cannot be read), and a value that
// differs between two processes started at the same moment.
std::uint32_t platform_tick_count();
std::uint32_t platform_volume_serial();
std::uint32_t platform_process_entropy();

// How many CPUs this process may run on (its affinity: taskset, a
// container's CPU set, the Windows process affinity mask); 0 when the
// system would not say.
unsigned platform_usable_cpus();

#endif
