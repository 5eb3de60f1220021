/*
 * Stores journal entries as service JSON through the accessor, then checks them both as raw table
 * rows and as the model objects read back. The fixture takes the accessor after the base fixture
 * is set up, and the tests send their JSON through one write helper. A line carries its account
 * only if that account is stored as well, so a test that looks at accounts stores them first.
 * Further tests cover sorting, soft deletion, rows with too few columns, failing detail reads and
 * the lookup of accessors by entity type.
 */
#include "data_provider/data_accessor/ZKPJournalEntryDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPJournalEntryLineItemDA.h"
#include "error_handling/ZKPError.h"
#include "framework_extensions/String+YVExtensions.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPJournalEntryLineItem.h"

using accessortest::json;

namespace {

class JournalEntryDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPJournalEntryDA::accessor();
        ASSERT_TRUE(da);
    }
    // Requires a true result and an error pointer that is still null, so a write that succeeds but
    // reports an error fails too. The return type has to stay void because gtest's ASSERT macros
    // return without a value.
    void write(const std::string& jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        ASSERT_TRUE(da->updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error))
            << jsonArray;
        ASSERT_FALSE(error);
    }
    // Reduces a list to its ids in list order, so one comparison checks membership and sorting
    // together. An entry without an id shows as "?".
    static std::vector<std::string> ids(const ZKPJournalEntryDA::JournalEntryList& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e->internalId().value_or("?"));
        return out;
    }
    std::shared_ptr<ZKPJournalEntryDA> da;
};

// One memo line followed by a balanced pair: a debit of 100 to a1 and a credit of 100 to a2. The
// memo comes first on purpose of place: it takes position 1, so the two detail lines hold
// positions 2 and 3.
constexpr const char* kEntry = R"([{"Id":"j1","SyncToken":"4","DocNumber":"JE-1","TxnDate":"2026-03-04",
    "PrivateNote":"accrual","Adjustment":true,
    "MetaData":{"CreateTime":"2026-03-04T10:00:00Z","LastUpdatedTime":"2026-03-05T11:00:00Z"},
    "Line":[{"Id":"0","Description":"Memo only","DetailType":"DescriptionOnly"},
            {"Id":"1","Amount":100.00,"DetailType":"JournalEntryLineDetail",
             "JournalEntryLineDetail":{"PostingType":"Debit","AccountRef":{"value":"a1"}}},
            {"Id":"2","Description":"Back","Amount":100.00,"DetailType":"JournalEntryLineDetail",
             "JournalEntryLineDetail":{"PostingType":"Credit","AccountRef":{"value":"a2"}}}]}])";

}  // namespace

TEST_F(JournalEntryDATest, AnEntryReadsBackWithItsFieldsAndLines) {
    // Account a1 is stored and a2 is not, which gives the debit line an account and leaves the
    // credit line without one.
    ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(R"({"Id":"a1","Name":"Cash","Active":true})")));
    write(kEntry);
    // The row is compared as text joined by "|": true is stored as 1, and an entry that arrives
    // without a status gets deleted 0.
    EXPECT_EQ(rows("SELECT id, syncToken, docNumber, privateNote, adjustment, deleted FROM journal_entry_table_v3"),
              std::vector<std::string>{"j1|4|JE-1|accrual|1|0"});
    auto found = da->getJournalEntryDetail(std::string("j1"));
    ASSERT_TRUE(found);
    auto entry = std::dynamic_pointer_cast<ZKPJournalEntry>(*found);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->syncToken(), "4");
    EXPECT_EQ(entry->docNumber(), "JE-1");
    EXPECT_EQ(entry->txnDate(), parseV3DataServicesTxnDate("2026-03-04"));
    EXPECT_EQ(entry->createTime(), parseRFC3339DateTime("2026-03-04T10:00:00Z"));
    EXPECT_EQ(entry->note(), "accrual");
    EXPECT_TRUE(entry->adjustment());
    EXPECT_FALSE(entry->isDeleted());
    // The JSON has three lines, but the DescriptionOnly one does not come back, so index 0 is the
    // debit and index 1 the credit.
    ASSERT_EQ(entry->lineItems().size(), 2u);
    auto debit = std::dynamic_pointer_cast<ZKPJournalEntryLineItem>(entry->lineItems()[0]);
    ASSERT_TRUE(debit);
    EXPECT_EQ(debit->postingType(), "Debit");
    ASSERT_TRUE(debit->account());
    EXPECT_EQ(debit->account()->name(), "Cash");
    auto credit = std::dynamic_pointer_cast<ZKPJournalEntryLineItem>(entry->lineItems()[1]);
    ASSERT_TRUE(credit);
    EXPECT_FALSE(credit->account()) << "an account that is not stored";
    // The entry's single credit line makes up the whole sum, and the decimal written as 100.00
    // equals 100.
    EXPECT_EQ(entry->creditAmount(), base::Decimal::fromString("100"));
    EXPECT_EQ(da->getTransactionReferenceNumbersFromTxnIds({"j1"}), std::vector<std::string>{"JE-1"});
}

