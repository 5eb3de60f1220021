/*
 * Pins the exact SQL text that a query descriptor builds from its parts, along with its sort
 * filtering and its debug text. Whole strings are compared, so a changed blank fails a test.
 * Requested sorts can be checked against a table's columns first and then rendered into the ORDER
 * BY part.
 */
#include "data_provider/data_accessor/ZKPQueryDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ZKPQueryDescriptorTest, RendersEveryPartKeepingTheSpacesOfEmptyOnes) {
    struct Case {
        const char* name;
        int limit;
        int offset;
        std::vector<ZKPSortDescriptor> sorts;
        const char* condition;
        const char* join;
        std::string sql;
    };
    // Join, condition, order, limit and offset are slots joined by single blanks that stay when a
    // slot is empty. With no order, limit or offset, three blanks follow WHERE 1; with offset 50
    // alone they stand before OFFSET. Zero and negative numbers count as not set, and an absent
    // condition is rendered as 1.
    const std::vector<Case> cases{
        {"bare", 0, 0, {}, nullptr, nullptr, "SELECT a, b FROM t  WHERE 1   "},
        {"limit and offset", 25, 50, {}, nullptr, nullptr, "SELECT a, b FROM t  WHERE 1  LIMIT 25 OFFSET 50"},
        {"offset alone", 0, 50, {}, nullptr, nullptr, "SELECT a, b FROM t  WHERE 1   OFFSET 50"},
        {"limit alone", 10, 0, {}, nullptr, nullptr, "SELECT a, b FROM t  WHERE 1  LIMIT 10 "},
        {"negative numbers", -1, -5, {}, nullptr, nullptr, "SELECT a, b FROM t  WHERE 1   "},
        {"everything", 5, 0, {{"name", true}}, "x=?", "INNER JOIN u ON u.id=t.uid",
         "SELECT a, b FROM t INNER JOIN u ON u.id=t.uid WHERE x=? ORDER BY  name ASC LIMIT 5 "},
    };
    for (const auto& c : cases) {
        ZKPQueryDescriptor d;
        d.setTableName("t");
        d.setFieldNames("a, b");
        d.setLimit(c.limit);
        d.setOffset(c.offset);
        d.setSortDescriptors(c.sorts);
        // Set only when given, so the null cases exercise what the descriptor does by itself.
        if (c.condition) d.setCondition(c.condition);
        if (c.join) d.setJoinSource(c.join);
        EXPECT_EQ(d.getSQL(), c.sql) << c.name;
    }
}

TEST(ZKPQueryDescriptorTest, OrderByHasTheDoubledSpaceAndNoSpaceBeforeCommas) {
    // No sorts must give no text at all, since a bare ORDER BY would make the statement invalid.
    EXPECT_EQ(ZKPQueryDescriptor::getOrderByString({}), "");
    EXPECT_EQ(ZKPQueryDescriptor::getOrderByString({{"name", true}, {"txnDate", false}}),
              "ORDER BY  name ASC, txnDate DESC");
}

TEST(ZKPQueryDescriptorTest, ColumnSortsKeepOnlyTheTablesColumns) {
    const std::vector<std::string> columns{"id", "txnDate"};
    const std::vector<ZKPSortDescriptor> asked{{"txnDate", false},
                                               {"t.id", true},
                                               {"customerName", true},
                                               {"id; DROP TABLE t", true},
                                               {"other.id", true}};
    // Renders each sort as its key with + for ascending or - for descending, so order and
    // direction are checked in one string.
    const auto keys = [](const std::vector<ZKPSortDescriptor>& sorts) {
        std::string out;
        for (const auto& s : sorts) out += s.key + (s.ascending ? "+" : "-") + " ";
        return out;
    };
    // txnDate gains the table prefix, and t.id is recognised as already having it. The other three
    // match no column of t and are dropped, which matters because keys become part of the SQL
    // text.
    EXPECT_EQ(keys(ZKPQueryDescriptor::columnSortDescriptors(asked, {.table = "t", .columns = columns, .noun = "t"})),
              "t.txnDate- t.id+ ");
    // With qualified off the prefix disappears, even from t.id, and passThrough lets customerName
    // in although it is not a column.
    EXPECT_EQ(keys(ZKPQueryDescriptor::columnSortDescriptors(
                  asked, {.table = "t", .columns = columns, .noun = "t", .qualified = false, .passThrough = {"customerName"}})),
              "txnDate- id+ customerName+ ");
}

TEST(ZKPQueryDescriptorTest, NewDescriptorHasNoPartsAndDescribesThem) {
    ZKPQueryDescriptor d;
    EXPECT_EQ(d.limit(), 0);
    EXPECT_EQ(d.offset(), 0);
    EXPECT_FALSE(d.tableName());
    d.setTableName("t");
    d.setLimit(3);
    EXPECT_EQ(d.debugDescription(),
              "#ZKPQueryDescriptor: [tableName=t; fieldNames=(null); condition=(null); joinSource=(null); "
              "sortDescriptors=(); offset=0; limit=3]");
}
