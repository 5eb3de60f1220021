/*
 * Collects a customer's unpaid invoices as payment lines, spreads the received total over them,
 * then checks, copies, archives and serialises the result. The line list held by the base layer is
 * the shared state: setContact clears it, addInvoicesForCustomer fills and sorts it, and
 * adjustInvoicePaymentsForReceivedPayment hands out money in list order. The contact must
 * therefore be set before invoices are collected, and the total before it is spread. Spreading
 * also changes the invoice objects, whose balances get back what a saved line had already paid.
 * removeZeroPayments can afterwards drop the lines that received nothing.
 */
#include "model/accounting/ZKPReceivePayment.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPInvoice.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

const base::Class& ZKPReceivePayment::runtimeClass =
    base::ClassBuilder<ZKPReceivePayment, ZKPPaymentTransaction>::lazy(
        "ZKPReceivePayment", [](base::ClassBuilder<ZKPReceivePayment, ZKPPaymentTransaction>& c) {
            // The last three properties bind to methods, so their values follow the contact, the
            // total and the credit memo text instead of being stored.
            c.property("masReceipt", &ZKPReceivePayment::masReceipt_)
                .property("creditMemoAmount", &ZKPReceivePayment::creditMemoAmount_)
                .property("paymentMethod", &ZKPReceivePayment::paymentMethod_)
                .property("depositToAccount", &ZKPReceivePayment::depositToAccount_)
                .property("contactName", &ZKPReceivePayment::contactName)
                .property("hasCreditMemo", &ZKPReceivePayment::hasCreditMemo)
                .property("isVoid", &ZKPReceivePayment::isVoid);
        });

namespace {

// The initializer runs for its registration effect; the bool is not read. The entity type has to
// agree with getType(), which also answers "payment".
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPReceivePayment", {.entityType = "payment", .v3EntityType = "Payment"});

[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPReceivePayment",
    {.getXMLElementName = [](const base::Class&) { return std::string("payment"); },
     .fillXMLMetaData = [](XMLComplexElementMetaData& node) {
         node.addAttributes({"paymentNumber", "creditMemoAmount"});
         node.addChildElementMetaData(getXMLMetaData(ZKPCustomer::runtimeClass), "customer", std::string("contact"));
         node.addChildElement("paymentMethod");
         node.addChildElement("depositToAccount");
         node.addArrayWithName("lines", "txnLineItems", {&ZKPReceivePaymentInfo::runtimeClass});
     }});

constexpr std::string_view ZKP_V3_DEPOSIT_TO_ACCOUNT_REF_VALUE = "DepositToAccountRef.value";
// The base layer's code for an unacceptable amount; validateAmount translates it into this class's
// own 1067.
constexpr std::int64_t kErrorInvalidAmount = 1010;

using LinePtr = std::shared_ptr<ZKPPaymentInfo>;

// Null for a null line as well as for a line of another class, so callers test the result. The
// pointer owns nothing and is valid only while the line lives.
ZKPReceivePaymentInfo* receiptLine(const LinePtr& line) { return dynamic_cast<ZKPReceivePaymentInfo*>(line.get()); }

// The UTC day of the line's invoice's due date; none without an invoice or a due date.
std::optional<std::int64_t> dueDay(const LinePtr& line) {
    const auto& invoice = line ? line->transaction() : nullptr;
    const auto due = invoice ? invoice->dueDate() : std::nullopt;
    if (!due) return std::nullopt;
    // Whole days make invoices due at different hours of one UTC day compare equal. Floor keeps
    // dates before 1970 right: one second before the epoch is day -1, where truncation would give
    // day 0.
    return static_cast<std::int64_t>(std::floor(due->timeIntervalSince1970() / 86400.0));
}

std::string objectText(const std::shared_ptr<base::Object>& object) {
    return object ? object->description() : std::string("(null)");
}

// A template because debugDescription() is called on the object's own declared type, while
// objectText goes through base::Object.
template <class T>
std::string debugText(const std::shared_ptr<T>& object) {
    return object ? object->debugDescription() : std::string("(null)");
}

}  // namespace

// ---- Creation and customer

