/*
 * Keeps the total of a purchase and the amounts of its lines in step during editing, and
 * validates, copies, serialises and archives the purchase. While editing, its purchase lines carry
 * a callback that leads to recalculate(), which does work only in a global configuration and when
 * the inherited check asks for it. Where this class moves amounts between lines or between net and
 * gross itself, it uses the raw setters, which run no callback. The copy methods all lead to
 * copyPurchaseTransaction(), which returns a copy that is already in editing state.
 */
#include "model/accounting/ZKPPurchaseTransaction.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "framework_extensions/DecimalNumber+ZKPExtensions.h"
#include "json/ZKPJSONWrapper.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPV3TransactionConstants.h"

using Purchase = ZKPPurchaseTransaction;

const base::Class& ZKPPurchaseTransaction::runtimeClass =
    base::ClassBuilder<Purchase, ZKPTaxableTransaction>::lazy(
        "ZKPPurchaseTransaction", [](base::ClassBuilder<Purchase, ZKPTaxableTransaction>& c) {
            // The two split amounts are registered as methods, so they are computed from the
            // current lines on reading and have no stored value that could go stale.
            c.property("purchaseNumber", &Purchase::purchaseNumber_)
                .property("accountRef", &Purchase::accountRef_)
                .property("isCredit", &Purchase::isCredit_)
                .property("amountSplit", &Purchase::amountSplit)
                .property("unsplitAmount", &Purchase::unsplitAmount);
        });

namespace {

// Codes of the inherited validation that validate() replaces with the purchase's own.
constexpr std::int64_t kErrorInheritedNoLines = 1063;
constexpr std::int64_t kErrorInheritedNumberTooLong = 1160;
constexpr std::string_view kCredit = "Credit";

// Used for adding and subtracting; rounding to the amount precision is a separate step in
// rounded(), so that it applies to a finished sum and not to each line.
const base::DecimalHandler& sumHandler() {
    static const base::DecimalHandler handler;
    return handler;
}

base::Decimal rounded(const base::Decimal& value) {
    return value.rounding(ZKPTransaction::amountRoundingHandler());
}

std::string localized(std::string_view key, std::string_view value) {
    // The given value is the fallback twice: as the default passed to the lookup and as the result
    // if the lookup returns nothing.
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::nullopt)
        .value_or(std::string(value));
}

}  // namespace

// Lines are shared objects and may outlive the purchase, in which case they would keep its address
// as observer owner.
ZKPPurchaseTransaction::~ZKPPurchaseTransaction() {
    // Only lines observed since the last removal carry this transaction's observer.
    if (observing_) removeKVOForLineItems(lineItems());
}

