/*
 * Checks the escaping of text for a log: control characters, backslashes and line separators
 * become visible escapes, other valid text stays as it is, and the input is cut at a given length.
 */
#include "base/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogText, ControlsAndSeparatorsAreEscapedAndTheRestKept) {
    // The nul case passes its length of 9, since the literal alone would end at the nul. An
    // invalid byte turns into U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"back\\slash \\n", "back\\\\slash \\\\n"},
        {std::string("nul\0bell\a", 9), "nul\\u0000bell\\u0007"},
        {"del\x7f nel\xc2\x85", "del\\u007f nel\\u0085"},
        {"line\xe2\x80\xa8para\xe2\x80\xa9", "line\\u2028para\\u2029"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(base::escapedForLog(text, 1000), escaped) << text;
}

TEST(LogText, CutAfterTheUnitsAskedWithoutSplittingACharacter) {
    EXPECT_EQ(base::escapedForLog(std::string(1500, 'x'), 1000), std::string(1000, 'x'));
    EXPECT_EQ(base::escapedForLog("ab\xf0\x9f\x98\x80", 3), "ab");  // the emoji takes two units
    EXPECT_EQ(base::escapedForLog("\n\n\n", 2), "\\n\\n");           // counted before escaping
}

}  // namespace