std::shared_ptr<ZKPReceivePayment> ZKPReceivePayment::transactionWithCustomer(
    const std::shared_ptr<ZKPCustomer>& customer) {
    auto made = std::make_shared<ZKPReceivePayment>();
    made->setEditing(true);
    // Today as a held day (12:00 UTC of the local day), like every transaction date.
    made->setRawTxnDate(sameDayNoonUTC(base::Clock::now()));
    // validateAmount refuses this 0 with 1068, so a new payment does not pass it until an amount
    // is entered.
    made->setTotalAmount(base::Decimal());
    // Has to precede addInvoicesForCustomer, which queries by the id of the stored contact.
    made->setContact(customer);
    if (customer) made->addInvoicesForCustomer();
    return made;
}

// Looked up on each call, so nothing is cached here; validateAmount takes an absent value as no
// upper limit.
ZKPTransaction::OptionalDecimal ZKPReceivePayment::maximumPaymentAmount() {
    return ZKPAppConfig::configuration()->decimalNumberForKey("maximumPaymentAmount");
}

void ZKPReceivePayment::setContact(std::shared_ptr<ZKPContact> v) {
    const auto& current = contact();
    // Two missing contacts do not count as the same: setting none over none while editing still
    // clears the lines.
    const bool same = current && v && current->isEqual(*v);
    if (isEditing() && !same) {
        if (const auto& lines = mutableTxnLineItems()) {
            const std::size_t count = lines->size();
            // Only lines with a payment id are recorded as removed; unsaved ones simply vanish
            // with the list. The count is taken beforehand, so every recorded line gets the same
            // full count.
            for (const auto& line : *lines)
                if (line && line->paymentId()) appendRemovedLine(line, count);
        }
        setMutableTxnLineItems(nullptr);
    }
    ZKPPaymentTransaction::setContact(std::move(v));
}

// Can run again on a payment that already has lines: a line whose invoice is not among the unpaid
// ones stays untouched. Without a provider nothing is added or sorted.
void ZKPReceivePayment::addInvoicesForCustomer() {
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    if (!provider) return;
    const auto invoices =
        provider->getAllUnpaidInvoicesForCustomerAndJobs(contact() ? contact()->externalId() : std::nullopt, {});
    for (const auto& invoice : invoices) {
        if (!invoice) continue;
        LinePtr held;
        // The list is fetched anew for each invoice, because it may be null until a first line has
        // been added.
        if (const auto& lines = mutableTxnLineItems()) {
            for (const auto& line : *lines) {
                // Both ids must be present to match, so an invoice without an external id gets a
                // new line on every call.
                if (line && line->txnId() && invoice->externalId() && *line->txnId() == *invoice->externalId()) {
                    held = line;
                    break;
                }
            }
        }
        // Replacing only the invoice object keeps the held line itself, including its payment id.
        if (held)
            held->setTransaction(invoice);
        else
            addLineItem(std::make_shared<ZKPReceivePaymentInfo>(invoice));
    }
    sortLinesByDueDate();
}

// Sorts the list in place. Its order decides who is paid first when the total is spread.
void ZKPReceivePayment::sortLinesByDueDate() {
    const auto& lines = mutableTxnLineItems();
    if (!lines) return;
    // By due day; a line without a due date after every dated one, the undated ones in their order.
    std::stable_sort(lines->begin(), lines->end(), [](const LinePtr& a, const LinePtr& b) {
        const auto dayA = dueDay(a);
        const auto dayB = dueDay(b);
        // Two undated lines compare as equal, which leaves them to the stable sort. Due days none,
        // 5, 3, none become 3, 5, none, none.
        if (!dayA || !dayB) return dayA.has_value() && !dayB.has_value();
        return *dayA < *dayB;
    });
}

// ---- Amounts

