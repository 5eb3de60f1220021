#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

class ZKPAccountDA;
class ZKPClassDA;
class ZKPDeposit;
class ZKPDepositLineItem;
class ZKPError;
class ZKPPaymentMethodDA;
class ZKPTransactionLinkDA;

// The lines of deposits (deposit_lineitemtable_v3): one row per "Line" element that records an amount
// received, numbered by its place among all the deposit's elements; the elements that refer to another
// transaction become the deposit's links instead. Rows are read by column position. The memory cache, when
// filled, holds under each deposit id that deposit's lines.
class ZKPDepositLineItemDA : public ZKPTransactionLineItemDA {
public:
    // The lines of one deposit, as the memory cache holds them.
    class LineArray : public base::Object {
    public:
        std::string className() const override { return "ZKPDepositLineArray"; }
        std::vector<LinePtr> lines;
    };

    std::string className() const override { return "ZKPDepositLineItemDA"; }
    static std::shared_ptr<ZKPDepositLineItemDA> accessor();

    // The class of the lines made from rows.
    const base::Class& lineItemClass() const;

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ColumnSlots columnSlots() override;

    // A new line of lineItemClass filled from the row.
    LinePtr lineItemFromResult(const sql::ResultSet& resultSet) override;
    void readDepositLineItem(ZKPDepositLineItem& line, const sql::ResultSet& resultSet);
    // The received-from party through the shared financial data provider (by id and receivedFromType), class,
    // account and payment method as summaries; each may become null.
    void readDependentsForLineItem(const LinePtr& line) override;

    // The cached lines when the memory cache holds the deposit's, else its rows in line order; each line gets
    // the deposit as its transaction. Always YES; `error` is not set.
    bool readLineItemsForTransaction(const std::shared_ptr<ZKPDeposit>& deposit, std::shared_ptr<ZKPError>* error);
    bool readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction) override;
    // Empties the memory cache, then caches every deposit's lines, read with one query.
    void readEntitiesIntoMemCache() override;

    // The line rows of the deposit's "Line", then its links: exactly the first "LinkedTxn" entry of each
    // element that has one (replacing every link row of the deposit). NO at the first failed write.
    bool addLineItemsForTransaction(const base::Dictionary& entity) override;
    // One row; a nil line, the null object or an empty dictionary writes nothing and answers YES.
    bool updateLineItem(const base::Value& line, std::int64_t lineNumber, const base::Dictionary& transaction);

    const std::shared_ptr<ZKPAccountDA>& accountDA();
    void setAccountDA(std::shared_ptr<ZKPAccountDA> v) { accountDA_ = std::move(v); }
    const std::shared_ptr<ZKPClassDA>& classDA();
    void setClassDA(std::shared_ptr<ZKPClassDA> v) { classDA_ = std::move(v); }
    const std::shared_ptr<ZKPPaymentMethodDA>& paymentMethodDA();
    void setPaymentMethodDA(std::shared_ptr<ZKPPaymentMethodDA> v) { paymentMethodDA_ = std::move(v); }
    const std::shared_ptr<ZKPTransactionLinkDA>& txnLinkDA();
    void setTxnLinkDA(std::shared_ptr<ZKPTransactionLinkDA> v) { txnLinkDA_ = std::move(v); }

    int transactionIdIndex = 0, lineNumberIndex = 0, descriptionIndex = 0, amountIndex = 0, receivedFromIndex = 0,
        receivedFromTypeIndex = 0, classIdIndex = 0, accountIdIndex = 0, paymentMethodIndex = 0,
        referenceNumberIndex = 0;

private:
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPClassDA> classDA_;
    std::shared_ptr<ZKPPaymentMethodDA> paymentMethodDA_;
    std::shared_ptr<ZKPTransactionLinkDA> txnLinkDA_;
};
