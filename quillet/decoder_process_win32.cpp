#include <windows.h>

#include <vector>

#include "decoder_process.h"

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

bool CDecoderProcess::SpawnWithPipe(const DecoderRequest& request, std::string& error) {
  Close();
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &security, 0)) {
    error = system_message(GetLastError());
    return false;
  }
  // Only the write end goes to the decoder.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = nullptr;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION info{};
  std::wstring commandLine = widen(build_command_line(request));
  commandLine.push_back(L'\0');
  // The decoder is a console program: without CREATE_NO_WINDOW every run
  // would flash up a console window of its own.
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  const DWORD code = GetLastError();
  CloseHandle(writeEnd);  // the pipe ends when the decoder lets go of its copy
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
