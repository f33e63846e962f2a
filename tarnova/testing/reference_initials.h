#ifndef TARNOVA_TESTING_REFERENCE_INITIALS_H_
#define TARNOVA_TESTING_REFERENCE_INITIALS_H_

#include <string>
#include <string_view>

namespace tarnova::testing {

// The initials of `name` found by a route independent of derive_initials:
// ICU's decoding (U+FFFD per maximal ill-formed subsequence), its generic
// White_Space property lookup, and one full upper-case mapping of the whole
// joined text in the root locale.
std::string reference_initials(std::string_view name);

// Whether `name` holds a word: a code point, ill-formed bytes included, that is
// not White_Space.
bool has_word(std::string_view name);

// Whether `text` is well-formed UTF-8.
bool is_well_formed_utf8(std::string_view text);

}  // namespace tarnova::testing

#endif  // TARNOVA_TESTING_REFERENCE_INITIALS_H_
