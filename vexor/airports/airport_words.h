// Word tables shared by the airport records, the taxiway signs and the
// triggers: surfaces, sides, runway numbers and fuel grades.
#ifndef VEXOR_AIRPORT_WORDS_H
#define VEXOR_AIRPORT_WORDS_H

#include <cstdint>
#include <string>

// A surface code as its word; 254 is taken as 24; a code beyond the
// table as its decimal number.
std::string surface_word(std::uint32_t code);

// 0 NONE, 1 LEFT, 2 RIGHT, 3 CENTER, 4 WATER, 5 BOTH; beyond the table
// the decimal number.
std::string side_word(std::uint32_t code);

// Only the low 8 bits count: 0 is "36", 1-36 two digits, 37-44 the
// compass directions; beyond those the decimal number.
std::string runway_number_text(std::uint32_t number);

struct FuelWords {
  const char* type;
  const char* availability;
};

// Looks a services/fuel word up among its 41 valid values; false when it
// matches none.
bool find_fuel_word(std::uint32_t word, FuelWords* words);

#endif
