/*
 * Builds, checks, copies, converts and serialises estimates on top of the sales transaction
 * behaviour. Most methods let the superclass do the general work first and then add or replace
 * what differs for an estimate: its status, active flag, acceptance and expiry fields, and its own
 * error codes. Conversion to an invoice runs through copyTransaction and then gives the result its
 * own status, dates, terms and message. The expiry day count is computed on first request and kept
 * in the object, so even const methods can change it.
 */
#include "model/accounting/ZKPEstimate.h"

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "dto/ZKPNvsEstimateModOperation.h"
#include "dto/ZKPNvsEstimateReadOperation.h"
#include "dto/ZKPNvsTransaction.h"
#include "dto/ZKPNvsTxnHeader.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPEstimate::runtimeClass = base::ClassBuilder<ZKPEstimate, ZKPSalesTransaction>::lazy(
    "ZKPEstimate", [](base::ClassBuilder<ZKPEstimate, ZKPSalesTransaction>& c) {
        // The day count is registered through its getter, so reading the property also triggers
        // the lazy calculation. The localized status has a getter only and cannot be set by name.
        c.property("estimateNumber", &ZKPEstimate::estimateNumber_)
            .property("isActive", &ZKPEstimate::isActive_)
            .property("acceptedBy", &ZKPEstimate::acceptedBy_)
            .property("expirationDate", &ZKPEstimate::expirationDate_)
            .property("acceptedDate", &ZKPEstimate::acceptedDate_)
            .property("signatureImageAttachable", &ZKPEstimate::signatureImageAttachable_)
            .property("numDaysExpired", &ZKPEstimate::numDaysExpired, &ZKPEstimate::setNumDaysExpired)
            .property("localizedStatus", &ZKPEstimate::localizedStatus);
    });

namespace {

[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPEstimate", {.entityType = "estimate", .v3EntityType = "Estimate"});

// The active flag travels under the attribute name "active"; the other four attributes share their
// property names.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPEstimate", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttribute("estimateNumber");
                           node.addAttribute("active", "isActive");
                           node.addAttributes({"acceptedBy", "expirationDate", "acceptedDate"});
                       }});

constexpr std::string_view ZKP_V3_TXN_STATUS = "TxnStatus";
constexpr std::string_view ZKP_V3_ACCEPTED_BY = "AcceptedBy";
constexpr std::string_view ZKP_V3_EXPIRATION_DATE = "ExpirationDate";
constexpr std::string_view ZKP_V3_ACCEPTED_DATE = "AcceptedDate";
// Numbers the superclass methods answer with, matched below only to be replaced by the estimate's
// own codes. They must stay equal to the ones used there, or the match fails and the general error
// passes through unchanged.
constexpr std::int64_t kErrorCannotCopy = 1032;
constexpr std::int64_t kErrorCopiedAmountDiffers = 1036;
constexpr std::int64_t kErrorTxnNumberTooLong = 1160;
constexpr std::int64_t kErrorNoLineItems = 1063;
constexpr std::int64_t kErrorInvalidAmount = 1010;

// Without a configured value the answer is absent, not pending. Callers set it as it is, so it
// then clears whatever status the estimate had.
std::optional<std::string> initialStatus() {
    const base::Value value = ZKPAppConfig::configuration()->objectForKey(ZKP_INITIAL_ESTIMATE_STATUS_KEY);
    if (value.isNull()) return std::nullopt;
    return value.stringValue();
}

// An absent day stays absent, which makes setJSONKeyValuePairs leave the member out of the body.
std::optional<base::Value> dayValue(const std::optional<base::Date>& day) {
    if (!day) return std::nullopt;
    return base::Value(v3DataServicesDayString(*day));
}

bool hasId(const std::optional<std::string>& id) { return id && !id->empty(); }

// Null when there is no provider, so callers test the result before use.
std::shared_ptr<ZKPCompanyPreferences> preferences() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getCompanyPreferences() : nullptr;
}

}  // namespace

