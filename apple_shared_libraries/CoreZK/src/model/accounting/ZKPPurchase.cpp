/*
 * Implements an expense's payment type, payee, display texts, checks, copies, V3 body and archive
 * on top of the purchase layer. The payee is one contact pointer whose dynamic class decides how
 * it is shown, whether editing is allowed and which entity type is sent. Checks return the first
 * failure, starting with the layer's own. The copy overrides let the layer make the object and
 * then fill in the fields kept here, while the receipt is looked up on demand.
 */
#include "model/accounting/ZKPPurchase.h"

#include <array>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPEmailAndPrintStatus.h"
#include "model/accounting/ZKPEmployee.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPVendor.h"

const base::Class& ZKPPurchase::runtimeClass = base::ClassBuilder<ZKPPurchase, ZKPPurchaseTransaction>::lazy(
    "ZKPPurchase", [](base::ClassBuilder<ZKPPurchase, ZKPPurchaseTransaction>& c) {
        c.property("purchaseType", &ZKPPurchase::purchaseType_)
            .property("purchasedFrom", &ZKPPurchase::purchasedFrom_)
            .property("paymentMethodId", &ZKPPurchase::paymentMethodId_)
            .property("isPurchaseFromVendor", &ZKPPurchase::isPurchaseFromVendor)
            .property("isPurchaseFromCustomer", &ZKPPurchase::isPurchaseFromCustomer);
    });

namespace {

// Nothing reads this constant; its initialiser does the registration.
[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPPurchase", {.entityType = "Purchase", .v3EntityType = "Purchase"});

// One table serves both directions, so a new type needs a single row here, besides its cases in
// validate and purchaseTypeDisplayName. kUnspecified has no row: it is what a failed lookup gives.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 3> kTypeTexts{{
    {ZKPPurchase::kCash, "Cash"},
    {ZKPPurchase::kCheck, "Check"},
    {ZKPPurchase::kCreditCard, "CreditCard"},
}};

// The two account types that validate accepts as the paying account.
constexpr ZKPAccount::Enum kBank = 0;
constexpr ZKPAccount::Enum kCreditCardAccount = 6;

// An empty id counts as no id.
bool hasId(const std::optional<std::string>& id) { return id && !id->empty(); }

// The given text is both passed to the lookup and used as the answer when the lookup yields
// nothing.
std::string utmText(std::string_view key, std::string_view value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::string("UTM"))
        .value_or(std::string(value));
}

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

}  // namespace

std::shared_ptr<ZKPPurchase> ZKPPurchase::purchaseWithEmptyLine() {
    auto made = ZKPPurchaseTransaction::purchaseWithEmptyLine<ZKPPurchase>();
    made->setPurchaseType(kCash);
    return made;
}

std::string ZKPPurchase::purchaseTypeToString(std::int32_t type) {
    for (const auto& [code, text] : kTypeTexts)
        if (code == type) return std::string(text);
    return "Unspecified";
}

// The match is exact, including case: "Check" gives 1, while "check" gives 3.
std::int32_t ZKPPurchase::stringToPurchaseType(std::string_view text) {
    for (const auto& [code, known] : kTypeTexts)
        if (known == text) return code;
    return kUnspecified;
}

// A missing payee casts to null, so both this and isPurchaseFromCustomer answer false for it.
bool ZKPPurchase::isPurchaseFromVendor() const { return dynamic_cast<const ZKPVendor*>(purchasedFrom_.get()); }

bool ZKPPurchase::isPurchaseFromCustomer() const { return dynamic_cast<const ZKPCustomer*>(purchasedFrom_.get()); }

void ZKPPurchase::setPurchaseNumber(OptionalString v) {
    // Must run before the base stores the number, since it compares the old number with the new
    // one. Setting the same number again keeps the print status.
    if (isEditing() && purchaseType_ == kCheck && (!purchaseNumber() || purchaseNumber() != v)) setPrintStatus(0);
    ZKPPurchaseTransaction::setPurchaseNumber(std::move(v));
}

// ---- Texts

std::string ZKPPurchase::purchasedFromDisplayName() const {
    // Tested first because a job shows its top-level parent as well, which the plain name below
    // would leave out.
    if (const auto* job = dynamic_cast<const ZKPJob*>(purchasedFrom_.get())) return job->displayNameWithTopLevelParent();
    return purchasedFrom_ && purchasedFrom_->name() ? *purchasedFrom_->name() : std::string();
}