bool ZKPPurchaseTransaction::isGlobalConfiguration() {
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

ZKPPurchaseLineItem* ZKPPurchaseTransaction::purchaseLine(std::size_t index) const {
    const auto& lines = lineItems();
    // Gives null for an index past the end, for an empty slot and for a line of another class, so
    // callers have to test the result.
    return index < lines.size() ? dynamic_cast<ZKPPurchaseLineItem*>(lines[index].get()) : nullptr;
}

// ---- Splits

base::Decimal ZKPPurchaseTransaction::amountSplit() const {
    // Lines without an amount count as 0. Lines of 100 and 50 with 15 of tax give 165.
    base::Decimal sum;
    for (const auto& line : lineItems())
        if (line && line->amount()) sum = sum.adding(*line->amount(), &sumHandler());
    return sum.adding(calculateTotalTaxFromTaxItemSummaries(), &sumHandler());
}

// Positive while part of the total is not yet assigned, negative when the lines exceed it: a total
// of 200 against splits of 165 leaves 35.
base::Decimal ZKPPurchaseTransaction::unsplitAmount() const {
    // Both sides rounded, as validation compares them: the two never disagree.
    return rounded(totalAmount().subtracting(rounded(amountSplit()), &sumHandler()));
}

std::shared_ptr<ZKPPurchaseLineItem> ZKPPurchaseTransaction::addSplit() {
    // Only a sole line is set to 0, since it stood for the whole total; with two or more lines the
    // amounts already divided stay as they are.
    return addSplit(lineItems().size() == 1);
}

std::shared_ptr<ZKPPurchaseLineItem> ZKPPurchaseTransaction::addSplit(bool zeroFirstLine) {
    // For a purchase not held by a shared pointer, lock() gives null where shared_from_this()
    // would throw. The new line then has no transaction and starts in tax-exclusive mode.
    auto line = ZKPPurchaseLineItem::lineItemForPurchase(std::shared_ptr<ZKPTransaction>(weak_from_this().lock()));
    if (zeroFirstLine && !lineItems().empty() && lineItems().front()) {
        auto& first = *lineItems().front();
        // The tax mode decides which figure is cleared: gross for inclusive amounts, net
        // otherwise. The raw setters keep the first line's callback from recalculating before the
        // new line is in the list.
        if (amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive)
            first.setRawGrossAmount(base::Decimal());
        else
            first.setRawAmount(base::Decimal());
    }
    addLineItem(line);
    return line;
}

void ZKPPurchaseTransaction::setFirstSplitAmount(OptionalDecimal amount) {
    if (lineItems().empty() || !lineItems().front()) return;
    // This is a copy of the shared pointer, not a reference, so the line stays alive even if the
    // callback run by its setter replaces the list.
    const auto first = lineItems().front();
    if (isGlobalConfiguration())
        first->setGrossAmount(std::move(amount));
    else
        first->setAmount(std::move(amount));
}

void ZKPPurchaseTransaction::setTotalAmount(OptionalDecimal v) {
    const base::Decimal total = v.value_or(base::Decimal());
    // The total is stored before the line is touched, because a sole description-only line reads
    // it back when the setter converts it.
    ZKPTaxableTransaction::setTotalAmount(total);
    // During a recalculation the line must not be written, as its callback would ask for another
    // one. With several lines none is changed, and the difference shows up in unsplitAmount().
    if (!isRecalculating() && lineItems().size() == 1) setFirstSplitAmount(total);
}

// ---- Lines

void ZKPPurchaseTransaction::addLineItemAtIndex(std::shared_ptr<ZKPTransactionLineItemBase> line,
                                                std::size_t index, bool) {
    // The caller's flag is ignored here and in the two methods below; the inherited method always
    // receives true.
    ZKPTaxableTransaction::addLineItemAtIndex(std::move(line), index, true);
}

void ZKPPurchaseTransaction::updateLineItemAtIndex(std::size_t index,
                                                   std::shared_ptr<ZKPTransactionLineItemBase> line, bool) {
    ZKPTaxableTransaction::updateLineItemAtIndex(index, std::move(line), true);
}

void ZKPPurchaseTransaction::removeLineItemAtIndex(std::size_t index, bool) {
    const auto& lines = lineItems();
    // When two lines become one, the survivor takes the whole total: with 60 and 40 of 100,
    // removing index 1 leaves a single line of 100. With three lines nothing is redistributed.
    // This has to happen before the removal, while both indexes are still valid, and the raw store
    // avoids a recalculation in between.
    if (lines.size() == 2 && index < 2) {
        if (const auto& remaining = lines[index == 0 ? 1 : 0]) {
            if (isGlobalConfiguration())
                remaining->setRawGrossAmount(totalAmount());
            else
                remaining->setRawAmount(totalAmount());
        }
    }
    ZKPTaxableTransaction::removeLineItemAtIndex(index, true);
}

void ZKPPurchaseTransaction::setLineItems(LineList v) {
    if (!isEditing()) {
        ZKPTaxableTransaction::setLineItems(std::move(v));
        return;
    }
    // The old lines must be released before the list is replaced, since they cannot be reached
    // through it afterwards. The new ones are then taken from lineItems(), because v has been
    // moved from.
    removeKVOForLineItems(lineItems());
    ZKPTaxableTransaction::setLineItems(std::move(v));
    addKVOForLineItems(lineItems());
}

void ZKPPurchaseTransaction::setEditing(bool editing) {
    const bool was = isEditing();
    // Observers come off before the flag is cleared and go on after it is set, so the inherited
    // setter runs without this purchase's callbacks at both changes. Setting the same state again
    // leaves the observers alone.
    if (was && !editing) removeKVOForLineItems(lineItems());
    ZKPTaxableTransaction::setEditing(editing);
    if (!was && editing) addKVOForLineItems(lineItems());
}

void ZKPPurchaseTransaction::addKVOForLineItems(const LineList& lines) {
    // The purchase holds its lines and the lines hold this callback, so a shared pointer would
    // form a cycle that keeps both alive. The raw address passed as owner only identifies who set
    // the observer.
    const std::weak_ptr<ZKPPurchaseTransaction> weak = weak_from_this();
    for (const auto& line : lines) {
        auto* purchaseLine = dynamic_cast<ZKPPurchaseLineItem*>(line.get());
        if (!purchaseLine) continue;
        purchaseLine->setChangeObserver(this, [weak] {
            if (const auto purchase = weak.lock()) (void)purchase->recalculate();
        });
        observing_ = true;
    }
}

void ZKPPurchaseTransaction::removeKVOForLineItems(const LineList& lines) {
    // clearChangeObserver() compares the owner, so a callback that another purchase has put on a
    // shared line stays.
    for (const auto& line : lines)
        if (auto* purchaseLine = dynamic_cast<ZKPPurchaseLineItem*>(line.get())) purchaseLine->clearChangeObserver(this);
    observing_ = false;
}

bool ZKPPurchaseTransaction::fillNeedsEditingPass(const FillSettings& settings) const {
    // In a global configuration the pass is needed unless a recalculation is running. Otherwise it
    // matters only for a purchase that is not editing but still has observers to remove.
    if (settings.globalConfiguration && !isRecalculating()) return true;
    if (isEditing()) return false;
    // Editing on and off again leaves no line with an observer.
    if (observing_) return true;
    // The own flag is false here, yet a line may carry a callback from another owner;
    // hasChangeObserver() reports those too.
    for (const auto& line : lineItems())
        if (const auto* purchaseLine = dynamic_cast<const ZKPPurchaseLineItem*>(line.get());
            purchaseLine && purchaseLine->hasChangeObserver())
            return true;
    return false;
}

void ZKPPurchaseTransaction::setAmountTaxInclusionType(std::int64_t type) {
    // Read before the store below, because the steps that follow depend on the mode being left as
    // well as on the new one.
    const std::int64_t old = rawAmountTaxInclusionType();
    setRawAmountTaxInclusionType(type);
    updateLineItemsWithAmountTaxInclusionType(type);
    // The lines have received the mode by now; their amounts move only on a real change during
    // editing.
    if (type == old || !isEditing()) return;
    // The entered figure is kept and changes its meaning. A gross 110 becomes a net amount of 110
    // when leaving inclusive mode, and tax is then worked out from that.
    if (old == ZKPTransactionLineItemBase::kAmountTaxInclusive) {
        for (const auto& line : lineItems())
            if (line) line->setRawAmount(line->rawGrossAmount());
    } else if (type == ZKPTransactionLineItemBase::kAmountTaxInclusive && lineItems().size() >= 2) {
        // The reverse move: net amounts of 60 and 40 become gross amounts of 60 and 40. It is done
        // only for two or more lines; a sole line keeps its raw gross amount.
        for (const auto& line : lineItems())
            if (line) line->setRawGrossAmount(line->rawAmount());
    }
    if (type == ZKPTransactionLineItemBase::kAmountTaxOutOfScope) {
        clearLineItemTaxCodes();
        if (!isRecalculating()) setHasCustomTaxAmounts(false);
    }
    (void)recalculate();  // a setter does not report; validation refuses a transaction without scheme
}

// ---- Recalculation

bool ZKPPurchaseTransaction::needsRecalc() const {
    return ZKPTaxableTransaction::needsRecalc() && isGlobalConfiguration();
}

bool ZKPPurchaseTransaction::recalculate() {
    // True also stands for nothing to do, so outside a global configuration this reports success
    // without computing anything.
    if (!needsRecalc()) return true;
    return ZKPTaxableTransaction::recalculate();
}

bool ZKPPurchaseTransaction::containsItemBasedLineitems() const {
    for (std::size_t i = 0; i < lineItems().size(); ++i)
        if (const auto* line = purchaseLine(i); line && line->purchaseLineItemType() == ZKPPurchaseLineItem::kTypeItemBased)
            return true;
    return false;
}

bool ZKPPurchaseTransaction::containsDescriptionOnlyLineitems() const {
    for (std::size_t i = 0; i < lineItems().size(); ++i)
        if (const auto* line = purchaseLine(i);
            line && line->purchaseLineItemType() == ZKPPurchaseLineItem::kTypeDescriptionOnly)
            return true;
    return false;
}

// ---- Checks

ZKPValidationResult ZKPPurchaseTransaction::canEditTransaction() const {
    // An inherited refusal comes first; after that a single item-based line is enough to block
    // editing.
    if (auto allowed = ZKPTaxableTransaction::canEditTransaction(); !allowed) return allowed;
    if (containsItemBasedLineitems()) return zkpValidationFailure(kErrorItemBasedLines);
    return {};
}

ZKPValidationResult ZKPPurchaseTransaction::validate() const {
    if (auto checked = ZKPTaxableTransaction::validate(); !checked) {
        // Only these two codes are exchanged; other inherited failures pass through unchanged.
        const auto code = checked.error().code();
        if (code == kErrorInheritedNoLines) return zkpValidationFailure(kErrorNoLines);
        if (code == kErrorInheritedNumberTooLong) return zkpValidationFailure(kErrorNumberTooLong);
        return checked;
    }
    if (!unsplitAmount().isZero()) return zkpValidationFailure(kErrorUnbalancedSplits);
    base::Decimal lines;
    for (const auto& line : lineItems())
        if (line && line->amount()) lines = lines.adding(*line->amount(), &sumHandler());
    // The untaxed sum is kept apart because the subtotal is compared with it. Lines of 60 and 40
    // with 10 of tax require a total of 110 and, if there is one, a subtotal of 100.
    const base::Decimal withTax = lines.adding(calculateTotalTaxFromTaxItemSummaries(), &sumHandler());
    if (totalAmount() != rounded(withTax)) return zkpValidationFailure(kErrorUnbalancedSplits);
    // Without a calculated subtotal (nothing recalculates in a US configuration) there is none to compare.
    if (subTotal() && *subTotal() != rounded(lines)) return zkpValidationFailure(kErrorUnbalancedSplits);
    return {};
}

ZKPValidationResult ZKPPurchaseTransaction::validateAmount() const {
    // Zero passes. A credit also has a total that is not negative; its direction is held in
    // isCredit_.
    if (totalAmount().isNegative()) return zkpValidationFailure(kErrorNegativeTotal);
    return {};
}

// ---- Copies

std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError> ZKPPurchaseTransaction::copyPurchaseTransaction(
    bool copyLineItemIds) const {
    const base::Class* cls = objectClass();
    if (!cls) return std::unexpected(ZKPError(kErrorNoCopy));
    // The qualified call is essential: copyTransaction() is overridden below to call this method,
    // so a virtual call would never end. An error from it is not passed on but reported as
    // kErrorNoCopy.
    auto generic = ZKPTransaction::copyTransaction(*cls);
    const auto made = generic ? std::dynamic_pointer_cast<ZKPPurchaseTransaction>(*generic) : nullptr;
    if (!made) return std::unexpected(ZKPError(kErrorNoCopy));
    made->setEditing(true);
    made->setIsCopying(true);
    made->setAccountRef(accountRef_);
    made->setIsCredit(isCredit_);
    const auto& mine = lineItems();
    const auto& theirs = made->lineItems();
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const auto& line = theirs[i];
        if (!line) continue;
        line->setEditing(true);
        // Lines are paired by position. Without a request for ids, or without a matching source
        // line, both id and line number are cleared, so the copied line does not pass for an
        // existing one.
        const bool source = copyLineItemIds && i < mine.size() && mine[i];
        line->setInternalId(source ? mine[i]->internalId() : std::nullopt);
        line->setLineNumber(source ? mine[i]->lineNumber() : std::nullopt);
        // ZKPPurchaseLineItem::copy() hands over the source's transaction, so the line has to be
        // pointed at the new purchase; otherwise a conversion would read the total of the old one.
        if (auto* salesLine = dynamic_cast<ZKPTransactionLineItem*>(line.get())) salesLine->setTransaction(made);
    }
    if (isGlobalConfiguration()) made->fillMissingTaxFieldsWithOriginalSummaries(taxItemSummaries());
    return made;
}

