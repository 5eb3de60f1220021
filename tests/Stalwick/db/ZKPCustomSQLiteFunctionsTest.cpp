/*
 * Checks the SQL functions, the collation and the full-text tokenizer that the library adds to an
 * SQLite connection, mostly by running SQL on a fixture database and comparing the rows. Values go
 * in as bound parameters, so a case controls whether a function sees an integer, a real, a text or
 * a blob. Failures inside a function surface on the first step of the result set, not when the
 * query is made, which is why the error tests expect a valid result set first. Hierarchies and id
 * sets can't travel through SQL, so they are registered and passed as integer handles.
 */
#include "db/ZKPCustomSQLiteFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DBTestSupport.h"
#include "base/Strings.h"
#include "db/ZKPSQLObjectRegistry.h"
#include "db/ZKPUnicodeFold.h"
#include "../utilities/LogCapture.h"

namespace {

using dbtest::DatabaseTest;

using SumTest = DatabaseTest;

// One sum: the rows to insert, in order, and the exact text the total must have. The name only
// labels a failed expectation.
struct SumCase {
    const char* name;
    std::vector<base::Value> values;
    const char* expected;
};

TEST_F(SumTest, SumsExactDecimalsWithEveryFractionDigit) {
    const SumCase cases[] = {
        {"texts", {base::Value("0.10"), base::Value("0.20"), base::Value("0.30")}, "0.6"},
        {"text whole and negative", {base::Value("10"), base::Value("-0.5")}, "9.5"},
        {"negative below one", {base::Value("-0.5"), base::Value("0.25")}, "-0.25"},
        {"reals", {base::Value(0.1), base::Value(0.1), base::Value(0.1)}, "0.3"},
        {"seventh digit kept", {base::Value("1.1234567")}, "1.1234567"},
        {"scale 7 amounts", {base::Value("0.0000001"), base::Value("0.0000001"), base::Value("2.5000001")}, "2.5000003"},
        {"integer and text", {base::Value(5), base::Value("-7.25")}, "-2.25"},
        {"no rows", {}, "0"},
        {"only nulls", {base::Value(), base::Value()}, "0"},
        {"blobs of decimal text", {base::Value(base::Data::fromString("12")), base::Value("1.5")}, "13.5"},
        {"wide blobs", {base::Value(base::Data::fromString("98765432109876.54")), base::Value(base::Data::fromString("0.46"))},
         "98765432109877"},
        // The double SQLite makes of the text 0.1718861 counts by its 15 digits, not its 17.
        {"real of a 15-digit text", {base::Value(0.17188609999999999)}, "0.1718861"},
        {"blanks and signs", {base::Value(" +2.50 "), base::Value("1e2"), base::Value("-.5")}, "102"},
        {"cancels to zero", {base::Value("19.99"), base::Value("-19.99")}, "0"},
        {"38 digits", {base::Value("1234567890123456789012345678901.1234560"), base::Value("0.0000001")},
         "1234567890123456789012345678901.1234561"},
        {"long trailing zeros", {base::Value("1." + std::string(300, '0'))}, "1"},
    };
    for (const auto& c : cases) {
        // The cases share one database, so the table is rebuilt for each; otherwise the rows of an
        // earlier case would be added to the next total.
        ASSERT_TRUE(db.executeUpdate("DROP TABLE IF EXISTS amounts"));
        // The column has no declared type, so SQLite stores each value in the class it was bound
        // with. A NUMERIC column would turn "0.10" into a real before the sum saw it.
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE amounts (x)"));
        for (const auto& v : c.values) ASSERT_TRUE(db.executeUpdate("INSERT INTO amounts VALUES (?)", {v}));
        // An aggregate without GROUP BY returns one row even from an empty table, so the case
        // without rows still has a "0" to read.
        auto rs = db.executeQuery("SELECT ZKP_financial_sum(x), typeof(ZKP_financial_sum(x)) FROM amounts");
        ASSERT_TRUE(rs && rs->next()) << c.name;
        EXPECT_EQ(rs->stringForColumnIndex(0), c.expected) << c.name;
        EXPECT_EQ(rs->stringForColumnIndex(1), "text") << c.name;
    }
}

// The rows of both keys are inserted alternately, so a total that leaked from one group into the
// other would show. Group a is 1.05 + 0.95 = 2.00, printed as "2"; group b is 2 plus an ignored
// NULL.
TEST_F(SumTest, GroupsSumSeparately) {
    ASSERT_TRUE(db.executeBatchStatements(
        "CREATE TABLE lines (k, x); INSERT INTO lines VALUES ('a', '1.05'), ('b', '2'), ('a', '0.95'), ('b', NULL);"));
    auto rs = db.executeQuery("SELECT k, ZKP_financial_sum(x) FROM lines GROUP BY k ORDER BY k");
    ASSERT_TRUE(rs);
    std::vector<std::string> rows;
    while (rs->next()) rows.push_back(*rs->stringForColumnIndex(0) + "=" + *rs->stringForColumnIndex(1));
    EXPECT_EQ(rows, (std::vector<std::string>{"a=2", "b=2"}));
}

// A blob is read as decimal text, so its bytes must form a whole number: "12x" may not count as
// 12. The good row '1' comes first, which shows that a sum already begun is given up and not
// returned in part.
TEST_F(SumTest, ABlobThatIsNoDecimalIsAnError) {
    db.setLogsErrors(false);
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE amounts (x)"));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO amounts VALUES ('1'), (?)", {base::Value(base::Data::fromString("12x"))}));
    auto rs = db.executeQuery("SELECT ZKP_financial_sum(x) FROM amounts");
    // Making the query succeeds because no row has been read yet; the error arises in the next()
    // below and is then kept in lastError().
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->next());
    ASSERT_TRUE(rs->lastError());
    EXPECT_TRUE(rs->lastError()->localizedDescription().starts_with("ZKP_financial_sum: "));
}

