/*
 * Implements what the kinds of transaction share: the property table, line list, tax flags,
 * copying, V3 request body, validation and archive. Line operations edit a copy of the list, hand
 * it to setLineItems, settle the custom tax flag and end with recalculate. The tax inclusion type
 * and the editing flag are kept here and pushed down to the lines, so they have to be changed
 * through their setters. A copy is built on a fresh instance of a target class, and an edit copy
 * then also takes over the identity of the source. encodeWithCoder and initWithCoder have to agree
 * on keys and value types.
 */
#include "model/accounting/ZKPTransaction.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/ZKPAppContext.h"
#include "base/CharacterSet.h"
#include "base/ClassBuilder.h"
#include "base/Clock.h"
#include "base/Coder.h"
#include "base/Copying.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "data_provider/data_accessor/ZKPTransactionLinkDA.h"
#include "dto/ZKPNvsTransaction.h"
#include "framework_extensions/Date+ZKPDateExtensions.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "framework_extensions/String+YVExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPAccount.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPCompanyInfo.h"
#include "model/accounting/ZKPTransactionLink.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "model/attachables/ZKPAttachable.h"
#include "utilities/ZKPFormatterFactory.h"
#include "utilities/ZKPUtilities.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Txn = ZKPTransaction;
using TaxItemSummaryMap = ZKPTransaction::TaxItemSummaryMap;

// Names bound to a getter and setter run the setter's side effects on a write by name:
// "amountTaxInclusionType" also reaches the lines, and "editing" does too. Names bound straight to
// a field, such as "note", have no such step.
const base::Class& ZKPTransaction::runtimeClass = base::ClassBuilder<Txn, ZKPEntityBase>::lazy(
    "ZKPTransaction", [](base::ClassBuilder<Txn, ZKPEntityBase>& c) {
        c.property("txnDate", &Txn::txnDate, &Txn::setTxnDate)
            .property("rawTxnDate", &Txn::rawTxnDate, &Txn::setRawTxnDate)
            .property("currency", &Txn::currency_)
            .property("msg", &Txn::msg_)
            .property("note", &Txn::note_)
            .property("totalAmount", &Txn::storedTotalAmount, &Txn::setTotalAmount)
            .property("lineItems", &Txn::lineItems, &Txn::setLineItems)
            .property("template", &Txn::template_)
            .property("txnNumber", &Txn::txnNumber, &Txn::setTxnNumber)
            .property("category", &Txn::category_)
            .property("department", &Txn::department_)
            .property("exchangeRate", &Txn::exchangeRate_)
            .property("amountTaxInclusionType", &Txn::amountTaxInclusionType, &Txn::setAmountTaxInclusionType)
            .property("rawAmountTaxInclusionType", &Txn::rawAmountTaxInclusionType,
                      &Txn::setRawAmountTaxInclusionType)
            .property(
                "taxItemSummaries", "T@\"NSMutableDictionary\",&,N,V_taxItemSummaries",
                [](const Txn& txn) {
                    base::Dictionary summaries;
                    for (const auto& [id, summary] : txn.taxItemSummaries())
                        summaries.set(id, base::Value(std::static_pointer_cast<base::Object>(summary)));
                    return base::Value(std::move(summaries));
                },
                [](Txn& txn, const base::Value& value) {
                    // Null is accepted and leaves an empty map, while any other value that is not
                    // a dictionary is refused before the transaction is touched. Entries that are
                    // not tax item summaries are left out without failing the write.
                    if (!value.isNull() && !value.asDictionary()) return false;
                    TaxItemSummaryMap summaries;
                    if (const auto* map = value.asDictionary())
                        for (const auto& [id, entry] : *map)
                            if (auto summary = entry.asObjectOf<ZKPTaxItemSummary>())
                                summaries.emplace(id, std::move(summary));
                    txn.setTaxItemSummaries(std::move(summaries));
                    return true;
                })
            .property("displayableTaxItemSummaries", &Txn::displayableTaxItemSummaries)
            .property("hasCustomTaxAmounts", &Txn::hasCustomTaxAmounts_)
            .property("type", &Txn::getType)
            .getter("getType")
            .property("sLineItems", &Txn::sLineItems, &Txn::setSLineItems)
            .property("editing", &Txn::isEditing, &Txn::setEditing)
            .getter("isEditing")
            .property("isCopying", &Txn::isCopying_)
            .property("recalculating", &Txn::isRecalculating, &Txn::setRecalculating)
            .getter("isRecalculating")
            .property("isChanged", &Txn::isChanged_)
            .property("printableURL", &Txn::printableURL_)
            .getter("getPrintableURL")
            .property("dto", &Txn::dto_)
            .property("isVexoEnabled", &Txn::isVexoEnabled)
            .property("txnSource", &Txn::txnSource_)
            .property("cachedIsVexoEnabled", &Txn::cachedIsVexoEnabled_)
            .protocol("Coding");
    });

