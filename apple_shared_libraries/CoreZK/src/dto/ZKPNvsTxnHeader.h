#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "dto/ZKPNvsId.h"
#include "dto/ZKPNvsPaymentDetail.h"
#include "dto/ZKPNvsTxnAddress.h"

// The header of a v2 transaction record, as far as the sales documents touch it: dates, customer and job,
// texts, amounts, the transaction-level sales tax, addresses, number, terms and payment.
class ZKPNvsTxnHeader : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;
    using NvsId = std::shared_ptr<ZKPNvsId>;

    ZKPNvsTxnHeader() = default;

    const NvsId& jobId() const { return jobId_; }
    void setJobId(NvsId v) { jobId_ = std::move(v); }
    const OptionalString& jobName() const { return jobName_; }
    void setJobName(OptionalString v) { jobName_ = std::move(v); }

    // ---- Fields the sales documents fill
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> v) { txnDate_ = v; }
    const OptionalString& msg() const { return msg_; }
    void setMsg(OptionalString v) { msg_ = std::move(v); }
    const OptionalString& note() const { return note_; }
    void setNote(OptionalString v) { note_ = std::move(v); }
    const OptionalString& status() const { return status_; }
    void setStatus(OptionalString v) { status_ = std::move(v); }
    const NvsId& customerId() const { return customerId_; }
    void setCustomerId(NvsId v) { customerId_ = std::move(v); }
    const OptionalString& customerName() const { return customerName_; }
    void setCustomerName(OptionalString v) { customerName_ = std::move(v); }
    const OptionalDecimal& subTotal() const { return subTotal_; }
    void setSubTotal(OptionalDecimal v) { subTotal_ = std::move(v); }
    const NvsId& taxId() const { return taxId_; }
    void setTaxId(NvsId v) { taxId_ = std::move(v); }
    const OptionalString& taxName() const { return taxName_; }
    void setTaxName(OptionalString v) { taxName_ = std::move(v); }
    const OptionalDecimal& taxRate() const { return taxRate_; }
    void setTaxRate(OptionalDecimal v) { taxRate_ = std::move(v); }
    const OptionalDecimal& taxAmount() const { return taxAmount_; }
    void setTaxAmount(OptionalDecimal v) { taxAmount_ = std::move(v); }
    const OptionalDecimal& totalAmount() const { return totalAmount_; }
    void setTotalAmount(OptionalDecimal v) { totalAmount_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTxnAddress>& billAddr() const { return billAddr_; }
    void setBillAddr(std::shared_ptr<ZKPNvsTxnAddress> v) { billAddr_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTxnAddress>& shipAddr() const { return shipAddr_; }
    void setShipAddr(std::shared_ptr<ZKPNvsTxnAddress> v) { shipAddr_ = std::move(v); }

    // ---- Fields of the documents (invoice, estimate, receipts)
    const OptionalString& docNumber() const { return docNumber_; }
    void setDocNumber(OptionalString v) { docNumber_ = std::move(v); }
    const std::optional<base::Date>& dueDate() const { return dueDate_; }
    void setDueDate(std::optional<base::Date> v) { dueDate_ = v; }
    const OptionalDecimal& balance() const { return balance_; }
    void setBalance(OptionalDecimal v) { balance_ = std::move(v); }
    const NvsId& salesTermId() const { return salesTermId_; }
    void setSalesTermId(NvsId v) { salesTermId_ = std::move(v); }
    const OptionalString& salesTermName() const { return salesTermName_; }
    void setSalesTermName(OptionalString v) { salesTermName_ = std::move(v); }
    const NvsId& paymentMethodId() const { return paymentMethodId_; }
    void setPaymentMethodId(NvsId v) { paymentMethodId_ = std::move(v); }
    const OptionalString& paymentMethodName() const { return paymentMethodName_; }
    void setPaymentMethodName(OptionalString v) { paymentMethodName_ = std::move(v); }
    const std::shared_ptr<ZKPNvsPaymentDetail>& paymentDetail() const { return paymentDetail_; }
    void setPaymentDetail(std::shared_ptr<ZKPNvsPaymentDetail> v) { paymentDetail_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    NvsId jobId_;
    OptionalString jobName_;
    std::optional<base::Date> txnDate_;
    OptionalString msg_;
    OptionalString note_;
    OptionalString status_;
    NvsId customerId_;
    OptionalString customerName_;
    OptionalDecimal subTotal_;
    NvsId taxId_;
    OptionalString taxName_;
    OptionalDecimal taxRate_;
    OptionalDecimal taxAmount_;
    OptionalDecimal totalAmount_;
    std::shared_ptr<ZKPNvsTxnAddress> billAddr_;
    std::shared_ptr<ZKPNvsTxnAddress> shipAddr_;
    OptionalString docNumber_;
    std::optional<base::Date> dueDate_;
    OptionalDecimal balance_;
    NvsId salesTermId_;
    OptionalString salesTermName_;
    NvsId paymentMethodId_;
    OptionalString paymentMethodName_;
    std::shared_ptr<ZKPNvsPaymentDetail> paymentDetail_;
};
