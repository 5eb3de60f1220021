/*
 * Builds, copies, checks and serializes invoices on top of the general sales transaction. Most
 * overrides run the base step first and then add or adjust the invoice's own fields, so the order
 * of the two matters. Payment flags and the home currency of a new invoice come from company
 * defaults, which a scope object can replace for the current thread. The paid amount is not stored
 * by the invoice as such but derived from total, balance and deposit, and both hasPayment and the
 * copy for editing rely on that formula.
 */
#include "model/accounting/ZKPInvoice.h"

#include <algorithm>
#include <array>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"
#include "dto/ZKPNvsInvoiceModOperation.h"
#include "dto/ZKPNvsInvoiceReadOperation.h"
#include "dto/ZKPNvsTransaction.h"
#include "dto/ZKPNvsTxnHeader.h"
#include "framework_extensions/DecimalNumber+STWExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPCompanyPreferences.h"
#include "model/accounting/ZKPEstimate.h"
#include "model/accounting/ZKPTransactionLink.h"
#include "model/accounting/ZKPTransactionLineItem.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

// hasPayment is registered through its getter, since it is computed and has no field behind it.
const base::Class& ZKPInvoice::runtimeClass = base::ClassBuilder<ZKPInvoice, ZKPSalesTransaction>::lazy(
    "ZKPInvoice", [](base::ClassBuilder<ZKPInvoice, ZKPSalesTransaction>& c) {
        c.property("invoiceNumber", &ZKPInvoice::invoiceNumber_)
            .property("allowOvrPayment", &ZKPInvoice::allowOvrPayment_)
            .property("allowOnlinePayment", &ZKPInvoice::allowOnlinePayment_)
            .property("allowOnlineACHPayment", &ZKPInvoice::allowOnlineACHPayment_)
            .property("allowOnlineCreditCardPayment", &ZKPInvoice::allowOnlineCreditCardPayment_)
            .property("eInvoiceStatus", &ZKPInvoice::eInvoiceStatus_)
            .property("arAccount", &ZKPInvoice::arAccount_)
            .property("estimates", &ZKPInvoice::estimates_)
            .property("paymentAmount", &ZKPInvoice::paymentAmount_)
            .property("hasPayment", &ZKPInvoice::hasPayment);
    });

namespace {

[[maybe_unused]] const bool kNames =
    ZKPEntityBase::registerEntityClassNames("ZKPInvoice", {.entityType = "invoice", .v3EntityType = "Invoice"});

// Of the payment flags only allowOvrPayment is listed here; the online flags travel through the V3
// body and the archive instead.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPInvoice", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"invoiceNumber", "allowOvrPayment"});
                           node.addArrayWithName("estimates", {&ZKPEstimate::runtimeClass});
                       }});

constexpr std::string_view ZKP_V3_DEPOSIT = "Deposit";
constexpr std::string_view ZKP_V3_ALLOW_OVR_PAYMENT = "AllowOvrPayment";
constexpr std::string_view ZKP_V3_ALLOW_ONLINE_PAYMENT = "AllowOnlinePayment";
constexpr std::string_view ZKP_V3_ALLOW_ONLINE_ACH_PAYMENT = "AllowOnlineACHPayment";
constexpr std::string_view ZKP_V3_ALLOW_ONLINE_CREDIT_CARD_PAYMENT = "AllowOnlineCreditCardPayment";
constexpr std::string_view ZKP_V3_AR_ACCOUNT_REF_VALUE = "ARAccountRef.value";
constexpr std::string_view ZKP_V3_TXN_SOURCE = "TxnSource";
constexpr std::string_view ZKP_V3_DEPOSIT_TO_ACCOUNT_REF_VALUE = "DepositToAccountRef.value";
// Codes the base check reports; validate() replaces them with the invoice's own codes.
constexpr std::int64_t kErrorTxnNumberTooLong = 1160;
constexpr std::int64_t kErrorNoLineItems = 1063;
// Linked kinds that keep an invoice from being shown.
constexpr std::array<std::string_view, 4> kUnviewableLinks = {"ChargeCredit", "StatementCharge", "ReimbCharge",
                                                              "TimeActivity"};

// An empty id counts as no id.
bool hasId(const std::optional<std::string>& id) { return id && !id->empty(); }