// A row whose amount is no decimal number drops out of a result with a log line naming it; NULL, numbers
// and decimal texts or blobs stay.
TEST_F(DatabaseTest, IsDecimalKeepsSoundAmountsAndLogsTheOthers) {
    // The rows are named r1 to r9 in the order of this table, and the log checks below rely on
    // that: r5 is the sound blob, r6 is "NaN" and r9 is the blob of control bytes. Inserting a
    // case in the middle shifts those names.
    struct Case {
        base::Value amount;
        std::int64_t expected;
    } cases[] = {
        {base::Value(), 1},
        {base::Value(12), 1},
        {base::Value(-0.07), 1},
        {base::Value("98765432109876.54"), 1},
        {base::Value(base::Data::fromString("98765432109876.54")), 1},
        {base::Value("NaN"), 0},
        {base::Value("Infinity"), 0},
        {base::Value(""), 0},
        {base::Value(base::Data::fromString("\x01\x02")), 0},
    };
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE amounts (id, x)"));
    int n = 0;
    for (const auto& c : cases)
        ASSERT_TRUE(db.executeUpdate("INSERT INTO amounts VALUES (?, ?)", {base::Value("r" + std::to_string(++n)), c.amount}));
    // The capture has to exist before the rows are stepped, since the function logs while it is
    // evaluated for each row.
    zktest::LogCapture log;
    std::vector<base::Value> kept;
    auto rs = db.executeQuery("SELECT ZKP_is_decimal(x, 'amount', id) FROM amounts ORDER BY rowid");
    ASSERT_TRUE(rs);
    while (rs->next()) kept.push_back(rs->objectForColumnIndex(0));
    // Stops the test on a wrong row count, because the loop below uses the same index for kept and
    // for cases.
    ASSERT_EQ(kept.size(), std::size(cases));
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], base::Value(cases[i].expected)) << i;
    const std::string text = log.text();
    EXPECT_NE(text.find("Leaving out amount r6: a text value is not a decimal number"), std::string::npos) << text;
    EXPECT_NE(text.find("Leaving out amount r9:"), std::string::npos) << text;
    EXPECT_EQ(text.find("amount r5"), std::string::npos) << text;
    // With the value alone, without a label and an id, the function still answers 0 and the log
    // line speaks of "a row". The log is read again here because the text taken above is an
    // earlier snapshot.
    EXPECT_EQ(scalar("SELECT ZKP_is_decimal('x')"), base::Value(0));
    EXPECT_NE(log.text().find("Leaving out a row: a text value is not a decimal number"), std::string::npos);
}

