/*
 * Tests the SQL functions that the cache adds to SQLite by calling them from SELECT statements on
 * an open manager. Most checks pass through scalar(), which returns the first value of a query,
 * and the decimal sums through sumOf(), which first refills a table made by the test. SQLite
 * registers functions and tokenizers for one connection at a time, so the last two tests also run
 * them inside a background operation, where the manager uses its other connection.
 */
#include "data_provider/ZKPCacheSQLFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CacheTestSupport.h"
#include "base/Locale.h"
#include "base/Operation.h"
#include "base/Strings.h"
#include "error_handling/ZKPError.h"

namespace {

using cachetest::DBManagerTest;

class CacheSQLFunctionsTest : public DBManagerTest {
protected:
    void SetUp() override {
        DBManagerTest::SetUp();
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(manager->openDB(&error));
    }
    // The first column of the first row, on the main connection.
    base::Value scalar(std::string_view sql, std::vector<base::Value> args = {}) {
        // A query without a row and a row holding NULL both come back as a null value. A test that
        // must tell them apart steps the result set itself, as the one with 'NaN' does.
        auto rs = manager->executeSQLQuery(sql, std::move(args));
        EXPECT_TRUE(rs) << sql;
        if (!rs || !rs->next()) return {};
        return rs->objectForColumnIndex(0);
    }
    base::Value sumOf(const std::vector<base::Value>& amounts) {
        // The test must have created the amounts table already. Emptying it lets the cases of one
        // test share it.
        EXPECT_TRUE(manager->executeSQLUpdate("DELETE FROM amounts"));
        for (const auto& amount : amounts) EXPECT_TRUE(manager->executeSQLUpdate("INSERT INTO amounts VALUES (?)", {amount}));
        return scalar("SELECT DECIMALSUM(v) FROM amounts");
    }
};

// The needle is the first argument and the text searched the second. An empty needle is not found
// in any of the texts here, and a NULL text reads as 0.
TEST_F(CacheSQLFunctionsTest, CocoaContainsIgnoresCaseAndDiacritics) {
    struct Case {
        base::Value needle, haystack;
        std::int64_t expected;
    } cases[] = {
        {base::Value("CAFÉ"), base::Value("le café noir"), 1},
        {base::Value("cafe"), base::Value("LE CAFÉ"), 1},
        {base::Value("thé"), base::Value("le café"), 0},
        {base::Value(""), base::Value("x"), 0},
        {base::Value("x"), base::Value(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar("SELECT COCOACONTAINS(?, ?)", {c.needle, c.haystack}).integerValue(), c.expected)
            << c.needle.stringValue() << " in " << c.haystack.stringValue();
}

// A match must begin where a word begins: "ohn" is not found in "John". An apostrophe, an
// ampersand or a hyphen starts a new word, so "Smith" is found in "O'Smith" and "42" in
// "Suite-42b". The plain form respects case and accents; the _CD form ignores both, so "Eme" finds
// "Émeline" only there.
TEST_F(CacheSQLFunctionsTest, WordPrefixLikeAndItsCaseAndDiacriticFreeForm) {
    struct Case {
        const char* prefix;
        const char* text;
        int exact, folded;
    } cases[] = {
        {"Smi", "John Smith", 1, 1},
        {"smi", "John Smith", 0, 1},
        {"ohn", "John Smith", 0, 0},
        {"Jo", "John Smith", 1, 1},
        {"smith", "O'Smith & Sons", 0, 1},
        {"Smith", "O'Smith & Sons", 1, 1},
        {"sons", "O'Smith&Sons", 0, 1},
        {"42", "Suite-42b", 1, 1},
        {"Eme", "Émeline", 0, 1},
        {"Éme", "Émeline", 1, 1},
        {"ém", "M. Émile", 0, 1},
        {"", "anything", 0, 0},
        {"a", "", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scalar("SELECT WORDPREFIXLIKE(?, ?)", {base::Value(c.prefix), base::Value(c.text)}).integerValue(),
                  c.exact)
            << c.prefix << " / " << c.text;
        EXPECT_EQ(scalar("SELECT WORDPREFIXLIKE_CD(?, ?)", {base::Value(c.prefix), base::Value(c.text)}).integerValue(),
                  c.folded)
            << c.prefix << " / " << c.text;
    }
    // The locale's own lower case: a dotted capital I is a plain i in Turkish.
    EXPECT_TRUE(base::hasWordWithPrefix("İstanbul", "is", true, true, "tr_TR"));
}

TEST_F(CacheSQLFunctionsTest, BitwiseOr) {
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE flags (v)"));
    // Without rows the aggregate reads as 0. The NULL row added below sets no bit, so 1 and 4 give
    // 5.
    EXPECT_EQ(scalar("SELECT BITWISE_OR(v) FROM flags").integerValue(), 0);
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO flags VALUES (1), (4), (NULL)"));
    EXPECT_EQ(scalar("SELECT BITWISE_OR(v) FROM flags").integerValue(), 5);
}

// A tie goes to the even cent: 0.105 + 0.01 = 0.115 becomes 0.12, and 0.125 becomes 0.12 as well.
// Rounding to six places comes first for each amount: 0.0049996 counts as 0.005, which alone is a
// tie and gives 0.00, while one millionth more gives 0.01. NULL adds nothing, so 12.345 and 1 make
// 13.345 and then 13.34.
TEST_F(CacheSQLFunctionsTest, DecimalSumIsExactAtSixPlacesAndRoundsHalfToEvenAtTwo) {
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE amounts (v)"));
    EXPECT_EQ(scalar("SELECT DECIMALSUM(v) FROM amounts").doubleValue(), 0.0);
    struct Case {
        std::vector<base::Value> amounts;
        double expected;
    } cases[] = {
        {{base::Value(-10.25), base::Value(3.1)}, -7.15},
        {{base::Value(0.1), base::Value(0.1), base::Value(0.1)}, 0.3},
        {{base::Value(0.0), base::Value(0.0)}, 0.0},
        {{base::Value(0.105), base::Value(0.01)}, 0.12},
        {{base::Value(0.125)}, 0.12},
        // Each amount counts at six places: 0.0000004 adds nothing, 0.0000005 a millionth.
        {{base::Value(0.0049996), base::Value(0.0000004)}, 0.0},
        {{base::Value(0.0049996), base::Value(0.0000005)}, 0.01},
        {{base::Value(0.0049995), base::Value(0.0000005), base::Value(0.0000005)}, 0.01},
        {{base::Value("12.345"), base::Value(), base::Value(1)}, 13.34},
    };
    for (const auto& c : cases) {
        const auto sum = sumOf(c.amounts);
        EXPECT_EQ(sum.type(), base::Value::Type::Double);
        // The comparison is exact: three times 0.1 must give the double 0.3, where adding doubles
        // would give 0.30000000000000004.
        EXPECT_EQ(sum.doubleValue(), c.expected) << c.amounts.size() << " amounts";
    }
}

// Amounts as the cache stores them count exactly: texts and blobs of decimal text by their digits, a real of
// more than a million by its 15 significant digits. A total that a real would round is answered as text.
TEST_F(CacheSQLFunctionsTest, DecimalSumReadsEveryStoredFormExactly) {
    // The column has no declared type, so SQLite converts nothing and texts, blobs and reals reach
    // the function as they were bound.
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE amounts (v)"));
    struct Case {
        std::vector<base::Value> amounts;
        base::Value expected;
    } cases[] = {
        {{base::Value(9999999999999.99), base::Value(9999999999999.99)}, base::Value("19999999999999.98")},
        {{base::Value("98765432109876.54"), base::Value(base::Data::fromString("0.01"))}, base::Value("98765432109876.55")},
        {{base::Value(base::Data::fromString("-123456789012345678.905"))}, base::Value("-123456789012345678.9")},
        {{base::Value(1234567.891), base::Value("0.009")}, base::Value(1234567.9)},
    };
    // Comparing whole values checks the type along with the number. Twice 9999999999999.99 needs
    // 16 digits and is expected as text, while 1234567.891 + 0.009 = 1234567.9 fits a real. The
    // text form drops a trailing zero: -123456789012345678.905 rounds to .90 and is written with
    // .9.
    for (const auto& c : cases) EXPECT_EQ(sumOf(c.amounts), c.expected) << c.expected.stringValue();
    // A text that is not a number fails the whole sum: the query is accepted, but its first step
    // yields no row.
    EXPECT_TRUE(manager->executeSQLUpdate("INSERT INTO amounts VALUES ('NaN')"));
    auto rs = manager->executeSQLQuery("SELECT DECIMALSUM(v) FROM amounts");
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->next());
}

TEST_F(CacheSQLFunctionsTest, TheFunctionsAreOnTheBackgroundConnectionToo) {
    const auto answer = manager->executeSyncOnBackgroundQueue([&](base::Operation&) {
        auto rs = manager->executeSQLQuery("SELECT COCOACONTAINS('a', 'A') + WORDPREFIXLIKE_CD('b', 'a B') + "
                                           "(SELECT BITWISE_OR(x) FROM (SELECT 4 AS x)) + "
                                           "(SELECT DECIMALSUM(x) FROM (SELECT 0.5 AS x))");
        return rs && rs->next() ? rs->objectForColumnIndex(0) : base::Value();
    });
    // The four terms are 1, 1, 4 and 0.5. Each is nonzero, so a function that returned 0 would
    // show in the total.
    EXPECT_EQ(answer.doubleValue(), 6.5);
}

TEST_F(CacheSQLFunctionsTest, TheCharacterTokenizerServesBothConnectionsAndTokenizersCannotBeRegisteredBySQL) {
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE VIRTUAL TABLE names_fts USING fts4(name, tokenize=character)"));
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO names_fts (docid, name) VALUES (7, 'Zoë Baker')"));
    // The lower-case prefix has to find "Baker", so the tokenizer must split at the space and
    // ignore case. A match gives docid 7, which cannot be confused with the 0 of a query without
    // rows.
    const char* match = "SELECT docid FROM names_fts WHERE names_fts MATCH 'ba*'";
    // A pointer written in SQL text is refused (SQLite takes one only from a bound parameter, which only
    // code supplies).
    const char* registration = "SELECT fts3_tokenizer('x', X'0101010101010101')";
    const std::vector<base::Value> address;
    EXPECT_EQ(manager->intForSQLQuery(match), 7);
    {
        auto registered = manager->executeSQLQuery(registration, address);
        // The refusal may come when the statement is prepared or when it is first stepped; either
        // one passes.
        EXPECT_TRUE(!registered || !registered->next());
    }
    const auto background = manager->executeSyncOnBackgroundQueue([&](base::Operation&) {
        auto registered = manager->executeSQLQuery(registration, address);
        const bool refused = !registered || !registered->next();
        // Both checks are folded into one boolean because the operation hands back a single value.
        return base::Value(manager->intForSQLQuery(match) == 7 && refused);
    });
    EXPECT_TRUE(background.boolValue());
}

}  // namespace
