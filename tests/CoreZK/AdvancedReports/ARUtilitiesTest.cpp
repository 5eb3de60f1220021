/*
 * Checks the helpers that turn a user's search text into a full-text query and turn query results
 * into sets and tables of ids. The conversion is tested first as a plain string function, then by
 * running its output against the searched tables through the same id-collecting helper that has
 * its own test further down. Building an id table is tested for order, replacement and rollback,
 * with a stub operation that turns cancelled at a chosen moment. The last test needs no database:
 * it widens a set of matched ids through a customer hierarchy held in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "AdvancedReports/ARUtilities.h"
#include "AdvancedReports/ZKPAdvancedReport.h"
#include "AdvancedReports/ZKPCustomerHierarchyObject.h"
#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "base/Locale.h"
#include "base/Operation.h"

namespace {

// The locale decides which separator is dropped and which becomes the decimal point: "1.234,5" in
// de_DE and "1,234.50" in en_US come out as 1234.5 and 1234.50. Text with nothing searchable in it
// must give an empty string, not a lone star.
TEST(ARUtilitiesTest, SearchTextBecomesAPrefixQueryInTheUsersLocale) {
    const struct {
        const char* locale;
        const char* text;
        const char* expected;
    } cases[] = {
        {"en_US", "  Caf\u00e9 $12.50 \n", "Cafe* 12.50*"},
        {"en_US", "1,234.50", "1234.50*"},
        {"de_DE", "12,5", "12.5*"},
        {"de_DE", "1.234,5 M\u00fcller", "1234.5* Muller*"},
        {"en_US", "O'Brien", "O'Brien*"},
        {"en_US", "50%", "50%*"},
        {"en_US", "Rent", "Rent*"},
        {"en_US", "\u00c9cole  du\tsoir", "Ecole* du* soir*"},
        {"en_US", "", ""},
        {"en_US", " \t\n ", ""},
        {"en_US", "$ + =", ""},
        // The query syntax is no syntax: its characters go, its operator words stay words.
        {"en_US", "oak\"", "oak*"},
        {"en_US", "(oak) \"zinc plated\"", "oak* zinc* plated*"},
        {"en_US", "-oak", "oak*"},
        {"en_US", "oa*k", "oak*"},
        {"en_US", "descriptionText:About", "descriptionTextAbout*"},
        {"en_US", "oak OR zinc NEAR/2 NOT", "oak* OR* zinc* NEAR/2* NOT*"},
        {"en_US", "-1,234.50", "1234.50*"},
        {"en_US", "\" ( ) - : *", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertToFTSSearchTerm(c.text, base::Locale(c.locale)), c.expected) << c.locale << " " << c.text;
    // The process-wide form, and the report's operation, keep case and apostrophes too.
    EXPECT_EQ(convertToFTSSearchTerm("O'Brien"), "O'Brien*");
    EXPECT_EQ(ZKPAdvancedReport::convertToFTSSearchTerm("Rent"), "Rent*");
}

// The full-text tables of the items, purchases and customers reports, each with two of its columns.
struct SearchedTable {
    // Table and column names are pasted into the SQL text because identifiers can't be bound as
    // parameters; the values are bound.
    const char* table;
    const char* first;
    const char* second;
};
constexpr SearchedTable kSearchedTables[] = {
    {"item_fts_table_v3", "name", "descriptionText"},
    {"purchase_fts_table_v3", "purchaseNumber", "memo"},
    {"customer_fts_table_v3", "name", "companyName"},
};

class ARUtilitiesSearchTest : public accessortest::AccessorTest {
protected:
    // Naming the table on the left of MATCH searches all its columns, so a word may be found in
    // either text column. The ids arrive in no fixed order and are sorted as strings to compare
    // with the expected lists.
    std::vector<std::string> matching(const SearchedTable& t, std::string_view text) {
        const auto found = ARUtilities_matchingIdsSetUsingSQL(
            *manager, base::format("SELECT docid FROM %@ WHERE %@ MATCH ?", t.table, t.table),
            {base::Value(convertToFTSSearchTerm(text, base::Locale("en_US")))});
        std::vector<std::string> ids(found.begin(), found.end());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// Rows 4 and 5 hold "or" and "and" as ordinary words, which tells a word from an operator. Read as
// an operator, "oak OR zinc" would find rows 1 to 5; read as three words it finds only row 4.
// Likewise "oak NEAR ash" would find row 5 as an operator, but no row contains the word "near".
TEST_F(ARUtilitiesSearchTest, TheQuerySyntaxInASearchTextMatchesAsTheSameWordsWithoutIt) {
    const struct {
        const char* first;
        const char* second;
    } rows[] = {
        {"oak", "About oak"},
        {"Oak plank", "About Oak plank"},
        {"Zinc", "About Zinc"},
        {"Oak or zinc", "About it"},
        {"Oak and ash", "About it"},
        {"Bolt", "About Bolt"},
        {"Text description", "About descriptionText"},
    };
    // The ids are the rows' positions in the list above, counted from 1.
    const struct {
        const char* text;
        const char* words;
        std::vector<std::string> ids;
    } cases[] = {
        {"oak\"", "oak", {"1", "2", "4", "5"}},
        {"\"oak", "oak", {"1", "2", "4", "5"}},
        {"(oak", "oak", {"1", "2", "4", "5"}},
        {"oak)", "oak", {"1", "2", "4", "5"}},
        {"-oak", "oak", {"1", "2", "4", "5"}},
        {"oak*", "oak", {"1", "2", "4", "5"}},
        {"oak OR zinc", "oak or zinc", {"4"}},
        {"oak AND", "oak and", {"5"}},
        {"NOT oak", "not oak", {"2", "4", "5"}},
        {"oak NEAR ash", "oak near ash", {}},
        {"descriptionText:About", "descriptionText About", {"7"}},
        {"\"oak plank\"", "oak plank", {"2"}},
    };
    for (const auto& t : kSearchedTables) {
        SCOPED_TRACE(t.table);
        // Numbering restarts for each table, so one list of expected ids serves all three.
        int docid = 0;
        for (const auto& r : rows)
            ASSERT_TRUE(manager->executeSQLUpdate(
                base::format("INSERT INTO %@ (docid, %@, %@) VALUES (?, ?, ?)", t.table, t.first, t.second),
                {base::Value(std::int64_t{++docid}), base::Value(r.first), base::Value(r.second)}));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            // The plain words go first: if only the next check fails, the cause is the syntax
            // characters or the capitals, not the table's contents.
            EXPECT_EQ(matching(t, c.words), c.ids);
            EXPECT_EQ(matching(t, c.text), c.ids);
        }
    }
}

// An operation that reads as cancelled from its n-th look on (0: never).
class CancelledAtLook : public base::Operation {
public:
    explicit CancelledAtLook(int look) : look_(look) {}
    // With 3 the answers are false, false, then true from there on. With 0 the test stops before
    // the increment, so looks() stays 0 however often it is asked.
    bool isCancelled() const override { return look_ > 0 && ++looks_ >= look_; }
    int looks() const { return looks_; }

private:
    int look_;
    // Mutable because isCancelled is const and still has to count.
    mutable int looks_ = 0;
};

std::vector<std::string> idsNumbered(int count) {
    std::vector<std::string> ids;
    for (int i = 1; i <= count; ++i) ids.push_back("id" + std::to_string(i));
    return ids;
}

class ARUtilitiesDBTest : public accessortest::AccessorTest {};

TEST_F(ARUtilitiesDBTest, IdsTableHoldsTheIdsInOrder) {
    CancelledAtLook never(0);
    // 120 is no multiple of 50, so ids left over after the last look must be stored too.
    ASSERT_TRUE(ARUtilities_createIdsTable(*manager, "session_ids", "customerId", idsNumbered(120), never));
    const auto stored = rows("SELECT rowid, customerId FROM session_ids ORDER BY rowid");
    ASSERT_EQ(stored.size(), 120u);
    EXPECT_EQ(stored.front(), "1|id1");
    EXPECT_EQ(stored.back(), "120|id120");
    // A rebuild replaces the rows.
    ASSERT_TRUE(ARUtilities_createIdsTable(*manager, "session_ids", "customerId", {"x"}, never));
    EXPECT_EQ(rows("SELECT customerId FROM session_ids"), std::vector<std::string>{"x"});
}

TEST_F(ARUtilitiesDBTest, ACancellationOrAFailureRollsEverythingBackAndAnswersFalse) {
    CancelledAtLook never(0);
    ASSERT_TRUE(ARUtilities_createIdsTable(*manager, "session_ids", "customerId", {"before"}, never));

    // Looks: before the start, before the 50th id, before the 100th.
    CancelledAtLook atHundredth(3);
    // The third look comes after 99 ids have been handled and the old table replaced, so finding
    // "before" again shows that the replacement is undone along with the new rows.
    EXPECT_FALSE(ARUtilities_createIdsTable(*manager, "session_ids", "customerId", idsNumbered(200), atHundredth));
    // Exactly 3 means nothing asks again once the answer was true.
    EXPECT_EQ(atHundredth.looks(), 3);
    EXPECT_EQ(rows("SELECT customerId FROM session_ids"), std::vector<std::string>{"before"});

    CancelledAtLook fromTheStart(1);
    EXPECT_FALSE(ARUtilities_createIdsTable(*manager, "session_fresh", "customerId", idsNumbered(200), fromTheStart));
    EXPECT_FALSE(manager->tableExists("session_fresh"));
    CancelledAtLook atHundredthFresh(3);
    // Unlike the run cancelled at its first look, this one is stopped midway, so the new table
    // itself has to vanish in the rollback.
    EXPECT_FALSE(ARUtilities_createIdsTable(*manager, "session_fresh", "customerId", idsNumbered(200), atHundredthFresh));
    EXPECT_FALSE(manager->tableExists("session_fresh"));

    // A statement that fails (a column name SQLite refuses).
    EXPECT_FALSE(ARUtilities_createIdsTable(*manager, "session_ids", "select", {"a"}, never));
    EXPECT_EQ(rows("SELECT customerId FROM session_ids"), std::vector<std::string>{"before"});
}

// Six values collapse to four: the repeated 1 and 2 merge, and NULL is kept as an empty string. A
// failing query gives an empty set, which the caller can't tell from no match.
TEST_F(ARUtilitiesDBTest, MatchingIdsAreEveryColumnOfEveryRow) {
    ASSERT_TRUE(manager->executeSQLUpdate("CREATE TABLE pairs (a TEXT, b TEXT)"));
    ASSERT_TRUE(manager->executeSQLUpdate("INSERT INTO pairs VALUES ('1', '2'), ('2', NULL), ('3', '1')"));
    EXPECT_EQ(ARUtilities_matchingIdsSetUsingSQL(*manager, "SELECT a, b FROM pairs"),
              (std::unordered_set<std::string>{"1", "2", "3", ""}));
    EXPECT_TRUE(ARUtilities_matchingIdsSetUsingSQL(*manager, "SELECT a FROM no_such_table").empty());
}

// A missing parent and an empty one are separate inputs here; the hierarchy test uses both for top
// elements.
std::shared_ptr<ZKPCustomerHierarchyObject> node(const std::string& id, std::optional<std::string> parent) {
    auto object = std::make_shared<ZKPCustomerHierarchyObject>();
    object->setContactId(id);
    object->setParentId(std::move(parent));
    return object;
}

// A brings in its child B and grandchild C. B has a parent, so it stays alone although C is below
// it. D counts as top with its empty parent id and brings in E.
TEST(ARUtilitiesTest, AMatchedTopElementBringsInItsDescendantsAndNothingElseDoes) {
    const ZKPHierarchy hierarchy{{"A", node("A", std::nullopt)}, {"B", node("B", "A")}, {"C", node("C", "B")},
                                 {"D", node("D", "")},           {"E", node("E", "D")}};
    const struct {
        std::unordered_set<std::string> start;
        std::unordered_set<std::string> expected;
    } cases[] = {
        {{"A"}, {"A", "B", "C"}},
        {{"B"}, {"B"}},
        {{"D"}, {"D", "E"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The set is extended in place, so each case works on a copy.
        auto ids = c.start;
        ARUtilities_gatherDependentElements(hierarchy, ids);
        EXPECT_EQ(ids, c.expected);
    }
}

}  // namespace
