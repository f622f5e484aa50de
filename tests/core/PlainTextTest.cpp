// Text from outside shown safely: what is escaped, what is kept, and what
// counts as plain text.
#include "engine/core/PlainText.h"

#include <gtest/gtest.h>

namespace furrow {
namespace {

TEST(PlainText, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"click /Farm/Barn", "click /Farm/Barn"},
        {"Traktör 🚜 農場", "Traktör 🚜 農場"},                          // letters and emoji of any script
        {"a\x1b[2Jb", "a\\x1b[2Jb"},                                      // escape sequences
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"tab\there\r\n", "tab\\there\\r\\n"},
        {"back\\slash", "back\\\\slash"},                                 // so an escape cannot be faked
        {"del\x7f", "del\\x7f"},
        {"c1\xc2\x9b" "31m", "c1\\xc2\\x9b31m"},                          // C1 control (CSI)
        {"\xe2\x80\xae" "gpj.exe", "\\xe2\\x80\\xaegpj.exe"},             // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},  // isolates
        {"bad\xff\xfe", "bad\\xff\\xfe"},                                 // not UTF-8
        {"over\xc0\xaf", "over\\xc0\\xaf"},                               // overlong '/'
        {"sur\xed\xa0\x80", "sur\\xed\\xa0\\x80"},                        // a surrogate
        {"cut\xe2\x82", "cut\\xe2\\x82"},                                 // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(escapedForTerminal(c.in), c.out) << c.out;
}

TEST(PlainText, ATextFileHasNoNulAndIsUtf8) {
    EXPECT_EQ(notPlainText("frames 1\nadvance 2\n"), std::nullopt);
    EXPECT_EQ(notPlainText("type /Name Zoë\n# ✓ done\n"), std::nullopt);
    EXPECT_EQ(notPlainText("with\x1b[1m escapes\n"), std::nullopt) << "control bytes alone are escaped when shown";
    EXPECT_EQ(notPlainText(std::string("ok\nbad\0", 7)), "a NUL byte at line 2, byte 4");
    EXPECT_EQ(notPlainText("ok\nok\nx\xff"), "byte 0xff at line 3, byte 2 is not UTF-8");
}

}  // namespace
}  // namespace furrow