std::expected<std::shared_ptr<ZKPPurchaseTransaction>, ZKPError>
ZKPPurchaseTransaction::copyPurchaseTransactionForEdit() const {
    auto made = copyPurchaseTransaction(true);
    if (made && *made) copyIdentityTo(**made);
    return made;
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPPurchaseTransaction::copyTransaction(
    const base::Class&, bool copyLineItemIds, bool) const {
    // The class argument and the last flag are not used; the copy takes the class of this object.
    auto made = copyPurchaseTransaction(copyLineItemIds);
    if (!made) return std::unexpected(made.error());
    return std::shared_ptr<ZKPTransaction>(*made);
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPPurchaseTransaction::copyTransactionForEdit(
    const base::Class&) const {
    auto made = copyPurchaseTransactionForEdit();
    if (!made) return std::unexpected(made.error());
    if (*made) {
        // Stored, not set: a cheque copy keeps the print status it was given.
        (*made)->purchaseNumber_ = purchaseNumber_;
        (*made)->setAccountRef(accountRef_);
        (*made)->setIsCredit(isCredit_);
    }
    return std::shared_ptr<ZKPTransaction>(*made);
}

std::shared_ptr<base::Object> ZKPPurchaseTransaction::copy() const {
    const base::Class* cls = objectClass();
    // A plain copy is an edit copy: it keeps line ids and identity and is in editing state. A
    // failure becomes null, and its error is lost.
    auto made = copyTransactionForEdit(cls ? *cls : runtimeClass);
    return made ? std::shared_ptr<base::Object>(*made) : nullptr;
}

// ---- Texts

std::string ZKPPurchaseTransaction::searchableTotalAmount() const {
    // Credits are searched as negative amounts, so a credit of 25 is found as -25.
    return searchableTwoDecimals(isCredit_ ? totalAmount().negated() : totalAmount());
}

std::string ZKPPurchaseTransaction::searchableCategory() const {
    const auto& lines = lineItems();
    if (lines.empty()) return {};
    // The number of lines decides: none gives an empty text, two or more the split text, even if
    // all share one account. A sole line shows its account, or the text for no category if it has
    // none or is not a purchase line.
    if (lines.size() >= 2) return localized("PURCHASES.SPLIT.INDICATOR", "Split");
    const auto* line = purchaseLine(0);
    if (line && line->purchaseAccount())
        return ZKPAccount::displayNameWithParent(*line->purchaseAccount(), true).value_or(std::string());
    return localized("PURCHASE.NOCATEGORY", "No Category");
}

std::string ZKPPurchaseTransaction::describe() const {
    return base::format(
        "#ZKPPurchaseTransaction: [purchaseNumber=%@; accountRef=%@ amountSplit=%@; unsplitAmount=%@; isCredit=%@; "
        "category=%@]:%@;",
        zkpOptionalValue(purchaseNumber_),
        accountRef_ && accountRef_->name() ? *accountRef_->name() : std::string("(null)"), amountSplit(),
        unsplitAmount(), zkpYesNo(isCredit_), searchableCategory(), ZKPTaxableTransaction::description());
}

std::string ZKPPurchaseTransaction::description() const { return describe(); }

std::string ZKPPurchaseTransaction::debugDescription() const { return describe(); }

// ---- V3 body and demo data

void ZKPPurchaseTransaction::toV3Map(base::Dictionary& body) const {
    // The inherited body comes first, so that the steps below can remove or replace its entries.
    ZKPTaxableTransaction::toV3Map(body);
    body.remove(ZKP_V3_AUTO_DOC_NUMBER);
    setJSONValue(body, zkpBodyValue(purchaseNumber_), ZKP_V3_DOC_NUMBER);
    setJSONValue(body, zkpBodyValue(note()), ZKP_V3_PRIVATE_NOTE);
    setJSONValue(body, base::Value(isCredit_), kCredit);
    // Lines of another class are left out. The finished array is set under the line key even when
    // it is empty.
    base::Array lines;
    for (std::size_t i = 0; i < lineItems().size(); ++i) {
        const auto* line = purchaseLine(i);
        if (!line) continue;
        base::Dictionary lineBody;
        line->toV3Map(lineBody);
        lines.emplace_back(std::move(lineBody));
    }
    body.set(std::string(ZKP_V3_LINE), base::Value(std::move(lines)));
}

void ZKPPurchaseTransaction::fudgeServerJSONData(base::Dictionary& body) const {
    // Noted before the inherited method runs, since that may add a document number; one that was
    // not in the body beforehand is taken out again.
    const bool hadNumber = body.find(ZKP_V3_DOC_NUMBER) != nullptr;
    ZKPTaxableTransaction::fudgeServerJSONData(body);
    if (!hadNumber) body.remove(ZKP_V3_DOC_NUMBER);
}

// ---- Archiving

void ZKPPurchaseTransaction::encodeWithCoder(base::Coder& coder) const {
    ZKPTaxableTransaction::encodeWithCoder(coder);
    coder.encodeObject(zkpOptionalValue(purchaseNumber_), "purchaseNumber");
    coder.encodeObject(accountRef_ ? base::Value(std::static_pointer_cast<base::Object>(accountRef_)) : base::Value(),
                       "accountRef");
    coder.encodeBool(isCredit_, "isCredit");
}

bool ZKPPurchaseTransaction::initWithCoder(base::Coder& coder) {
    // If the inherited part fails, this class's fields stay untouched. The keys below have to
    // match those in encodeWithCoder().
    if (!ZKPTaxableTransaction::initWithCoder(coder)) return false;
    purchaseNumber_ = zkpDecodeText(coder, "purchaseNumber");
    accountRef_ = coder.decodeObjectOfClass<ZKPAccount>("accountRef");
    isCredit_ = coder.decodeBoolForKey("isCredit");
    return !coder.error();
}
