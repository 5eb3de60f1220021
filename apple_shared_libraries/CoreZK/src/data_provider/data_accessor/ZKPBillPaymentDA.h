#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPTransactionDA.h"

class ZKPAccountDA;
class ZKPBillPayment;
class ZKPDepartmentDA;
class ZKPError;
class ZKPVendorDA;

// The company's bill payments (bill_payment_table_v3), read by column position: every read returns the
// sixteen columns of the field list in that order. Lines come through the bill-payment line accessor. Every
// bill payment built is kept in the memory cache, which answers before any query.
class ZKPBillPaymentDA : public ZKPTransactionDA {
public:
    using BillPaymentPtr = std::shared_ptr<ZKPBillPayment>;
    using BillPaymentList = std::vector<BillPaymentPtr>;

    std::string className() const override { return "ZKPBillPaymentDA"; }
    static std::shared_ptr<ZKPBillPaymentDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool makesRowsAhead() const override { return true; }
    std::vector<int*> declaredColumnSlots() override;
    std::optional<std::string> getTxnType() const override { return "BillPayment"; }
    std::optional<std::string> getReferenceNumberFieldName() const override { return "paymentNumber"; }
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;

    // The cached payment of the row's id, else a new one from the row, cached; null for a row without an id.
    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    // Vendor, payables account, paying account and department as summaries; each may become null.
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;
    // The sixteen values of the V3 bill payment, in column order.

    // Every row, soft-deleted ones included, in table order; none when the table holds no row.
    std::optional<BillPaymentList> getAllBillPayments();
    // The cached payment unchanged; nil id: nil, no error; else the row by id with its lines read (error 500000
    // in `error` when given and a bill is missing). No row: error 500000.
    ZKPEntityResult getBillPaymentDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    BillPaymentPtr getBillPaymentDetailById(const std::optional<std::string>& entityId);

    // Accounts, vendors and departments into their memory caches.
    void cacheSubObjects();
    void clearBillsCache();

    const std::shared_ptr<ZKPAccountDA>& accountDA();
    void setAccountDA(std::shared_ptr<ZKPAccountDA> v) { accountDA_ = std::move(v); }
    const std::shared_ptr<ZKPVendorDA>& vendorDA();
    void setVendorDA(std::shared_ptr<ZKPVendorDA> v) { vendorDA_ = std::move(v); }
    const std::shared_ptr<ZKPDepartmentDA>& departmentDA();
    void setDepartmentDA(std::shared_ptr<ZKPDepartmentDA> v) { departmentDA_ = std::move(v); }

    int idIndex = 0, syncTokenIndex = 0, createTimeIndex = 0, lastUpdateTimeIndex = 0, paymentNumberIndex = 0,
        txnDateIndex = 0, noteIndex = 0, vendorIdIndex = 0, apAccountIdIndex = 0, payTypeIndex = 0,
        paymentAccountIdIndex = 0, totalAmountIndex = 0, exchangeRateIndex = 0, currencyCodeIndex = 0,
        deletedIndex = 0, departmentIdIndex = 0;

private:
    std::shared_ptr<ZKPAccountDA> accountDA_;
    std::shared_ptr<ZKPVendorDA> vendorDA_;
    std::shared_ptr<ZKPDepartmentDA> departmentDA_;
};
