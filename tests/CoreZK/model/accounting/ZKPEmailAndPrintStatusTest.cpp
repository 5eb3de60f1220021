/*
 * Checks the conversion between status texts and integer codes for emailing and printing, in both
 * directions. Both parsers are given the same texts, so a text of one kind has to come out as 0
 * from the other.
 */
#include "model/accounting/ZKPEmailAndPrintStatus.h"

#include <gtest/gtest.h>

TEST(EmailAndPrintStatusTest, TextsGiveCodesByExactComparison) {
    struct Case {
        std::optional<std::string_view> text;
        std::int64_t email, print;
    };
    // Anything but an exact match gives 0: wrong case, the trailing blank in "EmailSent ", an
    // empty text and no text at all.
    for (const Case& c : {Case{"NeedToSend", 1, 0}, Case{"EmailSent", 2, 0}, Case{"NeedToPrint", 0, 1},
                          Case{"PrintComplete", 0, 2}, Case{"NotSet", 0, 0}, Case{"needtosend", 0, 0},
                          Case{"emailsent", 0, 0}, Case{"needtoprint", 0, 0}, Case{"EmailSent ", 0, 0},
                          Case{"", 0, 0}, Case{std::nullopt, 0, 0}}) {
        EXPECT_EQ(emailStatusFromString(c.text), c.email) << c.text.value_or("(none)");
        EXPECT_EQ(printStatusFromString(c.text), c.print) << c.text.value_or("(none)");
    }
}

TEST(EmailAndPrintStatusTest, CodesGiveTextsAndReadBack) {
    struct Case {
        std::int64_t code;
        const char* email;
        const char* print;
    };
    // Codes outside 0 to 2 give "NotSet", so they do not survive a round trip: 3 becomes "NotSet",
    // which reads back as 0.
    for (const Case& c : {Case{0, "NotSet", "NotSet"}, Case{1, "NeedToSend", "NeedToPrint"},
                          Case{2, "EmailSent", "PrintComplete"}, Case{3, "NotSet", "NotSet"},
                          Case{-1, "NotSet", "NotSet"}}) {
        EXPECT_EQ(stringFromEmailStatus(c.code), c.email) << c.code;
        EXPECT_EQ(stringFromPrintStatus(c.code), c.print) << c.code;
    }
    for (const std::int64_t code : {0, 1, 2}) {
        EXPECT_EQ(emailStatusFromString(stringFromEmailStatus(code)), code);
        EXPECT_EQ(printStatusFromString(stringFromPrintStatus(code)), code);
    }
}
