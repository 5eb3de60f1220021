#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Stalwick/utilities/LogCapture.h"
#include "base/JSON.h"
#include "framework_extensions/String+YVExtensions.h"

using base::CharacterSet;
using base::Date;

namespace {

CharacterSet set(std::string_view characters) {
    return CharacterSet::characterSetWithCharactersInString(characters);
}

}  // namespace

TEST(StringExtensionsTest, ServiceDateTextsToMoments) {
    struct Case {
        const char* text;
        double rfc3339;
    };
    const Case cases[] = {
        {"2014-05-06T10:00:00-07:00", 1399395600},
        {"2014-05-06T10:00:00-0700", 1399395600},
        {"2014-05-06T17:00:00Z", 1399395600},
        {"2014-05-06T17:00:00z", 1399395600},
        {"2014-05-06T19:00:00+02:00", 1399395600},
        {"2014-05-06T22:30:00+0530", 1399395600},
        {"2014-05-06T17:00:00.250Z", 1399395600.25},
        {"2014-05-06T10:00:00.5-07:00", 1399395600.5},
        {"2014-05-06", 1399334400},
        {"2000-02-29", 951782400},  // January and February count as months 13 and 14 of the year before
        {"1999-12-31", 946598400},
        {"2000-03-01", 951868800},
        {"1600-03-01", -11670912000},
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59Z", -1},
        {"2014/05/06 10:00:00-07:00", 1399395600},  // separators are not examined
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(parseRFC3339DateTime(c.text), Date(c.rfc3339));
        EXPECT_EQ(parseV3DataServicesTxnDate(c.text), Date(c.rfc3339 + 43200));
    }
    // A transaction date is noon UTC of its day.
    EXPECT_EQ(parseV3DataServicesTxnDate("2014-05-06"), Date(1399377600));
    EXPECT_EQ(parseV3DataServicesTxnDate("2000-02-29"), Date(951825600));
}

TEST(StringExtensionsTest, ShortAndMalformedServiceDatesAreAbsent) {
    const char* texts[] = {
        "",
        "2014",
        "2014-05-0",
        "2014-05-06 ",
        "2014-05-06T",
        "2014-05-06T10:00",
        "2014-05-06T10:00:0",
        "2014-05-06T10:00:00",  // a time without a zone
        "2014-05-06T10:00:00-07",
        "2014-05-06T10:00:00-07:0",
        "2014-05-06T10:00:00-070",
        "2014-05-06T10:00:00-07:00x",
        "2014-05-06T10:00:00Zjunk",
        "2014-05-06T10:00:00.Z",
        "2014-05-06T10:00:00.25",
        "20a4-05-06",
        "2014-5-06",
        "2014-05-06T1x:00:00Z",
        "2014-05-06T10:00:00+0a:00",
        "2014-05-06T10:00:00-07:x0",
        "\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseRFC3339DateTime(text), std::nullopt);
        EXPECT_EQ(parseV3DataServicesTxnDate(text), std::nullopt);
    }
    // No reading past the end of a view that is not terminated.
    const std::string longer = "2014-05-06T10:00:00-07:00";
    EXPECT_EQ(parseRFC3339DateTime(std::string_view(longer).substr(0, 22)), std::nullopt);
}