std::string ZKPPurchase::purchaseTypeDisplayName(bool creditAsCredit) const {
    switch (purchaseType_) {
        case kCheck:
            return utmText("PAYMENT.METHOD.CHEQUE_EXPENSE", "Cheque");
        case kCreditCard:
            // creditAsCredit wins over isCredit(): a credit-card purchase that is a credit reads
            // "Credit" with true and "CC (Credit)" with false. The overload without an argument
            // passes true.
            if (creditAsCredit) return utmText("PAYMENT.METHOD.CREDIT_EXPENSE", "Credit");
            if (isCredit()) return utmText("PAYMENT.METHOD.CREDIT_CARD_CHARGE", "CC (Credit)");
            return utmText("PAYMENT.METHOD.CREDIT_CARD", "Credit Card");
        case kCash:
            return utmText("PAYMENT.METHOD.OTHER", "Other");
        // Reached by kUnspecified and by any unknown code read from an archive.
        default:
            return utmText("PAYMENT.METHOD.NONE", "None");
    }
}

std::string ZKPPurchase::searchableAccount() const {
    return accountRef() ? ZKPAccount::displayName(*accountRef()).value_or(std::string()) : std::string();
}

std::shared_ptr<ZKPPurchaseLineItem> ZKPPurchase::lineItemWithAccountSubType(ZKPAccount::Enum subType,
                                                                            std::size_t index) const {
    std::size_t seen = 0;
    for (const auto& entry : lineItems()) {
        auto line = std::dynamic_pointer_cast<ZKPPurchaseLineItem>(entry);
        // Skipped lines do not advance the count. With detail types 5, 3, 5, a subType of 5 and
        // index 1, the first line raises seen to 1, the second is passed over and the third is
        // returned.
        if (!line || !line->purchaseAccount() || line->purchaseAccount()->accountSubType() != subType) continue;
        if (seen++ == index) return line;
    }
    return nullptr;
}

// ---- Checks

ZKPValidationResult ZKPPurchase::canEditTransaction() const {
    // The layer's refusal takes precedence, so the employee error shows only when the layer would
    // allow the edit.
    if (auto allowed = ZKPPurchaseTransaction::canEditTransaction(); !allowed) return allowed;
    if (dynamic_cast<const ZKPEmployee*>(purchasedFrom_.get())) return zkpValidationFailure(kErrorEmployeePayee);
    return {};
}

ZKPValidationResult ZKPPurchase::validate() const {
    if (auto checked = ZKPPurchaseTransaction::validate(); !checked) return checked;
    // The type is a plain integer that setters and decoding store unchecked, so this is where
    // kUnspecified or an unknown code is caught.
    if (purchaseType_ != kCash && purchaseType_ != kCheck && purchaseType_ != kCreditCard)
        return zkpValidationFailure(kErrorInvalidPaymentType);
    const auto& account = accountRef();
    // Also guards the dereference below: past this line the account exists and has a non-empty
    // external id.
    if (!account || !hasId(account->externalId())) return zkpValidationFailure(kErrorNoPayingAccount);
    if (account->accountType() != kBank && account->accountType() != kCreditCardAccount)
        return zkpValidationFailure(kErrorInvalidPayingAccount);
    // Without a payee there is nobody to compare the billed customers with, so the lines are not
    // looked at.
    if (purchasedFrom_) {
        const auto& payee = purchasedFrom_->internalId();
        for (std::size_t i = 0; i < lineItems().size(); ++i) {
            const auto* line = purchaseLine(i);
            // Null when the position gives no purchase line or the line bills no customer; both
            // are passed over.
            const auto& billed = line ? line->billedCustomer() : nullptr;
            if (billed && billed->internalId() == payee) return zkpValidationFailure(kErrorBillableToPayee);
        }
    }
    return {};
}

// ---- Copies

std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> ZKPPurchase::copyPurchaseTransaction(
    bool copyLineItemIds) const {
    auto made = ZKPPurchaseTransaction::copyPurchaseTransaction(copyLineItemIds);
    if (made && *made) {
        // The result is typed as the layer's class, so the cast is needed to reach the fields set
        // here. The payee is shared with the copy, not duplicated.
        if (const auto purchase = std::dynamic_pointer_cast<ZKPPurchase>(*made)) {
            purchase->setPurchasedFrom(purchasedFrom_);
            purchase->setPurchaseType(purchaseType_);
            purchase->setTxnSource(txnSource());
            purchase->setPaymentMethodId(paymentMethodId_);
        }
    }
    return made;
}

