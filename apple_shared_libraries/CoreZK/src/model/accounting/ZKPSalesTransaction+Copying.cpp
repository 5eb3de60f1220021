/*
 * Decides whether a sales transaction may be copied or edited, and makes the two kinds of copy. A
 * copy for edit also takes over shipment and delivery details, while a copy as a new transaction
 * is rebuilt through the setters of an editing object, with its lines added one at a time. Those
 * setters recalculate and overwrite each other's results, so the order of calls decides the
 * outcome: customer, then tax, then lines, then the typed tax. The rebuilt copy is compared with
 * its source by line amounts and by total, and an error is returned instead of the copy when they
 * differ.
 */
#include "app/ZKPAppContext.h"
#include "base/Error.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "dto/ZKPNvsTransaction.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPSalesTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

namespace {

using OptionalDecimal = ZKPTransaction::OptionalDecimal;

bool isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

// A code without an external id does not match, as an empty optional is unequal to any string.
bool isPseudoTaxCode(const std::shared_ptr<ZKPSalesTaxCode>& code) {
    return code && code->externalId() == std::string(ZKP_V3_PSUEDO_CUSTOM_SALES_TAX_CODE_ID);
}

// A copied line came out at another amount than its source; 0 for a source without amount is the same.
bool amountChanged(const OptionalDecimal& copied, const OptionalDecimal& source) {
    if (copied && source) return *copied != *source;
    if (!copied && !source) return false;
    return !(copied && copied->isZero() && !source);
}

}  // namespace

// ---- May it be copied or edited

bool ZKPSalesTransaction::canCopyTransaction() const {
    // Empty entries and comment lines do not count. Another line blocks the copy when it has no
    // item or when its item is not writable; a transaction without lines passes.
    if (!ZKPTaxableTransaction::canCopyTransaction()) return false;
    for (const auto& line : lineItemsWithoutGroupItems(lineItems())) {
        if (!line || line->isComment()) continue;
        const auto sold = line->vItem();
        if (!sold || !sold->isWritable()) return false;
    }
    return true;
}

// The last reason found wins: a failing line in the record replaces the tax line error, and a
// failure among the model's own lines replaces both. With V3 data services none of these checks
// apply.
ZKPValidationResult ZKPSalesTransaction::canEditTransaction() const {
    if (ZKPAppContext::sharedInstance()->usingV3DataServices()) return {};
    std::optional<std::int64_t> failed;
    if (const auto record = dto()) {
        if (record->taxLines().size() >= 2) failed = kErrorSeveralV2TaxLines;
        for (const auto& line : record->lineItems()) {
            if (!line) continue;
            std::optional<std::int64_t> code;
            // A line yields at most one code, tested in this order, and the loop ends at the first
            // line that yields one.
            if (line->UOMId())
                code = kErrorV2UnitOfMeasure;
            else if (line->itemType() == std::string("Fixed Asset"))
                code = kErrorV2FixedAsset;
            else if (line->discountRatePercent())
                code = kErrorV2DiscountPercent;
            else if (line->itemType() == std::string("Payment") && line->ratePercent())
                code = kErrorV2PaymentPercent;
            if (code) {
                failed = code;
                break;
            }
        }
    }
    const bool salesTaxEnabled = checkIsSalesTaxEnabled();
    for (const auto& line : lineItemsWithoutGroupItems(lineItems())) {
        if (!line) continue;
        const auto code = line->salesTaxCode();
        if (!salesTaxEnabled && code && code->isTaxable()) {
            failed = kErrorTaxableLineWithoutSalesTax;
            break;
        }
        // Only the presence of an amount is tested, so a line with an amount of 0 and no item is
        // refused too.
        if (!line->vItem() && line->amount()) {
            failed = kErrorAmountWithoutItem;
            break;
        }
    }
    if (failed) return zkpValidationFailure(*failed);
    return {};
}

// ---- Copies

