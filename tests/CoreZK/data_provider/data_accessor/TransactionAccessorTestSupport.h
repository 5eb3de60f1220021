#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreZK/data_provider/data_accessor/AccessorTestSupport.h"
#include "data_provider/data_accessor/ZKPTaxableTransactionDA.h"
#include "data_provider/data_accessor/ZKPTransactionDA.h"
#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"
#include "model/accounting/ZKPTransaction.h"

namespace txnaccessortest {

// A transaction kind of the tests' own (V3 type "AccessorTestTxn").
class AccessorTestTxn : public ZKPTransaction {
public:
    std::string className() const override { return "ZKPAccessorTestTxn"; }
    static const base::Class& runtimeClass;
};

// Lines of test_txn_line_table: one row per "Line" entry, numbered by its place.
class TestLineDA : public ZKPTransactionLineItemDA {
public:
    std::string className() const override { return "TestTxnLineDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool addLineItemsForTransaction(const base::Dictionary& entity) override;
    LinePtr lineItemFromResult(const sql::ResultSet& resultSet) override;
    int inserts = 0;
};

// Headers of test_txn_table, whose lines TestLineDA keeps; `lines` switches line support.
class TestTxnDA : public ZKPTransactionDA {
public:
    std::string className() const override { return "TestTxnDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool updateOneEntity(const base::Value& entity) override;
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override {
        return withLineAccessor ? ZKPDataAccessor::accessor<TestLineDA>() : nullptr;
    }
    bool supportsLineItems() const override { return lines; }
    std::optional<std::string> getReferenceNumberFieldName() const override { return referenceColumn; }
    bool lines = true;
    bool withLineAccessor = true;
    std::optional<std::string> referenceColumn = "docNumber";
};

// The same headers as a taxable kind.
class TestTaxableTxnDA : public ZKPTaxableTransactionDA {
public:
    std::string className() const override { return "TestTaxableTxnDA"; }
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool updateOneEntity(const base::Value& entity) override;
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override {
        return ZKPDataAccessor::accessor<TestLineDA>();
    }
};

// An open cache with the test accessors' header and line tables.
class TransactionAccessorTest : public accessortest::AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        for (const char* sql : {
                 "CREATE TABLE IF NOT EXISTS test_txn_table (id TEXT PRIMARY KEY, syncToken TEXT, lastUpdateTime REAL,"
                 " txnDate REAL, docNumber TEXT, deleted INTEGER)",
                 "CREATE TABLE IF NOT EXISTS test_txn_line_table (id TEXT, transactionId TEXT, lineNumber INTEGER,"
                 " descriptionText TEXT)"}) {
            ASSERT_TRUE(manager->executeSQLUpdate(sql));
        }
    }
    // Writes the batch through the accessor's bulk write; the number written, none on failure.
    std::optional<std::uint64_t> write(ZKPDataAccessor& da, std::string_view jsonArray) {
        std::uint64_t count = 0;
        std::shared_ptr<ZKPError> error;
        auto mark = da.updateEntities(accessortest::batch(jsonArray), base::Date(0), &count, nullptr, &error);
        if (!mark || error) return std::nullopt;
        return count;
    }
};

}  // namespace txnaccessortest