std::expected<base::Decimal, ZKPError> ZKPReceivePayment::adjustInvoicePaymentsForReceivedPayment() {
    const base::Decimal total = totalAmount();
    // A copy of the pointer, so the list stays alive throughout the spread.
    const auto lines = mutableTxnLineItems();
    if (lines) {
        // A line whose invoice holds no balance (a saved line whose invoice the reader did not find holds a
        // bare invoice of that id) owes what its invoice is due, as the provider reads it.
        std::vector<std::pair<LinePtr, std::shared_ptr<ZKPInvoice>>> reread;
        for (const auto& line : *lines) {
            if (!line) continue;
            const auto& invoice = line->transaction();
            if (invoice && invoice->balance()) continue;
            const auto provider = ZKPFinancialDataProvider::sharedInstance();
            if (!provider) return std::unexpected(ZKPError(ZKPFinancialDataProvider::kErrorNoSuchInvoice));
            auto found = provider->getInvoiceSummary(invoice ? invoice->externalId() : line->txnId());
            if (!found) return std::unexpected(found.error());
            if (!*found) return std::unexpected(ZKPError(ZKPFinancialDataProvider::kErrorNoSuchInvoice));
            // Invoices found are only gathered here and assigned after the loop, so a failure on
            // the third line leaves the first two unchanged.
            reread.emplace_back(line, std::move(*found));
        }
        for (auto& [line, invoice] : reread) line->setTransaction(std::move(invoice));

        // Each line's balance is what its invoice owes after the line: read before any saved amount goes
        // back into an invoice, so that it is not counted twice.
        for (const auto& line : *lines)
            if (const auto* receipt = receiptLine(line)) (void)receipt->balance();  // loaded and kept

        bool matched = false;
        for (const auto& line : *lines) {
            if (!line) continue;
            const auto& invoice = line->transaction();
            auto* receipt = receiptLine(line);
            // Undoes this payment's earlier effect: an invoice owing 60 after a saved line of 40
            // goes back to 100. This must come before setAmount overwrites the 40, and the flag
            // keeps a second spread from adding it again.
            if (invoice && line->paymentId() && receipt && !receipt->invoiceBalanceAdjusted()) {
                if (invoice->balance())
                    invoice->setBalance(*invoice->balance() + line->amount().value_or(base::Decimal()));
                receipt->setInvoiceBalanceAdjusted(true);
            }
            // Only the first exact match takes the total; every other line is set to 0. With 100
            // received and balances of 30 and 100, the amounts become 0 and 100.
            if (!matched && invoice && invoice->balance() && *invoice->balance() == total) {
                matched = true;
                line->setAmount(total);
            } else {
                line->setAmount(base::Decimal());
            }
        }
        if (matched) return base::Decimal();
    }

    // Without an exact match each line takes the smaller of its balance and the rest. A total of
    // 100 over balances 30, 50 and 40 gives 30, 50 and 20; over 30 and 50 alone, 20 is returned as
    // unapplied.
    base::Decimal remaining = total;
    if (!lines) return remaining;
    for (const auto& line : *lines) {
        if (!line) continue;
        const auto& invoice = line->transaction();
        const base::Decimal open = invoice && invoice->balance() ? *invoice->balance() : base::Decimal();
        line->setAmount(open > remaining ? remaining : open);
        remaining = remaining - line->amount().value_or(base::Decimal());
        // Stopping early is enough, since the first pass has already set the later lines to 0.
        if (remaining.isZero()) return remaining;
    }
    return remaining;
}

// Rounds the sum once, not each line: 10.004 twice gives 20.008 and so 20.01, where rounding each
// line first would give 20.00. Lines without an amount are skipped.
base::Decimal ZKPReceivePayment::calculateTotalInvoicePayments() const {
    base::Decimal sum;
    if (const auto& lines = txnLineItems())
        for (const auto& line : *lines)
            if (line && line->amount()) sum += *line->amount();
    return sum.rounding(amountRoundingHandler());
}

// Negative when the lines apply more than was received: a total of 100 with 120 applied gives -20.
base::Decimal ZKPReceivePayment::calculateOverpaymentAmount() const {
    return totalAmount() - calculateTotalInvoicePayments();
}

void ZKPReceivePayment::removeZeroPayments() {
    const auto& lines = mutableTxnLineItems();
    if (!lines) return;
    // Gathered first, because removing lines while walking the list would disturb the iteration. A
    // line with no amount at all is not a zero payment and stays.
    PaymentInfoList zero;
    for (const auto& line : *lines)
        if (line && line->amount() && line->amount()->isZero()) zero.push_back(line);
    for (const auto& line : zero) {
        // Recorded before the removal, so the count passed still includes this line.
        if (line->paymentId()) appendRemovedLine(line, lineCount());
        removeLineItem(line);
    }
}