namespace {

// The element "lines" is tied to the property "sLineItems", not to "lineItems", so that property
// name has to stay in the table above for the mapping to find it.
[[maybe_unused]] const bool kMapping = registerXMLMapping(
    "ZKPTransaction", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
        node.addAttributes({"txnDate", "currency", "totalAmount"});
        node.addChildElement("template");
        node.addSimpleChildElement("note");
        node.addSimpleChildElement("msg");
        node.addArrayWithName("lines", "sLineItems", {&ZKPTransactionLineItemBase::runtimeClass});
    }});

constexpr std::int64_t kErrorCannotCopy = 1032;
constexpr std::int64_t kErrorFixedAsset = 1098;
constexpr std::int64_t kErrorAmountWithoutItem = 1141;
constexpr std::int64_t kErrorNumberTooLong = 1160;
constexpr std::int64_t kErrorAmountTooLarge = 1006;
constexpr std::int64_t kErrorNoteTooLong = 1011;
constexpr std::int64_t kErrorMessageTooLong = 1085;
constexpr std::int64_t kErrorInvalidAmount = 1010;
// Both text limits are compared with UTF-16 lengths in validate, not with bytes or visible
// characters.
constexpr std::size_t kMaximumNoteLength = 4000;
constexpr std::size_t kMaximumMessageLength = 1000;
constexpr std::int64_t kDisplayHiddenInTransactionForms = 2;
constexpr std::int64_t kDisplayHiddenInAll = 4;
constexpr std::string_view kLineItemsKey = "lineItems";

bool usingV3() { return ZKPAppContext::sharedInstance()->usingV3DataServices(); }

template <class T>
base::Value objectValue(const std::shared_ptr<T>& object) {
    // A null pointer becomes a null value, so the archive keeps a place for a missing object
    // instead of an object value around null.
    return object ? base::Value(std::static_pointer_cast<base::Object>(object)) : base::Value();
}

template <class T>
std::string objectText(const std::shared_ptr<T>& object, bool debug) {
    if (!object) return "(null)";
    return debug ? object->debugDescription() : object->description();
}

// A held day's UTC day number.
std::int64_t utcDayNumber(base::Date day) {
    // Rounds down rather than toward zero, so that times before 1970 land on their own day: -3600
    // seconds gives -1, where truncation would give 0 and merge it with the following day.
    return static_cast<std::int64_t>(std::floor(day.timeIntervalSince1970() / 86400.0));
}

// Trimming the front is enough here: text made of whitespace alone becomes empty, and any other
// character survives the trim.
bool hasText(const std::optional<std::string>& text) {
    return text && !stringByTrimmingLeadingWhitespaceAndNewlineCharacters(*text).empty();
}

// "n" of "lineItems[n]": all decimal digits (ASCII) and below the count.
std::optional<std::size_t> lineIndexOfKey(std::string_view key, std::size_t count) {
    // A key with a dot addresses something inside a line, such as "lineItems[0].amount", and must
    // not be taken for the line itself, since the caller removes the line it gets back.
    if (key.find('.') != std::string_view::npos) return std::nullopt;
    const auto parts = base::splitAtAnyOf(key, "[]");
    if (parts.size() < 2 || parts[0] != kLineItemsKey) return std::nullopt;
    const std::string_view digits = parts[1];
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // A digit run too large for size_t sets ec and so yields no index. With three lines
    // "lineItems[2]" gives 2 and "lineItems[3]" gives nothing.
    if (ec != std::errc() || end != digits.data() + digits.size() || index >= count) return std::nullopt;
    return index;
}

}  // namespace

// ---- Class operations

const base::DecimalHandler& ZKPTransaction::amountRoundingHandler() {
    // The function-local static is built once, on first use, and C++ makes that initialization
    // thread-safe; callers share the one handler by reference.
    static const base::DecimalHandler handler(base::RoundingMode::Plain, 2, false, false, false, false);
    return handler;
}

const base::DecimalHandler& ZKPTransaction::rateRoundingHandler() {
    // Rates keep seven decimal places where amounts keep two, so the two handlers are not
    // interchangeable.
    static const base::DecimalHandler handler(base::RoundingMode::Plain, 7, false, false, false, false);
    return handler;
}

const base::DecimalHandler& ZKPTransaction::discountRoundingHandler() {
    // Same scale as the amount handler but with mode Down instead of Plain, so a discount can come
    // out differently from an amount rounded from the same value.
    static const base::DecimalHandler handler(base::RoundingMode::Down, 2, false, false, false, false);
    return handler;
}

// No configured value means no limit: validate skips its check when this is empty.
std::optional<base::Decimal> ZKPTransaction::maximumAmount() {
    return ZKPAppConfig::configuration()->decimalNumberForKey("maximumAmount");
}

