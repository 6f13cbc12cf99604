// Win32 implementation of the platform layer.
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

#include "platform.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <windows.h>

static_assert(kErrorAlreadyExists == ERROR_ALREADY_EXISTS);

namespace {

HANDLE to_handle(PlatformHandle h) { return reinterpret_cast<HANDLE>(h); }
PlatformHandle from_handle(HANDLE h) { return reinterpret_cast<PlatformHandle>(h); }

int last_error() { return static_cast<int>(GetLastError()); }

}  // namespace

// FindFirstFileA gives the size from the directory without opening the
// file.  A directory has no size to decode; it is refused with the code
// that opening it for reading would give.
int platform_file_size(const char* path, std::uint64_t* size) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return last_error();
  FindClose(search);
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  *size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  return 0;
}

int platform_open_read(const char* path, PlatformHandle* file) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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
  char buffer[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           buffer, sizeof buffer, nullptr);
  std::string text(buffer, n < sizeof buffer ? n : 0);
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
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE,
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
  if (!GetVolumeInformationA(nullptr, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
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
