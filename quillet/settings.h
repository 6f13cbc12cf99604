// The front end's profile: where the INI file lives, its sections and keys,
// and the text forms of the values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sections and keys of the profile.
namespace ProfileKey {
inline constexpr const char* Section = "Quillet";
inline constexpr const char* LatLon = "LatLon";
inline constexpr const char* Miles = "Miles";
inline constexpr const char* Feet = "Feet";
inline constexpr const char* Terse = "Terse";
inline constexpr const char* InFile = "InFile";
inline constexpr const char* Radius = "Radius";
inline constexpr const char* CenterLat = "CenterLat";
inline constexpr const char* CenterLon = "CenterLon";
inline constexpr const char* PartialDecode = "PartialDecode";
inline constexpr const char* PathsSection = "Paths";
inline constexpr const char* Open = "Open";
inline constexpr const char* Save = "Save";
// The scenery library window's: the library (a scenery.cfg, or folders:
// "Folders" counts them, "Folder1" is the lowest layer) and its database
// (empty: the library's default one).
inline constexpr const char* LibrarySection = "Library";
inline constexpr const char* SceneryCfg = "SceneryCfg";
inline constexpr const char* Folders = "Folders";
inline constexpr const char* FolderPrefix = "Folder";
inline constexpr const char* Database = "Database";
}  // namespace ProfileKey

// The profile file is named after the executable: its file name without
// the extension, followed by ".INI" ("quillet" gives "quillet.INI").
std::string profile_file_name(std::string_view executablePath);

// The user's configuration directory on a system without a Windows
// directory: $XDG_CONFIG_HOME when set to an absolute path, else
// $HOME/.config. Empty when neither is known.
std::string profile_directory(const char* xdgConfigHome, const char* home);

// The profile on Windows: in a "quillet" folder of the user's application
// data folder (%APPDATA%), since the Windows folder, where earlier front
// ends kept it, is not writable for ordinary users. Without an application
// data folder it stays in the Windows folder.
std::string windows_profile_path(std::string_view appData, std::string_view windowsDir,
                                 std::string_view fileName);

// Where an earlier front end left its profile, in the order to look: the
// user's VirtualStore copy of the Windows folder first (where the system
// redirected that program's writes, and which it then read in preference),
// then the Windows folder itself. The VirtualStore needs a drive path
// ("C:\Windows") and a local application data folder.
std::vector<std::string> legacy_profile_paths(std::string_view windowsDir, std::string_view localAppData,
                                              std::string_view fileName);

// An integer key read the way the INI profile functions read it: leading
// blanks, an optional sign and the decimal digits that follow; a text with
// no digits gives 0, a missing key the default. The result is 32 bits wide
// (wrapping like the platform's unsigned result).
int32_t profile_int(const std::string* text, int32_t defaultValue);

// Integers are written with "%d", the centre with "%e".
std::string profile_int_text(int32_t value);
std::string profile_float_text(double value);

// The directory part of a chosen path: its first characters up to where the
// file name starts, so including the final separator.
std::string directory_part(std::string_view path);
