/*
 * Checks how references to transactions are given the customer or vendor they concern. The fixture
 * writes transaction and line rows straight into the tables and stores the customers and vendors
 * through their accessors. A test builds references from a type, an id and a line number, passes
 * them in one call, and finds the resolved entity set on the same objects. Traced SQL shows how
 * the lookups are batched and that ids are bound as parameters.
 */
#include "data_provider/data_accessor/ZKPNameEntityDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "base/Format.h"
#include "data_provider/data_accessor/ZKPCustomerDataAccessor.h"
#include "data_provider/data_accessor/ZKPTxnNameEntityTuple.h"
#include "data_provider/data_accessor/ZKPVendorDA.h"
#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPVendor.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"

namespace {

using accessortest::json;
using RefPtr = std::shared_ptr<ZKPDTXLinkedTransactionRef>;

// A line number of 0 refers to the transaction as a whole; other values refer to one of its lines.
RefPtr ref(const std::string& type, const std::string& id, std::uint64_t line = 0) {
    auto made = std::make_shared<ZKPDTXLinkedTransactionRef>();
    made->setTransactionFDMName(type);
    made->setEntityId(id);
    made->setSequenceNumber(line);
    return made;
}

// Turns the outcome into text for comparison: "-" means no entity was set, and "?" an entity
// without an id.
std::string named(const RefPtr& reference) {
    const auto& entity = reference->namedEntity();
    return entity ? entity->internalId().value_or("?") : "-";
}

class NameEntityDATest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // The rows hold just the columns the lookups need. They include a NULL line customer, an
        // empty customer id, an employee and a vendor id that is never stored, so the ways to end
        // without a name are covered.
        for (const char* sql : {
                 "INSERT INTO invoice_table_v3 (id, customerId) VALUES ('inv1', 'c1')",
                 "INSERT INTO purchase_table_v3 (id, entityType, entityRef) VALUES ('pur1', 'Vendor', 'v1')",
                 "INSERT INTO purchase_lineitemtable_v3 (transactionId, lineNumber, customerId) VALUES "
                 "('pur1', 1, NULL), ('pur1', 2, 'c2')",
                 "INSERT INTO purchase_table_v3 (id, entityType, entityRef) VALUES ('pur2', 'customer', 'c1')",
                 "INSERT INTO deposit_lineitemtable_v3 (transactionId, lineNumber, receivedFromType, receivedFrom) "
                 "VALUES ('dep1', 1, 'Customer', 'c2'), ('dep1', 2, 'Employee', 'e1')",
                 "INSERT INTO journal_entry_lineitemtable_v3 (transactionId, lineNumber, entityType, entityRef) "
                 "VALUES ('je1', 1, 'Employee', 'e1'), ('je1', 2, 'Vendor', 'v1')",
                 "INSERT INTO bill_payment_table_v3 (id, vendorId) VALUES ('bp1', 'v-missing')",
                 "INSERT INTO bill_table_v3 (id, vendorRef) VALUES ('bill1', 'v1')",
                 "INSERT INTO bill_lineitemtable_v3 (transactionId, lineNumber, customerId) VALUES ('bill1', 1, 'c2')",
                 "INSERT INTO salesreceipt_table_v3 (id, customerId) VALUES ('sr1', '')"}) {
            ASSERT_TRUE(manager->executeSQLUpdate(sql)) << sql;
        }
        // Customers and vendors must be stored for an id to become an entity: c1, c2 and v1 exist,
        // v-missing and e1 do not.
        auto customers = ZKPCustomerDataAccessor::accessor();
        auto vendors = ZKPVendorDA::accessor();
        ASSERT_TRUE(customers && vendors);
        for (const char* text : {R"({"Id":"c1","DisplayName":"Acme","Active":true})",
                                 R"({"Id":"c2","DisplayName":"Beta","Active":true})"})
            ASSERT_TRUE(customers->updateOneEntity(json(text)));
        ASSERT_TRUE(vendors->updateOneEntity(json(R"({"Id":"v1","DisplayName":"Supply Co","Active":true})")));
    }
};