base::Value ZKPTransaction::maximumTransactionNumberLength() {
    return ZKPAppConfig::configuration()->objectForKey("maximumTransactionNumberLength");
}

// Adds one to the last run of digits and keeps the text on both sides, so "INV-009A" becomes
// "INV-010A" and "A1-7" becomes "A1-8". Without a digit there is no next number. The sum is done
// digit by digit, so a run longer than any integer type cannot overflow.
std::optional<std::string> ZKPTransaction::getNextTxnNumberFromTxnNumber(const OptionalString& previous) {
    if (!previous || previous->empty()) return std::nullopt;
    const std::string_view text = *previous;
    struct Point {
        std::size_t offset;
        std::size_t size;
        std::optional<int> digit;
    };
    // Offsets count bytes while the scan goes by code points, so the text around the run is cut
    // between whole characters even when it is not ASCII.
    std::vector<Point> points;
    for (std::size_t i = 0; i < text.size();) {
        const base::CodePoint cp = base::decodeUtf8(text, i);
        points.push_back({i, cp.size, base::decimalDigitValue(cp.value)});
        i += cp.size;
    }
    // last ends one past the final digit and first at the start of its run. For "INV-009A" they
    // are 7 and 4, which leaves the trailing letter outside.
    std::size_t last = points.size();
    while (last > 0 && !points[last - 1].digit) --last;
    if (last == 0) return std::nullopt;
    std::size_t first = last - 1;
    while (first > 0 && points[first - 1].digit) --first;

    // The run's value plus one, most significant digit first, without leading zeros.
    std::vector<int> run;
    for (std::size_t i = first; i < last; ++i) run.push_back(*points[i].digit);
    // Leading zeros are dropped before adding and put back below. A run of zeros alone leaves this
    // empty.
    std::vector<int> sum(
        run.begin() + (std::find_if(run.begin(), run.end(), [](int d) { return d != 0; }) - run.begin()),
        run.end());
    int carry = 1;
    // The carry moves from the last digit to the left and stops as soon as it is used up: 199
    // becomes 190 with carry 1, then 100 with carry 1, then 200.
    for (auto it = sum.rbegin(); it != sum.rend() && carry; ++it) {
        *it += carry;
        carry = *it / 10;
        *it %= 10;
    }
    // A carry left over adds a digit in front, so 99 becomes 100. For "000" the loop had nothing
    // to walk, and the untouched carry becomes the 1 itself.
    if (carry) sum.insert(sum.begin(), carry);

    std::string digits;
    // Pads back to the old width: "009" sums to 10 and gets one zero, giving "010". "099" sums to
    // 100, which already fills the width, and "99" grows to "100".
    if (sum.size() < run.size()) {
        const std::size_t pad = run.size() - sum.size();
        if (std::all_of(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(pad),
                        [](int d) { return d == 0; }))
            digits.append(pad, '0');
    }
    for (int d : sum) digits.push_back(static_cast<char>('0' + d));

    // The run's end is the byte after its last digit, which needs that digit's size because a
    // digit may take more than one byte. The new digits are written in ASCII.
    const std::size_t runStart = points[first].offset;
    const std::size_t runEnd = points[last - 1].offset + points[last - 1].size;
    return std::string(text.substr(0, runStart)) + digits + std::string(text.substr(runEnd));
}

// ---- Header and flags

void ZKPTransaction::setAmountTaxInclusionType(std::int64_t type) {
    // Pushes the type down to the lines held at this moment, so the order relative to setLineItems
    // matters to callers. Out of scope also removes the lines' tax codes, and going back to
    // another type later does not bring them back.
    amountTaxInclusionType_ = type;
    updateLineItemsWithAmountTaxInclusionType(type);
    if (amountTaxInclusionType_ == ZKPTransactionLineItemBase::kAmountTaxOutOfScope) clearLineItemTaxCodes();
}

void ZKPTransaction::updateLineItemsWithAmountTaxInclusionType(std::int64_t type) {
    for (const auto& line : lineItems_)
        if (line) line->setRawAmountTaxInclusionType(type);
}

void ZKPTransaction::clearLineItemTaxCodes() {
    for (const auto& line : lineItems_)
        if (line) line->setRawSalesTaxCode(nullptr);
}

void ZKPTransaction::setEditing(bool editing) {
    editing_ = editing;
    for (const auto& line : lineItems_)
        if (line) line->setEditing(editing);
}

void ZKPTransaction::setEditForTransactionAndLineItems(bool editing) {
    setEditing(editing);
    for (const auto& line : lineItems_)
        if (line) line->setEditing(editing);
}

// Outside V3 the answer is false whatever has been cached. In V3 the company info is asked once
// and the answer kept. While no provider or company info is available, false is returned without
// being cached, so a later call can still find the real answer.
bool ZKPTransaction::isVexoEnabled() const {
    if (!usingV3()) return false;
    if (cachedIsVexoEnabled_) return *cachedIsVexoEnabled_;
    const auto provider = ZKPFinancialDataProvider::sharedInstance();
    const auto info = provider ? provider->getCompanyInfo() : nullptr;
    if (!info) return false;
    cachedIsVexoEnabled_ = info->isVexoEnabled();
    return *cachedIsVexoEnabled_;
}

