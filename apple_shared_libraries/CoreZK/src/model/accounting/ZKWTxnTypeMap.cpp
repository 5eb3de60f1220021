/*
 * Translates numeric transaction types through two fixed tables, one for display names and one for
 * model classes. Each number with a class also has a name, but many named numbers have no class,
 * so a type can be shown without its detail being loadable. The detail read joins the parts: it
 * picks the class, falls back on the name for its warning when there is none, and otherwise hands
 * the class's entity type to the shared data provider.
 */
#include "model/accounting/ZKWTxnTypeMap.h"

#include <string_view>
#include <utility>

#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPBill.h"
#include "model/accounting/ZKPBillPayment.h"
#include "model/accounting/ZKPDeposit.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJournalEntry.h"
#include "model/accounting/ZKPPurchase.h"
#include "model/accounting/ZKPReceivePayment.h"
#include "model/accounting/ZKPRefundReceipt.h"
#include "model/accounting/ZKPSalesReceipt.h"
#include "model/accounting/ZKPTransfer.h"
#include "utilities/ZKPLogger.h"

namespace {

// Both views point into string literals, which live as long as the process, so the table needs no
// copies of the text.
struct TypeName {
    std::string_view key;
    std::string_view text;
};

// The numbers have gaps (2, 5, 6, 10, 16 to 19, 21 to 24), so a lookup must allow for a miss.
// Types may share a key, as 14 and 15 do, or just the default text under separate keys, as 36 and
// 49 do.
const std::map<std::int64_t, TypeName>& typeNames() {
    // A function-local static is built on the first call, and the language guards that step
    // against concurrent callers.
    static const std::map<std::int64_t, TypeName> names{
        {1, {"TRANSACTION.TYPE.CREDIT.CARD", "Credit Card"}},
        {3, {"TRANSACTION.TYPE.GENERIC.EXPENSE", "Expense"}},
        {4, {"TRANSACTION.TYPE.INVOICE", "Invoice"}},
        {7, {"TRANSACTION.TYPE.PAYMENT", "Payment"}},
        {8, {"TRANSACTION.TYPE.GENERAL.JOURNAL", "Journal Entry"}},
        {9, {"TRANSACTION.TYPE.BILL", "Bill"}},
        {11, {"TRANSACTION.TYPE.CREDIT.CARD.CREDIT", "Credit Card Credit"}},
        {12, {"TRANSACTION.TYPE.BILL.CREDIT", "Bill Credit"}},
        {13, {"TRANSACTION.TYPE.CHARGE.CREDIT", "Charge Credit"}},
        {14, {"TRANSACTION.TYPE.BILL.PAYMENT", "Bill Payment"}},
        {15, {"TRANSACTION.TYPE.BILL.PAYMENT", "Bill Payment"}},
        {20, {"TRANSACTION.TYPE.PAYCHECK", "Paycheck"}},
        {25, {"TRANSACTION.TYPE.CHARGE", "Charge"}},
        {26, {"TRANSACTION.TYPE.TRANSFER", "Transfer"}},
        {27, {"TRANSACTION.TYPE.RECEIVED.MONEY.DEPOSIT", "Deposit"}},
        {28, {"TRANSACTION.TYPE.STATEMENT", "Statement"}},
        {29, {"TRANSACTION.TYPE.REIMBURSABLE.CHARGE", "Reimbursable Charge"}},
        {30, {"TRANSACTION.TYPE.TIME.CHARGE", "Time Charge"}},
        {31, {"TRANSACTION.TYPE.CASH.PURCHASE", "Cash Purchase"}},
        {32, {"TRANSACTION.TYPE.SALES.RECEIPT", "Sales Receipt"}},
        {33, {"TRANSACTION.TYPE.CREDIT.MEMO", "Credit Memo"}},
        {34, {"TRANSACTION.TYPE.CREDIT.REFUND", "Refund Receipt"}},
        {35, {"TRANSACTION.TYPE.ESTIMATE", "Estimate"}},
        {36, {"TRANSACTION.TYPE.PAYROLL.ADJUSTMENT", "Payroll Adjustment"}},
        {37, {"TRANSACTION.TYPE.LIABILITY.CHECK", "Liability Check"}},
        {38, {"TRANSACTION.TYPE.LIABILITY.CREDIT.CARD", "Liability Credit Card"}},
        {39, {"TRANSACTION.TYPE.PAYROLL.YTD", "Payroll YTD"}},
        {40, {"TRANSACTION.TYPE.LIABILITY.REFUND", "Liability Refund"}},
        {41, {"TRANSACTION.TYPE.PRIOR.LIABILITY.PAYMENTS", "Prior Liability Payments"}},
        {42, {"TRANSACTION.TYPE.DD.CHECK", "Direct Deposit Check"}},
        {43, {"TRANSACTION.TYPE.LIABILITY.EPAY", "Liability E-Pay"}},
        {44, {"TRANSACTION.TYPE.LIABILITY.MAAP", "Liability MAAP"}},
        {45, {"TRANSACTION.TYPE.INVENTORY.QUANTITY.ADJUSTMENT", "Inventory Quantity Adjustment"}},
        {46, {"TRANSACTION.TYPE.PURCHASE.ORDER", "Purchase Order"}},
        {47, {"TRANSACTION.TYPE.PAYROLL.CHECK", "Payroll Check"}},
        {48, {"TRANSACTION.TYPE.TAX.PAYMENT", "Tax Payment"}},
        {49, {"TRANSACTION.TYPE.PAYROLL.ADJUSTMENT.V2", "Payroll Adjustment"}},
        {50, {"TRANSACTION.TYPE.PAYROLL.REFUND", "Payroll Refund"}},
        {51, {"TRANSACTION.TYPE.GLOBAL.TAX.PAYMENT", "Tax Payment"}},
        {52, {"TRANSACTION.TYPE.GLOBAL.TAX.ADJUSTMENT", "Tax Adjustment"}},
        {53, {"TRANSACTION.TYPE.JOB.INVOICE", "Invoice"}},
        {54, {"TRANSACTION.TYPE.GENERIC.EXPENSE", "Expense"}},
        {55, {"TRANSACTION.TYPE.TAX.CREDIT.UTILISE", "Tax Credit Utilise"}},
        {56, {"TRANSACTION.TYPE.TAX.CREDIT.DEFER", "Tax Credit Defer"}},
        {57, {"TRANSACTION.TYPE.TAX.CREDIT.REVERSE", "Tax Credit Reverse"}},
        {58, {"TRANSACTION.TYPE.TAX.CREDIT.REFUND", "Tax Credit Refund"}},
        {59, {"TRANSACTION.TYPE.GROSS.ADJUSTMENT", "Gross Adjustment"}},
        {60, {"TRANSACTION.TYPE.REVERSE.CHARGE", "Reverse Charge"}},
    };
    return names;
}

// Made once, on first use, and kept for the process.
const std::map<std::int64_t, const base::Class*>& classMap() {
    // Five numbers (3, 11, 25, 31, 54) lead to ZKPPurchase and two (14, 15) to ZKPBillPayment, so
    // a class cannot be turned back into one number. The addresses are taken through references
    // that are bound in other files, so the first call has to come after static initialization.
    static const std::map<std::int64_t, const base::Class*> classes{
        {3, &ZKPPurchase::runtimeClass},       {4, &ZKPInvoice::runtimeClass},
        {7, &ZKPReceivePayment::runtimeClass}, {8, &ZKPJournalEntry::runtimeClass},
        {9, &ZKPBill::runtimeClass},           {11, &ZKPPurchase::runtimeClass},
        {14, &ZKPBillPayment::runtimeClass},   {15, &ZKPBillPayment::runtimeClass},
        {25, &ZKPPurchase::runtimeClass},      {26, &ZKPTransfer::runtimeClass},
        {27, &ZKPDeposit::runtimeClass},       {31, &ZKPPurchase::runtimeClass},
        {32, &ZKPSalesReceipt::runtimeClass},  {34, &ZKPRefundReceipt::runtimeClass},
        {35, &ZKPEstimate::runtimeClass},      {54, &ZKPPurchase::runtimeClass},
    };
    return classes;
}

}  // namespace

