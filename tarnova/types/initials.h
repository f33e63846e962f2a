#ifndef TARNOVA_TYPES_INITIALS_H_
#define TARNOVA_TYPES_INITIALS_H_

#include <string>
#include <string_view>

namespace tarnova::types {

// Returns the initials of a display name, as UTF-8: the first code point of
// each word, in order, mapped by the full Unicode upper-case mapping of the root
// locale. A word is a maximal run of code points without the Unicode White_Space
// property, so leading, trailing and repeated white space (tab, U+00A0, U+3000,
// ...) yield nothing; U+200B and U+180E are not white space.
//
// - "Liora Venn" gives "LV", "  keel\t" gives "K", "" and " \t " give "".
// - One code point may map to several: "ßa" gives "SS", "ﬁx" gives "FI".
// - The result never depends on the process's locale or environment: "i" always
//   gives "I", never "İ".
// - Input that is not well-formed UTF-8 is read safely: each maximal ill-formed
//   subsequence counts as one U+FFFD, which is a word character.
//
// The result is allocated at its exact length; that allocation throws what the
// host's operator new throws. May be called from several threads at once. A
// failure inside the Unicode library, which only text that is not all ASCII
// reaches, aborts the process whatever the host's operator new does, after a
// report on standard error: "memory allocation failed in the Unicode library:
// U_MEMORY_ALLOCATION_ERROR" when it ran out of memory, "the Unicode library
// failed: " and its error's name otherwise. A wrong initial is never returned
// (docs/library.md, "Failures").
std::string derive_initials(std::string_view display_name);

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_INITIALS_H_
