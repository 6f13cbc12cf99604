// printf into a string, for expected texts.
#ifndef TESTS_TEXT_FORMAT_H
#define TESTS_TEXT_FORMAT_H

#include <string>

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string format_text(const char* fmt, ...);

#endif