// Decimal texts order by value (not by their characters), before any other text.
TEST_F(DatabaseTest, TheDecimalCollationOrdersTextsByValue) {
    // The two values near 110000000000000 need more than 15 digits to tell apart. Rounded to 15,
    // 109999999999999.89 would equal 110000000000000, and the rowid tie-break would then put it
    // first, the reverse of the expected order.
    ASSERT_TRUE(db.executeBatchStatements(
        "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('9'), ('10'), ('-2.5'), ('abc'), ('109999999999999.89'), "
        "('99999999999999.99'), ('-10'), ('0'), ('0.00'), ('1e2'), ('-0.001'), ('110000000000000');"));
    std::vector<std::string> order;
    // The order is descending, so "abc", which sorts after the decimals, comes first. '0' and
    // '0.00' compare equal, and rowid keeps them in their order of insertion, which makes the
    // result repeatable.
    auto rs = db.executeQuery("SELECT v FROM t ORDER BY v COLLATE ZKP_decimal DESC, rowid");
    ASSERT_TRUE(rs);
    while (rs->next()) order.push_back(*rs->stringForColumnIndex(0));
    EXPECT_EQ(order, (std::vector<std::string>{"abc", "110000000000000", "109999999999999.89", "99999999999999.99",
                                               "1e2", "10", "9", "0", "0.00", "-0.001", "-2.5", "-10"}));
}

// A negated decimal text or blob comes back as text with its digits intact. The smallest 64-bit
// integer has no positive counterpart in 64 bits, so its result is the text "9223372036854775808"
// and not an overflowed integer. NULL and a text that is no number pass through unchanged.
TEST_F(DatabaseTest, NegatedTurnsTheSignExactly) {
    struct Case {
        base::Value amount;
        base::Value expected;
    } cases[] = {
        {base::Value(5), base::Value(-5)},
        {base::Value(-2.5), base::Value(2.5)},
        {base::Value("98765432109876.54"), base::Value("-98765432109876.54")},
        {base::Value(base::Data::fromString("-123456789012345678.9")), base::Value("123456789012345678.9")},
        {base::Value(std::numeric_limits<std::int64_t>::min()), base::Value("9223372036854775808")},
        {base::Value(), base::Value()},
        {base::Value("NaN"), base::Value("NaN")},
    };
    for (const auto& c : cases) EXPECT_EQ(scalar("SELECT ZKP_negated(?)", {c.amount}), c.expected) << c.amount.stringValue();
}

TEST_F(SumTest, TextThatIsNoDecimalIsAnError) {
    // Unlike NULL, an empty or blank text is an error and not a zero. A number must also be
    // complete: "12abc" has a usable start and "1e" an exponent without digits, and neither is
    // accepted. The last entry is well formed but very large; together with the row '1' its sum
    // must also end in an error.
    const char* bad[] = {"abc", "12abc", "", " ", "1.2.3", "-", "1e", "0x10", "99999999999999999999999999999999999999"};
    db.setLogsErrors(false);
    for (const char* text : bad) {
        ASSERT_TRUE(db.executeUpdate("DROP TABLE IF EXISTS amounts"));
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE amounts (x)"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO amounts VALUES ('1'), (?)", {base::Value(text)}));
        auto rs = db.executeQuery("SELECT ZKP_financial_sum(x) FROM amounts");
        ASSERT_TRUE(rs);
        EXPECT_FALSE(rs->next()) << text;
        ASSERT_TRUE(rs->lastError()) << text;
        EXPECT_TRUE(rs->lastError()->localizedDescription().starts_with("ZKP_financial_sum: ")) << text;
    }
}

