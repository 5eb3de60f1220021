#pragma once

#include <memory>
#include <string>

#include "data_provider/data_accessor/ZKPTransactionLineItemDA.h"

class ZKPBillPayment;
class ZKPBillPaymentInfo;
class ZKPError;

// The lines of bill payments (bill_payment_lineitemtable_v3): one row per transaction a payment pays, with
// its type, id and the amount paid on it; a payment's rows are replaced as a whole. Rows become
// ZKPBillPaymentInfo objects. accessor() answers the instance installed with setAccessor, else the
// registered one.
class ZKPBillPaymentLineItemDA : public ZKPTransactionLineItemDA {
public:
    using InfoPtr = std::shared_ptr<ZKPBillPaymentInfo>;

    std::string className() const override { return "ZKPBillPaymentLineItemDA"; }
    static std::shared_ptr<ZKPBillPaymentLineItemDA> accessor();
    static void setAccessor(std::shared_ptr<ZKPBillPaymentLineItemDA> accessor);

    void fillQueryMetaData(ZKPQueryMetaData& metaData) override;

    // One row per "Line" element with a "LinkedTxn" entry: the payment's "Id", the first entry's "TxnType"
    // and "TxnId", the line's "Amount". NO without an "Id" and at the first failed insert.
    bool addLineItemsForTransaction(const base::Dictionary& entity) override;

    // The row's info, by column name.
    InfoPtr paymentInfoFromResult(const sql::ResultSet& resultSet);
    // A "Bill" line's bill as a summary; a line left without a transaction logs "Payments with missing bills
    // found" and, given a slot, puts error 500000 into it.
    void readDependentsForInfo(const InfoPtr& info, std::shared_ptr<ZKPError>* error);
    // The payment's rows become its lines: those with a transaction by the transactions' due dates, the others
    // after them in query order. Where the configured informant enables linked bills, a "Bill" line without
    // its bill gets a hollow bill of its id, and a given slot error 500000. Always YES.
    bool readLineItemsForPayment(const std::shared_ptr<ZKPBillPayment>& payment, std::shared_ptr<ZKPError>* error);
    // YES when the payment has an id that is not blank and one of its rows pays a type other than "Bill".
    virtual bool hasNonBillLineItems(const ZKPBillPayment& payment);
};
