/*
 * Checks derive_initials against three kinds of evidence: a table of hand-written results, a
 * second computation done with ICU, and properties such as locale independence and exact
 * allocation. Each table row goes through both parameterized tests, so its expected text and ICU's
 * answer must both match the function. A further test compares the function with ICU over short
 * ASCII strings. The locale test changes process-wide state, which its fixture puts back
 * afterwards.
 */
#include "types/initials.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace tarnova::types {
namespace {

struct InitialsCase {
  const char* label;
  std::string name;
  std::string initials;
  // GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
  // its label and not as a dump of its fields.
  friend void PrintTo(const InitialsCase& c, std::ostream* os) { *os << c.label; }
};

class DeriveInitials : public ::testing::TestWithParam<InitialsCase> {};

TEST_P(DeriveInitials, GivesTheUpperCasedFirstCharacterOfEachWord) {
  EXPECT_EQ(derive_initials(GetParam().name), GetParam().initials);
}

// The last argument turns each label into the test name's suffix, so labels must be unique and
// hold only letters, digits or underscores. Literals are split after hex escapes because an escape
// takes in all hex digits that follow: "\x1c" "b" written as one literal would read as \x1cb.
// EmbeddedNul passes its length, 5, since construction from a bare pointer would stop at the NUL
// and lose the word "c".
INSTANTIATE_TEST_SUITE_P(
    Names, DeriveInitials,
    ::testing::Values(
        InitialsCase{"TwoWords", "Liora Venn", "LV"},
        InitialsCase{"OneWord", "Keel", "K"},
        InitialsCase{"ShoutedWord", "VESK", "V"},
        InitialsCase{"ThreeWords", "Sowlark Field Agent", "SFA"},
        InitialsCase{"LowerCaseStart", "halden roe", "HR"},
        InitialsCase{"DigitsAndPunctuation", "4ward &co", "4&"},
        InitialsCase{"Empty", "", ""},
        InitialsCase{"OnlySpaces", " \t\n\v\f\r ", ""},
        InitialsCase{"LeadingTrailingRepeatedSpace", "  liora   venn  ", "LV"},
        InitialsCase{"Tabs", "liora\tvenn", "LV"},
        InitialsCase{"AsciiControlsAreNotSpace", "a\x1c" "b\x1f" "c", "A"},
        InitialsCase{"SharpS", "\xC3\x9F" "ara", "SS"},               // ß -> SS
        InitialsCase{"Ligature", "\xEF\xAC\x81" "nn", "FI"},          // ﬁ -> FI
        InitialsCase{"ThreeCodePoints", "\xCE\x90" "x", "\xCE\x99\xCC\x88\xCC\x81"},  // ΐ -> Ϊ́
        InitialsCase{"DottedI", "i\xC4\xB1", "I"},                    // never İ; ı is not a word start
        InitialsCase{"Greek", "\xCE\xB1\xCE\xB2 \xCE\xB3", "\xCE\x91\xCE\x93"},  // αβ γ -> ΑΓ
        InitialsCase{"Astral", "\xF0\x90\x90\xA8x y", "\xF0\x90\x90\x80Y"},      // 𐐨 -> 𐐀
        InitialsCase{"NextLine", "a\xC2\x85" "b", "AB"},              // U+0085
        InitialsCase{"NoBreakSpace", "a\xC2\xA0" "b", "AB"},          // U+00A0
        InitialsCase{"Ogham", "a\xE1\x9A\x80" "b", "AB"},             // U+1680
        InitialsCase{"EnQuad", "a\xE2\x80\x80" "b", "AB"},            // U+2000
        InitialsCase{"HairSpace", "a\xE2\x80\x8A" "b", "AB"},         // U+200A
        InitialsCase{"LineSeparator", "a\xE2\x80\xA8" "b", "AB"},     // U+2028
        InitialsCase{"ParagraphSeparator", "a\xE2\x80\xA9" "b", "AB"},  // U+2029
        InitialsCase{"NarrowNoBreakSpace", "a\xE2\x80\xAF" "b", "AB"},  // U+202F
        InitialsCase{"MediumMathSpace", "a\xE2\x81\x9F" "b", "AB"},   // U+205F
        InitialsCase{"IdeographicSpace", "a\xE3\x80\x80" "b", "AB"},  // U+3000
        InitialsCase{"ZeroWidthSpaceJoins", "a\xE2\x80\x8B" "b", "A"},  // U+200B is not white space
        InitialsCase{"MongolianSeparatorJoins", "a\xE1\xA0\x8E" "b", "A"},  // U+180E neither
        InitialsCase{"ZeroWidthSpaceStartsAWord", "\xE2\x80\x8B" "b", "\xE2\x80\x8B"},
        // Ill-formed UTF-8: every maximal ill-formed subsequence is one U+FFFD.
        InitialsCase{"LoneContinuation", "\x80 b", "\xEF\xBF\xBD" "B"},
        InitialsCase{"TruncatedSequenceAtEnd", "a \xE2\x82", "A\xEF\xBF\xBD"},
        InitialsCase{"TruncatedThenSpace", "\xE2\x82 b", "\xEF\xBF\xBD" "B"},
        InitialsCase{"EncodedSurrogate", "\xED\xA0\x80", "\xEF\xBF\xBD"},
        InitialsCase{"Overlong", "\xC0\xAF x", "\xEF\xBF\xBD" "X"},
        InitialsCase{"PastUnicode", "\xF4\x90\x80\x80", "\xEF\xBF\xBD"},
        InitialsCase{"InvalidByte", "\xFF\xFE a", "\xEF\xBF\xBD" "A"},
        InitialsCase{"EmbeddedNul", std::string("a\0b c", 5), "AC"}),
    [](const auto& test) { return std::string(test.param.label); });

// The mapping the Unicode library gives for the joined initials, found by an
// independent route: ICU's own decoding, White_Space test and case mapping of
// the whole joined text at once.
std::string library_initials(const std::string& name) {
  std::u16string joined;
  bool in_word = false;
  for (int32_t i = 0; i < static_cast<int32_t>(name.size());) {
    UChar32 c = 0;
    // Advances i past the whole sequence, which is why the loop header has no increment;
    // ill-formed input yields U+FFFD in c.
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(name.data()), i, static_cast<int32_t>(name.size()), c);
    // The White_Space property is not the same as u_isWhitespace, which leaves out U+00A0 and
    // accepts U+001C to U+001F; the table expects the opposite for both.
    const bool space = u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0;
    if (!space && !in_word) {
      UChar units[2];
      int32_t n = 0;
      // Writes one unit, or a surrogate pair above U+FFFF, and moves n on by as many: U+10428
      // gives D801 DC28 and n = 2.
      U16_APPEND_UNSAFE(units, n, c);
      joined.append(reinterpret_cast<char16_t*>(units), static_cast<std::size_t>(n));
    }
    in_word = !space;
  }
  UErrorCode status = U_ZERO_ERROR;
  // Upper-casing can triple the length, as U+0390 does by becoming three units. The extra unit
  // leaves room for the terminator, and the resize then cuts the buffer to the length ICU returns.
  std::u16string upper(joined.size() * 3 + 1, u'\0');
  upper.resize(static_cast<std::size_t>(u_strToUpper(upper.data(), static_cast<int32_t>(upper.size()),
                                                     joined.data(), static_cast<int32_t>(joined.size()), "", &status)));
  // A UTF-16 unit needs at most three UTF-8 bytes, since a surrogate pair takes four bytes for its
  // two units.
  std::string utf8(upper.size() * 3 + 1, '\0');
  int32_t length = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, upper.data(),
              static_cast<int32_t>(upper.size()), &status);
  // One check covers both conversions: ICU calls return at once when status already holds a
  // failure, so an error from the first survives the second.
  EXPECT_TRUE(U_SUCCESS(status));
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