TEST(StringExtensionsTest, ServiceDatesOutsideTheirRangesAreRefusedAndTheFieldIsLogged) {
    struct Case {
        const char* text;
        std::optional<double> rfc3339;
    };
    const Case cases[] = {
        {"2024-13-01", std::nullopt},                       // month 13
        {"2024-00-10", std::nullopt},                       // month 0
        {"2024-01-45", std::nullopt},                       // day 45
        {"2024-01-00", std::nullopt},                       // day 0
        {"2024-02-30", std::nullopt},                       // February 30
        {"2023-02-29", std::nullopt},                       // February 29 of a common year
        {"1900-02-29", std::nullopt},                       // nor of a century that is no leap year
        {"2024-04-31", std::nullopt},                       // April 31
        {"0000-05-06", std::nullopt},                       // year 0
        {"", std::nullopt},                                 // an empty text
        {"2024-05-06T25:00:00Z", std::nullopt},             // hour 25
        {"2024-05-06T24:00:00Z", std::nullopt},             // hour 24
        {"2024-05-06T10:61:00Z", std::nullopt},             // minute 61
        {"2024-05-06T10:00:61Z", std::nullopt},             // second 61
        {"2024-13-45T25:61:61Z", std::nullopt},             // everything at once
        {"2024-05-06T10:00:00+24:00", std::nullopt},        // an offset of 24 hours
        {"2024-05-06T10:00:00-05:60", std::nullopt},        // an offset's minute 60
        {"2024-02-29", 1709164800},                         // February 29 of a leap year
        {"2000-02-29", 951782400},                          // and of a century that is one
        {"2024-12-31T23:59:59Z", 1735689599},               // the last second of a day
        {"2024-12-31T23:59:59-23:59", 1735689599 + 86340},  // the widest offset
        {"0001-01-01", -62135596800},                       // the first day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRFC3339DateTime(c.text),
                  c.rfc3339 ? std::optional<Date>(Date(*c.rfc3339)) : std::nullopt);
        const bool day = std::string_view(c.text).find('T') == std::string_view::npos;
        if (day) {
            EXPECT_EQ(parseV3DataServicesTxnDate(c.text),
                      c.rfc3339 ? std::optional<Date>(Date(*c.rfc3339 + 43200)) : std::nullopt);
        }
        std::optional<Date> moment, txnDay;
        std::string logged;
        {
            zktest::LogCapture log;
            const std::size_t before = log.text().size();
            moment = parseRFC3339DateTime(c.text, "MetaData.LastUpdatedTime");
            if (day) txnDay = parseV3DataServicesTxnDate(c.text, "DueDate");
            logged = log.text().substr(before);
        }
        EXPECT_EQ(moment.has_value(), c.rfc3339.has_value());
        EXPECT_EQ(logged.find("Invalid date in field MetaData.LastUpdatedTime") != std::string::npos,
                  !c.rfc3339)
            << logged;
        if (day) {
            EXPECT_EQ(txnDay.has_value(), c.rfc3339.has_value());
            EXPECT_EQ(logged.find("Invalid date in field DueDate") != std::string::npos, !c.rfc3339)
                << logged;
        }
    }
}

TEST(StringExtensionsTest, VersionComparison) {
    struct Case {
        const char* a;
        const char* b;
        std::weak_ordering order;
    };
    const Case cases[] = {
        {"1.10", "1.9", std::weak_ordering::greater},
        {"1.9", "1.10", std::weak_ordering::less},
        {"2.0", "2", std::weak_ordering::equivalent},
        {"2", "2.0.0", std::weak_ordering::equivalent},
        {"2.0.1", "2", std::weak_ordering::greater},
        {"2", "2.0.1", std::weak_ordering::less},
        {"10.0", "9.9.9", std::weak_ordering::greater},
        {"1.2.3", "1.2.3", std::weak_ordering::equivalent},
        {"1.02", "1.2", std::weak_ordering::equivalent},
        {"1.2b", "1.2a", std::weak_ordering::greater},
        {"", "0", std::weak_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareToVersionString(c.a, c.b), c.order);
    }
}