std::string ZKWTxnTypeMap::localizedStringForTransactionType(std::int64_t type) {
    const auto found = typeNames().find(type);
    // An unknown number gives an empty text and no error, so a caller that shows the name must
    // cope with a blank.
    if (found == typeNames().end()) return {};
    const auto& [key, text] = found->second;
    // The default text goes into the lookup and is used again here, so a lookup that returns no
    // value still yields a name.
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(text), std::nullopt)
        .value_or(std::string(text));
}

const base::Class* ZKWTxnTypeMap::classForTransactionType(std::int64_t type) {
    const auto found = classMap().find(type);
    // The pointer refers to the shared class object; the caller does not own it.
    return found == classMap().end() ? nullptr : found->second;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKWTxnTypeMap::getDetailByType(
    std::int64_t type, const std::optional<std::string>& entityId) {
    const base::Class* cls = classForTransactionType(type);
    // The class decides, not the name: 46 has the name "Purchase Order" but no class, so it is
    // logged by that name and fails with 1178.
    if (!cls) {
        ZKP_LOG_WARNING(
            base::format("[WARN_PREFIX]Trying to get the detail of a transaction type, %@, that is not yet "
                         "supported by ZKP",
                         localizedStringForTransactionType(type)));
        return std::unexpected(ZKPError(kErrorUnsupportedType));
    }
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    // A missing provider is not an error: the result counts as a success holding a null pointer,
    // so callers must test the pointer as well as the expected.
    if (!provider) return std::shared_ptr<ZKPTransaction>();
    // The type number itself is not passed on. Types that share a class, such as 3 and 54, ask for
    // the same entity type and differ by id alone.
    return provider->getTransactionDetail(entityId, ZKPEntityBase::v3EntityType(*cls));
}