TEST_F(JournalEntryDATest, TheListLeavesOutDeletedEntriesAndIsEmptyForAnEmptyTable) {
    EXPECT_TRUE(da->getAllJournalEntries({}).empty());
    write(R"([{"Id":"j1","DocNumber":"B"},{"Id":"j2","DocNumber":"A"},{"Id":"j3","DocNumber":"C"}])");
    // A NULL in the deleted column must count as not deleted: j3 is still expected in the lists
    // below.
    ASSERT_TRUE(manager->executeSQLUpdate("UPDATE journal_entry_table_v3 SET deleted=NULL WHERE id='j3'"));
    // The service reports j1 deleted: its row is soft-deleted and its lines go.
    write(R"([{"Id":"j1","status":"Deleted"}])");
    EXPECT_EQ(rows("SELECT deleted FROM journal_entry_table_v3 WHERE id='j1'"), std::vector<std::string>{"1"});
    // The flag true sorts ascending. Document numbers are j1 "B", j2 "A" and j3 "C"; with j1
    // deleted, "A" then "C" gives j2, j3.
    EXPECT_EQ(ids(da->getAllJournalEntries({{"docNumber", true}})), (std::vector<std::string>{"j2", "j3"}));
    // A column name qualified with its table is accepted, and false reverses the order to "C",
    // "A". The second sort key names no column and must not disturb the result.
    EXPECT_EQ(ids(da->getAllJournalEntries({{"journal_entry_table_v3.docNumber", false}, {"1; DROP TABLE x", true}})),
              (std::vector<std::string>{"j3", "j2"}));
    for (const auto& entry : da->getAllJournalEntries({})) EXPECT_TRUE(entry->lineItems().empty());
}

TEST_F(JournalEntryDATest, ARowOfOtherThanNineColumnsGivesAnEmptyEntry) {
    write(kEntry);
    // Two columns are too few to fill an entry. The row still yields an object, so the list has
    // one element, but its fields stay unset even though id and docNumber were selected.
    const auto partial = da->getEntitiesWithSQL("SELECT id, docNumber FROM journal_entry_table_v3", {});
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->size(), 1u);
    auto entry = std::dynamic_pointer_cast<ZKPJournalEntry>(partial->front());
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->internalId());
    EXPECT_FALSE(entry->docNumber());
    EXPECT_FALSE(entry->adjustment());
    // The same stored row read with its full set of columns does fill the entry, so the empty one
    // above is due to the column count and not to the data.
    const auto whole = da->getEntitiesWithSQL("SELECT * FROM journal_entry_table_v3", {});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->front()->internalId(), "j1");
}

TEST_F(JournalEntryDATest, DetailReadsWithoutIdOrRowFail) {
    const struct {
        std::optional<std::string> id;
        // Separate codes let a caller tell a request without an id from an id that matches no row.
        std::int64_t code;
    } cases[] = {{std::nullopt, ZKPJournalEntryDA::kErrorNoJournalEntryId}, {"nope", kZKPErrorEntityNotFound}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("(nil)"));
        const auto found = da->getJournalEntryDetail(c.id);
        ASSERT_FALSE(found);
        EXPECT_EQ(found.error()->code(), c.code);
    }
}

TEST_F(JournalEntryDATest, TheWritePathUsesItsOwnLineAccessor) {
    auto own = da->getLineItemAccessor();
    ASSERT_TRUE(own);
    // Asking twice yields the same object, so the line accessor is kept between calls, yet it is a
    // different instance from the shared one compared next.
    EXPECT_EQ(own, da->getLineItemAccessor());
    EXPECT_NE(own, std::static_pointer_cast<ZKPTransactionLineItemDA>(ZKPJournalEntryLineItemDA::accessor()));
    write(kEntry);
    // Numbers start at 2 because the memo line counts as position 1 although it gets no row.
    EXPECT_EQ(rows("SELECT lineNumber FROM journal_entry_lineitemtable_v3 ORDER BY lineNumber"),
              (std::vector<std::string>{"2", "3"}));
}

TEST_F(JournalEntryDATest, TheV3TypesReachTheirAccessors) {
    const struct {
        const char* type;
        const char* accessor;
    } cases[] = {{"Bill", "ZKPBillDA"}, {"BillPayment", "ZKPBillPaymentDA"}, {"JournalEntry", "ZKPJournalEntryDA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto found = ZKPDataAccessor::accessorForV3EntityType(std::string(c.type));
        ASSERT_TRUE(found);
        // The mapping is checked both ways: the type name finds the accessor, and that accessor
        // reports the same type name.
        EXPECT_EQ(found->className(), c.accessor);
        EXPECT_EQ(found->v3EntityType(), c.type);
    }
}