std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> ZKPPurchase::copyPurchaseTransactionForEdit() const {
    auto made = ZKPPurchaseTransaction::copyPurchaseTransactionForEdit();
    if (made && *made) {
        if (const auto purchase = std::dynamic_pointer_cast<ZKPPurchase>(*made)) {
            // The print status is carried over here, whereas copyPurchaseTransaction above does
            // not set it.
            purchase->setPrintStatus(printStatus());
            purchase->setPaymentMethodId(paymentMethodId_);
        }
    }
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPPurchase::copyTransactionForEdit(
    const base::Class& targetClass) const {
    auto made = ZKPPurchaseTransaction::copyTransactionForEdit(targetClass);
    if (made && *made) {
        // The caller chooses the target class. When it is not a purchase the cast fails, and the
        // copy is returned without these fields.
        if (const auto purchase = std::dynamic_pointer_cast<ZKPPurchase>(*made)) {
            purchase->setPurchaseType(purchaseType_);
            purchase->setPurchasedFrom(purchasedFrom_);
            purchase->setTxnSource(txnSource());
            purchase->setPaymentMethodId(paymentMethodId_);
        }
    }
    return made;
}

// ---- V3 body

void ZKPPurchase::toV3Map(base::Dictionary& body) const {
    ZKPPurchaseTransaction::toV3Map(body);
    // An unknown type is sent as "Unspecified"; validate is what rejects it, not this method.
    setJSONValue(body, base::Value(purchaseTypeToString(purchaseType_)), "PaymentType");
    setJSONValue(body, base::Value(stringFromPrintStatus(printStatus())), "PrintStatus");
    setJSONValue(body, zkpBodyValue(paymentMethodId_), "PaymentMethodRef.value");
    setJSONValue(body, zkpBodyValue(txnSource()), "TxnSource");
    if (accountRef()) setJSONValue(body, zkpBodyValue(accountRef()->internalId()), "AccountRef.value");
    // Stays empty for an employee or a missing payee, so the entity's type and id are written
    // together or not at all.
    std::optional<std::string_view> payeeType;
    if (isPurchaseFromVendor())
        payeeType = "Vendor";
    else if (isPurchaseFromCustomer())
        payeeType = "Customer";
    if (payeeType) {
        setJSONValue(body, base::Value(std::string(*payeeType)), "EntityRef.type");
        // purchasedFrom_ cannot be null here, because payeeType is set only after a successful
        // cast of it.
        setJSONValue(body, zkpBodyValue(purchasedFrom_->internalId()), "EntityRef.value");
    }
}

// ---- Descriptions and archiving

std::string ZKPPurchase::describe() const {
    // The kind is empty for an employee as well as for no payee.
    const char* kind = isPurchaseFromCustomer() ? "CUSTOMER" : isPurchaseFromVendor() ? "VENDOR" : "";
    return base::format("#ZKPPurchase: [purchaseType=%@; purchasedFrom.name=%@ (%@); paymentMethodId:%@; txnSource=%@]:%@;",
                        purchaseTypeToString(purchaseType_),
                        purchasedFrom_ && purchasedFrom_->name() ? *purchasedFrom_->name() : std::string("(null)"),
                        kind, zkpOptionalValue(paymentMethodId_), zkpOptionalValue(txnSource()),
                        ZKPPurchaseTransaction::description());
}

std::string ZKPPurchase::description() const { return describe(); }

std::string ZKPPurchase::debugDescription() const { return describe(); }

// The receipt is not archived; after decoding, receipt() searches for it again.
void ZKPPurchase::encodeWithCoder(base::Coder& coder) const {
    ZKPPurchaseTransaction::encodeWithCoder(coder);
    coder.encodeInt32(purchaseType_, "purchaseType");
    coder.encodeObject(objectValue(purchasedFrom_), "purchasedFrom");
    coder.encodeObject(zkpOptionalValue(txnSource()), "txnSource");
    coder.encodeObject(zkpOptionalValue(paymentMethodId_), "paymentMethodId");
}

bool ZKPPurchase::initWithCoder(base::Coder& coder) {
    if (!ZKPPurchaseTransaction::initWithCoder(coder)) return false;
    // Any integer is accepted here; validate reports 5501 for one outside the three known types.
    purchaseType_ = coder.decodeInt32ForKey("purchaseType");
    purchasedFrom_ = coder.decodeObjectOfClass<ZKPContact>("purchasedFrom");
    setTxnSource(zkpDecodeText(coder, "txnSource"));
    paymentMethodId_ = zkpDecodeText(coder, "paymentMethodId");
    return !coder.error();
}

const std::shared_ptr<ZKPAttachable>& ZKPPurchase::receipt() const {
    // This const method may write the mutable receipt_. Once found, the receipt stays even if the
    // attachments change; setReceipt with null makes the next call search again.
    if (!receipt_) {
        const auto found = receiptsOrImages();
        if (!found.empty()) receipt_ = found.front();
    }
    return receipt_;
}

// Searches on each call and does not consult the receipt stored by setReceipt.
std::vector<std::shared_ptr<ZKPAttachable>> ZKPPurchase::receiptsWithAttachment() const { return receiptsOrImages(); }
