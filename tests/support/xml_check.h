// A strict well-formedness check of the decoder's documents: one root
// element, balanced tags, quoted attributes without duplicates, valid
// references, comments without "--", and only ASCII characters XML 1.0
// allows (the decoder writes every other byte as a reference).
#ifndef TESTS_XML_CHECK_H
#define TESTS_XML_CHECK_H

#include <string>

// Empty when the document is well-formed, else what is wrong and where.
std::string check_well_formed(const std::string& xml);

#endif