// ---- Lines

void ZKPTransaction::addLineItem(std::shared_ptr<ZKPTransactionLineItemBase> line,
                                 bool preserveCustomTaxAmounts) {
    addLineItemAtIndex(std::move(line), lineItems_.size(), preserveCustomTaxAmounts);
}

// An index past the end appends: with two lines, index 9 inserts at 2. The new list goes through
// setLineItems instead of changing the field in place.
void ZKPTransaction::addLineItemAtIndex(std::shared_ptr<ZKPTransactionLineItemBase> line, std::size_t index,
                                        bool preserveCustomTaxAmounts) {
    LineList lines = lineItems_;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())), std::move(line));
    setLineItems(std::move(lines));
    // A line change normally drops custom tax amounts. The caller can ask to keep them, and the
    // flag is left alone while a recalculation is running, so changes made by the recalculation
    // itself do not reset it.
    if (!recalculating_ && !preserveCustomTaxAmounts) hasCustomTaxAmounts_ = false;
    (void)recalculate();  // the answer is the scheme's; a line operation does not report it
}

void ZKPTransaction::updateLineItemAtIndex(std::size_t index,
                                           std::shared_ptr<ZKPTransactionLineItemBase> line,
                                           bool preserveCustomTaxAmounts) {
    // An index out of range or a null line leaves everything as it was, including the custom tax
    // flag, and skips the recalculation.
    if (index >= lineItems_.size() || !line) return;
    LineList lines = lineItems_;
    // Copied, not moved, because the pointer is used again below.
    lines[index] = line;
    setLineItems(std::move(lines));
    if (!recalculating_) {
        // The amount written back is the one the line already has, so this matters only through
        // whatever else the line's setter does. It runs once the line is in the list and before
        // the recalculation.
        if (amountTaxInclusionType_ == ZKPTransactionLineItemBase::kAmountTaxInclusive)
            line->setAmount(line->amount());
        // Unlike adding and removing, which can only clear the flag, an update assigns it: passing
        // true turns it on even if it was off.
        hasCustomTaxAmounts_ = preserveCustomTaxAmounts;
    }
    (void)recalculate();  // as above
}

// An index out of range removes nothing, but the flag and the recalculation are still handled as
// for a real removal.
void ZKPTransaction::removeLineItemAtIndex(std::size_t index, bool preserveCustomTaxAmounts) {
    if (index < lineItems_.size()) {
        LineList lines = lineItems_;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
        setLineItems(std::move(lines));
    }
    if (!recalculating_ && !preserveCustomTaxAmounts) hasCustomTaxAmounts_ = false;
    (void)recalculate();  // as above
}

// Setting null under a key such as "lineItems[1]" removes that line, and the lines after it move
// down by one. A value other than null, an index out of range or any other key goes on to the base
// class.
bool ZKPTransaction::setValueForUndefinedKey(const base::Value& value, std::string_view key) {
    if (value.isNull()) {
        if (const auto index = lineIndexOfKey(key, lineItems_.size())) {
            removeLineItemAtIndex(*index);
            return true;
        }
    }
    return ZKPEntityBase::setValueForUndefinedKey(value, key);
}

// Null entries are dropped along with the comments, so positions in this list do not match those
// in lineItems_ and must not be passed to the index-based operations.
ZKPTransaction::LineList ZKPTransaction::nonCommentLineItems() const {
    LineList lines;
    lines.reserve(lineItems_.size());
    // This local hides the file's usingV3() function inside the method. It is handed to each line
    // in turn so that the answer is shared by the whole pass.
    std::optional<bool> usingV3;  // read once, at the first line that asks
    for (const auto& line : lineItems_)
        if (line && !line->isCommentKeepingV3Switch(usingV3)) lines.push_back(line);
    return lines;
}

// One line that refuses is enough to hide the transaction. An empty list and null entries do not
// stand in the way.
bool ZKPTransaction::canViewInRegister() const {
    return std::all_of(lineItems_.begin(), lineItems_.end(),
                       [](const auto& line) { return !line || line->canViewTransactionInRegister(); });
}

// Computes nothing here and reports success. The line operations call it last, once the list and
// the custom tax flag are settled.
bool ZKPTransaction::recalculate() { return true; }

std::shared_ptr<ZKPTransactionLineItemBase> ZKPTransaction::copyOfLine(const ZKPTransactionLineItemBase& line) {
    // Copying is looked up at run time because the line base type does not show it in this
    // signature; a line without it stops the copy with an exception rather than being shared
    // between two transactions.
    const auto* copying = dynamic_cast<const base::Copying*>(&line);
    if (!copying) throw base::InternalInconsistency("A transaction line must adopt copying");
    return std::dynamic_pointer_cast<ZKPTransactionLineItemBase>(copying->copy());
}