TEST(StringExtensionsTest, ByteLimitTrimNeverSplitsACharacter) {
    struct Case {
        const char* text;
        std::size_t limit;
        const char* expected;
    };
    const Case cases[] = {
        {"hello", 3, "hel"},
        {"hello", 5, "hello"},
        {"hello", 50, "hello"},
        {"hello", 0, ""},
        {"", 4, ""},
        {"x", 1, "x"},
        {"\u00e9", 1, ""},    // é: two bytes
        {"a\u00e9", 2, "a"},  // the two-byte letter at the cut is dropped whole
        {"a\u00e9", 3, "a\u00e9"},
        {"e\u0301x", 2, ""},  // e + combining acute: one character of three bytes
        {"e\u0301x", 3, "e\u0301"},
        {"\u65e5\u672c\u8a9e", 7, "\u65e5\u672c"},  // 3 bytes each
        {"a\U0001F1E8\U0001F1E6b", 8, "a"},         // a flag is one character of eight bytes
        {"a\U0001F1E8\U0001F1E6b", 9, "a\U0001F1E8\U0001F1E6"},
        {"\U0001F469\u200D\U0001F4BB!", 10, ""},  // a joined emoji sequence of eleven bytes
        {"\U0001F469\u200D\U0001F4BB!", 11, "\U0001F469\u200D\U0001F4BB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.limit));
        const std::string trimmed = stringByTrimmingToByteLimit(c.text, c.limit);
        EXPECT_EQ(trimmed, c.expected);
        EXPECT_LE(trimmed.size(), c.limit);
    }
}

TEST(StringExtensionsTest, JsonTopLevelMustBeAContainer) {
    const auto object = parseJSONStringWithError(R"({"amount": 12.50, "lines": [1, 2]})");
    ASSERT_TRUE(object.has_value());
    ASSERT_TRUE(object->isDictionary());
    EXPECT_EQ(object->asDictionary()->get("lines").asArray()->size(), 2u);
    EXPECT_TRUE(parseJSONString("[]").has_value());

    for (const char* text : {"42", "\"text\"", "true", "{", "", "{\"a\":}"}) {
        SCOPED_TRACE(text);
        const auto result = parseJSONStringWithError(text);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().domain(), base::kJSONErrorDomain);
        EXPECT_FALSE(parseJSONString(text).has_value());
    }
}