// Null when there is no data provider, so callers test the result before use.
std::shared_ptr<ZKPCompanyPreferences> preferences() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    return provider ? provider->getCompanyPreferences() : nullptr;
}

// A null pointer becomes an empty Value, which lets the archiving code pass optional objects
// without testing them first.
template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

}  // namespace

namespace {
// One pointer per thread: a scope opened on one thread does not change the defaults seen on
// another. It refers to the defaults held inside the innermost live scope and is null outside of
// any.
thread_local const ZKPInvoice::CompanyDefaults* scopedDefaults = nullptr;
}  // namespace

// Remembers the pointer that was active before, so scopes can be nested: with A outside and B
// inside, current() gives B's defaults until B ends, then A's again. This holds only if scopes end
// in reverse order and on the thread that opened them.
ZKPInvoice::CompanyDefaultsScope::CompanyDefaultsScope(CompanyDefaults defaults)
    : defaults_(std::move(defaults)), previous_(scopedDefaults) {
    scopedDefaults = &defaults_;
}

ZKPInvoice::CompanyDefaultsScope::~CompanyDefaultsScope() { scopedDefaults = previous_; }

ZKPInvoice::CompanyDefaults ZKPInvoice::CompanyDefaults::current() {
    // An active scope wins outright; the provider is then not asked, and nothing is merged from
    // it.
    if (scopedDefaults) return *scopedDefaults;
    CompanyDefaults defaults;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return defaults;
    const auto info = provider->getCompanyInfo();
    const auto prefs = provider->getCompanyPreferences();
    // Just one of the two settings is filled. With Vexo enabled, online is set even when the
    // answer is false, and that is different from leaving it unset: applyPaymentFlags then writes
    // false to the flags instead of moving on to ovr. Missing company info takes the ovr branch.
    if (info && info->isVexoEnabled())
        defaults.online = prefs && prefs->eTransactionEnabled() && prefs->eTransactionPaymentEnabled();
    else
        defaults.ovr = prefs && prefs->ovrSupportEnabled();
    if (prefs) defaults.homeCurrency = prefs->homeCurrency();
    return defaults;
}

// An online value, true or false, decides both online flags and leaves allowOvrPayment alone. Only
// when online is unset does ovr count, and it can only switch the flag on: a false ovr leaves the
// invoice as it was.
void ZKPInvoice::CompanyDefaults::applyPaymentFlags(ZKPInvoice& invoice) const {
    if (online) {
        invoice.setAllowOnlineACHPayment(*online);
        invoice.setAllowOnlineCreditCardPayment(*online);
    } else if (ovr) {
        invoice.setAllowOvrPayment(true);
    }
}

ZKPInvoice::ZKPInvoice() : ZKPInvoice(CompanyDefaults::current()) {}

// Takes the defaults as an argument, so an invoice can be built from known values without asking
// the provider.
ZKPInvoice::ZKPInvoice(const CompanyDefaults& defaults) {
    defaults.applyPaymentFlags(*this);
    setCurrency(defaults.homeCurrency);
}

void ZKPInvoice::setPaymentFlag(ZKPInvoice& invoice) {
    CompanyDefaults::current().applyPaymentFlags(invoice);
}

// Starts a new invoice for a customer. Terms and the customer message are read from the provider's
// preferences directly, so a CompanyDefaultsScope does not affect them; it affects only the
// payment flags and currency.
std::shared_ptr<ZKPInvoice> ZKPInvoice::transactionWithCustomer(const std::shared_ptr<ZKPCustomer>& customer) {
    auto made = ZKPSalesTransaction::transactionWithCustomer<ZKPInvoice>(customer);
    const auto prefs = preferences();
    // This value remains only without a customer; with one, the due date is set again below from
    // the terms.
    made->setDueDate(made->rawTxnDate());
    if (customer) {
        made->setTerms(customer->terms());
        // The customer's own terms come first, and the company's default terms are used only if
        // the customer has none.
        if (!made->terms() && prefs) made->setTerms(prefs->defaultSalesTerms());
        // Without any terms the due date stays empty and reads as the transaction date while editing.
        made->setDueDate(made->terms() && made->rawTxnDate()
                             ? std::optional(made->terms()->dueDateFromDate(*made->rawTxnDate()))
                             : std::nullopt);
    }
    made->setBalance(base::Decimal());
    made->setMsg(prefs ? prefs->defaultCustomerMessage() : std::nullopt);
    setPaymentFlag(*made);
    return made;
}