// ---- Permissions and copies

ZKPValidationResult ZKPTransaction::canViewTransaction() const {
    // The checks read the lines of the record in dto(), not lineItems_, and apply outside V3 only.
    // A transaction without such a record can be viewed. The first line that fails decides the
    // error.
    if (usingV3()) return {};
    const auto record = dto();
    if (!record) return {};
    for (const auto& line : record->lineItems()) {
        if (!line) continue;
        if (line->itemType() == "Fixed Asset") return zkpValidationFailure(kErrorFixedAsset);
        // An amount of any value, zero included, needs an item or a discount beside it; a line
        // with neither and no amount passes.
        if (!line->itemId() && !line->discountId() && line->amount())
            return zkpValidationFailure(kErrorAmountWithoutItem);
    }
    return {};
}

// Builds a new transaction dated today from this one's content. Refusal to copy is returned as an
// error value, while a target class that does not make a transaction is a programming mistake and
// throws. Ids, sync token and times are not carried over; copyTransactionForEdit adds them.
std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPTransaction::copyTransaction(
    const base::Class& targetClass) const {
    if (!canCopyTransaction()) return std::unexpected(ZKPError(kErrorCannotCopy));
    auto made = std::dynamic_pointer_cast<ZKPTransaction>(targetClass.makeInstance());
    if (!made)
        throw base::InternalInconsistency("The target of a transaction copy must be a transaction class");
    made->copyControlFlagsFromTransaction(*this);
    // Today's day, held at 12:00 UTC like every transaction date.
    made->setRawTxnDate(sameDayNoonUTC(base::Clock::now()));
    made->setCurrency(currency_);
    made->setMsg(msg_);
    made->setNote(note_);
    // Takes the accessor's total, not the stored optional that storedTotalAmount() gives to
    // validate.
    made->setTotalAmount(totalAmount());
    // Set before the copied lines are attached, so the pass that this setter makes over the lines
    // does not overwrite their types or clear their tax codes.
    made->setAmountTaxInclusionType(amountTaxInclusionType_);
    LineList lines;
    lines.reserve(lineItems_.size());
    for (const auto& line : lineItems_)
        if (line) lines.push_back(copyOfLine(*line));
    made->setLineItems(std::move(lines));
    // Lines and category are copied, so changing them in the new transaction leaves the source
    // alone. The department is passed on as the same object.
    made->setCategory(category_ ? std::dynamic_pointer_cast<ZKPClass>(category_->copy()) : nullptr);
    made->setDepartment(department_);
    made->setExchangeRate(exchangeRate_);
    // Compares the class descriptors by address, so a subclass of the target does not count as the
    // same class.
    const bool sameClass = objectClass() == &targetClass;
    if (sameClass) made->setTemplate(template_);
    // The last used template of the new type fills in when none was carried over. The exception is
    // a source of the same class that has a dto: its missing template stays missing.
    if (!made->getTemplate() && !(dto() && sameClass)) {
        if (const auto provider = ZKPFinancialDataProvider::sharedInstance())
            made->setTemplate(provider->getLastUsedTemplateForTransactionType(made->getType()));
    }
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPTransaction::copyTransactionForEdit(
    const base::Class& targetClass) const {
    auto made = copyTransaction(targetClass);
    // Both the result and the pointer in it are tested, and a failed copy is returned with its
    // error unchanged.
    if (made && *made) copyIdentityTo(**made);
    return made;
}

// Gives the other transaction the same ids, sync token, times and deletion state, so that it
// stands for the same record.
void ZKPTransaction::copyIdentityTo(ZKPTransaction& other) const {
    other.setInternalId(internalId());
    other.setExternalId(externalId());
    other.setSyncToken(syncToken());
    other.setCreateTime(createTime());
    other.setLastUpdateTime(lastUpdateTime());
    other.setIsDeleted(isDeleted());
    // Replaces the date of today that copyTransaction put in, so an edited transaction keeps its
    // own day.
    other.setRawTxnDate(rawTxnDate());
}

void ZKPTransaction::copyControlFlagsFromTransaction(const ZKPTransaction& other) {
    // Passes on the resolved answer, not the cached optional, so the source may have to read the
    // company info here.
    setIsVexoEnabled(other.isVexoEnabled());
}

// ---- Tax summaries

ZKPTransaction::SummaryList ZKPTransaction::displayableTaxItemSummariesWithLineItems(
    const LineList& lines) const {
    // Collects the summaries that the given lines really use, in order of first use. A rate leads
    // to its summary through the rate's internal id, which is the key of taxItemSummaries_; lines
    // without a tax code and rates without a summary add nothing.
    SummaryList shown;
    for (const auto& line : lines) {
        if (!line || line->isComment() || !line->salesTaxCode()) continue;
        for (const auto& usage : line->taxUsages()) {
            const auto rate = usage ? usage->salesTax() : nullptr;
            if (!rate || !rate->internalId()) continue;
            const auto found = taxItemSummaries_.find(*rate->internalId());
            if (found == taxItemSummaries_.end() || !found->second) continue;
            const auto& summary = found->second;
            // Compares pointers, so a summary used by several lines is listed once, while two
            // separate summaries with equal contents would both be listed.
            if (std::find(shown.begin(), shown.end(), summary) != shown.end()) continue;
            const auto item = summary->taxItem();
            // A summary without a tax item counts as display type 0 and is therefore shown, which
            // is why readers of this list have to test taxItem() for null.
            const std::int64_t display = item ? item->taxRateDisplayType() : 0;
            if (display == kDisplayHiddenInTransactionForms || display == kDisplayHiddenInAll) continue;
            shown.push_back(summary);
        }
    }
    return shown;
}

bool ZKPTransaction::txnDateWouldCauseRateChange(const std::optional<base::Date>& newDate) const {
    // Two times on the same UTC day cannot change a rate, so the summaries are not looked at. When
    // either date is missing the comparison is skipped and the rates decide.
    if (newDate && txnDate_ && utcDayNumber(*newDate) == utcDayNumber(*txnDate_)) return false;
    for (const auto& summary : displayableTaxItemSummaries()) {
        const auto item = summary->taxItem();
        const auto& percent = summary->taxPercent();
        // A missing item or percentage counts as a change, because nothing shows that the rate
        // stays the same. With no summaries to show, the answer is false.
        if (!item || !percent || *percent != item->taxRateForDate(newDate)) return true;
    }
    return false;
}

// ---- Texts

std::string ZKPTransaction::searchableTotalAmount() const {
    return searchableTwoDecimals(totalAmount());
}

bool ZKPTransaction::hasMsg() const { return hasText(msg_); }

bool ZKPTransaction::hasNote() const { return hasText(note_); }

std::string ZKPTransaction::totalAmount_format() const {
    return ZKPFormatterFactory::sharedDecimalFormatterDefault()->stringFromDecimal(totalAmount());
}

std::string ZKPTransaction::amountTaxInclusionTypeText(std::int64_t type) {
    switch (type) {
        case ZKPTransactionLineItemBase::kAmountTaxExclusive:
            return "Exclusive";
        case ZKPTransactionLineItemBase::kAmountTaxInclusive:
            return "Inclusive";
        case ZKPTransactionLineItemBase::kAmountTaxOutOfScope:
            return "OutOfScope";
        default:
            return "UNKNOWN";
    }
}

// Builds both texts. The debug form asks nested objects for their debug text and writes the
// inclusion type as a word, where the plain form writes its number.
std::string ZKPTransaction::describe(bool debug) const {
    std::string lines = "(";
    for (std::size_t i = 0; i < lineItems_.size(); ++i)
        lines += (i ? ", " : "") + objectText(lineItems_[i], debug);
    lines += ")";
    std::string summaries = "{";
    bool firstSummary = true;
    for (const auto& [id, summary] : taxItemSummaries_) {
        summaries += (firstSummary ? "" : ", ") + id + " = " + objectText(summary, debug);
        firstSummary = false;
    }
    summaries += "}";
    const base::Value inclusion = debug ? base::Value(amountTaxInclusionTypeText(amountTaxInclusionType_))
                                        : base::Value(amountTaxInclusionType_);
    // The base class is named explicitly at the end; an unqualified call would reach this class's
    // override, which calls describe again without end.
    return base::format(
        "#ZKPTransaction: [txnDate=%@; totalAmount=%@; currency=%@; note=%@; msg=%@; lineItems=%@; "
        "amountTaxInclusionType=%@; taxItemSummaries=%@; category=%@; department=%@]:%@",
        zkpOptionalValue(txnDate_), zkpOptionalValue(totalAmount_), currency_, note_, msg_, lines, inclusion,
        summaries, objectText(category_, debug), objectText(department_, debug),
        debug ? ZKPEntityBase::debugDescription() : ZKPEntityBase::description());
}

std::string ZKPTransaction::description() const { return describe(false); }

std::string ZKPTransaction::debugDescription() const { return describe(true); }

// ---- V3 body

void ZKPTransaction::toV3Map(base::Dictionary& body) const {
    // The base class writes its keys first, and the entries below are added to the same
    // dictionary.
    ZKPEntityBase::toV3Map(body);
    const std::optional<base::Value> day =
        txnDate_ ? std::optional<base::Value>(v3DataServicesDayString(*txnDate_)) : std::nullopt;
    auto refId = [](const auto& entity) {
        return entity ? zkpBodyValue(entity->internalId()) : std::nullopt;
    };
    setJSONKeyValuePairs(body, {{ZKP_V3_TXN_DATE, day},
                                {ZKP_V3_TOTAL, base::Value(totalAmount())},
                                {ZKP_V3_MEMO_VALUE, zkpBodyValue(msg_)},
                                {ZKP_V3_PRIVATE_NOTE, zkpBodyValue(note_)},
                                {ZKP_V3_CLASS_REF_VALUE, refId(category_)},
                                {ZKP_V3_DEPARTMENT_REF_VALUE, refId(department_)},
                                {ZKP_V3_EXCHANGE_RATE, zkpBodyValue(exchangeRate_)}});
    // A number is sent as it stands. Without one, a transaction that has no internal id yet asks
    // for an automatic number, while one that already has an id sends neither key.
    const OptionalString number = txnNumber();
    if (number && !number->empty())
        body.set(std::string(ZKP_V3_DOC_NUMBER), base::Value(*number));
    else if (!internalId() || internalId()->empty())
        body.set(std::string(ZKP_V3_AUTO_DOC_NUMBER), base::Value(true));
    addCurrencyToMap(body);
    addLineItemsToMap(body);
    addTxnLinksToMap(body);
}

void ZKPTransaction::addCurrencyToMap(base::Dictionary& body) const {
    setJSONValue(body, zkpBodyValue(currency_), ZKP_V3_CURRENCY_REF_VALUE);
}

// Adds nothing at this level; toV3Map calls it after the currency and before the links.
void ZKPTransaction::addLineItemsToMap(base::Dictionary&) const {}

void ZKPTransaction::addTxnLinksToMap(base::Dictionary& body) const {
    const auto accessor = ZKPTransactionLinkDA::accessor();
    if (!accessor) return;
    const auto links = accessor->getAllLinksForTransaction(this);
    // Without links the key is left out altogether instead of being sent as an empty list.
    if (links.empty()) return;
    base::Array list;
    list.reserve(links.size());
    for (const auto& link : links)
        if (link) list.emplace_back(link->toV3Dictionary());
    body.set(std::string(ZKP_V3_LINKED_TXN_LIST), base::Value(std::move(list)));
}

// ---- Validation

ZKPValidationResult ZKPTransaction::validate() const {
    // The first failing check is the one reported, in the order number, maximum, note, message,
    // amount, category. Moving a check changes which error is returned when several apply.
    const OptionalString number = txnNumber();
    const std::int64_t maximumLength = maximumTransactionNumberLength().integerValue();
    // Lengths count UTF-16 units, so a character outside the basic plane, such as most emoji,
    // takes two.
    if (number && static_cast<std::int64_t>(base::utf16Length(*number)) > maximumLength)
        return zkpValidationFailure(kErrorNumberTooLong);
    // A total equal to the maximum passes. A missing total is not caught here but by
    // validateAmount further down.
    if (const auto maximum = maximumAmount(), total = storedTotalAmount(); maximum && total && *maximum < *total)
        return zkpValidationFailure(kErrorAmountTooLarge);
    if (note_ && base::utf16Length(*note_) > kMaximumNoteLength)
        return zkpValidationFailure(kErrorNoteTooLong);
    if (msg_ && base::utf16Length(*msg_) > kMaximumMessageLength)
        return zkpValidationFailure(kErrorMessageTooLong);
    if (auto amount = validateAmount(); !amount) return amount;
    if (category_) {
        if (auto checked = category_->validateClass(); !checked) return checked;
    }
    return {};
}

ZKPValidationResult ZKPTransaction::validateAmount() const {
    // A stored total is required and may be zero: 0 passes, -0.01 and a missing total fail.
    if (const auto total = storedTotalAmount(); !total || total->isNegative()) return zkpValidationFailure(kErrorInvalidAmount);
    return {};
}

// ---- Demo mode

void ZKPTransaction::fudgeServerData() {
    // Has to run before the loop, because the lines take over the internal id as it stands after
    // the base class has done its part.
    ZKPEntityBase::fudgeServerData();
    for (const auto& line : lineItems_) {
        if (!line) continue;
        line->setInternalId(ZKPUtilities::generateUniqueToken());
        line->setTxnId(internalId());
    }
}

void ZKPTransaction::fudgeServerJSONData(base::Dictionary& body) const {
    ZKPEntityBase::fudgeServerJSONData(body);
    // Date and document number are filled in only where the body lacks them, so values already
    // there win. Without a creation time the date stays absent.
    if (!body.contains(ZKP_V3_TXN_DATE) && createTime())
        body.set(std::string(ZKP_V3_TXN_DATE), base::Value(rfc3339DateString(*createTime())));
    if (!body.contains(ZKP_V3_DOC_NUMBER))
        body.set(std::string(ZKP_V3_DOC_NUMBER), base::Value(ZKPUtilities::generateRandomDocumentNumber()));
    // Written whether or not the body already has a sync token.
    body.set(std::string(ZKP_V3_SYNC_TOKEN), base::Value("0"));
}

// ---- Archiving

void ZKPTransaction::encodeWithCoder(base::Coder& coder) const {
    // Keys and value types here must match initWithCoder. Optional fields are written as stored,
    // so the total goes in without passing through the totalAmount() accessor.
    ZKPEntityBase::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(txnDate_), "txnDate");
    coder.encodeObject(zkpOptionalValue(currency_), "currency");
    coder.encodeObject(zkpOptionalValue(msg_), "msg");
    coder.encodeObject(zkpOptionalValue(note_), "note");
    coder.encodeObject(zkpOptionalValue(totalAmount_), "totalAmount");
    base::Array lines;
    // A null line is written as a null entry, which the reader leaves out, so the list can be
    // shorter after a round trip.
    for (const auto& line : lineItems_) lines.push_back(objectValue(line));
    coder.encodeObject(base::Value(std::move(lines)), "lineItems");
    coder.encodeObject(objectValue(template_), "template");
    coder.encodeObject(objectValue(category_), "category");
    coder.encodeObject(objectValue(department_), "department");
    coder.encodeObject(zkpOptionalValue(exchangeRate_), "exchangeRate");
    coder.encodeInt64(amountTaxInclusionType_, "amountTaxInclusionType");
    base::Dictionary summaries;
    for (const auto& [id, summary] : taxItemSummaries_) summaries.set(id, objectValue(summary));
    coder.encodeObject(base::Value(std::move(summaries)), "taxItemSummaries");
    coder.encodeBool(hasCustomTaxAmounts_, "hasCustomTaxAmounts");
}

