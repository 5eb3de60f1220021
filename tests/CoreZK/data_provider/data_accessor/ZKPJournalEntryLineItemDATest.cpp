/*
 * Exercises the accessor for journal entry lines directly, without going through the entry
 * accessor. Lines are written as part of a batch of transactions in service JSON, and read back by
 * handing the accessor an entry that holds nothing but its id, which it then fills with lines. The
 * tests check which lines are stored, how they are numbered, and how references to accounts,
 * classes, departments and tax codes behave when the target is stored and when it is not.
 */
#include "data_provider/data_accessor/ZKPJournalEntryLineItemDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPAccountDA.h"
#include "data_provider/data_accessor/ZKPClassDA.h"
#include "data_provider/data_accessor/ZKPDepartmentDA.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPJournalEntryLineItem.h"

using accessortest::batch;
using accessortest::json;

namespace {

class JournalEntryLineItemDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        da = ZKPJournalEntryLineItemDA::accessor();
        ASSERT_TRUE(da);
    }
    // Loads the lines of one transaction through a bare entry object, since the id is enough for
    // the lookup. Every line must be of the journal entry kind and point back to the entry that
    // was passed in. The read must succeed even when there are no lines, in which case the result
    // is empty.
    std::vector<std::shared_ptr<ZKPJournalEntryLineItem>> read(const std::string& id) {
        auto entry = std::make_shared<ZKPJournalEntry>();
        entry->setInternalId(id);
        EXPECT_TRUE(da->readLineItemsForTransaction(entry));
        std::vector<std::shared_ptr<ZKPJournalEntryLineItem>> lines;
        for (const auto& line : entry->lineItems()) {
            lines.push_back(std::dynamic_pointer_cast<ZKPJournalEntryLineItem>(line));
            EXPECT_TRUE(lines.back());
            EXPECT_EQ(lines.back()->transaction(), entry);
        }
        return lines;
    }
    std::shared_ptr<ZKPJournalEntryLineItemDA> da;
};

}  // namespace

TEST_F(JournalEntryLineItemDATest, OnlyDetailLinesAreStoredNumberedByTheirPlace) {
    // The memo line sits first in j1 and j2 has an empty array, so one batch covers both skipped
    // lines and a transaction with nothing to store.
    ASSERT_TRUE(da->updateLineItemsForTransactions(batch(R"([{"Id":"j1","Line":[
        {"Id":"7","Description":"Note","DetailType":"DescriptionOnly"},
        {"Id":"8","Amount":10,"DetailType":"JournalEntryLineDetail","JournalEntryLineDetail":{"PostingType":"Debit"}},
        {"Id":"9","Amount":10,"DetailType":"JournalEntryLineDetail","JournalEntryLineDetail":{"PostingType":"Credit"}}]},
        {"Id":"j2","Line":[]}])")));
    // lineNumber is the place in the JSON array counted from 1, skipped lines included, while
    // lineId is the service's own id. Line "8" is second in the array and is therefore stored as
    // number 2, and "9" as number 3.
    EXPECT_EQ(rows("SELECT transactionId, lineNumber, lineId, postingType FROM journal_entry_lineitemtable_v3 "
                   "ORDER BY lineNumber"),
              (std::vector<std::string>{"j1|2|8|Debit", "j1|3|9|Credit"}));
    // The lines come back in the order of their places, so the debit with id 8 is first.
    const auto lines = read("j1");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->internalId(), "8");
    EXPECT_EQ(lines[1]->internalId(), "9");
    // The stored number is not read (the entry's own id reaches its lines as it takes them).
    for (const auto& line : lines) EXPECT_FALSE(line->lineNumber());
    EXPECT_TRUE(read("j2").empty());
    // A line value that is null is not a failure: the call returns true and leaves no row for j3.
    EXPECT_TRUE(da->updateLineItem(base::Value(), 1, *json(R"({"Id":"j3"})").asDictionary()));
    EXPECT_TRUE(rows("SELECT * FROM journal_entry_lineitemtable_v3 WHERE transactionId='j3'").empty());
}