std::shared_ptr<base::Object> ZKPSalesTransaction::copy() const {
    // The copy is made in the object's own class, so a subclass stays what it is. The reason for a
    // failed copy is lost here; the caller gets null.
    const base::Class* cls = objectClass();
    auto made = copyTransactionForEdit(cls ? *cls : runtimeClass);
    return made ? std::shared_ptr<base::Object>(*made) : nullptr;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPSalesTransaction::copyTransactionForEdit(
    const base::Class& targetClass) const {
    auto made = ZKPTaxableTransaction::copyTransactionForEdit(targetClass);
    if (!made) return made;
    // A target that is not a sales transaction is returned without these fields, whereas
    // copyTransaction throws for such a target.
    if (const auto sales = std::dynamic_pointer_cast<ZKPSalesTransaction>(*made)) {
        sales->setTrackingNumber(trackingNumber_);
        sales->setCheckNumber(checkNumber_);
        sales->setShipDate(shipDate_);
        sales->setEmailStatus(emailStatus_);
        sales->setDeliveryErrorType(deliveryErrorType_);
        sales->setDeliveryTime(deliveryTime_);
        sales->setDeliveryType(deliveryType_);
    }
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPSalesTransaction::copyTransaction(
    const base::Class& targetClass) const {
    // A plain copy gets lines without ids or line numbers and does not carry over the pseudo tax
    // code.
    auto made = copyTransaction(targetClass, false, false);
    if (!made) return made;
    if (const auto sales = std::dynamic_pointer_cast<ZKPSalesTransaction>(*made)) {
        // The copy is dated today's day; its terms count from that day.
        const auto day = sales->txnDate();
        // This replaces the source's due date, which the longer overload has set. Without terms
        // the due date is the transaction date itself, or empty if there is none.
        if (sales->terms() && day)
            sales->setDueDate(sales->terms()->dueDateFromDate(*day));
        else
            sales->setDueDate(day);
    }
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPSalesTransaction::copyTransaction(
    const base::Class& targetClass, bool copyLineItemIds, bool allowPseudoTax) const {
    if (!canCopyTransaction()) return std::unexpected(ZKPError(kErrorCannotCopy));
    auto base = ZKPTransaction::copyTransaction(targetClass);
    if (!base) return base;
    const auto made = std::dynamic_pointer_cast<ZKPSalesTransaction>(*base);
    if (!made) throw base::InternalInconsistency("The target of a sales copy must be a sales transaction class");
    ZKPSalesTransaction& copy = *made;
    // Editing must be on before the setters below run: setCustomer and setSalesTaxCode apply their
    // defaults and recalculate only in that state.
    copy.setEditing(true);
    copy.setIsCopying(true);

    // Needed before setCustomer, which may call setSalesTax: on an editing object that drops the
    // tax when sales tax is off and this flag is false.
    copy.setIsTaxable(isTaxable_);
    copy.setIsCustomerBillingAddress(isCustomerBillingAddress());
    copy.setCustomBillingAddress(customBillingAddress());
    copy.setIsCustomerShippingAddress(isCustomerShippingAddress());
    copy.setCustomShippingAddress(customShippingAddress());
    // The customer rules run on the editing copy with the copied address flags.
    copy.setCustomer(privateCustomer_);
    copy.setTaxScheme(taxScheme());
    // setCustomer may have derived this flag from the customer's tax code, so the source's value
    // is put back.
    copy.setIsTaxable(isTaxable_);

    bool withTaxCode = true;
    // Dropping the code drops its tax as well: withTaxCode keeps the source's tax summaries out of
    // the copy and lowers the total expected at the end.
    if (isPseudoTaxCode(salesTaxCode_) && !allowPseudoTax) {
        copy.setSalesTaxCode(nullptr);
        withTaxCode = false;
    } else {
        if (isPseudoTaxCode(salesTaxCode_) && !salesTaxCode_->totalSalesTaxRateForDate(std::nullopt))
            copy.setTaxAmount(taxAmount());
        copy.setSalesTaxCode(salesTaxCode_);
    }

    copy.setTaxBeforeDiscount(taxBeforeDiscount());
    // The same condition that setSalesTax applies while editing, where it would otherwise store
    // null.
    if (salesTax_ && (checkIsSalesTaxEnabled() || isTaxable_)) copy.setSalesTax(salesTax_);
    copy.setTerms(terms());
    copy.setDueDate(dueDate());
    if (const auto& stored = ZKPBillableTransaction::discount()) copy.setDiscount(stored);
    if (const auto& rate = discountRate()) copy.setDiscountRate(rate);
    copy.setCategory(category() ? std::dynamic_pointer_cast<ZKPClass>(category()->copy()) : nullptr);
    // Has to follow setCustomer, which overwrites this address with the customer's email.
    copy.setTransactionEmailAddress(transactionEmailAddress_);
    copy.setStatus(status());
    copy.setCustomFields(customFields());
    if (shippingLine())
        copy.setShippingLine(std::dynamic_pointer_cast<ZKPTransactionLineItem>(copyOfLine(*shippingLine())));
    copy.setShippingMethodId(shippingMethodId_);
    copy.setPaymentMethod(paymentMethod_);
    copy.setDepositToAccount(depositToAccount_);

    // The list starts empty, so that the loop below alone decides which lines the copy holds.
    copy.setLineItems({});
    copy.setHasCustomTaxAmounts(hasCustomTaxAmounts());
    // A custom sales tax was typed on the document. Under the US model a tax is worked out from the sales tax
    // alone: a copy without a sales tax that carries a rate keeps the typed tax as it is.
    if (withTaxCode && isPseudoTaxCode(salesTaxCode_) && taxAmount() && !isGlobalConfiguration()) {
        const auto& salesTax = copy.salesTax();
        if (!salesTax || !salesTax->taxRate()) {
            copy.setTaxAmount(taxAmount());
            copy.setHasCustomTaxAmounts(true);
        }
    }
    bool lineChanged = false;
    for (const auto& line : lineItemsWithoutGroupItems(lineItems())) {
        if (!line) continue;
        auto copied = copyOfLine(*line);
        copied->setEditing(true);
        copied->setInternalId(copyLineItemIds ? line->internalId() : std::nullopt);
        copied->setLineNumber(copyLineItemIds ? line->lineNumber() : std::nullopt);
        if (auto* salesLine = dynamic_cast<ZKPTransactionLineItem*>(copied.get())) salesLine->setTransaction(made);
        copy.addLineItem(copied, true);
        // Every line is still added, so that the copy is whole though it is refused.
        if (amountChanged(copied->amount(), line->amount())) lineChanged = true;
    }
    if (lineChanged) return std::unexpected(ZKPError(kErrorLineAmountChanged));

    if (hasCustomTaxAmounts() && taxAmount()) copy.setTaxAmount(taxAmount());
    copy.fillMissingTaxFieldsWithOriginalSummaries(withTaxCode ? taxItemSummaries() : TaxItemSummaryMap{});

    // With a source total of 108.00 and a tax of 8.00, the copy must come to 108.00, or to 100.00
    // if the pseudo tax code was dropped. The check is skipped when either side has no stored
    // total.
    OptionalDecimal expected = storedTotalAmount();
    if (expected && !withTaxCode) expected = expected->subtracting(taxAmount().value_or(base::Decimal()));
    if (expected && copy.storedTotalAmount() && *expected != *copy.storedTotalAmount())
        return std::unexpected(ZKPError(kErrorTotalChanged));
    return base;
}