// Folding works on single characters: a sigma at the end of a word becomes σ, not the final form
// ς, and ß stays one letter. Values that aren't text keep their type, so 42 stays an integer and
// NULL stays NULL. Malformed UTF-8 doesn't fail: a stray byte becomes the character of that
// number, and a cut-off sequence becomes U+FFFD.
TEST_F(DatabaseTest, FoldsCaseAndDiacriticsAsTheUnicode61Tokenizer) {
    struct Case {
        base::Value input;
        base::Value expected;
    } cases[] = {
        {base::Value("Crème Brûlée"), base::Value("creme brulee")},
        {base::Value("ÉCOLE Straße ΣΑΣ"), base::Value("ecole straße σασ")},
        {base::Value(""), base::Value("")},
        {base::Value(42), base::Value(42)},
        {base::Value(), base::Value()},
        {base::Value(std::string("\x80")), base::Value(std::string("\xC2\x80"))},  // a stray continuation byte
        {base::Value(std::string("A\xC3")), base::Value(std::string("a\xEF\xBF\xBD"))},  // a cut-off character
        {base::Value(std::string("\xF0\x90\x90\x80")), base::Value(std::string("\xF0\x90\x90\xA8"))},  // U+10400
    };
    for (const auto& c : cases) {
        const base::Value folded = scalar("SELECT ZKP_cdc_insensitive_fold(?)", {c.input});
        EXPECT_EQ(folded, c.expected) << c.input.stringValue();
    }
}

// Every letter, digit and mark of the first two planes, folded by the function and tokenised by SQLite's
// own unicode61 tokenizer through its SQL interface, gives the same text.
TEST_F(DatabaseTest, FoldEqualsTheTokenizerForEveryCharacter) {
    // The comparison means nothing if the folding isn't available, so the test stops here in that
    // case.
    ASSERT_TRUE(ZKPUnicodeFold::available());
    ASSERT_TRUE(db.executeUpdate("CREATE VIRTUAL TABLE tok USING fts3tokenize(unicode61, 'remove_diacritics=1')"));
    std::string text;
    std::map<int, std::pair<char32_t, int>> starts;  // offset of "a" -> character, offset after it
    // Builds one long text of entries "a" + character + space. The first, U+0080, takes two bytes,
    // so it starts at 0 and ends at 3, and the next entry starts at 4. These byte offsets lead
    // from a token back to its character.
    for (char32_t c = 0x80; c < 0x20000; ++c) {
        // Surrogates have no valid UTF-8 form, and U+FFFE and U+FFFF are noncharacters, so none of
        // them goes into the text.
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) continue;
        const int start = static_cast<int>(text.size());
        text.push_back('a');
        base::appendUtf8(text, c);
        starts[start] = {c, static_cast<int>(text.size())};
        text.push_back(' ');
    }
    // The tokenizer table takes its text from the condition on input and returns one row per
    // token. "end" is quoted because END is an SQL keyword.
    auto rs = db.executeQuery("SELECT token, start, \"end\" FROM tok WHERE input = ?", {base::Value(text)});
    ASSERT_TRUE(rs);
    int compared = 0, differing = 0;
    while (rs->next()) {
        auto found = starts.find(rs->intForColumnIndex(1));
        // A token counts only if it spans its whole entry. When the character is a separator, the
        // token is the bare "a" and ends one byte after its start, before the recorded end, so
        // there is no folding to compare.
        if (found == starts.end() || found->second.second != rs->intForColumnIndex(2)) continue;
        std::string one = "a";
        base::appendUtf8(one, found->second.first);
        std::string folded;
        ZKPUnicodeFold::fold(one, folded);
        ++compared;
        // Counts every difference but reports just the first four, so that a broad mismatch
        // doesn't flood the output; the total is checked after the loop.
        if (folded != *rs->stringForColumnIndex(0) && ++differing < 5)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(found->second.first);
    }
    EXPECT_EQ(differing, 0);
    // Guards against an empty success: if the offsets stopped matching, every token would be
    // skipped and no difference could be found.
    EXPECT_GT(compared, 100000);
}