// A plainly constructed estimate starts as pending; transactionWithCustomer and copyTransaction
// later put the configured status in its place.
ZKPEstimate::ZKPEstimate() { setStatus(std::string(kZKPBillableTransactionPendingStateKey)); }

// The customer may be null: the terms are then left as the superclass made them, while the active
// flag and status are still set.
std::shared_ptr<ZKPEstimate> ZKPEstimate::transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    auto made = ZKPSalesTransaction::transactionWithCustomer<ZKPEstimate>(customer);
    made->setIsActive(true);
    if (customer) made->setTerms(customer->terms());
    made->setStatus(initialStatus());
    return made;
}

std::shared_ptr<ZKPNvsEstimateReadOperation> ZKPEstimate::nvsReadOperation() {
    return std::make_shared<ZKPNvsEstimateReadOperation>();
}

std::shared_ptr<ZKPNvsEstimateModOperation> ZKPEstimate::nvsModOperation() {
    return std::make_shared<ZKPNvsEstimateModOperation>();
}

const base::Class& ZKPEstimate::convertToInvoiceKlass() const { return ZKPInvoice::runtimeClass; }

// ---- Expiry

std::int32_t ZKPEstimate::numDaysExpired() const {
    if (numDaysExpired_ == kNumDaysExpiredNotComputed) calcNumDaysExpired();
    return numDaysExpired_;
}

// Measures from the current clock time to the expiration day. Without an expiration date it stores
// 0, so a 0 does not prove that a date exists.
void ZKPEstimate::calcNumDaysExpired() const {
    numDaysExpired_ = expirationDate_
                          ? static_cast<std::int32_t>(daysFromLocalDateToUTCNoonDate(base::Clock::now(), *expirationDate_))
                          : 0;
}

// ---- Conversion

bool ZKPEstimate::canConvertToInvoice() const {
    // Only closed and rejected block conversion. A missing status, pending, accepted and any
    // unknown text all allow it.
    const auto& current = status();
    return !current || (*current != kStatusClosed && *current != kStatusRejected);
}

// Has three outcomes: an invoice, an error, or a null pointer held as a success when the status
// forbids conversion or the copy is not an invoice. Callers must check the pointer as well as the
// expected.
std::expected<std::shared_ptr<ZKPInvoice>, ZKPError> ZKPEstimate::convertToInvoice() const {
    if (!canConvertToInvoice()) return std::shared_ptr<ZKPInvoice>();
    auto copied = copyTransaction(convertToInvoiceKlass());
    if (!copied) {
        // For example, 1032 from the copy becomes kErrorCannotConvert and 1036 becomes
        // kErrorConvertedAmountDiffers; other errors go on unchanged.
        const auto code = copied.error().code();
        if (code == kErrorCannotCopy) return std::unexpected(ZKPError(kErrorCannotConvert));
        if (code == kErrorCopiedAmountDiffers) return std::unexpected(ZKPError(kErrorConvertedAmountDiffers));
        return std::unexpected(copied.error());
    }
    auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(*copied);
    if (!invoice) return invoice;
    invoice->setStatus(std::string(kZKPBillableTransactionPayableStateKey));
    // The transaction date must be set before the due date below, which is calculated from it and
    // dereferences it without a check.
    invoice->setRawTxnDate(sameDayNoonUTC(base::Clock::now()));
    const auto& buyer = customer();
    // The customer's own terms win, then any terms the copy already carries, and the company's
    // default sales terms fill in only if there are still none. Without terms the due date is
    // cleared.
    if (buyer && buyer->terms()) invoice->setTerms(buyer->terms());
    const auto prefs = preferences();
    if (!invoice->terms() && prefs) invoice->setTerms(prefs->defaultSalesTerms());
    invoice->setDueDate(invoice->terms() ? std::optional(invoice->terms()->dueDateFromDate(*invoice->rawTxnDate()))
                                         : std::nullopt);
    // Replaces any message on the copy, and clears it when there are no preferences.
    invoice->setMsg(prefs ? prefs->defaultCustomerMessage() : std::nullopt);
    return invoice;
}

// ---- Copies

