// Win32 implementation of the platform layer.
//
// Every name the program holds is UTF-8; the system is asked through its
// wide (UTF-16) calls, so a name holds any character whatever the
// system's ANSI code page, and the arguments are read from the wide
// command line.
//
// A named mapping is a real named file-mapping object.  Its name lives in
// the session's namespace, so every process of the same logon sees it: a
// second decoder asking for a name that a live mapping holds is told
// ERROR_ALREADY_EXISTS, and the object dies with the last handle to it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define _CRT_RAND_S  // rand_s: the system's random number generator

#include "vexor/platform/platform.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

static_assert(kErrorAlreadyExists == ERROR_ALREADY_EXISTS);

namespace {

HANDLE to_handle(PlatformHandle h) { return reinterpret_cast<HANDLE>(h); }
PlatformHandle from_handle(HANDLE h) { return reinterpret_cast<PlatformHandle>(h); }

int last_error() { return static_cast<int>(GetLastError()); }

std::wstring widen_from(UINT code_page, DWORD flags, const char* text) {
  int n = MultiByteToWideChar(code_page, flags, text, -1, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(code_page, flags, text, -1, wide.data(), n);
  wide.pop_back();
  return wide;
}

// A text that is not UTF-8 (a catalogue saved in the ANSI code page, say)
// is read in the ANSI code page, as the system's ANSI calls read it.
std::wstring widen(const char* text) {
  if (*text == '\0') return std::wstring();
  std::wstring wide = widen_from(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  return wide.empty() ? widen_from(CP_ACP, 0, text) : wide;
}

std::string narrow(const wchar_t* text, int length) {
  if (length <= 0) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string narrow(const wchar_t* text) { return narrow(text, static_cast<int>(wcslen(text))); }

}  // namespace

PlatformArguments::PlatformArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide) {
    for (int i = 0; i < count; ++i) texts_.push_back(narrow(wide[i]));
    LocalFree(wide);
  } else {
    for (int i = 0; i < argc; ++i) texts_.push_back(argv[i] ? argv[i] : "");
  }
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

// FindFirstFileW gives the size from the directory without opening the
// file.  A directory has no size to decode; it is refused with the code
// that opening it for reading would give.
int platform_file_size(const char* path, std::uint64_t* size) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(widen(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return last_error();
  FindClose(search);
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  *size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  return 0;
}

int platform_open_read(const char* path, PlatformHandle* file) {
  HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error();
  *file = from_handle(h);
  return 0;
}

// The code is taken right after the call: a name already in use still
// gives a handle (to the other process's object), which is closed here.
int platform_create_mapping(PlatformHandle file, const char* name,
                            PlatformHandle* mapping) {
  *mapping = kNoHandle;
  HANDLE h = CreateFileMappingA(to_handle(file), nullptr, PAGE_READONLY, 0, 0, name);
  int code = last_error();
  if (h == nullptr) return code != 0 ? code : ERROR_INVALID_HANDLE;
  if (code == ERROR_ALREADY_EXISTS) {
    CloseHandle(h);
    return kErrorAlreadyExists;
  }
  *mapping = from_handle(h);
  return 0;
}

int platform_map_view(PlatformHandle, PlatformHandle mapping, std::uint64_t size,
                      const void** view) {
  const void* p = MapViewOfFile(to_handle(mapping), FILE_MAP_READ, 0, 0,
                                static_cast<SIZE_T>(size));
  if (p == nullptr) return last_error();
  *view = p;
  return 0;
}

void platform_prefault(void*, std::size_t) {}  // pages are mapped as they are written

void platform_unmap_view(const void* view, std::uint64_t) { UnmapViewOfFile(view); }

void platform_close_mapping(PlatformHandle mapping) { CloseHandle(to_handle(mapping)); }

void platform_close_file(PlatformHandle file) { CloseHandle(to_handle(file)); }

// The system's own message table in the user's default language; the
// text ends in a full stop and CR LF, which the console lines do without.
std::string platform_error_text(int code) {
  wchar_t buffer[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           buffer, sizeof buffer / sizeof buffer[0], nullptr);
  std::string text = narrow(buffer, n < sizeof buffer / sizeof buffer[0] ? static_cast<int>(n) : 0);
  while (!text.empty()) {
    unsigned char c = static_cast<unsigned char>(text.back());
    if (c == ' ' || c == '.' || c < 0x20 || c == 0x7F)
      text.pop_back();
    else
      break;
  }
  return text;
}

// The C library keeps the system's code of a failed call in _doserrno;
// that is the code platform_error_text has a text for.  A failure the
// library found itself (a short write on a full disk) has only errno,
// which is turned into the system code of the same meaning.
bool platform_printf_signs_nan() { return false; }

int platform_last_crt_error() {
  if (_doserrno != 0) return static_cast<int>(_doserrno);
  struct ErrnoCode {
    int errno_value;
    int code;
  };
  static const ErrnoCode kErrnoCodes[] = {
      {ENOSPC, ERROR_DISK_FULL},     {EACCES, ERROR_ACCESS_DENIED},
      {ENOENT, ERROR_FILE_NOT_FOUND}, {EBADF, ERROR_INVALID_HANDLE},
      {EPIPE, ERROR_BROKEN_PIPE},    {EINVAL, ERROR_INVALID_PARAMETER},
  };
  for (const ErrnoCode& e : kErrnoCodes)
    if (e.errno_value == errno) return e.code;
  return ERROR_WRITE_FAULT;
}

// A new file, not shared while it is written, with the archive attribute.
// The block goes out in as few WriteFile calls as its 32-bit length
// field allows (one for every model a BGL can hold).
int platform_write_whole_file(const char* path, const void* bytes,
                              std::size_t length, int* failed_step) {
  HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *failed_step = 1;
    return last_error();
  }
  const char* p = static_cast<const char*>(bytes);
  while (length > 0) {
    DWORD chunk = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) {
      int code = last_error();
      CloseHandle(h);
      *failed_step = 2;
      return code != 0 ? code : ERROR_WRITE_FAULT;
    }
    p += written;
    length -= written;
  }
  if (!CloseHandle(h)) {
    *failed_step = 2;
    return last_error();
  }
  return 0;
}

std::FILE* platform_create_output(const char* path) { return _wfopen(widen(path).c_str(), L"wb"); }

bool platform_is_missing(int code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

std::string platform_user_config_path(const char* app, const char* file) {
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (!appdata || !*appdata) return std::string();
  return narrow(appdata) + "\\" + app + "\\" + file;
}

namespace {

// A console shows what it is given in its own code page; the program
// writes UTF-8.  While the program runs, its standard output is a pipe
// whose bytes a thread hands to the console as UTF-16 (WriteConsoleW), so
// the console itself is left as it was.
struct ConsoleRelay {
  HANDLE console = nullptr;
  HANDLE read_end = nullptr;
  HANDLE thread = nullptr;
};
ConsoleRelay g_relay;

void write_console(const std::string& utf8) {
  std::wstring wide = widen(utf8.c_str());
  const wchar_t* p = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD chunk = left > 8192 ? 8192 : static_cast<DWORD>(left);
    if (chunk < left && IS_HIGH_SURROGATE(p[chunk - 1])) --chunk;  // a pair stays whole
    DWORD written = 0;
    if (!WriteConsoleW(g_relay.console, p, chunk, &written, nullptr) || written == 0) return;
    p += written;
    left -= written;
  }
}

// Whole lines go to the console: the program's standard output is
// unbuffered, so a line may arrive in pieces, and a character is never
// cut by a line end.  The rest goes once the program has ended.
DWORD WINAPI relay_to_console(void*) {
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(g_relay.read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    std::size_t end = pending.rfind('\n');
    if (end == std::string::npos) continue;
    write_console(pending.substr(0, end + 1));
    pending.erase(0, end + 1);
  }
  write_console(pending);
  return 0;
}

// Closing the program's end of the pipe lets the thread write the rest
// and end; the program does not end before it has.
void stop_console_relay() {
  std::fflush(stdout);
  _close(_fileno(stdout));
  WaitForSingleObject(g_relay.thread, INFINITE);
  CloseHandle(g_relay.thread);
  CloseHandle(g_relay.read_end);
  CloseHandle(g_relay.console);
}

}  // namespace

void platform_start_console() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return;
  // A handle of its own: the C library closes the one behind its
  // standard output when the pipe takes that place.
  HANDLE console = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), out, GetCurrentProcess(), &console, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return;
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) {
    CloseHandle(console);
    return;
  }
  int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(write_end), _O_WRONLY | _O_TEXT);
  if (fd < 0) {
    CloseHandle(console);
    CloseHandle(read_end);
    CloseHandle(write_end);
    return;
  }
  std::fflush(stdout);
  g_relay.console = console;
  g_relay.read_end = read_end;
  g_relay.thread = CreateThread(nullptr, 0, relay_to_console, nullptr, 0, nullptr);
  if (g_relay.thread == nullptr || _dup2(fd, _fileno(stdout)) != 0) {
    _close(fd);
    if (g_relay.thread) {
      WaitForSingleObject(g_relay.thread, INFINITE);
      CloseHandle(g_relay.thread);
    }
    CloseHandle(read_end);
    CloseHandle(console);
    g_relay = ConsoleRelay{};
    return;
  }
  _close(fd);
  // A pipe would be fully buffered; unbuffered, each line reaches the
  // console as the program prints it, as it did before.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::atexit(stop_console_relay);
}

void platform_binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }

LocalTime platform_local_time() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return LocalTime{st.wYear, st.wMonth, st.wDayOfWeek, st.wDay,
                   st.wHour, st.wMinute, st.wSecond,    st.wMilliseconds};
}

std::uint32_t platform_tick_count() { return GetTickCount(); }

// The volume of the current directory: no root path, and nothing asked
// for but the serial number.  A volume that cannot be read gives 0.
std::uint32_t platform_volume_serial() {
  DWORD serial = 0;
  if (!GetVolumeInformationW(nullptr, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
    return 0;
  return serial;
}

// The system's random generator mixed with the process id and the
// performance counter, so two processes started in the same tick differ.
std::uint32_t platform_process_entropy() {
  unsigned int value = 0;
  if (rand_s(&value) != 0) value = 0;
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  std::uint64_t ticks = static_cast<std::uint64_t>(counter.QuadPart);
  return value ^ static_cast<std::uint32_t>(GetCurrentProcessId()) * 2654435761u ^
         static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}

unsigned platform_usable_cpus() {
  // The mask covers the process's processor group, the one Windows keeps
  // its threads in unless they are moved.
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
  unsigned count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}
