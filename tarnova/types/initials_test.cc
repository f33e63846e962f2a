#include "tarnova/types/initials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tarnova/testing/reference_initials.h"
#include "tarnova/testing/scoped_env.h"
#include "tarnova/testing/scratch_dir.h"
#include "tarnova/types/testing/exact_capacity.h"

namespace tarnova::types {
namespace {

using tarnova::testing::reference_initials;

struct InitialsCase {
  const char* label;
  std::string name;
  std::string initials;
  friend void PrintTo(const InitialsCase& c, std::ostream* os) { *os << c.label; }
};

class DeriveInitials : public ::testing::TestWithParam<InitialsCase> {};

TEST_P(DeriveInitials, GivesTheUpperCasedFirstCharacterOfEachWord) {
  EXPECT_EQ(derive_initials(GetParam().name), GetParam().initials);
}

// clang-format off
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
        InitialsCase{"AsciiControlsAreNotSpace", "a\x1Cq\x1Fr", "A"},
        InitialsCase{"SharpS", "\u00DFara", "SS"},
        InitialsCase{"Ligature", "\uFB01nn", "FI"},
        InitialsCase{"ThreeCodePoints", "\u0390x", "\u0399\u0308\u0301"},
        InitialsCase{"DottedI", "i\u0131", "I"},  // never U+0130; dotless i is no word start here
        InitialsCase{"Greek", "\u03B1\u03B2 \u03B3", "\u0391\u0393"},
        InitialsCase{"Astral", "\U00010428x y", "\U00010400Y"},
        InitialsCase{"NextLine", "a\u0085b", "AB"},
        InitialsCase{"NoBreakSpace", "a\u00A0b", "AB"},
        InitialsCase{"Ogham", "a\u1680b", "AB"},
        InitialsCase{"EnQuad", "a\u2000b", "AB"},
        InitialsCase{"HairSpace", "a\u200Ab", "AB"},
        InitialsCase{"LineSeparator", "a\u2028b", "AB"},
        InitialsCase{"ParagraphSeparator", "a\u2029b", "AB"},
        InitialsCase{"NarrowNoBreakSpace", "a\u202Fb", "AB"},
        InitialsCase{"MediumMathSpace", "a\u205Fb", "AB"},
        InitialsCase{"IdeographicSpace", "a\u3000b", "AB"},
        InitialsCase{"ZeroWidthSpaceJoins", "a\u200Bb", "A"},      // U+200B is not White_Space
        InitialsCase{"MongolianSeparatorJoins", "a\u180Eb", "A"},  // nor is U+180E
        InitialsCase{"ZeroWidthSpaceStartsAWord", "\u200Bb", "\u200B"},
        // Ill-formed UTF-8: each maximal ill-formed subsequence is one U+FFFD.
        InitialsCase{"LoneContinuation", "\x80 b", "\uFFFDB"},
        InitialsCase{"TruncatedSequenceAtEnd", "a \xE2\x82", "A\uFFFD"},
        InitialsCase{"TruncatedThenSpace", "\xE2\x82 b", "\uFFFDB"},
        InitialsCase{"EncodedSurrogate", "\xED\xA0\x80", "\uFFFD"},
        InitialsCase{"Overlong", "\xC0\xAF x", "\uFFFDX"},
        InitialsCase{"PastUnicode", "\xF4\x90\x80\x80", "\uFFFD"},
        InitialsCase{"InvalidBytes", "\xFF\xFE a", "\uFFFDA"},
        InitialsCase{"EmbeddedNul", std::string("a\0b c", 5), "AC"}),
    [](const auto& test) { return std::string(test.param.label); });
// clang-format on

// The library maps the joined initials at once; derive_initials maps each one.
TEST_P(DeriveInitials, EqualsTheLibraryMappingOfTheJoinedText) {
  EXPECT_EQ(derive_initials(GetParam().name), reference_initials(GetParam().name));
}

TEST(DeriveInitials, PlainAsciiAgreesWithTheUnicodeLibraryForEveryCharacter) {
  // Pairs of every ASCII character with every other, plain ASCII throughout.
  for (int a = 0; a < 128; ++a) {
    for (int b = 0; b < 128; ++b) {
      const std::string name{static_cast<char>(a), static_cast<char>(b), 'x'};
      ASSERT_EQ(derive_initials(name), reference_initials(name)) << "characters " << a << ", " << b;
    }
  }
}

