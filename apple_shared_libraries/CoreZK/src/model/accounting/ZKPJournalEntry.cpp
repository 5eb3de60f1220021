/*
 * Totals, validates, serializes and searches the lines of a journal entry. Each pass over
 * lineItems() casts the shared base lines to journal lines and skips those of another kind.
 * creditAmount() and validate() pick credit lines with the same postsCredit() test, so the
 * reported total equals the credit sum that validation compares. The body and coder methods run
 * the taxable layer first and then handle this class's own values.
 */
#include "model/accounting/ZKPJournalEntry.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "model/accounting/ZKPCodingValues.h"

const base::Class& ZKPJournalEntry::runtimeClass =
    base::ClassBuilder<ZKPJournalEntry, ZKPTaxableTransaction>::lazy(
        "ZKPJournalEntry", [](base::ClassBuilder<ZKPJournalEntry, ZKPTaxableTransaction>& c) {
            c.property("adjustment", &ZKPJournalEntry::adjustment_)
                .property("docNumber", &ZKPJournalEntry::docNumber_);
        });

namespace {

// The constant exists for its initializer, which registers the entity names during static
// initialization.
[[maybe_unused]] const bool kNames = ZKPEntityBase::registerEntityClassNames(
    "ZKPJournalEntry", {.entityType = "JournalEntry", .v3EntityType = "JournalEntry"});

constexpr std::string_view kAdjustment = "Adjustment";

// Null for an absent line as well as for a line of another class, so callers need one check.
const ZKPJournalEntryLineItem* journalLine(const std::shared_ptr<ZKPTransactionLineItemBase>& line) {
    return dynamic_cast<const ZKPJournalEntryLineItem*>(line.get());
}

// Credit when posted "Credit" ignoring case or without a posting type.
bool postsCredit(const ZKPJournalEntryLineItem& line) {
    return !line.postingType() ||
           base::equalsCaseInsensitive(*line.postingType(), ZKPJournalEntryLineItem::kPostingTypeCredit);
}

// No posting type means no debit here, since postsCredit() already claims such a line; a line with
// some other text is on neither side.
bool postsDebit(const ZKPJournalEntryLineItem& line) {
    return line.postingType() &&
           base::equalsCaseInsensitive(*line.postingType(), ZKPJournalEntryLineItem::kPostingTypeDebit);
}

}  // namespace

base::Decimal ZKPJournalEntry::creditAmount() const {
    base::Decimal sum;
    for (const auto& entry : lineItems()) {
        const auto* line = journalLine(entry);
        if (!line || !postsCredit(*line)) continue;
        if (const auto amount = line->amount()) sum = sum + *amount;
    }
    return sum;
}

ZKPValidationResult ZKPJournalEntry::validate() const {
    if (lineItems().size() < 2) return zkpValidationFailure(kErrorTooFewLines);
    base::Decimal credits;
    base::Decimal debits;
    bool hasCredit = false;
    bool hasDebit = false;
    for (const auto& entry : lineItems()) {
        const auto* line = journalLine(entry);
        if (!line) continue;
        // A line without an amount adds zero but still marks its side as present, so it can
        // satisfy the one-sided check.
        const auto amount = line->amount().value_or(base::Decimal());
        if (postsCredit(*line)) {
            credits = credits + amount;
            hasCredit = true;
        } else if (postsDebit(*line)) {
            debits = debits + amount;
            hasDebit = true;
        }
    }
    if (!hasCredit || !hasDebit) return zkpValidationFailure(kErrorOneSided);
    // Exact comparison without tolerance: credits of 100.00 against debits of 60.00 and 39.99
    // fail, while against 60.00 and 40.00 they pass on to the base checks.
    if (credits != debits) return zkpValidationFailure(kErrorUnbalanced);
    return ZKPTaxableTransaction::validate();
}

std::shared_ptr<ZKPJournalEntryLineItem> ZKPJournalEntry::lineItemWithAccountSubType(
    ZKPAccount::Enum accountSubType, std::size_t index) const {
    std::size_t seen = 0;
    for (const auto& entry : lineItems()) {
        auto line = std::dynamic_pointer_cast<ZKPJournalEntryLineItem>(entry);
        if (!line || !line->account() || line->account()->accountSubType() != accountSubType) continue;
        // The counter rises only on a match: for index 1 the first match compares 0 and is passed
        // over, the second compares 1 and is returned.
        if (seen++ == index) return line;
    }
    return nullptr;
}

void ZKPJournalEntry::toV3Map(base::Dictionary& body) const {
    ZKPTaxableTransaction::toV3Map(body);
    body.set(std::string(kAdjustment), base::Value(adjustment_));
}

void ZKPJournalEntry::encodeWithCoder(base::Coder& coder) const {
    ZKPTaxableTransaction::encodeWithCoder(coder);
    coder.encodeBool(adjustment_, "adjustment");
    coder.encodeObject(zkpOptionalValue(docNumber_), "docNumber");
}

bool ZKPJournalEntry::initWithCoder(base::Coder& coder) {
    if (!ZKPTaxableTransaction::initWithCoder(coder)) return false;
    adjustment_ = coder.decodeBoolForKey("adjustment");
    docNumber_ = zkpDecodeText(coder, "docNumber");
    return !coder.error();
}

std::string ZKPJournalEntry::description() const {
    return base::format("#ZKPJournalEntry: [ZKPJournalEntry: adjustment=%d; docNumber=%@]: %@",
                        adjustment_ ? 1 : 0, docNumber_, ZKPTaxableTransaction::description());
}

std::string ZKPJournalEntry::debugDescription() const {
    return base::format("#ZKPJournalEntry: [ZKPJournalEntry: adjustment=%d; docNumber=%@]: %@",
                        adjustment_ ? 1 : 0, docNumber_, ZKPTaxableTransaction::debugDescription());
}