TEST(StringExtensionsTest, BlankTexts) {
    for (const char* text : {"", " ", "   ", "\n", "\r\n\t", " \u00a0\u2028"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(isBlank(text));
        EXPECT_FALSE(isNotBlank(text));
    }
    for (const char* text : {"a", "  .  ", "\n-\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(isBlank(text));
        EXPECT_TRUE(isNotBlank(text));
    }
}

TEST(StringExtensionsTest, SearchingAndCounting) {
    EXPECT_TRUE(containsString("Invoice Total", "total", StringSearchOptions::CaseInsensitive));
    EXPECT_FALSE(containsString("Invoice Total", "total", StringSearchOptions::None));
    EXPECT_TRUE(containsString("Invoice Total", "Total", StringSearchOptions::None));
    EXPECT_FALSE(containsString("Invoice", "", StringSearchOptions::None));

    EXPECT_TRUE(matchesPattern("INV-0042", "[0-9]{4}$", {}));
    EXPECT_FALSE(matchesPattern("inv-42", "^INV", {}));
    EXPECT_TRUE(matchesPattern("inv-42", "^INV", {.caseInsensitive = true}));
    EXPECT_FALSE(matchesPattern("anything", "([unclosed", {}));

    struct Case {
        const char* text;
        const char* search;
        std::size_t count;
    };
    const Case cases[] = {
        {"aaaa", "aa", 2}, {"abcabc", "abc", 2}, {"abc", "x", 0},
        {"abc", "", 0},    {"", "a", 0},         {"a.b.c", ".", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(numberOfOccurrencesOfString(c.text, c.search), c.count) << c.text;
}

TEST(StringExtensionsTest, CharacterSetEdits) {
    const CharacterSet digits = set("0123456789");
    EXPECT_EQ(stringByRemovingCharactersInSet("a1b22c", digits), "abc");
    EXPECT_EQ(stringByRemovingCharactersInSet("abc", digits), "abc");
    EXPECT_EQ(stringByReplacingCharactersInSet("a1b22c", digits, "#"), "a#b##c");
    EXPECT_EQ(stringByReplacingCharactersInSet("caf\u00e9 \u00e9t\u00e9", set("\u00e9"), "e"), "cafe ete");
    EXPECT_EQ(stringByStrippingGroupingSeparators("1,234,567.89", ","), "1234567.89");
    EXPECT_EQ(stringByStrippingGroupingSeparators("1\u202f234", "\u202f"), "1234");
    EXPECT_EQ(stringByStrippingGroupingSeparators("1,234", ""), "1,234");
    EXPECT_EQ(stringByStrippingCharactersNotInSet("(555) 123-4567", digits), "5551234567");
    EXPECT_EQ(stringByStrippingCharactersNotInSet("a\U0001F600b", set("ab\U0001F600")), "ab");
    EXPECT_EQ(stringByTrimmingLeadingCharactersInSet("0042", set("0")), "42");
    EXPECT_EQ(stringByTrimmingLeadingCharactersInSet("000", set("0")), "");
    EXPECT_EQ(stringByTrimmingLeadingWhitespaceAndNewlineCharacters(" \n\t text \n"), "text \n");
    EXPECT_EQ(stringByTrimmingLeadingWhitespaceAndNewlineCharacters(" \n "), "");
}

TEST(StringExtensionsTest, WhiteSpaceCleaning) {
    struct Case {
        const char* text;
        const char* removedWhiteSpace;
        const char* newlinesReplaced;
        const char* extraneous;
        const char* extraneousAndNewlines;
    };
    const Case cases[] = {
        {"a  b", "ab", "a  b", "a b", "a b"},
        {"  lead and  trail  ", "leadandtrail", "  lead and  trail  ", "lead and trail", "lead and trail"},
        {"\nline one\nline  two\n", "lineonelinetwo", " line one line  two ", "\nline one\nline two\n",
         "line one\nline two"},
        {"tab\there", "tabhere", "tab\there", "tab\there", "tab\there"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringByRemovingWhitespaceCharacters(c.text), c.removedWhiteSpace);
        EXPECT_EQ(stringByReplacingNewlineCharacters(c.text), c.newlinesReplaced);
        EXPECT_EQ(stringByRemovingExtraneousWhitespace(c.text), c.extraneous);
        EXPECT_EQ(stringByRemovingExtraneousWhitespaceIncludingNewlines(c.text, true),
                  c.extraneousAndNewlines);
    }
}

TEST(StringExtensionsTest, FirstComponentAndFileNames) {
    EXPECT_EQ(stringByRemovingFirstComponentWithSeparator("realm:123:extra", ":"), "123:extra");
    EXPECT_EQ(stringByRemovingFirstComponentWithSeparator("realm::x", "::"), "x");
    EXPECT_EQ(stringByRemovingFirstComponentWithSeparator("realm", ":"), "realm");
    EXPECT_EQ(stringByRemovingFirstComponentWithSeparator("realm:1", ""), "realm:1");
    EXPECT_EQ(stringByRemovingFirstComponentWithSeparator("realm:1", std::nullopt), "realm:1");

    EXPECT_EQ(filenameString("Profit & Loss: 2014/05"), "Profit__Loss_201405");
    EXPECT_EQ(filenameString("Caf\u00e9 e\u0301t\u00e9 \u0661\u0662"),
              "Caf\u00e9_e\u0301t\u00e9_\u0661\u0662");
    EXPECT_EQ(filenameString("a\tb\nc"), "a\tbc");
}

TEST(StringExtensionsTest, InPlaceRemovalAndReplacement) {
    const CharacterSet digits = set("0123456789");
    std::string text = "a1b22c3";
    removeCharactersInSet(text, digits);
    EXPECT_EQ(text, "abc");

    text = "1a2b3";
    removeCharactersInSet(text, digits, {2, 1});  // starts at the given match, so the leading 1 stays
    EXPECT_EQ(text, "1ab");

    // Characters of the set inside the replacement are left alone.
    text = "a-b-c";
    replaceCharactersInSet(text, set("-"), "--");
    EXPECT_EQ(text, "a--b--c");
    text = "x1y";
    replaceCharactersInSet(text, digits, "12");
    EXPECT_EQ(text, "x12y");

    text = "a-b";
    replaceCharactersInSet(text, set("-"), "+", {1, 0});
    EXPECT_EQ(text, "a-b");
    replaceCharactersInSet(text, std::nullopt, "+", {1, 1});
    EXPECT_EQ(text, "a-b");

    ::testing::internal::CaptureStderr();
    replaceCharactersInSet(text, std::nullopt, "+");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "NIL ERROR: NSString+ZKPExtensions: replaceCharactersInSet:NIL withString:+)\n");
    EXPECT_EQ(text, "a-b");

    EXPECT_THROW(removeCharactersInSet(text, digits, {2, 5}), base::InternalInconsistency);
}