bool ZKPTransaction::initWithCoder(base::Coder& coder) {
    if (!ZKPEntityBase::initWithCoder(coder)) return false;
    setTxnDate(zkpDecodeDate(coder, "txnDate"));
    setCurrency(zkpDecodeText(coder, "currency"));
    setMsg(zkpDecodeText(coder, "msg"));
    setNote(zkpDecodeText(coder, "note"));
    setTotalAmount(zkpDecodeDecimal(coder, "totalAmount"));
    LineList lines;
    // The value is kept in a named local because the list pointer below refers to its contents. An
    // archive without lines leaves an empty list.
    const base::Value lineValues = coder.decodeObjectOfClass(base::Class::kArray, "lineItems");
    if (const auto* list = lineValues.asArray())
        for (const auto& entry : *list)
            if (auto line = entry.asObjectOf<ZKPTransactionLineItemBase>()) lines.push_back(std::move(line));
    setLineItems(std::move(lines));
    setTemplate(coder.decodeObjectOfClass<ZKPTemplate>("template"));
    setCategory(coder.decodeObjectOfClass<ZKPClass>("category"));
    setDepartment(coder.decodeObjectOfClass<ZKPDepartment>("department"));
    setExchangeRate(zkpDecodeDecimal(coder, "exchangeRate"));
    // Comes after setLineItems so that the setter reaches the decoded lines. For the out of scope
    // type this also clears the tax codes they were read with.
    setAmountTaxInclusionType(coder.decodeInt64ForKey("amountTaxInclusionType"));
    TaxItemSummaryMap summaries;
    const base::Value summaryValues = coder.decodeObjectOfClass(base::Class::kDictionary, "taxItemSummaries");
    if (const auto* map = summaryValues.asDictionary())
        for (const auto& [id, entry] : *map)
            if (auto summary = entry.asObjectOf<ZKPTaxItemSummary>())
                summaries.emplace(id, std::move(summary));
    setTaxItemSummaries(std::move(summaries));
    setHasCustomTaxAmounts(coder.decodeBoolForKey("hasCustomTaxAmounts"));
    // An error noted by the coder at any point fails the whole read, even though the fields have
    // been assigned by then, so the object should be used only after true.
    return !coder.error();
}

// ---- Attachments

std::vector<std::shared_ptr<ZKPAttachable>> ZKPTransaction::receiptsOrImages() const {
    // Receipts take precedence: if there is at least one, images outside that category are not
    // returned. The images are the fallback, and without an accessor the result is empty.
    auto accessor = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    if (!accessor) return {};
    // The accessor reads the transaction's id and type only; this pointer does not own it.
    const ZKPEntityPtr self(ZKPEntityPtr(), const_cast<ZKPTransaction*>(this));
    // A missing list and an empty one are treated alike, and both go on to the images.
    if (auto receipts = accessor->attachablesForEntityWithCategory(self, std::string(kAttachableCategoryReceipt));
        receipts && !receipts->empty())
        return std::move(*receipts);
    std::vector<std::shared_ptr<ZKPAttachable>> images;
    if (const auto all = accessor->attachablesForEntity(self)) {
        for (const auto& attachable : *all)
            if (attachable && attachable->isImageAttachable()) images.push_back(attachable);
    }
    return images;
}
