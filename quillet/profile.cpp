#include "quillet/profile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>

#include "quillet/settings.h"

namespace {

// The file is read afresh for every access, as the profile functions do.
// Values are stored as typed: no escapes, no expansion of variables.
std::unique_ptr<wxFileConfig> open_profile(const wxString& path) {
  wxLogNull quiet;  // a missing or unreadable file just gives the defaults
  auto config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                               wxCONFIG_USE_LOCAL_FILE |
                                                   wxCONFIG_USE_NO_ESCAPE_CHARACTERS);
  config->SetExpandEnvVars(false);
  return config;
}

wxString entry(const char* section, const char* key) {
  return wxString("/") + section + "/" + key;
}

}  // namespace

#ifdef __WINDOWS__
namespace {

std::string env_utf8(const char* name) {
  wxString value;
  return wxGetEnv(name, &value) ? std::string(value.utf8_str()) : std::string();
}

// The first profile an earlier front end left is copied to `path` once, so
// its settings carry over; from then on only `path` is used. When the copy
// cannot be made the old file is used where it is, so nothing is lost.
wxString take_over_legacy_profile(const wxString& path, const std::string& fileName) {
  wxLogNull quiet;
  if (wxFileExists(path)) return path;
  const std::string windowsDir(wxGetOSDirectory().utf8_str());
  for (const std::string& legacy : legacy_profile_paths(windowsDir, env_utf8("LOCALAPPDATA"), fileName)) {
    const wxString old = wxString::FromUTF8(legacy);
    if (!wxFileExists(old)) continue;
    const wxString dir = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(dir)) wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return wxCopyFile(old, path, false) ? path : old;
  }
  return path;
}

}  // namespace

wxString CProfile::DefaultPath() {
  const std::string name = profile_file_name(std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str()));
  const std::string windowsDir(wxGetOSDirectory().utf8_str());
  const std::string appData = env_utf8("APPDATA");
  const wxString path = wxString::FromUTF8(windows_profile_path(appData, windowsDir, name));
  return appData.empty() ? path : take_over_legacy_profile(path, name);
}
#else
wxString CProfile::DefaultPath() {
  const wxString name =
      wxString::FromUTF8(profile_file_name(std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str())));
  const wxString dir =
      wxString::FromUTF8(profile_directory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  return dir.empty() ? name : wxFileName(dir, name).GetFullPath();
}
#endif

int32_t CProfile::GetInt(const char* section, const char* key, int32_t defaultValue) const {
  wxString text;
  if (!open_profile(m_path)->Read(entry(section, key), &text)) return defaultValue;
  const std::string value(text.utf8_str());
  return profile_int(&value, defaultValue);
}

wxString CProfile::GetString(const char* section, const char* key, const wxString& defaultValue) const {
  wxString text;
  if (!open_profile(m_path)->Read(entry(section, key), &text)) return defaultValue;
  return text;
}

void CProfile::WriteString(const char* section, const char* key, const wxString& value) const {
  wxLogNull quiet;
  const wxFileName file(m_path);
  if (!file.GetPath().empty() && !wxFileName::DirExists(file.GetPath()))
    wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  auto config = open_profile(m_path);
  config->Write(entry(section, key), value);
  config->Flush();
}

void CProfile::WriteInt(const char* section, const char* key, int32_t value) const {
  WriteString(section, key, wxString::FromUTF8(profile_int_text(value)));
}