std::shared_ptr<ZKPNvsInvoiceReadOperation> ZKPInvoice::nvsReadOperation() {
    return std::make_shared<ZKPNvsInvoiceReadOperation>();
}

std::shared_ptr<ZKPNvsInvoiceModOperation> ZKPInvoice::nvsModOperation() {
    return std::make_shared<ZKPNvsInvoiceModOperation>();
}

// ---- Payments and estimates

bool ZKPInvoice::hasPayment() const {
    // Without a balance nothing can be derived, so the invoice counts as unpaid. This test also
    // lets copyTransactionForEdit dereference the balance once hasPayment() is true.
    if (!balance()) return false;
    auto paid = totalAmount().subtracting(*balance());
    // A deposit lowers the balance too but is not a payment. With a total of 100, a balance of 60
    // and a deposit of 10, paid is 100 - 60 - 10 = 30, so there is a payment; with a balance of 90
    // it is 0 and there is none.
    if (depositLine()) paid = paid.subtracting(depositAmount().value_or(base::Decimal()));
    return !paid.isZero();
}

// Replaces the whole list with new estimates that carry only the two ids, so the invoice shares no
// object with the caller. A null transaction still gives an entry, one without ids, which toV3Map
// later skips.
void ZKPInvoice::linkEstimates(const TransactionList& transactions) {
    EstimateList linked;
    linked.reserve(transactions.size());
    for (const auto& transaction : transactions) {
        auto estimate = std::make_shared<ZKPEstimate>();
        if (transaction) {
            estimate->setInternalId(transaction->internalId());
            estimate->setExternalId(transaction->externalId());
        }
        linked.push_back(std::move(estimate));
    }
    estimates_ = std::move(linked);
}

void ZKPInvoice::linkEstimates(const EstimateList& estimates) {
    linkEstimates(TransactionList(estimates.begin(), estimates.end()));
}

// ---- Copies