void ZKPReceivePayment::removeDeletedInvoices() {
    const auto& lines = mutableTxnLineItems();
    if (!lines) return;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    PaymentInfoList gone;
    for (const auto& line : *lines) {
        if (!line) continue;
        const auto& invoice = line->transaction();
        std::shared_ptr<ZKPInvoice> read;
        if (provider && invoice) {
            // A missing invoice is the answer looked for; its error is not reported.
            if (auto found = provider->getInvoiceSummary(invoice->externalId())) read = *found;
        }
        // A surviving line gets the freshly read invoice in place of its old object.
        line->setTransaction(read);
        if (!read) gone.push_back(line);
    }
    for (const auto& line : gone) removeLineItem(line);
}

// ---- Checks

ZKPValidationResult ZKPReceivePayment::validate() const {
    if (!contact() || !contact()->externalId()) return zkpValidationFailure(kErrorNoCustomer);
    // Length is measured in UTF-16 units, so an emoji outside the basic plane counts as 2. Exactly
    // 21 units pass, and a missing number is not refused here.
    if (paymentNumber() && base::utf16Length(*paymentNumber()) > kPaymentNumberMaxContentLength)
        return zkpValidationFailure(kErrorNumberTooLong);
    return ZKPPaymentTransaction::validate();
}

ZKPValidationResult ZKPReceivePayment::validateAmount() const {
    // Reads the stored optional, which can tell a total never entered from one of 0, though both
    // are refused alike.
    const auto& total = storedTotalAmount();
    if (!total || total->isZero()) return zkpValidationFailure(kErrorNoAmount);
    // An amount equal to the maximum passes.
    if (const auto maximum = maximumPaymentAmount(); maximum && *total > *maximum)
        return zkpValidationFailure(kErrorAmountTooLarge);
    auto checked = ZKPPaymentTransaction::validateAmount();
    if (!checked && checked.error().code() == kErrorInvalidAmount) return zkpValidationFailure(kErrorNegativeAmount);
    return checked;
}

// ---- Copies

std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> ZKPReceivePayment::copyPayment() const {
    auto made = ZKPPaymentTransaction::copyPayment();
    if (made && *made) {
        // The base layer returns its own pointer type, so the cast is needed to reach these
        // fields. The copy shares the payment method and deposit account objects with the
        // original; masReceipt_ is not handed over here.
        if (auto* payment = dynamic_cast<ZKPReceivePayment*>(made->get())) {
            payment->setCreditMemoAmount(creditMemoAmount_);
            payment->setPaymentMethod(paymentMethod_);
            payment->setDepositToAccount(depositToAccount_);
        }
    }
    return made;
}

std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> ZKPReceivePayment::copyPaymentForEdit() const {
    auto made = ZKPPaymentTransaction::copyPaymentForEdit();
    // The base copy comes first, so its own error wins over 1076. Any credit memo text counts,
    // even "0".
    if (made && *made && hasCreditMemo()) return std::unexpected(ZKPError(kErrorCreditMemoNotEditable));
    return made;
}

// ---- Texts

std::string ZKPReceivePayment::searchableContactName() const {
    std::string name;
    // Testing for a job first yields the top-level customer's name. An empty or missing name falls
    // through to the localized text.
    if (const auto job = std::dynamic_pointer_cast<ZKPJob>(contact())) {
        const auto top = job->topLevelCustomer();
        name = top ? top->name().value_or("") : std::string();
    } else if (const auto customer = std::dynamic_pointer_cast<ZKPCustomer>(contact())) {
        name = customer->name().value_or("");
    }
    if (!name.empty()) return name;
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string("TRANSACTION.DETAIL.CUSTOMER.NONE"), std::string("No customer selected"),
                                std::nullopt)
        .value_or(std::string("No customer selected"));
}

std::string ZKPReceivePayment::description() const {
    // Calls ZKPTransaction directly and so bypasses the payment layer, which debugDescription does
    // go through.
    return base::format("#ZKPReceivePayment: [creditMemoAmount=%@; paymentMethod=%@; depositToAccount=%@; masReceipt=%@]:%@",
                        zkpOptionalValue(creditMemoAmount_), objectText(paymentMethod_), objectText(depositToAccount_),
                        objectText(masReceipt_), ZKPTransaction::description());
}

