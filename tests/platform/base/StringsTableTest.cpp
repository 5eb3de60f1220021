/*
 * Feeds text tables of keys and values to StringsTable::parse and checks the resulting dictionary
 * or the error. One table is sent through four encodings, with utf16() building the two 16-bit
 * forms, and expectTable() demands the same content from each. Damaged tables must fail with a
 * domain, a line number in the user info and a message that names the same line.
 */
#include "base/StringsTable.h"

#include <gtest/gtest.h>

namespace {

const char* const kTable =
    "/* Sign-in window */\n"
    "\"SIGN_IN\" = \"Sign In\";\n"
    "// a line comment \"x\" = \"y\";\n"
    "\"QUOTE\" = \"Say \\\"hi\\\"\\n\\tnow \\\\ done\";\n"
    "PLAIN_KEY = \"unquoted key\";\n"
    "\"EURO\" = \"\\U20AC \\u00e9\";\n"
    "\"SMILE\" = \"\\UD83D\\UDE00\";\n"
    "\"SAME\";\n"
    "\"MULTI\"\n   =\n  /* inner */ \"two\nlines\";\n"
    "\"Gr\xC3\xBC\xC3\x9F\" = \"caf\xC3\xA9\";\n"
    "\"SIGN_IN\" = \"Sign in again\";\n";

base::Data utf16(std::string_view utf8, bool bigEndian) {
    // Enough for the test table: decode UTF-8 to code points and write UTF-16 units after a BOM.
    std::vector<std::uint8_t> out = bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
    auto put = [&](std::uint32_t u) {
        // The order of the two bytes must match the BOM written above, as the BOM is what tells
        // the parser how to read the units.
        if (bigEndian) { out.push_back(u >> 8); out.push_back(u & 0xFF); }
        else { out.push_back(u & 0xFF); out.push_back(u >> 8); }
    };
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp;
        // The lead byte alone decides the length and the continuation bytes are not checked, so
        // the input has to be well-formed UTF-8. For C3 A9 the length is 2, the lead gives 3, and
        // (3 << 6) | 0x29 is 0xE9, which is é.
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            // Code points above U+FFFF become a surrogate pair. For U+1F600 the rest is 0xF600, so
            // the units are 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return base::Data(std::move(out));
}

void expectTable(const base::Dictionary& t) {
    EXPECT_EQ(t.size(), 8u);
    // The repeated key keeps the position of its first entry although its value comes from the
    // last one.
    EXPECT_EQ(t.keys().front(), "SIGN_IN");
    EXPECT_EQ(t["SIGN_IN"], base::Value("Sign in again"));  // the later entry wins, in place
    EXPECT_EQ(t["QUOTE"], base::Value("Say \"hi\"\n\tnow \\ done"));
    EXPECT_EQ(t["PLAIN_KEY"], base::Value("unquoted key"));
    EXPECT_EQ(t["EURO"], base::Value("\xE2\x82\xAC \xC3\xA9"));
    EXPECT_EQ(t["SMILE"], base::Value("\xF0\x9F\x98\x80"));
    // An entry of a key alone stands for itself: the key is its own value.
    EXPECT_EQ(t["SAME"], base::Value("SAME"));
    EXPECT_EQ(t["MULTI"], base::Value("two\nlines"));
    EXPECT_EQ(t["Gr\xC3\xBC\xC3\x9F"], base::Value("caf\xC3\xA9"));
    // The pair "x" = "y" stands inside a line comment, so finding it would mean that comments are
    // parsed.
    EXPECT_FALSE(t.contains("x"));
}

TEST(StringsTableTest, ReadsEveryEncoding) {
    struct Row {
        const char* name;
        base::Data data;
    };
    const Row rows[] = {
        {"UTF-8", base::Data::fromString(kTable)},
        {"UTF-8 with BOM", base::Data::fromString(std::string("\xEF\xBB\xBF") + kTable)},
        {"UTF-16LE", utf16(kTable, false)},
        {"UTF-16BE", utf16(kTable, true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto t = base::StringsTable::parse(row.data);
        // The fatal assertion leaves the test on failure, so the table below is not dereferenced
        // without a value.
        ASSERT_TRUE(t.has_value()) << t.error().description();
        expectTable(*t);
    }
}

TEST(StringsTableTest, EmptyAndCommentOnlyTablesAreEmpty) {
    for (const char* text : {"", "  \n\n", "/* nothing */\n// here\n"}) {
        auto t = base::StringsTable::parse(base::Data::fromString(text));
        ASSERT_TRUE(t.has_value());
        EXPECT_TRUE(t->empty());
    }
}

TEST(StringsTableTest, DamagedTableNamesTheLine) {
    struct Row {
        const char* name;
        base::Data data;
        int line;
        const char* description;
    };
    const Row rows[] = {
        {"missing semicolon", base::Data::fromString("\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";\n"), 3,
         "Missing ';' at line 3."},
        {"unterminated string", base::Data::fromString("\"a\" = \"b\";\n\n\"c\" = \"d;\n"), 3,
         "Unterminated string starting at line 3."},
        {"unterminated comment", base::Data::fromString("\"a\" = \"b\";\n/* open\n\n"), 2,
         "Unterminated comment starting at line 2."},
        {"stray character", base::Data::fromString("\"a\" = \"b\";\n\"c\" # \"d\";\n"), 2,
         "Unexpected character \u2018#\u2019 at line 2."},
        {"missing value", base::Data::fromString("\"a\" = ;"), 1, "Unexpected character \u2018;\u2019 at line 1."},
        {"end after key", base::Data::fromString("\"a\"\n"), 2, "Missing ';' at line 2."},
        {"bad UTF-8", base::Data::fromString("\"a\" = \"b\";\n\"c\" = \"\xC3(\";\n"), 2, "Damaged UTF-8 text at line 2."},
        {"odd UTF-16", base::Data(std::vector<std::uint8_t>{0xFF, 0xFE, 'a', 0, 'b'}), 1,
         "Damaged UTF-16 text (odd number of bytes) at line 1."},
        {"lone surrogate", base::Data(std::vector<std::uint8_t>{0xFF, 0xFE, '\n', 0, 0x00, 0xD8, 'a', 0}), 2,
         "Damaged UTF-16 text (unpaired surrogate) at line 2."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto t = base::StringsTable::parse(row.data);
        ASSERT_FALSE(t.has_value());
        EXPECT_EQ(t.error().domain(), base::kStringsTableErrorDomain);
        EXPECT_EQ(t.error().userInfo()[base::kStringsTableLineKey], base::Value(row.line));
        EXPECT_EQ(t.error().localizedDescription(), row.description);
    }
}

}  // namespace
