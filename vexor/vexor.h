// The decoder program: its command line, console texts and exit codes.
#ifndef VEXOR_VEXOR_H
#define VEXOR_VEXOR_H

#include <string>

// Exit code of a run that met damaged input (no open or mapping failure
// can give it).
inline constexpr int kExitDamagedInput = 250;
// Exit code of a run that stepped over airport records of another
// simulator generation and met no damage.  Like 250 it is neither an
// errno value (those end at 133) nor a Windows system error code (none is
// defined from 241 to 253), so no open, mapping or write failure gives it.
inline constexpr int kExitOtherGeneration = 251;

// File names longer than this are refused rather than cut.
inline constexpr std::size_t kMaxFileName = 1023;

// The whole program: banner, switches, names, decoding; returns the exit
// code.
int vexor_main(int argc, char** argv);

// The name with its extension replaced; only the file-name part is
// searched for the dot.
std::string replace_extension(const std::string& name, const char* extension);
// The directory part with its trailing separator, or empty.
std::string directory_part(const std::string& path);

#endif