TEST_F(DatabaseTest, GeoLocationDistanceInMiles) {
    const base::Value same = scalar("SELECT ZKP_geo_location_distance(?, ?, ?, ?)",
                                    {base::Value(37.5), base::Value(-122.25), base::Value(37.5), base::Value(-122.25)});
    // Rounding can push the formula for two equal points out of its domain. SQLite turns a NaN
    // result into NULL, so both NULL and a distance near zero are accepted.
    EXPECT_TRUE(same.isNull() || std::abs(same.doubleValue()) < 1e-3);
    // Only the first coordinate of the pair changes, which fixes the argument order as latitude,
    // then longitude. One degree of longitude at latitude 20 would be about 64.9 miles instead of
    // 69.09.
    const double degree = scalar("SELECT ZKP_geo_location_distance(10, 20, 11, 20)").doubleValue();
    EXPECT_NEAR(degree, 69.09, 0.01);
    // A NULL coordinate counts as 0, so this is again one degree of latitude, from 0 to 1.
    EXPECT_NEAR(scalar("SELECT ZKP_geo_location_distance(NULL, 0, 1, 0)").doubleValue(), 69.09, 0.01);
}

// With the bounds 0, 5 and 10, bucket 1 takes 0 up to but not including 5, and bucket 2 takes 5 up
// to but not including 10. Everything else falls into bucket 3, values below the first bound
// included, so -1 gives 3. NULL counts as 0 and lands in bucket 1, and the text "7" is read as a
// number.
TEST_F(DatabaseTest, PartitionsIntoThreeBuckets) {
    struct Case {
        base::Value v;
        int bucket;
    } cases[] = {{base::Value(5), 2}, {base::Value(10), 3}, {base::Value(-1), 3}, {base::Value(0), 1},
                 {base::Value(4.999), 1}, {base::Value(), 1}, {base::Value("7"), 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(scalar("SELECT ZKP_partition_value_into_three_buckets(?, 0, 5, 10)", {c.v}).integerValue(), c.bucket)
            << c.v.stringValue();
    }
}

// A hierarchy element of the report engine, as a test plays it.
class Element : public ZKPAdvancedReportHierarchyElement {
public:
    Element(std::string id, std::optional<std::string> parent) : id_(std::move(id)), parent_(std::move(parent)) {}
    std::string elementId() const override { return id_; }
    std::optional<std::string> parentId() const override { return parent_; }
    std::optional<std::string> rootParentId() const override { return root_; }
    void setRootParentId(std::optional<std::string> root) override { root_ = std::move(root); }

private:
    std::string id_;
    std::optional<std::string> parent_;
    // Empty until setRootParentId() is called. The root lookup stores its answer here for the
    // element it started from and returns a stored answer without walking again.
    std::optional<std::string> root_;
};

// Builds a hierarchy from pairs of id and parent id, each element keyed by its own id. Parents
// aren't checked, so a link may name an id that has no element, as the test of a missing parent
// needs.
std::shared_ptr<ZKPHierarchy> hierarchyOf(std::initializer_list<std::pair<std::string, std::optional<std::string>>> links) {
    auto h = std::make_shared<ZKPHierarchy>();
    for (const auto& [id, parent] : links) (*h)[id] = std::make_shared<Element>(id, parent);
    return h;
}

// The answer is the last id the walk reaches, whether or not it has an element: D gives "missing",
// although nothing is stored under that name. An empty parent id ends the walk like an absent one,
// and an unknown starting id is its own root.
TEST(RootParentTest, WalksToTheTopmostAncestorPresent) {
    auto h = hierarchyOf({{"A", "B"}, {"B", "C"}, {"C", std::nullopt}, {"D", "missing"}, {"E", ""}});
    EXPECT_EQ(rootParentFromHierarchy("A", *h), "C");
    EXPECT_EQ(h->at("A")->rootParentId(), "C");
    EXPECT_EQ(h->at("B")->rootParentId(), std::nullopt);  // only the starting element caches
    EXPECT_EQ(rootParentFromHierarchy("D", *h), "missing");
    EXPECT_EQ(rootParentFromHierarchy("C", *h), "C");
    EXPECT_EQ(rootParentFromHierarchy("E", *h), "E");
    EXPECT_EQ(rootParentFromHierarchy("nowhere", *h), "nowhere");
    // "cached" is no id in this hierarchy, so getting it back proves that the stored root is used
    // and the parents aren't walked.
    h->at("A")->setRootParentId("cached");
    EXPECT_EQ(rootParentFromHierarchy("A", *h), "cached");
}

TEST_F(DatabaseTest, RootParentAndSetFunctionsReadObjectsByHandle) {
    // A registration keeps its object reachable under the handle for as long as it lives, so both
    // have to outlast the queries that bind their handles.
    ZKPSQLObjectRegistry::Registration hierarchy(hierarchyOf({{"A", "B"}, {"B", "C"}, {"C", std::nullopt}}));
    ZKPSQLObjectRegistry::Registration ids(
        std::make_shared<const ZKPSQLObjectRegistry::IdSet>(ZKPSQLObjectRegistry::IdSet{"7", "12"}));
    ASSERT_NE(hierarchy.handle(), 0);
    ASSERT_NE(hierarchy.handle(), ids.handle());
    ASSERT_TRUE(db.executeBatchStatements(
        "CREATE TABLE lines (accountRef, customerRef); "
        "INSERT INTO lines VALUES ('A', '7'), ('B', '8'), ('C', '12'), ('Z', NULL), (NULL, '7');"));
    // The two functions treat NULL differently: a NULL account has a NULL root, while a NULL
    // customer is simply not in the set and gives 0. 'Z' has no element and comes back as its own
    // root.
    auto rs = db.executeQuery("SELECT ZKP_get_root_parent(accountRef, ?), ZKP_is_element_in_set(customerRef, ?) "
                              "FROM lines ORDER BY rowid",
                              {base::Value(hierarchy.handle()), base::Value(ids.handle())});
    ASSERT_TRUE(rs);
    std::vector<std::string> rows;
    while (rs->next()) rows.push_back(rs->stringForColumnIndex(0).value_or("NULL") + " " + *rs->stringForColumnIndex(1));
    EXPECT_EQ(rows, (std::vector<std::string>{"C 1", "C 0", "C 1", "Z 0", "NULL 1"}));

    // Handles that name nothing, or an object of the other kind.
    const std::int64_t unknown = ids.handle() + 1000;
    // The handle of the id set is included on purpose: a live handle of the wrong kind must act
    // like an unknown one and give NULL, not be read as a hierarchy.
    for (const std::int64_t handle : {std::int64_t(0), unknown, ids.handle()})
        EXPECT_TRUE(scalar("SELECT ZKP_get_root_parent('A', ?)", {base::Value(handle)}).isNull()) << handle;
    for (const std::int64_t handle : {std::int64_t(0), unknown, hierarchy.handle()})
        EXPECT_EQ(scalar("SELECT ZKP_is_element_in_set('7', ?)", {base::Value(handle)}).integerValue(), 0) << handle;

    // The handle is copied out before the registration is destroyed at the end of the lambda,
    // which leaves a number that once named an object. Looking it up must now find nothing.
    const std::int64_t gone = [] {
        ZKPSQLObjectRegistry::Registration r(std::make_shared<const ZKPSQLObjectRegistry::IdSet>());
        return r.handle();
    }();
    EXPECT_EQ(ZKPSQLObjectRegistry::idSet(gone), nullptr);
}

TEST_F(DatabaseTest, TheCharacterTokenizerMakesEveryCharacterAToken) {
    ASSERT_TRUE(db.executeUpdate("CREATE VIRTUAL TABLE tok USING fts3tokenize(character)"));
    auto rs = db.executeQuery("SELECT token, start, \"end\", position FROM tok WHERE input = ?",
                              {base::Value("Ab é")});
    ASSERT_TRUE(rs);
    std::vector<std::string> tokens;
    // start and end are byte offsets while position counts tokens: é is the fourth character, so
    // its position is 3, but it covers bytes 3 to 5. The space is a token too, and "A" comes out
    // in lower case.
    while (rs->next())
        tokens.push_back(base::format("%@ %d %d %d", *rs->stringForColumnIndex(0), rs->intForColumnIndex(1),
                                      rs->intForColumnIndex(2), rs->intForColumnIndex(3)));
    EXPECT_EQ(tokens, (std::vector<std::string>{"a 0 1 0", "b 1 2 1", "  2 3 2", "é 3 5 3"}));
    const ZKPFtsTokenizerModule* module = nullptr;
    // The module is both returned and stored through the pointer. EXPECT_EQ holds its arguments by
    // reference, so the stored value is compared after the call has set it; the next check rules
    // out two null pointers being equal.
    EXPECT_EQ(get_character_tokenizer_module(&module), module);
    EXPECT_NE(module, nullptr);
}

TEST(CharacterTokenizerTest, NoTextIsAnEmptyTextWhateverTheLength) {
    const ZKPFtsTokenizerModule* module = get_character_tokenizer_module(nullptr);
    ASSERT_NE(module, nullptr);
    ZKPFtsTokenizer* tokenizer = nullptr;
    ASSERT_EQ(module->create(0, nullptr, &tokenizer), SQLITE_OK);
    // A negative length normally means text up to its terminating zero, and 64 claims bytes that
    // don't exist. With a null text neither may lead to a read, so the first next() already
    // reports the end.
    for (int bytes : {-1, 0, 1, 64}) {
        SCOPED_TRACE(bytes);
        ZKPFtsTokenizerCursor* cursor = nullptr;
        ASSERT_EQ(module->open(tokenizer, nullptr, bytes, &cursor), SQLITE_OK);
        const char* token = nullptr;
        int length = 0, start = 0, end = 0, position = 0;
        EXPECT_EQ(module->next(cursor, &token, &length, &start, &end, &position), SQLITE_DONE);
        EXPECT_EQ(module->close(cursor), SQLITE_OK);
    }
    EXPECT_EQ(module->destroy(tokenizer), SQLITE_OK);
}

// Since each character is a token, a phrase matches any run of consecutive characters, even inside
// a word or across a space: "ple p" is found in 'Apple Pie'. Case is ignored for ASCII letters
// only, so "PLE" finds two names while "RÈME" doesn't find 'Crème'.
TEST_F(DatabaseTest, AFullTextPhraseFindsAnyRunOfCharacters) {
    ASSERT_TRUE(db.executeBatchStatements(
        "CREATE VIRTUAL TABLE names USING fts4(name, tokenize=character);"
        "INSERT INTO names (rowid, name) VALUES (1, 'Crème Brûlée'), (2, 'Apple Pie'), (3, 'PINEAPPLE');"));
    struct Case {
        const char* phrase;
        const char* rows;
    } cases[] = {{"\"ple p\"", "2"}, {"\"PLE\"", "2,3"}, {"\"rème b\"", "1"}, {"\"RÈME\"", ""}, {"\"e\"", "1,2,3"}};
    for (const auto& c : cases) {
        // The inner query fixes the order before the ids are joined. Without a match group_concat
        // gives NULL, which is read as an empty string below.
        auto rs = db.executeQuery("SELECT group_concat(rowid) FROM (SELECT rowid FROM names WHERE name MATCH ? "
                                  "ORDER BY rowid)",
                                  {base::Value(c.phrase)});
        ASSERT_TRUE(rs && rs->next());
        EXPECT_EQ(rs->stringForColumnIndex(0).value_or(""), c.rows) << c.phrase;
    }
}

// The two-argument form of fts3_tokenizer registers a tokenizer from a blob that holds its
// address. The statement can be prepared, but its first step has to fail, so the connection setup
// must not enable that form for SQL text.
TEST_F(DatabaseTest, SQLTextCannotRegisterATokenizerByAddress) {
    db.setLogsErrors(false);
    auto rs = db.executeQuery("SELECT fts3_tokenizer('other', x'0102030405060708')");
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->next());
    EXPECT_TRUE(rs->lastError());
}

// Without a connection the first registration fails. The log then names ZKP_financial_sum but not
// ZKP_cdc_insensitive_fold, which shows that the later functions aren't tried after a failure.
TEST(CustomFunctionsRegistrationTest, AFailureIsLoggedAndStopsTheRegistration) {
    zktest::LogCapture log;
    EXPECT_FALSE(ZKPCreateCustomSQLiteFunctions(nullptr));
    const std::string text = log.text();
    EXPECT_NE(text.find("Unable to add custom ZKP_financial_sum function to DB connection"), std::string::npos) << text;
    EXPECT_EQ(text.find("ZKP_cdc_insensitive_fold"), std::string::npos) << text;
}

}  // namespace
