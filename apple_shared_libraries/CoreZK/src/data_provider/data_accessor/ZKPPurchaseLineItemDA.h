#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

class ZKPAccountDA;
class ZKPCustomerDataAccessor;
class ZKPEnablingInformant;
class ZKPItemDA;
class ZKPPurchaseLineItem;
class ZKPPurchaseTaxCodeDA;

// The lines of purchases (purchase_lineitemtable_v3): description only, account-based or item-based, each
// possibly billable to a customer. Rows are read by column position. The memory cache holds, under each
// transaction id, that transaction's lines in line order; a transaction whose lines are cached gets the
// cached line objects without a query.
class ZKPPurchaseLineItemDA : public ZKPTransactionLineItemDA {
public:
    // The lines of one transaction, as the memory cache holds them.
    class LineArray : public base::Object {
    public:
        std::string className() const override { return "ZKPPurchaseLineArray"; }
        std::vector<LinePtr> lines;
    };

    // Every transaction's lines, ordered by transaction id.
    class LinesByTransaction {
    public:
        // The transaction's lines; null when it has none.
        const std::shared_ptr<LineArray>* find(const std::string& transactionId) const;
        std::size_t size() const { return entries_.size(); }

    private:
        friend class ZKPPurchaseLineItemDA;
        std::vector<std::pair<std::string, std::shared_ptr<LineArray>>> entries_;
    };

    // Dependents already read during one read of many lines, by id: each distinct id is read once.
    struct DependentMemo {
        std::unordered_map<std::string, ZKPEntityPtr> items, accounts, customers, taxCodes, classes;
    };

    // What a read of many lines asks once: the gross feature switches; with `hollows`, the rows sharing a
    // reference id share one hollow instance until their dependents are read.
    struct LineRead {
        bool grossRate = false, grossAmount = false;
        DependentMemo* hollows = nullptr;
    };

    std::string className() const override { return "ZKPPurchaseLineItemDA"; }
    static std::shared_ptr<ZKPPurchaseLineItemDA> accessor();

    // The class of the lines made from rows.
    virtual const base::Class& lineItemClass() const;

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ColumnSlots columnSlots() override;

    // Empties the memory cache, then caches every line of the table, grouped by transaction in line order.
    void readEntitiesIntoMemCache() override;
    // The same, answering every transaction's lines, those the memory cache had no room for included.
    LinesByTransaction cacheLinesByTransaction();
    // The cached line of the row's transaction with the row's lineId, else a new line read from the row.
    LinePtr lineItemFromResult(const sql::ResultSet& resultSet) override;
    void readPurchaseLineItem(ZKPPurchaseLineItem& line, const sql::ResultSet& resultSet);
    // The row's fields under `read`'s switches, references as hollow instances.
    virtual void readPurchaseLineItem(ZKPPurchaseLineItem& line, const sql::ResultSet& resultSet, LineRead& read);
    // Item, account, billed customer, tax code and class become full objects (null when not found).
    void readDependentsForLineItem(const LinePtr& line) override;
    // The same, each distinct id read once through `memo` (none: read every time).
    void readDependentsForLineItem(const LinePtr& line, DependentMemo* memo);
    // The cached lines when the transaction has them, else its rows; YES.
    bool readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction) override;
    // The transaction's lines from `lines` when it holds them, else as above.
    bool readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                     const LinesByTransaction* lines);
    // The transaction's lines from `cached` when given, else as above.
    bool readLineItemsForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                     const std::shared_ptr<LineArray>& cached);
    // The rows addLineItemsForTransaction writes: those of the transaction's "Line" array, numbered from 1 (a
    // line that is no object writes nothing), the gross values as the informant enables them now.
    std::function<LineRows(const base::Dictionary& transaction)> lineRowMaker() const override;

    // The configured feature switches; null when none is configured.
    std::shared_ptr<const ZKPEnablingInformant> enablingInformant() const;
    const std::shared_ptr<ZKPItemDA>& itemDA() const { return itemDA_; }
    void setItemDA(std::shared_ptr<ZKPItemDA> v) { itemDA_ = std::move(v); }
    const std::shared_ptr<ZKPAccountDA>& accountDA() const { return accountDA_; }
    void setAccountDA(std::shared_ptr<ZKPAccountDA> v) { accountDA_ = std::move(v); }
    const std::shared_ptr<ZKPCustomerDataAccessor>& customerDA() const { return customerDA_; }
    void setCustomerDA(std::shared_ptr<ZKPCustomerDataAccessor> v) { customerDA_ = std::move(v); }
    const std::shared_ptr<ZKPPurchaseTaxCodeDA>& taxCodeDA() const { return taxCodeDA_; }
    void setTaxCodeDA(std::shared_ptr<ZKPPurchaseTaxCodeDA> v) { taxCodeDA_ = std::move(v); }

    int transactionIdIndex = 0, lineNumberIndex = 0, lineItemTypeIndex = 0, itemIdIndex = 0, accountIdIndex = 0,
        descriptionTextIndex = 0, billableStatusIndex = 0, customerIdIndex = 0, amountIndex = 0, taxCodeIdIndex = 0,
        quantityIndex = 0, unitPriceIndex = 0, classIdIndex = 0, lineIdIndex = 0, grossRateIndex = 0,
        grossAmountIndex = 0, isCreditIndex = 0;

protected:
    // Whether the gross rate and the gross amount are stored.
    struct Gross {
        bool rate = false, amount = false;
    };
    Gross gross() const;
    // The 17 purchase-line values of one V3 line, in column order.
    std::vector<base::Value> lineValues(const base::Dictionary& line, std::int64_t lineNumber,
                                        const base::Dictionary& transaction, Gross gross) const;
    // The values of one V3 line's row: the purchase-line values.
    virtual std::vector<base::Value> rowValues(const base::Dictionary& line, std::int64_t lineNumber,
                                               const base::Dictionary& transaction, Gross gross) const {
        return lineValues(line, lineNumber, transaction, gross);
    }
    void ensureSubAccessors();
    // A new line read from the row.
    LinePtr newLineFromResult(const sql::ResultSet& resultSet);
    LinePtr newLineFromResult(const sql::ResultSet& resultSet, LineRead& read);
    LineRead lineRead() const;

private:
    std::shared_ptr<ZKPItemDA> itemDA_;
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPCustomerDataAccessor> customerDA_;
    std::shared_ptr<ZKPPurchaseTaxCodeDA> taxCodeDA_;
};

// The lines of bills (bill_lineitemtable_v3): the purchase line columns, then the markup percent.
class ZKPBillLineItemDA : public ZKPPurchaseLineItemDA {
public:
    std::string className() const override { return "ZKPBillLineItemDA"; }
    static std::shared_ptr<ZKPBillLineItemDA> accessor();

    const base::Class& lineItemClass() const override;
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ColumnSlots columnSlots() override;
    using ZKPPurchaseLineItemDA::readPurchaseLineItem;
    void readPurchaseLineItem(ZKPPurchaseLineItem& line, const sql::ResultSet& resultSet, LineRead& read) override;

    int markupIndex = 0;

protected:
    // The purchase-line values, then the markup percent.
    std::vector<base::Value> rowValues(const base::Dictionary& line, std::int64_t lineNumber,
                                       const base::Dictionary& transaction, Gross gross) const override;
};
