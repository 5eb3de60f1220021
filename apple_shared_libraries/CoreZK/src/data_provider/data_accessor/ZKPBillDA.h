#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTaxableTransactionDA.h"

class ZKPAccountDA;
class ZKPBill;
class ZKPBillLineItemDA;
class ZKPCustomerDataAccessor;
class ZKPTermsDA;
class ZKPVendor;
class ZKPVendorDA;

// The company's vendor bills (bill_table_v3), read by column position: the table declares the seventeen
// columns of the field list first and in that order. Lines and tax details come through the bill-line and
// tax-detail accessors. Every bill built is kept in the memory cache, which answers before any query.
class ZKPBillDA : public ZKPTaxableTransactionDA {
public:
    using BillPtr = std::shared_ptr<ZKPBill>;
    using BillList = std::vector<BillPtr>;

    std::string className() const override { return "ZKPBillDA"; }
    static std::shared_ptr<ZKPBillDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool makesRowsAhead() const override { return true; }
    std::vector<int*> declaredColumnSlots() override;
    std::optional<std::string> getReferenceNumberFieldName() const override { return "purchaseNumber"; }
    std::optional<std::string> getTxnType() const override { return "Bill"; }
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;
    std::shared_ptr<ZKPTaxCodeDA> newTaxCodeDA() const;

    // The cached bill of the row's id, else a new bill from columns 0 to 16 (and the class of a "classId"
    // column when the result has one), cached; null for a row without an id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // Vendor, payables account and terms as summaries (null when not stored), the class, then the lines
    // and, after them, the tax details.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    // The seventeen values of the V3 bill, in column order.

    // Every row, soft-deleted ones included, in table order; none when the table holds no row.
    std::optional<BillList> getAllBills();
    // Nil id: nil, no error. The cached bill; else the row by id with its dependents, lines and tax details
    // read once more; error 500000 when there is none.
    ZKPEntityResult getBillDetail(const std::optional<std::string>& entityId);
    BillPtr getBillDetailById(const std::optional<std::string>& entityId);

    // Accounts, customers, vendors, bill lines and terms into their memory caches, in that order.
    void cacheSubObjects();
    void clearBillsCache();

    const std::shared_ptr<ZKPAccountDA>& accountDA();
    const std::shared_ptr<ZKPVendorDA>& vendorDA();
    const std::shared_ptr<ZKPCustomerDataAccessor>& customerDA();
    const std::shared_ptr<ZKPBillLineItemDA>& billLineItemDA();
    const std::shared_ptr<ZKPTermsDA>& termsDA();
    // Declared for callers; the accessor neither sets nor reads it.
    const std::shared_ptr<ZKPVendor>& vendorId() const { return vendorId_; }
    void setVendorId(std::shared_ptr<ZKPVendor> v) { vendorId_ = std::move(v); }

    int idIndex = 0, createTimeIndex = 0, lastUpdateTimeIndex = 0, txnDateIndex = 0, syncTokenIndex = 0,
        purchaseNumberIndex = 0, noteIndex = 0, vendorRefIndex = 0, apAccountRefIndex = 0, totalAmountIndex = 0,
        termsRefIndex = 0, dueDateIndex = 0, deletedIndex = 0, balanceIndex = 0, globalTaxCalculationIndex = 0,
        exchangeRateIndex = 0, currencyCodeIndex = 0;

private:
    // The lines, then, when they were read, the tax details.
    void readLinesAndTaxDetails(const BillPtr& bill);

    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPVendorDA> vendorDA_;
    std::shared_ptr<ZKPCustomerDataAccessor> customerDA_;
    std::shared_ptr<ZKPBillLineItemDA> billLineItemDA_;
    std::shared_ptr<ZKPTermsDA> termsDA_;
    std::shared_ptr<ZKPVendor> vendorId_;
};
