#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

class ZKPEnablingInformant;

// The lines of the sales transactions (invoices, estimates, sales and refund receipts): one row per
// "SalesItemLineDetail" or "DescriptionOnly" line of the transaction's "Line" list, numbered by its place in
// the whole list (lines of other kinds count but are not stored, so numbers may have gaps). Rows are read by
// column position into ZKPTransactionLineItem objects, which are not kept in the memory cache. The base names
// no table; each subclass names its own. The feature informant, which decides whether the gross rate and
// the gross amount are written and read, is the configured one when the accessor is made.
class ZKPSalesTransactionLineItemDA : public ZKPTransactionLineItemDA {
public:
    ZKPSalesTransactionLineItemDA();

    std::string className() const override { return "ZKPSalesTransactionLineItemDA"; }

    // Entity class ZKPTransactionLineItem and the fourteen columns; no table.
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    ColumnSlots columnSlots() override;

    // A new line from the row: NULL quantity reads as 1, NULL unit price as the line's amount; the gross
    // values only while the informant enables them.
    LinePtr lineItemFromResult(const sql::ResultSet& resultSet) override;
    // Class, item and tax code become full objects (null when not found); the line is taxable when its tax
    // code is.
    void readDependentsForLineItem(const LinePtr& line) override;
    // The rows addLineItemsForTransaction writes: those of the stored kinds of line, numbered from 1 by their
    // place, the gross values as the informant enables them now.
    std::function<LineRows(const base::Dictionary& transaction)> lineRowMaker() const override;

    const std::shared_ptr<const ZKPEnablingInformant>& enablingInformant() const { return enablingInformant_; }
    void setEnablingInformant(std::shared_ptr<const ZKPEnablingInformant> v) { enablingInformant_ = std::move(v); }

    int transactionIdIndex = 0, lineIdIndex = 0, lineNumberIndex = 0, serviceDateIndex = 0, itemIdIndex = 0,
        descriptionTextIndex = 0, quantityIndex = 0, unitPriceIndex = 0, amountIndex = 0,
        salesTaxCodeIdIndex = 0, classIdIndex = 0, grossRateIndex = 0, grossAmountIndex = 0;

private:
    static LineRows lineRows(const base::Dictionary& transaction, bool grossRate, bool grossAmount);

    std::shared_ptr<const ZKPEnablingInformant> enablingInformant_;
};

// The line tables of the four sales kinds; each only names its table.
class ZKPInvoiceLineItemDA : public ZKPSalesTransactionLineItemDA {
public:
    std::string className() const override { return "ZKPInvoiceLineItemDA"; }
    static std::shared_ptr<ZKPInvoiceLineItemDA> accessor();
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
};

class ZKPEstimateLineItemDA : public ZKPSalesTransactionLineItemDA {
public:
    std::string className() const override { return "ZKPEstimateLineItemDA"; }
    static std::shared_ptr<ZKPEstimateLineItemDA> accessor();
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
};

class ZKPRefundReceiptLineItemDA : public ZKPSalesTransactionLineItemDA {
public:
    std::string className() const override { return "ZKPRefundReceiptLineItemDA"; }
    static std::shared_ptr<ZKPRefundReceiptLineItemDA> accessor();
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
};

class ZKPSalesReceiptLineItemDA : public ZKPSalesTransactionLineItemDA {
public:
    std::string className() const override { return "ZKPSalesReceiptLineItemDA"; }
    static std::shared_ptr<ZKPSalesReceiptLineItemDA> accessor();
    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
};
