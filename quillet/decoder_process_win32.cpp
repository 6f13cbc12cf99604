#include <windows.h>

#include <vector>

#include "quillet/decoder_process.h"

namespace {

std::wstring widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string system_message(DWORD code) {
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                 text, sizeof text, nullptr);
  std::string message = text;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace

// The attribute list that lets the new process inherit `handle` and no
// other handle, whatever else of this process is inheritable at the
// moment (the pipe of a decoder that another thread starts, say).
class CInheritOnly {
 public:
  explicit CInheritOnly(HANDLE handle) : m_handle(handle) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    m_storage.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
    if (size == 0 || !InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &m_handle, sizeof m_handle,
                                   nullptr, nullptr)) {
      DeleteProcThreadAttributeList(list);
      return;
    }
    m_list = list;
  }
  ~CInheritOnly() {
    if (m_list) DeleteProcThreadAttributeList(m_list);
  }
  CInheritOnly(const CInheritOnly&) = delete;
  CInheritOnly& operator=(const CInheritOnly&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return m_list; }

 private:
  HANDLE m_handle;
  std::vector<char> m_storage;
  LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

bool CDecoderProcess::SpawnWithPipe(const DecoderRequest& request, std::string& error) {
  Close();
  // Neither end is inheritable: the decoder gets its end through the
  // handle list alone, which needs it inheritable only while it starts.
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) {
    error = system_message(GetLastError());
    return false;
  }
  HANDLE childEnd = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), writeEnd, GetCurrentProcess(), &childEnd, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    error = system_message(GetLastError());
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return false;
  }
  CloseHandle(writeEnd);

  CInheritOnly inheritOnly(childEnd);
  if (!inheritOnly.List()) {
    error = system_message(GetLastError());
    CloseHandle(readEnd);
    CloseHandle(childEnd);
    return false;
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = nullptr;
  startup.StartupInfo.hStdOutput = childEnd;
  startup.StartupInfo.hStdError = childEnd;
  startup.lpAttributeList = inheritOnly.List();
  PROCESS_INFORMATION info{};
  std::wstring commandLine = widen(build_command_line(request));
  commandLine.push_back(L'\0');
  // The decoder is a console program: without CREATE_NO_WINDOW every run
  // would flash up a console window of its own.
  const BOOL started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                     &startup.StartupInfo, &info);
  const DWORD code = GetLastError();
  CloseHandle(childEnd);  // the pipe ends when the decoder lets go of its copy
  if (!started) {
    CloseHandle(readEnd);
    error = system_message(code);
    return false;
  }
  CloseHandle(info.hThread);
  m_pipe = readEnd;
  m_process = info.hProcess;
  return true;
}

size_t CDecoderProcess::Read(char* buffer, size_t size) {
  if (!m_pipe) return 0;
  DWORD got = 0;
  if (!ReadFile(static_cast<HANDLE>(m_pipe), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}

// Like the POSIX build, waits for the decoder to end before letting go of it.
void CDecoderProcess::Close() {
  if (m_pipe) CloseHandle(static_cast<HANDLE>(m_pipe));
  if (m_process) {
    WaitForSingleObject(static_cast<HANDLE>(m_process), INFINITE);
    CloseHandle(static_cast<HANDLE>(m_process));
  }
  m_pipe = nullptr;
  m_process = nullptr;
}