std::string ZKPReceivePayment::debugDescription() const {
    return base::format("#ZKPReceivePayment: [creditMemoAmount=%@; paymentMethod=%@; depositToAccount=%@; masReceipt=%@]:%@",
                        zkpOptionalValue(creditMemoAmount_), debugText(paymentMethod_), debugText(depositToAccount_),
                        objectText(masReceipt_), ZKPPaymentTransaction::debugDescription());
}

// ---- Service data

void ZKPReceivePayment::toV3Map(base::Dictionary& body) const {
    ZKPPaymentTransaction::toV3Map(body);
    // Has to follow the base call, which could otherwise put the key back.
    body.remove(ZKP_V3_AUTO_DOC_NUMBER);
    setJSONKeyValuePairs(body, {{ZKP_V3_PAYMENT_METHOD_REF_VALUE,
                                 paymentMethod_ ? zkpBodyValue(paymentMethod_->internalId()) : std::nullopt}});
    if (depositToAccount_ && depositToAccount_->internalId())
        setJSONValue(body, base::Value(*depositToAccount_->internalId()), ZKP_V3_DEPOSIT_TO_ACCOUNT_REF_VALUE);
    if (auto lines = getV3PaymentLines()) body.set(std::string(ZKP_V3_LINE), base::Value(std::move(*lines)));
}

// Every line yields an entry, so entries and lines match by position; a null line gives one with
// the linked type but no amount or id. The link uses the invoice's internal id, unlike the
// external id that matches lines to invoices.
std::optional<base::Array> ZKPReceivePayment::getV3PaymentLines() const {
    const auto& lines = txnLineItems();
    if (!lines || lines->empty()) return std::nullopt;
    base::Array entries;
    entries.reserve(lines->size());
    for (const auto& line : *lines) {
        base::Dictionary entry;
        base::Dictionary linked;
        if (line) {
            setJSONKeyValuePairs(entry, {{ZKP_V3_AMOUNT, zkpBodyValue(line->amount())}});
            const auto& invoice = line->transaction();
            setJSONKeyValuePairs(linked,
                                 {{ZKP_V3_LINKED_TXN_ID, invoice ? zkpBodyValue(invoice->internalId()) : std::nullopt}});
        }
        linked.set(std::string(ZKP_V3_LINKED_TXN_TYPE), base::Value(std::string(ZKP_V3_INVOICE)));
        entry.set(std::string(ZKP_V3_LINKED_TXN_LIST), base::Value(base::Array{base::Value(std::move(linked))}));
        entries.emplace_back(std::move(entry));
    }
    return entries;
}

void ZKPReceivePayment::fudgeServerJSONData(base::Dictionary& body) const {
    ZKPPaymentTransaction::fudgeServerJSONData(body);
    setJSONValue(body, contact() ? zkpBodyValue(contact()->internalId()) : std::nullopt, ZKP_V3_CUSTOMER_REF_VALUE);
}

// ---- Archiving

void ZKPReceivePayment::encodeWithCoder(base::Coder& coder) const {
    ZKPPaymentTransaction::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(creditMemoAmount_), "creditMemoAmount");
    coder.encodeObject(paymentMethod_ ? base::Value(std::static_pointer_cast<base::Object>(paymentMethod_)) : base::Value(),
                       "paymentMethod");
    coder.encodeObject(
        depositToAccount_ ? base::Value(std::static_pointer_cast<base::Object>(depositToAccount_)) : base::Value(),
        "depositToAccount");
}

bool ZKPReceivePayment::initWithCoder(base::Coder& coder) {
    if (!ZKPPaymentTransaction::initWithCoder(coder)) return false;
    creditMemoAmount_ = zkpDecodeText(coder, "creditMemoAmount");
    paymentMethod_ = coder.decodeObjectOfClass<ZKPPaymentMethod>("paymentMethod");
    depositToAccount_ = coder.decodeObjectOfClass<ZKPDepositToAccount>("depositToAccount");
    // The fields are already assigned when a decoding error is reported here, so an object for
    // which this returns false may be partly filled.
    return !coder.error();
}