TEST_P(DeriveInitials, EqualsTheLibraryMappingOfTheJoinedText) {
  EXPECT_EQ(derive_initials(GetParam().name), library_initials(GetParam().name));
}

TEST(DeriveInitials, PlainAsciiAgreesWithTheUnicodeLibraryForEveryCharacter) {
  // Pairs of every ASCII character with every other, plain ASCII throughout.
  for (int a = 0; a < 128; ++a) {
    for (int b = 0; b < 128; ++b) {
      // The trailing 'x' shows how the pair left the word state: 'q' then a space gives "QX", two
      // spaces give "X", and "qr" gives just "Q". The brace list keeps a NUL as an ordinary
      // character.
      const std::string name{static_cast<char>(a), static_cast<char>(b), 'x'};
      ASSERT_EQ(derive_initials(name), library_initials(name)) << "characters " << a << ", " << b;
    }
  }
}

// Compiles the Turkish locale into a scratch folder and makes it the process's
// locale, proving that it is in force: its upper case of "i" is U+0130.
class TurkishLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because later setlocale calls may overwrite the returned buffer. It
    // comes before the assertions because TearDown runs even when one of them fails, and needs the
    // name.
    saved_ = std::setlocale(LC_ALL, nullptr);
    const std::string dir = ::testing::TempDir() + "tarnova_locales";
    const std::string command = "mkdir -p '" + dir + "' && localedef -i tr_TR -f UTF-8 '" + dir +
                                "/tr_TR.UTF-8' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Must precede setlocale, which looks in this folder for the compiled locale.
    ASSERT_EQ(::setenv("LOCPATH", dir.c_str(), 1), 0);
    ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr);
    // Without this check the test could pass under a locale that maps "i" to plain "I", and so
    // prove nothing.
    ASSERT_EQ(std::towupper(L'i'), L'\u0130');
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
    ::unsetenv("LOCPATH");
  }

 private:
  std::string saved_;
};

// A mapping that followed the process locale would give U+0130 for each leading "i" here.
TEST_F(TurkishLocale, DoesNotChangeTheInitials) {
  EXPECT_EQ(derive_initials("istanbul izmir"), "II");
  EXPECT_EQ(derive_initials("istanbul \xC3\xA7" "orlu"), "I\xC3\x87");  // the non-ASCII path too
}

// Twenty words push both results past the 15 characters libstdc++ stores inside the string object,
// where capacity would stay 15 whatever the size. Growth by doubling would also show: appending 20
// characters one at a time ends at capacity 30, and 40 at 60. The second input makes the result
// longer than its count of initials, 40 letters from 20 words, so a size taken from the word count
// would fall short.
TEST(DeriveInitials, AllocatesTheResultAtItsExactLength) {
  std::string ascii_words;
  std::string unicode_words;
  for (int i = 0; i < 20; ++i) {
    ascii_words += "w ";
    unicode_words += "\xC3\x9F ";  // each word's initial becomes two letters
  }
  const std::string ascii = derive_initials(ascii_words);
  EXPECT_EQ(ascii, std::string(20, 'W'));
  EXPECT_EQ(ascii.capacity(), ascii.size());
  const std::string unicode = derive_initials(unicode_words);
  EXPECT_EQ(unicode, std::string(40, 'S'));
  EXPECT_EQ(unicode.capacity(), unicode.size());
}

}  // namespace
}  // namespace tarnova::types