void ZKPInvoice::copyIdentityTo(ZKPTransaction& other) const {
    ZKPTransaction::copyIdentityTo(other);
    // The target may be of another transaction class; it then gets only the identity the base
    // copies.
    if (auto* invoice = dynamic_cast<ZKPInvoice*>(&other)) invoice->setInvoiceNumber(invoiceNumber_);
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPInvoice::copyTransaction(
    const base::Class& targetClass) const {
    // A failure of the base copy is passed on unchanged, and a target that is not an invoice is
    // returned as the base made it. The e-invoice status, receivable account and estimate links
    // are not carried over here; copyTransactionForEdit does that.
    auto made = ZKPSalesTransaction::copyTransaction(targetClass);
    if (made && *made)
        if (const auto invoice = std::dynamic_pointer_cast<ZKPInvoice>(*made)) {
            invoice->setAllowOvrPayment(allowOvrPayment_);
            invoice->setAllowOnlinePayment(allowOnlinePayment_);
            invoice->setAllowOnlineACHPayment(allowOnlineACHPayment_);
            invoice->setAllowOnlineCreditCardPayment(allowOnlineCreditCardPayment_);
            invoice->setTxnSource(txnSource());
        }
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPInvoice::copyTransactionForEdit(
    const base::Class& targetClass) const {
    auto made = ZKPSalesTransaction::copyTransactionForEdit(targetClass);
    if (!made || !*made) return made;
    // An edited copy stands for the same invoice, so it takes over the identity, including the
    // invoice number, which copyTransaction does not set itself.
    copyIdentityTo(**made);
    const auto copy = std::dynamic_pointer_cast<ZKPInvoice>(*made);
    if (!copy) return made;
    copy->setEInvoiceStatus(eInvoiceStatus_);
    copy->setAllowOvrPayment(allowOvrPayment_);
    copy->setAllowOnlinePayment(allowOnlinePayment_);
    copy->setAllowOnlineACHPayment(allowOnlineACHPayment_);
    copy->setAllowOnlineCreditCardPayment(allowOnlineCreditCardPayment_);
    copy->setArAccount(arAccount_);
    // The deposit amount is carried over only with a deposit line, the same condition the paid
    // amount below uses.
    if (depositLine()) copy->setDepositAmount(depositAmount());
    copy->setDepositToAccount(depositToAccount());
    if (hasPayment()) {
        // Same formula as in hasPayment(); the two must change together. With a total of 100, a
        // balance of 60 and a deposit of 10, paid is 30, and a copy whose balance stands at 90
        // goes down to 60.
        auto paid = totalAmount().subtracting(*balance());
        if (depositLine()) paid = paid.subtracting(depositAmount().value_or(base::Decimal()));
        copy->setPaymentAmount(paid);
        if (copy->balance()) copy->setBalance(copy->balance()->subtracting(abs(paid)));
    }
    copy->setTxnSource(txnSource());
    // Goes through linkEstimates, so the copy gets estimate objects of its own and editing it
    // leaves this invoice's links alone.
    if (!estimates_.empty()) copy->linkEstimates(estimates_);
    return made;
}

// ---- Checks

ZKPValidationResult ZKPInvoice::validate() const {
    // The base checks run first, so a missing customer is reported only when they pass. Two of
    // their codes are translated to invoice codes; any other failure is returned as it is.
    if (auto checked = ZKPSalesTransaction::validate(); !checked) {
        const auto code = checked.error().code();
        if (code == kErrorTxnNumberTooLong) return zkpValidationFailure(kErrorNumberTooLong);
        if (code == kErrorNoLineItems) return zkpValidationFailure(kErrorNoLines);
        return checked;
    }
    // The customer must have a non-empty external id; an internal id alone is not enough.
    if (!customer() || !hasId(customer()->externalId())) return zkpValidationFailure(kErrorNoCustomer);
    return {};
}

ZKPValidationResult ZKPInvoice::validateAmount() const {
    // A missing balance fails like a negative one. The zero test lets a zero pass even if its sign
    // reads as negative.
    if (!balance() || (balance()->isNegative() && !balance()->isZero())) return zkpValidationFailure(kErrorNegativeBalance);
    return {};
}

ZKPValidationResult ZKPInvoice::canViewTransaction() const {
    if (auto checked = ZKPSalesTransaction::canViewTransaction(); !checked) return checked;
    const auto accessor = ZKPTransactionLinkDA::accessor();
    // Without a link store there is nothing to check against, so the invoice can be viewed.
    if (!accessor) return {};
    for (const auto& link : accessor->getAllLinksForTransaction(this)) {
        const auto type = link ? link->linkedTxnType() : std::nullopt;
        // One link of a listed kind is enough to refuse; links without a type are ignored.
        if (type && std::ranges::find(kUnviewableLinks, *type) != kUnviewableLinks.end())
            return zkpValidationFailure(kErrorLinkedCharges);
    }
    return {};
}

// ---- V3 body

void ZKPInvoice::toV3Map(base::Dictionary& body) const {
    // Must come first: the merge below reads the linked list the base may have put into the body.
    ZKPSalesTransaction::toV3Map(body);
    // The stored links stay; each linked estimate not among them is added.
    base::Array links;
    if (const auto* stored = body.find(ZKP_V3_LINKED_TXN_LIST); stored && stored->asArray()) links = *stored->asArray();
    const std::string estimateType = v3EntityTypeOf<ZKPEstimate>();
    bool added = false;
    for (const auto& estimate : estimates_) {
        // The conditional yields a temporary optional, whose life the reference extends to the end
        // of the loop pass.
        const auto& id = estimate ? estimate->internalId() : std::nullopt;
        if (!id) continue;
        // An entry matches only if both id and type agree, since another kind of transaction may
        // have the same id. New links join the searched list at once: with estimate 12 stored and
        // estimates 12, 15 and 15 held, a single link for 15 is added.
        const bool present = std::ranges::any_of(links, [&](const base::Value& entry) {
            const auto* link = entry.asDictionary();
            const auto* linkedId = link ? link->find(ZKP_V3_LINKED_TXN_ID) : nullptr;
            const auto* linkedType = link ? link->find(ZKP_V3_LINKED_TXN_TYPE) : nullptr;
            return linkedId && linkedType && linkedId->asString() && linkedType->asString() &&
                   *linkedId->asString() == *id && *linkedType->asString() == estimateType;
        });
        if (present) continue;
        base::Dictionary link;
        link.set(std::string(ZKP_V3_LINKED_TXN_ID), base::Value(*id));
        link.set(std::string(ZKP_V3_LINKED_TXN_TYPE), base::Value(estimateType));
        links.emplace_back(std::move(link));
        added = true;
    }
    // Without a new link the body keeps its list untouched, and no empty list is created.
    if (added) body.set(std::string(ZKP_V3_LINKED_TXN_LIST), base::Value(std::move(links)));

    const base::Decimal deposit = depositAmount().value_or(base::Decimal());
    setJSONKeyValuePairs(body, {
                                   {ZKP_V3_DEPOSIT, base::Value(deposit)},
                                   {ZKP_V3_ALLOW_OVR_PAYMENT, base::Value(allowOvrPayment_)},
                                   {ZKP_V3_ALLOW_ONLINE_PAYMENT, base::Value(allowOnlinePayment_)},
                                   {ZKP_V3_ALLOW_ONLINE_ACH_PAYMENT, base::Value(allowOnlineACHPayment_)},
                                   {ZKP_V3_ALLOW_ONLINE_CREDIT_CARD_PAYMENT,
                                    base::Value(allowOnlineCreditCardPayment_)},
                               });
    if (arAccount_ && arAccount_->internalId())
        setJSONValue(body, base::Value(*arAccount_->internalId()), ZKP_V3_AR_ACCOUNT_REF_VALUE);
    if (txnSource()) setJSONValue(body, base::Value(*txnSource()), ZKP_V3_TXN_SOURCE);
    // The deposit itself is sent even when it is 0, but the account it goes to is named only for a
    // non-zero deposit.
    if (!deposit.isZero()) {
        setJSONValue(body, base::Value(deposit), ZKP_V3_DEPOSIT);
        if (depositToAccount() && depositToAccount()->internalId())
            setJSONValue(body, base::Value(*depositToAccount()->internalId()), ZKP_V3_DEPOSIT_TO_ACCOUNT_REF_VALUE);
    }
}

// Adjusts the body in place after the base has done so. An absent or null document number is
// replaced with a random one under "invoiceNumber", while the document number entry itself is not
// changed.
void ZKPInvoice::fudgeServerJSONData(base::Dictionary& body) const {
    ZKPSalesTransaction::fudgeServerJSONData(body);
    const base::Value* number = body.find(ZKP_V3_DOC_NUMBER);
    body.set("invoiceNumber", number && !number->isNull() ? *number
                                                          : base::Value(ZKPUtilities::generateRandomDocumentNumber()));
    if (base::Value* lines = body.find(ZKP_V3_LINE); lines && lines->asArray()) {
        for (auto& entry : *lines->asArray()) {
            auto* line = entry.asDictionary();
            const auto* type = line ? line->find(ZKP_V3_DETAIL_TYPE) : nullptr;
            // Description-only lines lose their amount; other lines and entries that are not
            // dictionaries stay as they are.
            if (type && type->asString() && *type->asString() == ZKP_V3_DESCRIPTION_ONLY_LINE)
                line->remove(ZKP_V3_AMOUNT);
        }
    }
}

void ZKPInvoice::fillNvsTerms(ZKPNvsTxnHeader& header, const std::shared_ptr<ZKPTerms>& terms) {
    // Both fields are cleared, so a header that is filled again does not keep the terms of an
    // earlier call.
    if (!terms) {
        header.setSalesTermId(nullptr);
        header.setSalesTermName(std::nullopt);
        return;
    }
    const auto& id = terms->externalId();
    // Terms without an external id still get an id object, made from no text; the null pointer is
    // used only for missing terms.
    header.setSalesTermId(std::make_shared<ZKPNvsId>(id ? std::optional<std::string_view>(*id) : std::nullopt));
    header.setSalesTermName(terms->name());
}

void ZKPInvoice::toNvsV2Dto(base::Object& dto) const {
    ZKPSalesTransaction::toNvsV2Dto(dto);
    auto* record = dynamic_cast<ZKPNvsTransaction*>(&dto);
    // A target of another class, or one without a header, keeps just what the base wrote.
    if (!record || !record->header()) return;
    ZKPNvsTxnHeader& header = *record->header();
    header.setDocNumber(invoiceNumber_);
    header.setDueDate(dueDate());
    header.setBalance(balance());
    fillNvsTerms(header, terms());
}

// ---- Descriptions and archiving

std::string ZKPInvoice::description() const {
    std::string linked;
    for (const auto& estimate : estimates_) {
        if (!linked.empty()) linked += ", ";
        // An estimate without an internal id is shown as a placeholder, so the list still has one
        // entry per estimate, as in "12, (null)".
        linked += estimate && estimate->internalId() ? *estimate->internalId() : std::string("(null)");
    }
    return base::format(
        "#ZKPInvoice: [invoiceNumber=%@; estimates=(%@); allowOvrPayment=%@; allowOnlinePayment=%@; "
        "allowOnlineACHPayment=%@; allowOnlineCreditCardPayment=%@; eInvoiceStatus=%@; txnSource=%@]:%@",
        zkpOptionalValue(invoiceNumber_), linked, zkpYesNo(allowOvrPayment_), zkpYesNo(allowOnlinePayment_),
        zkpYesNo(allowOnlineACHPayment_), zkpYesNo(allowOnlineCreditCardPayment_), zkpOptionalValue(eInvoiceStatus_),
        zkpOptionalValue(txnSource()), ZKPSalesTransaction::description());
}

std::string ZKPInvoice::debugDescription() const { return description(); }

// The keys and value kinds here must match those in initWithCoder, or archived invoices lose the
// field on reading. The transaction source is written here as well, although it is reached through
// an accessor and not a field of this class.
void ZKPInvoice::encodeWithCoder(base::Coder& coder) const {
    ZKPSalesTransaction::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(invoiceNumber_), "invoiceNumber");
    coder.encodeBool(allowOvrPayment_, "allowOvrPayment");
    coder.encodeBool(allowOnlinePayment_, "allowOnlinePayment");
    coder.encodeBool(allowOnlineACHPayment_, "allowOnlineACHPayment");
    coder.encodeBool(allowOnlineCreditCardPayment_, "allowOnlineCreditCardPayment");
    coder.encodeObject(zkpOptionalValue(eInvoiceStatus_), "eInvoiceStatus");
    coder.encodeObject(objectValue(arAccount_), "arAccount");
    coder.encodeObject(zkpOptionalValue(paymentAmount_), "paymentAmount");
    base::Array linked;
    // A null estimate is written as an empty value, which reading drops.
    for (const auto& estimate : estimates_) linked.push_back(objectValue(estimate));
    coder.encodeObject(base::Value(std::move(linked)), "estimates");
    coder.encodeObject(zkpOptionalValue(txnSource()), "txnSource");
}

bool ZKPInvoice::initWithCoder(base::Coder& coder) {
    // If the base part fails, reading stops before any invoice field is touched.
    if (!ZKPSalesTransaction::initWithCoder(coder)) return false;
    invoiceNumber_ = zkpDecodeText(coder, "invoiceNumber");
    allowOvrPayment_ = coder.decodeBoolForKey("allowOvrPayment");
    allowOnlinePayment_ = coder.decodeBoolForKey("allowOnlinePayment");
    allowOnlineACHPayment_ = coder.decodeBoolForKey("allowOnlineACHPayment");
    allowOnlineCreditCardPayment_ = coder.decodeBoolForKey("allowOnlineCreditCardPayment");
    eInvoiceStatus_ = zkpDecodeText(coder, "eInvoiceStatus");
    arAccount_ = coder.decodeObjectOfClass<ZKPAccount>("arAccount");
    paymentAmount_ = zkpDecodeDecimal(coder, "paymentAmount");
    // Cleared first, so that reading into an object already in use does not append to its old
    // links.
    estimates_.clear();
    const base::Value linked = coder.decodeObjectForKey("estimates");
    if (const auto* list = linked.asArray())
        for (const auto& entry : *list)
            if (auto estimate = entry.asObjectOf<ZKPEstimate>()) estimates_.push_back(std::move(estimate));
    setTxnSource(zkpDecodeText(coder, "txnSource"));
    // The error is looked at only after all fields are assigned, so a false result can leave the
    // invoice partly filled.
    return !coder.error();
}