TEST_F(JournalEntryLineItemDATest, EveryColumnReadsBackAndReferencesResolve) {
    // An account, a class and a department are stored so that a1, k1 and d1 can be resolved. The
    // id "gone" used further down matches nothing stored here, for an account as well as for a tax
    // code.
    ASSERT_TRUE(ZKPAccountDA::accessor()->updateOneEntity(json(R"({"Id":"a1","Name":"Cash","Active":true})")));
    ASSERT_TRUE(ZKPClassDA::accessor()->updateOneEntity(
        json(R"({"Id":"k1","Name":"Retail","Active":true,"SubClass":false,"FullyQualifiedName":"Retail"})")));
    ASSERT_TRUE(ZKPDepartmentDA::accessor()->updateOneEntity(
        json(R"({"Id":"d1","Name":"East","Active":true,"SubDepartment":false,"FullyQualifiedName":"East"})")));
    // The first line fills the optional parts of the detail, and the second has little more than
    // an amount, a posting type and an account that cannot be resolved. Together they show that
    // values of one line do not leak into the next.
    ASSERT_TRUE(da->updateLineItemsForTransactions(batch(R"([{"Id":"j1","Line":[
        {"Id":"1","Description":"Owed","Amount":25.50,"DetailType":"JournalEntryLineDetail",
         "JournalEntryLineDetail":{"PostingType":"Credit","AccountRef":{"value":"a1"},
           "Entity":{"EntityRef":{"value":"c1"},"Type":"Customer"},"ClassRef":{"value":"k1"},
           "DepartmentRef":{"value":"d1"},"TaxCodeRef":{"value":"gone"},"TaxApplicableOn":"Sales","TaxAmount":2.5}},
        {"Id":"2","Amount":25.50,"DetailType":"JournalEntryLineDetail",
         "JournalEntryLineDetail":{"PostingType":"Debit","AccountRef":{"value":"gone"}}}]}])")));
    const auto lines = read("j1");
    ASSERT_EQ(lines.size(), 2u);
    const auto& credit = *lines[0];
    EXPECT_EQ(credit.descriptionText(), "Owed");
    // Decimals are compared by value, so 25.50 in the JSON equals 25.5.
    EXPECT_EQ(credit.amount(), base::Decimal::fromString("25.5"));
    EXPECT_EQ(credit.detailType(), "JournalEntryLineDetail");
    EXPECT_EQ(credit.postingType(), "Credit");
    // This follows from the posting type "Credit" checked above.
    EXPECT_TRUE(credit.isCredit());
    // The entity is kept as a plain id and type, not as an object. It reads back although no
    // customer c1 is stored in this test.
    EXPECT_EQ(credit.entityRef(), "c1");
    EXPECT_EQ(credit.entityType(), "Customer");
    ASSERT_TRUE(credit.account());
    EXPECT_EQ(credit.account()->name(), "Cash");
    ASSERT_TRUE(credit.category());
    EXPECT_EQ(credit.category()->internalId(), "k1");
    ASSERT_TRUE(credit.department());
    EXPECT_EQ(credit.department()->name(), "East");
    // A reference that cannot be resolved leaves the object unset, and the rest of the line is
    // still read.
    EXPECT_FALSE(credit.salesTaxCode()) << "a tax code that is not stored";
    EXPECT_EQ(credit.taxApplicableOn(), "Sales");
    EXPECT_EQ(credit.taxAmount(), base::Decimal::fromString("2.5"));
    // A line without "Entity" stores and reads neither reference nor type.
    const auto& debit = *lines[1];
    EXPECT_FALSE(debit.entityRef());
    EXPECT_FALSE(debit.entityType());
    EXPECT_FALSE(debit.account());
    EXPECT_FALSE(debit.category());
    EXPECT_FALSE(debit.department());
    // The row itself is checked too: number 2 is the debit, and "-" stands for a column without a
    // value. The absent references are thus missing in storage and not merely dropped while
    // reading.
    EXPECT_EQ(rows("SELECT entityRef, entityType, classId FROM journal_entry_lineitemtable_v3 WHERE lineNumber=2"),
              std::vector<std::string>{"-|-|-"});
}
