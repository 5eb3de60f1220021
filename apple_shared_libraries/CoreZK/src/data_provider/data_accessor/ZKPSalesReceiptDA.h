#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data_provider/data_accessor/ZKPSalesTransactionDA.h"

class ZKPPaymentMethodDA;
class ZKPRefundReceipt;
class ZKPRefundReceiptLineItemDA;
class ZKPSalesReceipt;

// The company's sales receipts (salesreceipt_table_v3, 46 columns). A row of all the columns is read in
// full (with its card-charge record when the charge has a transaction id), any other by the summary reader.
// The full read by id finds deleted receipts too and completes the receipt with its addresses, lines and tax
// details. A card number is kept by its last four characters only.
class ZKPSalesReceiptDA : public ZKPSalesTransactionDA {
public:
    using ReceiptPtr = std::shared_ptr<ZKPSalesReceipt>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;

    ZKPSalesReceiptDA();

    std::string className() const override { return "ZKPSalesReceiptDA"; }
    static std::shared_ptr<ZKPSalesReceiptDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    bool makesRowsAhead() const override { return true; }
    std::optional<std::string> getTxnType() const override;
    std::optional<std::string> getReferenceNumberFieldName() const override { return "salesReceiptNumber"; }
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;
    std::string getSummaryFields() const override;


    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readSalesReceiptFromSummary(ZKPSalesReceipt& receipt, const sql::ResultSet& resultSet);
    void readSalesReceiptFromDetail(ZKPSalesReceipt& receipt, const sql::ResultSet& resultSet);
    // Customer, tax code, payment method, department, class and deposit account become full objects (null
    // when not found).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;

    // The receipts of active customers and those without a customer, as the summary view lists them.
    std::vector<ReceiptPtr> getAllSalesReceipts(const SortDescriptors& sort);
    // The customer's receipts that are neither deleted nor pending (an inactive customer's too).
    std::vector<ReceiptPtr> getAllSalesReceiptsForCustomer(const std::optional<std::string>& customerId,
                                                           const SortDescriptors& sort);
    // The customer's, then its jobs' level by level.
    std::vector<ReceiptPtr> getAllSalesReceiptsForCustomerAndJobs(const std::optional<std::string>& customerId,
                                                                  const SortDescriptors& sort);
    // The summary receipt with the id; none with 500000 in the slot (when given).
    ReceiptPtr getSalesReceiptSummary(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getSummaryById(const std::optional<std::string>& entityId) override;
    // The full receipt. Not found, or a slot already holding an error: the warning, 500000 in the slot, and
    // what was found without addresses, lines or tax details.
    ReceiptPtr getSalesReceiptDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);
    ZKPEntityResult getDetailById(const std::optional<std::string>& entityId) override;

    const std::shared_ptr<ZKPPaymentMethodDA>& paymentMethodDA() const { return paymentMethodDA_; }
    void setPaymentMethodDA(std::shared_ptr<ZKPPaymentMethodDA> v) { paymentMethodDA_ = std::move(v); }

private:
    std::shared_ptr<ZKPPaymentMethodDA> paymentMethodDA_;
};

// The company's refund receipts (refund_receipt_table_v3, 31 columns): only rows of exactly the 31 columns
// are read. Its line accessor is its own, made once on first use and shared by every thread.
class ZKPRefundReceiptDA : public ZKPSalesTransactionDA {
public:
    using ReceiptPtr = std::shared_ptr<ZKPRefundReceipt>;
    using SortDescriptors = std::optional<std::vector<ZKPSortDescriptor>>;

    std::string className() const override { return "ZKPRefundReceiptDA"; }
    static std::shared_ptr<ZKPRefundReceiptDA> accessor();

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;
    std::optional<std::string> getTxnType() const override;
    std::optional<std::string> getReferenceNumberFieldName() const override { return "docNumber"; }
    std::shared_ptr<ZKPTransactionLineItemDA> getLineItemAccessor() override;


    ZKPEntityPtr entityFromResult(const sql::ResultSet& resultSet) override;
    void readRefundReceiptFromDetail(ZKPRefundReceipt& receipt, const sql::ResultSet& resultSet);
    // Department, class, customer, tax code, deposit account and payment method become full objects (null
    // when not found).
    void readDependentsForEntity(const ZKPEntityPtr& entity) override;

    // Receipts of active customers and those without a customer, deleted ones included.
    std::vector<ReceiptPtr> getAllRefundReceipts(const SortDescriptors& sort);
    // As the sales receipt's full read.
    ReceiptPtr getRefundReceiptDetail(const std::optional<std::string>& entityId, std::shared_ptr<ZKPError>* error);

    std::shared_ptr<ZKPRefundReceiptLineItemDA> lineItemDA();
    void setLineItemDA(std::shared_ptr<ZKPRefundReceiptLineItemDA> v);

private:
    std::once_flag lineItemOnce_;
    std::mutex lineItemMutex_;
    std::shared_ptr<ZKPRefundReceiptLineItemDA> lineItemDA_;
};
