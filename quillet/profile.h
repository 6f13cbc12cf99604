// The INI profile: integer and text keys, read and written at once, like
// the platform's private-profile functions.
#pragma once

#include <wx/string.h>

#include <cstdint>

class CProfile {
 public:
  // The profile of this program: named after the executable, kept in
  // %APPDATA%\quillet on Windows (a profile an earlier front end left in the
  // Windows folder is copied there the first time) and in the user's
  // configuration directory ($XDG_CONFIG_HOME, else ~/.config) elsewhere.
  static wxString DefaultPath();

  explicit CProfile(wxString path = DefaultPath()) : m_path(std::move(path)) {}
  const wxString& GetPath() const { return m_path; }

  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;
  wxString GetString(const char* section, const char* key, const wxString& defaultValue) const;
  // Writes one key and saves the file; a failed write is lost silently.
  void WriteString(const char* section, const char* key, const wxString& value) const;
  void WriteInt(const char* section, const char* key, int32_t value) const;

 private:
  wxString m_path;
};