void ZKPEstimate::copyIdentityTo(ZKPTransaction& other) const {
    ZKPTransaction::copyIdentityTo(other);
    // The target may be another kind of transaction; it then receives only the general identity.
    auto* estimate = dynamic_cast<ZKPEstimate*>(&other);
    if (!estimate) return;
    estimate->setEstimateNumber(estimateNumber_);
    estimate->setAcceptedBy(acceptedBy_);
    estimate->setAcceptedDate(acceptedDate_);
    estimate->setExpirationDate(expirationDate_);
    estimate->setSignatureImageAttachable(signatureImageAttachable_);
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPEstimate::copyTransaction(
    const base::Class& targetClass) const {
    auto made = ZKPSalesTransaction::copyTransaction(targetClass);
    // Tests both the expected and the pointer in it. A copy into an invoice fails the cast and
    // keeps the status the superclass gave it.
    if (made && *made)
        if (const auto estimate = std::dynamic_pointer_cast<ZKPEstimate>(*made)) {
            // The new estimate does not take over the source's state: a copy of a closed, inactive
            // estimate is active and has the configured initial status.
            estimate->setIsActive(true);
            estimate->setStatus(initialStatus());
        }
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPEstimate::copyTransactionForEdit(
    const base::Class& targetClass) const {
    auto made = ZKPSalesTransaction::copyTransactionForEdit(targetClass);
    if (made && *made) {
        // Unlike copyTransaction, an edit copy stands for the same estimate, so it keeps the
        // identity, active flag and status: a closed estimate stays closed.
        copyIdentityTo(**made);
        if (const auto estimate = std::dynamic_pointer_cast<ZKPEstimate>(*made)) {
            estimate->setIsActive(isActive_);
            estimate->setStatus(status());
        }
    }
    return made;
}

// ---- Texts

ZKPTransaction::OptionalString ZKPEstimate::localizedStatusForStatus(const OptionalString& status) {
    static constexpr struct {
        std::string_view status;
        std::string_view key;
    } kTexts[] = {
        {kZKPBillableTransactionPendingStateKey, "ESTIMATE.ZKW.STATUS.PENDING"},
        {kStatusAccepted, "ESTIMATE.ZKW.STATUS.ACCEPTED"},
        {kStatusClosed, "ESTIMATE.ZKW.STATUS.CLOSED"},
        {kStatusRejected, "ESTIMATE.ZKW.STATUS.REJECTED"},
    };
    if (!status) return status;
    // Matches the exact text, including case. A known status falls back to its own text when no
    // translation is found; an unknown one is returned unchanged.
    for (const auto& entry : kTexts)
        if (*status == entry.status)
            return ZKPAppConfig::sharedInstance()
                ->localizedStringForKey(std::string(entry.key), std::string(entry.status), std::nullopt)
                .value_or(std::string(entry.status));
    return status;
}

// ---- Validation

ZKPValidationResult ZKPEstimate::validate() const {
    // The superclass's checks run first, so a missing customer is reported only when everything
    // else has passed. Code 1160 becomes kErrorNumberTooLong and 1063 becomes kErrorNoLines.
    if (auto checked = ZKPSalesTransaction::validate(); !checked) {
        const auto code = checked.error().code();
        if (code == kErrorTxnNumberTooLong) return zkpValidationFailure(kErrorNumberTooLong);
        if (code == kErrorNoLineItems) return zkpValidationFailure(kErrorNoLines);
        return checked;
    }
    // A customer whose id is absent or empty counts as no customer.
    if (!customer() || !hasId(customer()->externalId())) return zkpValidationFailure(kErrorNoCustomer);
    return {};
}

ZKPValidationResult ZKPEstimate::validateAmount() const {
    auto checked = ZKPTransaction::validateAmount();
    if (!checked && checked.error().code() == kErrorInvalidAmount) return zkpValidationFailure(kErrorAmount);
    return checked;
}

// ---- V3 body

void ZKPEstimate::toV3Map(base::Dictionary& body) const {
    ZKPSalesTransaction::toV3Map(body);
    setJSONKeyValuePairs(body, {
                                   {ZKP_V3_TXN_STATUS, zkpBodyValue(status())},
                                   {ZKP_V3_ACCEPTED_BY, zkpBodyValue(acceptedBy_)},
                                   {ZKP_V3_EXPIRATION_DATE, dayValue(expirationDate_)},
                                   {ZKP_V3_ACCEPTED_DATE, dayValue(acceptedDate_)},
                               });
}

void ZKPEstimate::fudgeServerJSONData(base::Dictionary& body) const {
    ZKPSalesTransaction::fudgeServerJSONData(body);
    // Looked up after the superclass has written its members. Only a missing or null number is
    // replaced by a random one; an empty text would be kept.
    const base::Value* number = body.find(ZKP_V3_DOC_NUMBER);
    body.set("estimateNumber", number && !number->isNull() ? *number
                                                           : base::Value(ZKPUtilities::generateRandomDocumentNumber()));
}

void ZKPEstimate::toNvsV2Dto(base::Object& dto) const {
    ZKPSalesTransaction::toNvsV2Dto(dto);
    // A transfer object of another class, or one without a header, keeps just what the superclass
    // wrote.
    auto* record = dynamic_cast<ZKPNvsTransaction*>(&dto);
    if (!record || !record->header()) return;
    ZKPNvsTxnHeader& header = *record->header();
    header.setDocNumber(estimateNumber_);
    header.setDueDate(dueDate());
    // This status carries the active flag, not the pending or accepted status of the estimate.
    header.setStatus(std::string(isActive_ ? "Active" : "NotActive"));
    ZKPInvoice::fillNvsTerms(header, terms());
}

// ---- Descriptions and archiving

std::string ZKPEstimate::description() const { return debugDescription(); }

std::string ZKPEstimate::debugDescription() const {
    return base::format(
        "#ZKPEstimate: [estimateNumber=%@; isActive=%@; acceptedBy=%@; acceptedDate=%@; expirationDate=%@; "
        "signatureImageAttachable=%@]:%@",
        zkpOptionalValue(estimateNumber_), zkpYesNo(isActive_), zkpOptionalValue(acceptedBy_),
        zkpOptionalValue(acceptedDate_), zkpOptionalValue(expirationDate_),
        signatureImageAttachable_ ? signatureImageAttachable_->description() : std::string("(null)"),
        ZKPSalesTransaction::debugDescription());
}

void ZKPEstimate::encodeWithCoder(base::Coder& coder) const {
    ZKPSalesTransaction::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(estimateNumber_), "estimateNumber");
    coder.encodeBool(isActive_, "isActive");
    coder.encodeObject(zkpOptionalValue(acceptedBy_), "acceptedBy");
    coder.encodeObject(zkpOptionalValue(expirationDate_), "expirationDate");
    coder.encodeObject(zkpOptionalValue(acceptedDate_), "acceptedDate");
    coder.encodeObject(signatureImageAttachable_
                           ? base::Value(std::static_pointer_cast<base::Object>(signatureImageAttachable_))
                           : base::Value(),
                       "signatureImageAttachable");
    // Uses the getter, not the field, so a count that was never requested is calculated before it
    // is written.
    coder.encodeInt32(numDaysExpired(), "numDaysExpired");
}

bool ZKPEstimate::initWithCoder(base::Coder& coder) {
    // If the superclass fails, the estimate's own fields stay untouched.
    if (!ZKPSalesTransaction::initWithCoder(coder)) return false;
    estimateNumber_ = zkpDecodeText(coder, "estimateNumber");
    isActive_ = coder.decodeBoolForKey("isActive");
    acceptedBy_ = zkpDecodeText(coder, "acceptedBy");
    expirationDate_ = zkpDecodeDate(coder, "expirationDate");
    acceptedDate_ = zkpDecodeDate(coder, "acceptedDate");
    signatureImageAttachable_ = coder.decodeObjectOfClass<ZKPAttachable>("signatureImageAttachable");
    numDaysExpired_ = coder.decodeInt32ForKey("numDaysExpired");
    return !coder.error();
}
