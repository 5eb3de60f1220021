/*
 * Maps sales transactions and their report rows to display names, numbers and model classes, and
 * words the delivery status of a document. Kinds are chosen by number, rows and documents by their
 * dynamic type. The functions keep no state of their own; texts come from the app configuration,
 * and the invoice status also depends on the company preferences.
 */
#include "utilities/ZKLTransactionUtils.h"

#include "AdvancedReports/ZKPEstimateReportObject.h"
#include "AdvancedReports/ZKPInvoiceReportObject.h"
#include "AdvancedReports/ZKPPaymentReportObject.h"
#include "AdvancedReports/ZKPSalesReceiptReportObject.h"
#include "base/ClassBuilder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPSalesReceipt.h"

namespace {

const base::Class& kClass = base::ClassBuilder<ZKLTransactionUtils>::lazy("ZKLTransactionUtils", [](auto&) {});

// The English value serves twice: it is handed to the lookup as the default and used again if the
// lookup gives nothing.
std::string localized(const char* key, const char* value) {
    return ZKPAppConfig::sharedInstance()->localizedStringForKey(std::string(key), std::string(value), std::nullopt).value_or(value);
}

std::string sentText() { return localized("IPAD.EINVOICE.STATUS.SENT", "Sent"); }

// Both a delivery time and a non-empty address are required; either one alone does not count as
// sent.
bool wasSentByMail(const ZKPSalesTransaction& transaction) {
    const auto& address = transaction.transactionEmailAddress();
    return transaction.deliveryTime() && address && !address->empty();
}

template <class T>
bool is(const std::shared_ptr<base::Object>& object) {
    // A null object matches no type, since dynamic_cast of a null pointer gives null. Objects of
    // derived classes match too.
    return dynamic_cast<const T*>(object.get()) != nullptr;
}

}  // namespace

std::optional<std::string> ZKLTransactionUtils::getSalesTransactionName(std::int64_t kind) {
    (void)kClass;
    switch (kind) {
        case kEstimate: return localized("TRANSACTION.TYPE.ESTIMATE", "Estimate");
        case kInvoice: return localized("TRANSACTION.TYPE.INVOICE", "Invoice");
        case kSalesReceipt: return localized("TRANSACTION.TYPE.SALES.RECEIPT", "Sales Receipt");
        case kPayment: return localized("TRANSACTION.TYPE.PAYMENT", "Payment");
        default: return std::nullopt;
    }
}

// Payment rows use a different key from kind kPayment, so a translation may word the two
// differently.
std::optional<std::string> ZKLTransactionUtils::getSalesTransactionNameFromReportObject(
    const std::shared_ptr<base::Object>& row) {
    if (is<ZKPInvoiceReportObject>(row)) return localized("TRANSACTION.TYPE.INVOICE", "Invoice");
    if (is<ZKPEstimateReportObject>(row)) return localized("TRANSACTION.TYPE.ESTIMATE", "Estimate");
    if (is<ZKPPaymentReportObject>(row)) return localized("TRANSACTION.PAYMENT", "Payment");
    if (is<ZKPSalesReceiptReportObject>(row)) return localized("TRANSACTION.TYPE.SALES.RECEIPT", "Sales Receipt");
    return std::nullopt;
}

// The result can also be none for a known row type, when the row itself has no number.
std::optional<std::string> ZKLTransactionUtils::getSalesTransactionNumber(const std::shared_ptr<base::Object>& row) {
    if (auto r = dynamic_cast<const ZKPInvoiceReportObject*>(row.get())) return r->invoiceNumber();
    if (auto r = dynamic_cast<const ZKPEstimateReportObject*>(row.get())) return r->estimateNumber();
    if (auto r = dynamic_cast<const ZKPPaymentReportObject*>(row.get())) return r->paymentNumber();
    if (auto r = dynamic_cast<const ZKPSalesReceiptReportObject*>(row.get())) return r->salesReceiptNumber();
    return std::nullopt;
}

const base::Class* ZKLTransactionUtils::getSalesTransactionClass(const std::shared_ptr<base::Object>& row) {
    if (is<ZKPInvoiceReportObject>(row)) return base::Class::of<ZKPInvoice>();
    if (is<ZKPEstimateReportObject>(row)) return base::Class::of<ZKPEstimate>();
    if (is<ZKPSalesReceiptReportObject>(row)) return base::Class::of<ZKPSalesReceipt>();
    if (is<ZKPPaymentReportObject>(row)) return base::Class::of<ZKPReceivePayment>();
    return nullptr;
}

// Estimates and sales receipts go by mail delivery alone. Invoices go by payment first, then by
// the e-invoice status or mail delivery, depending on the preferences. Null or any other type
// leaves the label empty.
std::string ZKLTransactionUtils::updateStatusLabelFor(const std::shared_ptr<base::Object>& transaction) {
    std::string label;
    if (is<ZKPEstimate>(transaction) || is<ZKPSalesReceipt>(transaction)) {
        // The static cast relies on the type test above and on both classes deriving from
        // ZKPSalesTransaction.
        if (wasSentByMail(static_cast<const ZKPSalesTransaction&>(*transaction))) label = sentText();
    } else if (auto invoice = dynamic_cast<const ZKPInvoice*>(transaction.get())) {
        auto provider = ZKPFinancialDataProvider::sharedInstance();
        auto preferences = provider ? provider->getCompanyPreferences() : nullptr;
        // This must be tested first: its empty branch keeps a paid invoice from reaching the
        // status branches.
        if (invoice->isPaid()) {
            // A paid invoice shows no status.
        } else if (preferences && preferences->eTransactionEnabled()) {
            // The stored status is compared with fixed English words, and only the label is
            // localized. Once e-transactions are enabled, mail delivery is not consulted, so an
            // absent or unlisted status shows nothing.
            const std::string status = invoice->eInvoiceStatus().value_or("");
            if (status == "Sent") label = sentText();
            else if (status == "Viewed") label = localized("IPAD.EINVOICE.STATUS.VIEWED", "Viewed");
            else if (status == "Delivery Error")
                label = localized("IPAD.EINVOICE.STATUS.DELIVERY_ERROR", "Delivery error");
        } else if (wasSentByMail(*invoice)) {
            label = sentText();
        }
    }
    // "Sent" becomes "(Sent)". An empty label is returned as it is, so that no bare "()" appears.
    return label.empty() ? std::string() : base::format("(%@)", label);
}
