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

// The header of a v2 transaction record, written under the name the transaction gives it ("Header"). Its
// three dates are days held at 12:00 UTC: the setters move any date there (its UTC day), so a header read
// from XML or filled by a model writer holds and writes noon-UTC days.
class ZKPNvsTxnHeader : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;
    using OptionalDate = std::optional<base::Date>;
    using NvsId = std::shared_ptr<ZKPNvsId>;

    ZKPNvsTxnHeader() = default;

    const OptionalString& docNumber() const { return docNumber_; }
    void setDocNumber(OptionalString v) { docNumber_ = std::move(v); }
    const OptionalDate& txnDate() const { return txnDate_; }
    // Moved to 12:00 UTC of its UTC day; the date already held changes nothing.
    void setTxnDate(OptionalDate v) { setDay(txnDate_, v); }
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
    const NvsId& jobId() const { return jobId_; }
    void setJobId(NvsId v) { jobId_ = std::move(v); }
    const OptionalString& jobName() const { return jobName_; }
    void setJobName(OptionalString v) { jobName_ = std::move(v); }
    const NvsId& remitToId() const { return remitToId_; }
    void setRemitToId(NvsId v) { remitToId_ = std::move(v); }
    const OptionalString& remitToName() const { return remitToName_; }
    void setRemitToName(OptionalString v) { remitToName_ = std::move(v); }
    const NvsId& classId() const { return classId_; }
    void setClassId(NvsId v) { classId_ = std::move(v); }
    const OptionalString& classNameText() const { return className_; }
    void setClassName(OptionalString v) { className_ = std::move(v); }
    const NvsId& salesRepId() const { return salesRepId_; }
    void setSalesRepId(NvsId v) { salesRepId_ = std::move(v); }
    const OptionalString& salesRepName() const { return salesRepName_; }
    void setSalesRepName(OptionalString v) { salesRepName_ = std::move(v); }
    const NvsId& salesTaxCodeId() const { return salesTaxCodeId_; }
    void setSalesTaxCodeId(NvsId v) { salesTaxCodeId_ = std::move(v); }
    const OptionalString& salesTaxCodeName() const { return salesTaxCodeName_; }
    void setSalesTaxCodeName(OptionalString v) { salesTaxCodeName_ = std::move(v); }
    const OptionalString& PONumber() const { return PONumber_; }
    void setPONumber(OptionalString v) { PONumber_ = std::move(v); }
    const OptionalString& FOB() const { return FOB_; }
    void setFOB(OptionalString v) { FOB_ = std::move(v); }
    const OptionalDate& shipDate() const { return shipDate_; }
    // Moved to 12:00 UTC of its UTC day; the date already held changes nothing.
    void setShipDate(OptionalDate v) { setDay(shipDate_, v); }
    const OptionalDecimal& subTotal() const { return subTotal_; }
    void setSubTotal(OptionalDecimal v) { subTotal_ = std::move(v); }
    const NvsId& taxId() const { return taxId_; }
    void setTaxId(NvsId v) { taxId_ = std::move(v); }
    const OptionalString& taxName() const { return taxName_; }
    void setTaxName(OptionalString v) { taxName_ = std::move(v); }
    const NvsId& taxGroupId() const { return taxGroupId_; }
    void setTaxGroupId(NvsId v) { taxGroupId_ = std::move(v); }
    const OptionalString& taxGroupName() const { return taxGroupName_; }
    void setTaxGroupName(OptionalString v) { taxGroupName_ = std::move(v); }
    const OptionalDecimal& taxRate() const { return taxRate_; }
    void setTaxRate(OptionalDecimal v) { taxRate_ = std::move(v); }
    const OptionalDecimal& taxAmount() const { return taxAmount_; }
    void setTaxAmount(OptionalDecimal v) { taxAmount_ = std::move(v); }
    const OptionalDecimal& totalAmount() const { return totalAmount_; }
    void setTotalAmount(OptionalDecimal v) { totalAmount_ = std::move(v); }
    const OptionalString& toBePrinted() const { return toBePrinted_; }
    void setToBePrinted(OptionalString v) { toBePrinted_ = std::move(v); }
    const OptionalString& toBeEmailed() const { return toBeEmailed_; }
    void setToBeEmailed(OptionalString v) { toBeEmailed_ = std::move(v); }
    const OptionalString& custom() const { return custom_; }
    void setCustom(OptionalString v) { custom_ = std::move(v); }
    const NvsId& ARAccountId() const { return ARAccountId_; }
    void setARAccountId(NvsId v) { ARAccountId_ = std::move(v); }
    const OptionalString& ARAccountName() const { return ARAccountName_; }
    void setARAccountName(OptionalString v) { ARAccountName_ = std::move(v); }
    const NvsId& salesTermId() const { return salesTermId_; }
    void setSalesTermId(NvsId v) { salesTermId_ = std::move(v); }
    const OptionalString& salesTermName() const { return salesTermName_; }
    void setSalesTermName(OptionalString v) { salesTermName_ = std::move(v); }
    const OptionalDate& dueDate() const { return dueDate_; }
    // Moved to 12:00 UTC of its UTC day; the date already held changes nothing.
    void setDueDate(OptionalDate v) { setDay(dueDate_, v); }
    const std::shared_ptr<ZKPNvsTxnAddress>& billAddr() const { return billAddr_; }
    void setBillAddr(std::shared_ptr<ZKPNvsTxnAddress> v) { billAddr_ = std::move(v); }
    const std::shared_ptr<ZKPNvsTxnAddress>& shipAddr() const { return shipAddr_; }
    void setShipAddr(std::shared_ptr<ZKPNvsTxnAddress> v) { shipAddr_ = std::move(v); }
    const NvsId& shipMethodId() const { return shipMethodId_; }
    void setShipMethodId(NvsId v) { shipMethodId_ = std::move(v); }
    const OptionalString& shipMethodName() const { return shipMethodName_; }
    void setShipMethodName(OptionalString v) { shipMethodName_ = std::move(v); }
    const OptionalDecimal& balance() const { return balance_; }
    void setBalance(OptionalDecimal v) { balance_ = std::move(v); }
    const NvsId& depositToAccountId() const { return depositToAccountId_; }
    void setDepositToAccountId(NvsId v) { depositToAccountId_ = std::move(v); }
    const OptionalString& depositToAccountName() const { return depositToAccountName_; }
    void setDepositToAccountName(OptionalString v) { depositToAccountName_ = std::move(v); }
    const NvsId& paymentMethodId() const { return paymentMethodId_; }
    void setPaymentMethodId(NvsId v) { paymentMethodId_ = std::move(v); }
    const OptionalString& paymentMethodName() const { return paymentMethodName_; }
    void setPaymentMethodName(OptionalString v) { paymentMethodName_ = std::move(v); }
    const std::shared_ptr<ZKPNvsPaymentDetail>& paymentDetail() const { return paymentDetail_; }
    void setPaymentDetail(std::shared_ptr<ZKPNvsPaymentDetail> v) { paymentDetail_ = std::move(v); }

    // Every id, both addresses and the payment detail copied; texts, amounts and dates shared.
    std::shared_ptr<ZKPNvsTxnHeader> copy() const;
    std::string description() const override;

    static const base::Class& runtimeClass;

