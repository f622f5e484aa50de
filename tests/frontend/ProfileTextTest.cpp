// Cleaning the profile name: every format character of Unicode (category Cf)
// goes, as the direction marks always did; U+061C ARABIC LETTER MARK, the
// soft hyphen, the Mongolian vowel separator and the tag characters used to
// be kept.
#include "game/frontend/ProfileText.h"

#include <gtest/gtest.h>

#include <string>

namespace furrow::game {
namespace {

struct Named {
    const char* name;
    const char* bytes;  // UTF-8 of the character
};

class FormatCharacter : public ::testing::TestWithParam<Named> {};

TEST_P(FormatCharacter, IsRemovedFromTheNameAndFromTyping) {
    const std::string typed = std::string("Sa") + GetParam().bytes + "m";
    EXPECT_EQ(cleanName(typed, 14), "Sam") << GetParam().name;
    EXPECT_EQ(printableOnly(typed, 14), "Sam") << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cf, FormatCharacter,
    ::testing::Values(Named{"SoftHyphen_00AD", "\xc2\xad"}, Named{"ArabicNumberSign_0600", "\xd8\x80"},
                      Named{"ArabicLetterMark_061C", "\xd8\x9c"}, Named{"SyriacAbbreviationMark_070F", "\xdc\x8f"},
                      Named{"MongolianVowelSeparator_180E", "\xe1\xa0\x8e"}, Named{"ZeroWidthSpace_200B", "\xe2\x80\x8b"},
                      Named{"ZeroWidthJoiner_200D", "\xe2\x80\x8d"}, Named{"LeftToRightMark_200E", "\xe2\x80\x8e"},
                      Named{"RightToLeftMark_200F", "\xe2\x80\x8f"}, Named{"RightToLeftOverride_202E", "\xe2\x80\xae"},
                      Named{"WordJoiner_2060", "\xe2\x81\xa0"}, Named{"InvisiblePlus_2064", "\xe2\x81\xa4"},
                      Named{"FirstStrongIsolate_2068", "\xe2\x81\xa8"}, Named{"ByteOrderMark_FEFF", "\xef\xbb\xbf"},
                      Named{"InterlinearAnnotation_FFF9", "\xef\xbf\xb9"}, Named{"KaithiNumberSign_110BD", "\xf0\x91\x82\xbd"},
                      Named{"EgyptianJoiner_13430", "\xf0\x93\x90\xb0"}, Named{"ShorthandFormat_1BCA0", "\xf0\x9b\xb2\xa0"},
                      Named{"MusicalBeginBeam_1D173", "\xf0\x9d\x85\xb3"}, Named{"LanguageTag_E0001", "\xf3\xa0\x80\x81"},
                      Named{"TagLatinA_E0041", "\xf3\xa0\x81\x81"}, Named{"CancelTag_E007F", "\xf3\xa0\x81\xbf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileText, LettersOfEveryScriptAndEmojiAreKept) {
    for (const char* kept : {"Zoë", "Łukasz", "Мария", "محمد", "नमस्ते", "太郎", "🚜🌾"})
        EXPECT_EQ(cleanName(kept, 14), kept) << kept;
    // Combining marks (not format characters) stay with their letters.
    EXPECT_EQ(cleanName("Jose\xcc\x81", 14), "Jose\xcc\x81");
}

}  // namespace
}  // namespace furrow::game