// Compiles the Turkish locale into a scratch folder of this run's own and makes
// it the process's locale, proving that it is in force: its upper case of "i"
// is U+0130. The folder goes with the test.
class TurkishLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locale's source comes with the C library's locale package (locales
    // on Debian), which a minimal system may lack; localedef reads it from
    // I18NPATH when that is set.
    const char* i18n = std::getenv("I18NPATH");
    const std::string source =
        std::string(i18n != nullptr && *i18n != '\0' ? i18n : "/usr/share/i18n") + "/locales/tr_TR";
    if (!std::filesystem::exists(source))
      GTEST_SKIP() << "no source of the Turkish locale at " << source << " (package locales)";
    saved_ = std::setlocale(LC_ALL, nullptr);
    locales_.emplace();
    const std::string& dir = locales_->path();
    // In this process's byte order: the localedef that runs may be the build
    // machine's, which writes its own (a cross build run under emulation).
    const std::string byte_order = std::endian::native == std::endian::big ? "--big-endian" : "--little-endian";
    const std::string command =
        "localedef " + byte_order + " -i tr_TR -f UTF-8 '" + dir + "/tr_TR.UTF-8' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_EQ(::setenv("LOCPATH", dir.c_str(), 1), 0);
    ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr);
    ASSERT_EQ(std::towupper(L'i'), L'\u0130');
  }
  void TearDown() override {
    if (saved_.empty()) return;  // skipped before anything was set
    std::setlocale(LC_ALL, saved_.c_str());
    ::unsetenv("LOCPATH");
    locales_.reset();
  }

 private:
  std::string saved_;
  std::optional<tarnova::testing::ScratchDir> locales_;
};

TEST_F(TurkishLocale, DoesNotChangeTheInitials) {
  EXPECT_EQ(derive_initials("istanbul izmir"), "II");
  EXPECT_EQ(derive_initials("istanbul \u00E7orlu"), "I\u00C7");  // the non-ASCII path too
}

// The temporary folder as another user's run can leave it: a name that a test
// could fix for its locales taken by something else (here a file, so that
// nothing can be compiled into it). The locale still goes to a folder of this
// run's own, and nothing planted in the temporary folder decides which locale
// files load.
class TurkishLocaleBesidePlantedFiles : public TurkishLocale {
 protected:
  void SetUp() override {
    std::ofstream(planted_.path() + "/tarnova_locales") << "planted by another user\n";
    tmpdir_.emplace("TMPDIR", planted_.path());
    test_tmpdir_.emplace("TEST_TMPDIR", planted_.path());
    TurkishLocale::SetUp();
  }
  void TearDown() override {
    TurkishLocale::TearDown();
    test_tmpdir_.reset();
    tmpdir_.reset();
  }

  const tarnova::testing::ScratchDir planted_;

 private:
  std::optional<tarnova::testing::ScopedEnv> tmpdir_;
  std::optional<tarnova::testing::ScopedEnv> test_tmpdir_;
};

TEST_F(TurkishLocaleBesidePlantedFiles, CompilesTheLocaleIntoAFolderOfItsOwn) {
  const char* locpath = std::getenv("LOCPATH");
  ASSERT_NE(locpath, nullptr);
  EXPECT_EQ(std::filesystem::path(locpath).parent_path(), planted_.path());  // in TMPDIR
  struct stat st = {};
  ASSERT_EQ(::lstat(locpath, &st), 0) << locpath;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_mode & 07777, 0700U);
  EXPECT_EQ(derive_initials("istanbul izmir"), "II");
}

TEST(DeriveInitials, AllocatesTheResultAtItsExactLength) {
  std::string ascii_words;
  std::string unicode_words;
  for (int i = 0; i < 20; ++i) {
    ascii_words += "w ";
    unicode_words += "\u00DF ";  // each word's initial becomes two letters
  }
  const std::string ascii = derive_initials(ascii_words);
  EXPECT_EQ(ascii, std::string(20, 'W'));
  EXPECT_EQ(ascii.capacity(), testing::exact_capacity(ascii));
  const std::string unicode = derive_initials(unicode_words);
  EXPECT_EQ(unicode, std::string(40, 'S'));
  EXPECT_EQ(unicode.capacity(), testing::exact_capacity(unicode));
}

}  // namespace
}  // namespace tarnova::types