private:
    static void setDay(OptionalDate& held, const OptionalDate& day);

    OptionalString docNumber_;
    OptionalDate txnDate_;
    OptionalString msg_;
    OptionalString note_;
    OptionalString status_;
    NvsId customerId_;
    OptionalString customerName_;
    NvsId jobId_;
    OptionalString jobName_;
    NvsId remitToId_;
    OptionalString remitToName_;
    NvsId classId_;
    OptionalString className_;
    NvsId salesRepId_;
    OptionalString salesRepName_;
    NvsId salesTaxCodeId_;
    OptionalString salesTaxCodeName_;
    OptionalString PONumber_;
    OptionalString FOB_;
    OptionalDate shipDate_;
    OptionalDecimal subTotal_;
    NvsId taxId_;
    OptionalString taxName_;
    NvsId taxGroupId_;
    OptionalString taxGroupName_;
    OptionalDecimal taxRate_;
    OptionalDecimal taxAmount_;
    OptionalDecimal totalAmount_;
    OptionalString toBePrinted_;
    OptionalString toBeEmailed_;
    OptionalString custom_;
    NvsId ARAccountId_;
    OptionalString ARAccountName_;
    NvsId salesTermId_;
    OptionalString salesTermName_;
    OptionalDate dueDate_;
    std::shared_ptr<ZKPNvsTxnAddress> billAddr_;
    std::shared_ptr<ZKPNvsTxnAddress> shipAddr_;
    NvsId shipMethodId_;
    OptionalString shipMethodName_;
    OptionalDecimal balance_;
    NvsId depositToAccountId_;
    OptionalString depositToAccountName_;
    NvsId paymentMethodId_;
    OptionalString paymentMethodName_;
    std::shared_ptr<ZKPNvsPaymentDetail> paymentDetail_;
};