TEST_F(NameEntityDATest, EachReferenceGetsTheNameEntityOfItsTransactionOrLine) {
    struct Case {
        const char* type;
        const char* id;
        std::uint64_t line;
        const char* expected;  // "-": none
    };
    const std::vector<Case> cases{
        {"Invoice", "inv1", 0, "c1"},
        {"Invoice", "inv1", 3, "c1"},      // no line lookup: resolved as the whole invoice
        {"Purchase", "pur1", 0, "v1"},     // the purchase's own entityType and entityRef
        {"Purchase", "pur1", 2, "c2"},     // that line's customer
        {"Purchase", "pur1", 1, "v1"},     // a line without a customer falls back to the purchase
        {"Purchase", "pur2", 0, "c1"},     // the type compared without regard to case
        {"Deposit", "dep1", 1, "c2"},
        {"Deposit", "dep1", 0, "-"},       // deposits are looked up only per line
        {"Deposit", "dep1", 2, "-"},       // received from an employee
        {"JournalEntry", "je1", 1, "-"},   // an employee leaves it unset
        {"JournalEntry", "je1", 2, "v1"},
        {"BillPayment", "bp1", 0, "-"},    // the vendor is not cached
        {"Bill", "bill1", 0, "v1"},
        {"Bill", "bill1", 1, "c2"},
        {"SalesReceipt", "sr1", 0, "-"},   // an empty id names nothing
        {"Transfer", "t1", 0, "-"},        // no lookup for the type
        {"Invoice", "inv-missing", 0, "-"},
    };
    std::vector<RefPtr> references;
    for (const auto& c : cases) references.push_back(ref(c.type, c.id, c.line));
    // A null reference and one without a type are mixed in with the others; both have to be passed
    // over without disturbing the rest.
    references.push_back(nullptr);
    auto untyped = std::make_shared<ZKPDTXLinkedTransactionRef>();
    untyped->setEntityId(std::string("inv1"));
    references.push_back(untyped);

    ZKPNameEntityDA::getNameEntitiesFromTransactions(references);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // Results are matched by index, which works because the cases were added first and in the
        // same order.
        EXPECT_EQ(named(references[i]), c.expected) << c.type << " " << c.id << " line " << c.line;
        // Falling back from a line to the whole transaction must not alter the number the caller
        // set, for instance 3 on inv1.
        EXPECT_EQ(references[i]->sequenceNumber(), c.line) << "the line number is restored";
    }
    EXPECT_EQ(named(untyped), "-");
    // Customers and vendors come in full, of their own classes.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPCustomer>(references[0]->namedEntity()));
    // Index 2 is the purchase paid to v1, so the entity must be a vendor object.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZKPVendor>(references[2]->namedEntity()));
}

TEST_F(NameEntityDATest, WholeTransactionsAreReadTwoHundredBoundIdsAtATime) {
    std::vector<RefPtr> references;
    // Of the 450 invoice ids, 449 match no row. The real one, inv1, is last and so falls into the
    // third batch, which shows that later batches are applied as well.
    for (int i = 0; i < 450; ++i) references.push_back(ref("Invoice", i == 449 ? "inv1" : base::format("x%d", i)));
    references.push_back(ref("Purchase", "pur1"));
    // Tracing starts after the setup writes. The result is held by reference, so it shows the
    // statements run by the call that follows.
    auto& statements = trace();

    ZKPNameEntityDA::getNameEntitiesFromTransactions(references);

    std::vector<std::size_t> invoiceQueries;
    int purchaseQueries = 0;
    for (const auto& sql : statements) {
        if (sql.starts_with("SELECT id, 'Customer', customerId FROM invoice_table_v3 WHERE id IN (")) {
            EXPECT_EQ(sql.find("inv1"), std::string::npos) << "ids are bound, never written into the SQL";
            // There is one placeholder for each bound id, so counting the question marks gives the
            // size of the batch.
            invoiceQueries.push_back(static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '?')));
        }
        // A single purchase yields a list with one placeholder, kept apart from the invoices
        // because types are queried from different tables.
        if (sql.starts_with("SELECT id, entityType, entityRef FROM purchase_table_v3 WHERE id IN (?)")) ++purchaseQueries;
    }
    // 450 ids split into two full batches of 200 and a remainder of 50.
    EXPECT_EQ(invoiceQueries, (std::vector<std::size_t>{200, 200, 50}));
    EXPECT_EQ(purchaseQueries, 1);
    EXPECT_EQ(named(references[449]), "c1");
    EXPECT_EQ(named(references[0]), "-");
    EXPECT_EQ(named(references[450]), "v1");
}

TEST_F(NameEntityDATest, ALineIsReadByItsTransactionAndNumber) {
    auto line = ref("Bill", "bill1", 1);
    auto& statements = trace();
    ZKPNameEntityDA::getNameEntitiesFromTransactions({line});
    ASSERT_FALSE(statements.empty());
    EXPECT_EQ(statements.front(),
              "SELECT transactionId, 'Customer', customerId FROM bill_lineitemtable_v3 WHERE transactionId=? AND "
              "lineNumber=?");
    EXPECT_EQ(named(line), "c2");
}

// Needs no database, so it uses a plain TEST. The entity id is left unset and must appear as
// "(null)" in place of being omitted.
TEST(TxnNameEntityTupleTest, DescribesItsThreeFields) {
    ZKPTxnNameEntityTuple tuple;
    tuple.setTransactionId(std::string("t1"));
    tuple.setListEntityType(std::string("Customer"));
    EXPECT_EQ(tuple.description(), "[transactionId=t1; listEntityType=Customer; listEntityId=(null)]");
}

}  // namespace
