/*
 * Keeps the totals and tax amounts of a transaction whose lines can be taxed, and leaves the
 * arithmetic to a tax scheme. Edits that affect tax store their value first and then call
 * recalculate, which acts only while the transaction is being edited and no calculation is already
 * running. A second path restores stored tax amounts: it recalculates, compares the result with
 * the stored summaries and puts back what differs. The remaining code derives copies, V3 bodies
 * and archives from the same fields.
 */
#include "model/accounting/ZKPTaxableTransaction.h"

#include <algorithm>
#include <vector>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPPlatformConfiguration.h"
#include "config/ZKPPlatformConfigurationPath.h"
#include "data_provider/ZKPFinancialDataProvider.h"
#include "model/accounting/ZKPCodingValues.h"
#include "model/accounting/ZKPEmailAndPrintStatus.h"
#include "model/accounting/ZKPEnablingInformant.h"
#include "model/accounting/ZKPV3Constants.h"
#include "model/accounting/ZKPV3TransactionConstants.h"
#include "utilities/ZKPLogger.h"
#include "xml/XMLComplexElementMetaData.h"
#include "xml/ZKPObjectXMLMapping.h"

using Taxable = ZKPTaxableTransaction;

const base::Class& ZKPTaxableTransaction::runtimeClass =
    base::ClassBuilder<Taxable, ZKPBillableTransaction>::lazy(
        "ZKPTaxableTransaction", [](base::ClassBuilder<Taxable, ZKPBillableTransaction>& c) {
            // Some entries name a member function instead of a field, such as userSubTotal, hasTax
            // and needsRecalc; their values are worked out at each read and are not stored.
            c.property("isLoading", &Taxable::isLoading_)
                .property("userSubTotal", &Taxable::userSubTotal)
                .property("subTotal", &Taxable::subTotal_)
                .property("absoluteSubTotal", &Taxable::absoluteSubTotal_)
                .property("grossSubTotal", &Taxable::grossSubTotal_)
                .property("calculationMode", &Taxable::calculationMode_)
                .property("backCalculateTaxRate", &Taxable::backCalculateTaxRate_)
                .property("printStatus", &Taxable::printStatus_)
                .property("taxAmount", &Taxable::taxAmount_)
                .property("depositAmount", &Taxable::depositAmount)
                .property("additionalDeductibleAmount", &Taxable::additionalDeductibleAmount)
                .property("taxBeforeDiscount", &Taxable::taxBeforeDiscount_)
                .property("shippingAmount", &Taxable::shippingAmount)
                .property("hasTax", &Taxable::hasTax)
                .property("needsRecalc", &Taxable::needsRecalc);
        });

namespace {

// The constant exists for the side effect of its initializer, which registers the mapping at
// start-up; its value is not read, hence the attribute.
[[maybe_unused]] const bool kMapping =
    registerXMLMapping("ZKPTaxableTransaction", {.fillXMLMetaData = [](XMLComplexElementMetaData& node) {
                           node.addAttributes({"taxAmount", "subTotal"});
                       }});

using OptionalDecimal = ZKPTransaction::OptionalDecimal;

bool isGlobalConfiguration() {
    // A missing configuration path counts as not global.
    const auto path = ZKPAppConfig::sharedInstance()->configurationPath();
    return path && path->isGlobal();
}

// Sums stay unrounded and raise on nothing.
const base::DecimalHandler& sumHandler() {
    static const base::DecimalHandler handler;
    return handler;
}

// Both present and equal; an absent value fails every comparison.
bool sameAmount(const OptionalDecimal& a, const OptionalDecimal& b) { return a && b && *a == *b; }

// The text with every occurrence of the part removed.
std::string withoutOccurrences(std::string_view text, std::string_view part) {
    // Cuts the text at each occurrence and joins the pieces that remain.
    std::string out;
    for (const auto piece : base::split(text, part)) out += piece;
    return out;
}

// Resets the recalculating flag however the scheme leaves.
class RecalculatingScope {
public:
    // The destructor sets false and does not bring back an earlier value, so scopes must not be
    // nested on one transaction. recalculate ensures this by refusing to start while the flag is
    // set. The transaction must outlive the scope.
    explicit RecalculatingScope(ZKPTransaction& txn) : txn_(txn) { txn_.setRecalculating(true); }
    ~RecalculatingScope() { txn_.setRecalculating(false); }
    RecalculatingScope(const RecalculatingScope&) = delete;
    RecalculatingScope& operator=(const RecalculatingScope&) = delete;

private:
    ZKPTransaction& txn_;
};

}  // namespace

ZKPTaxableTransaction::ZKPTaxableTransaction() {
    // A new transaction starts as payable and takes its calculation mode from the configuration in
    // force at this moment; a later configuration change does not reach it.
    setStatus(std::string(kZKPBillableTransactionPayableStateKey));
    calculationMode_ = static_cast<std::int32_t>(
        ZKPAppConfig::configuration()->objectForKey(ZKP_TRANSACTION_CALCULATION_MODE_KEY).integerValue());
}

// ---- Results

OptionalDecimal ZKPTaxableTransaction::userSubTotal() const {
    // With a subtotal of 100 and a gross subtotal of 110, a tax-inclusive transaction shows 110
    // and the other modes show 100.
    return amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive ? grossSubTotal_ : subTotal_;
}

// An absent and a zero amount both mean no tax; a negative amount counts as tax.
bool ZKPTaxableTransaction::hasTax() const { return taxAmount_ && !taxAmount_->isZero(); }

// ---- Scheme and recalculation

std::shared_ptr<const ZKPTaxSchemeProtocol> ZKPTaxableTransaction::taxScheme() const { return scheme_.get(); }

void ZKPTaxableTransaction::setTaxScheme(std::shared_ptr<const ZKPTaxSchemeProtocol> scheme) {
    // Compared with the kept scheme, so handing in the same one again does not touch the holder.
    if (scheme != scheme_.kept()) scheme_.set(std::move(scheme));
}

// The second condition stops recursion: setters that the scheme calls during its calculation may
// end in recalculate again, which then does nothing.
bool ZKPTaxableTransaction::needsRecalc() const { return isEditing() && !isRecalculating(); }

bool ZKPTaxableTransaction::recalculate() {
    // Nothing to do counts as success. False is returned only when a calculation was due and no
    // scheme is available.
    if (!needsRecalc()) return true;
    const auto scheme = taxScheme();
    if (!scheme) return false;
    // Set before the scheme runs and cleared on leaving, also by an exception; otherwise later
    // edits would no longer recalculate.
    RecalculatingScope recalculating(*this);
    scheme->calculateForTransaction(*this);
    return true;
}

// ---- Edits that change the tax

void ZKPTaxableTransaction::setTxnDate(std::optional<base::Date> date, bool preserveCustomTaxAmounts) {
    // Only an edit under a global configuration looks at the tax effect of a date; elsewhere the
    // date is simply stored.
    if (date == txnDate()) return;
    if (isEditing() && isGlobalConfiguration()) {
        // Must be asked before the new date is stored, while the transaction still holds the old
        // one to compare with.
        const bool rateChanges = txnDateWouldCauseRateChange(date);
        ZKPBillableTransaction::setTxnDate(date);
        if (rateChanges) {
            // The caller decides whether custom amounts survive the new rates. During a running
            // calculation the flag is left alone, as it then belongs to that calculation.
            if (!isRecalculating()) setHasCustomTaxAmounts(preserveCustomTaxAmounts);
            (void)recalculate();  // a setter does not report; validation refuses a transaction without scheme
        }
        return;
    }
    ZKPBillableTransaction::setTxnDate(date);
}

void ZKPTaxableTransaction::setAmountTaxInclusionType(std::int64_t type) {
    ZKPBillableTransaction::setAmountTaxInclusionType(type);
    // Switching to out of scope drops the custom flag before recalculating, so the scheme does not
    // see it set. Other types are only stored here; this method starts no calculation for them.
    if (type == ZKPTransactionLineItemBase::kAmountTaxOutOfScope && isEditing()) {
        if (!isRecalculating()) setHasCustomTaxAmounts(false);
        (void)recalculate();  // as above
    }
}

bool ZKPTaxableTransaction::setValueForKeyPath(const base::Value& value, std::string_view keyPath) {
    // Catches the path of one summary's tax amount, so that typing there goes through
    // updateTaxAmount and is not a plain property write. Any other path, and this one outside
    // editing or a global configuration, goes to the base class.
    if (isEditing() && isGlobalConfiguration() && keyPath.starts_with(kKeyPathPrefixTaxItemSummaries) &&
        keyPath.ends_with(kKeyPathSuffixTaxAmount)) {
        // What is left between prefix and suffix is the tax id: prefix, "5", suffix gives "5".
        const std::string taxId = withoutOccurrences(
            withoutOccurrences(keyPath, kKeyPathPrefixTaxItemSummaries), kKeyPathSuffixTaxAmount);
        OptionalDecimal amount;
        // Null clears the amount. A value that cannot be read as a decimal returns false before
        // anything has changed.
        if (!value.isNull()) {
            base::Decimal typed;
            if (!base::detail::kvcToDecimal(value, typed)) return false;
            amount = typed;
        }
        updateTaxAmount(amount, taxId);
        // True means the path was handled; an id without summary is only logged by
        // updateTaxAmount.
        return true;
    }
    return ZKPBillableTransaction::setValueForKeyPath(value, keyPath);
}

void ZKPTaxableTransaction::updateTaxAmountForTaxItem(const OptionalDecimal& amount, const ZKPSalesTax& taxItem) {
    // The summaries are keyed by the rate's id, so the rate object itself need not be the one held
    // by the summary.
    updateTaxAmount(amount, taxItem.internalId().value_or(std::string()));
}

void ZKPTaxableTransaction::updateTaxAmount(const OptionalDecimal& amount, const std::string& taxId) {
    // Edits only existing summaries; none is created for an unknown id, and an empty entry is
    // treated like a missing one.
    const auto found = taxItemSummaries().find(taxId);
    if (found == taxItemSummaries().end() || !found->second) {
        ZKPLogError("Attempted to edit the tax amount for a tax item that doesn't already exist on the transaction.",
                    "-[ZKPTaxableTransaction updateTaxAmount:forTaxId:]");
        return;
    }
    ZKPTaxItemSummary& summary = *found->second;
    // An unchanged amount returns early and so does not become custom. Two absent amounts do not
    // count as equal here.
    if (sameAmount(amount, summary.taxAmount())) return;
    // The delta is the old amount minus the new one, so it must be taken before setTaxAmount
    // below: 10.00 changed to 9.50 gives 0.50. If either amount is absent, the delta is cleared.
    if (ZKPEnablingInformant::configured()->isTaxDeltaEnabled())
        summary.setTaxDelta(amount && summary.taxAmount()
                                ? OptionalDecimal(summary.taxAmount()->subtracting(*amount, &sumHandler()))
                                : std::nullopt);
    summary.setTaxAmount(amount ? OptionalDecimal(amount->rounding(amountRoundingHandler())) : std::nullopt);
    // Both flags, on the summary and on the transaction, are set before recalculating so that the
    // scheme finds the amount marked as typed.
    summary.setIsCustomAmount(true);
    setHasCustomTaxAmounts(true);
    (void)recalculate();  // as above
}

// ---- Validation

ZKPValidationResult ZKPTaxableTransaction::validate() const {
    // Tries the last used template first, so a transaction without one fails only if none can be
    // filled in. The provider may be absent.
    if (!getTemplate()) {
        if (const auto provider = ZKPFinancialDataProvider::sharedInstance())
            fillTemplate(provider->getLastUsedTemplateForTransactionType(getType()));
    }
    // The base class's failure is reported first, then missing lines, template and scheme; only
    // the first failure is returned.
    if (auto checked = ZKPBillableTransaction::validate(); !checked) return checked;
    if (lineItems().empty()) return zkpValidationFailure(kErrorNoLineItems);
    if (!getTemplate()) return zkpValidationFailure(kErrorNoTemplate);
    if (!taxScheme()) return zkpValidationFailure(kErrorNoTaxScheme);
    return {};
}

// ---- Copies

bool ZKPTaxableTransaction::canCopyTransaction() const { return !lineItems().empty(); }

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPTaxableTransaction::copyTransaction(
    const base::Class&, bool, bool) const {
    // Success holding a null pointer: no error, but no copy either. Callers must test both the
    // result and the pointer, as copyTransactionForEdit does.
    return std::shared_ptr<ZKPTransaction>();
}

std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> ZKPTaxableTransaction::copyTransactionForEdit(
    const base::Class& targetClass) const {
    // The reason why editing is refused is passed on unchanged, before any copy is made.
    if (auto allowed = canEditTransaction(); !allowed) return std::unexpected(allowed.error());
    auto made = copyTransaction(targetClass, true, true);
    // An error or a null copy skips this block and is returned as it is. The print status is set
    // only if the target turned out to be a taxable transaction.
    if (made && *made) {
        if (const auto taxable = std::dynamic_pointer_cast<ZKPTaxableTransaction>(*made))
            taxable->setPrintStatus(printStatus_);
        copyIdentityTo(**made);
    }
    return made;
}

// Replaces each group by its inner lines and works on copies, so the given lines stay unchanged.
// The lines A, header, M1, M2, footer, B become A, M1, M2, B. A group opens at a header and runs
// on while lines are marked as members; its last gathered line is taken for the footer and
// dropped, so the footer must carry the member mark too.
ZKPTransaction::LineList ZKPTaxableTransaction::lineItemsWithoutGroupItems(const LineList& lines) {
    LineList result;
    LineList group;
    bool insideGroup = false;
    const auto flush = [&] {
        groupItemWithoutHeaderFooter(group);
        result.insert(result.end(), group.begin(), group.end());
    };
    for (const auto& given : lines) {
        if (!given) continue;
        auto line = copyOfLine(*given);
        if (line->isGroupHeader()) {
            // A header straight after another group closes that one first, otherwise the clear
            // below would lose its lines.
            if (insideGroup) flush();
            group.clear();
            insideGroup = true;
            line->setInternalId(std::nullopt);
            line->setIsGroupMember(false);
            group.push_back(std::move(line));
        } else if (!insideGroup) {
            result.push_back(std::move(line));
        } else if (line->isGroupMember()) {
            // Once outside its group the copy is an ordinary new line, so it keeps neither the id
            // nor the member mark.
            line->setInternalId(std::nullopt);
            line->setIsGroupMember(false);
            group.push_back(std::move(line));
        } else {
            // The first line that is no member ends the group; the group's lines are written out
            // before it to keep the order.
            flush();
            result.push_back(std::move(line));
            insideGroup = false;
        }
    }
    // A group that reaches the end of the list has no following line to close it.
    if (insideGroup) flush();
    return result;
}

ZKPTransaction::LineList& ZKPTaxableTransaction::groupItemWithoutHeaderFooter(LineList& group) {
    // Works in place and returns the same list. The second test is needed because a group of only
    // a header is already empty here; groups of up to two lines leave nothing.
    if (!group.empty()) group.erase(group.begin());
    if (!group.empty()) group.pop_back();
    return group;
}

// ---- Sums

bool ZKPTaxableTransaction::lineItemsTotalMatchesSubTotal() const {
    // Lines without amount add nothing, and the sum is compared exactly, without rounding: 40 and
    // 60 match 100. An absent subtotal never matches, not even when there are no lines.
    base::Decimal total;
    for (const auto& line : nonCommentLineItems())
        if (const auto amount = line->amount()) total = total.adding(*amount, &sumHandler());
    return sameAmount(total, subTotal_);
}

base::Decimal ZKPTaxableTransaction::calculateTotalTaxFromTaxItemSummaries() const {
    // Zero, not absent, when no summary has an amount.
    base::Decimal total;
    for (const auto& [id, summary] : taxItemSummaries())
        if (summary && summary->taxAmount()) total = total.adding(*summary->taxAmount(), &sumHandler());
    return total;
}

// ---- Restoring stored tax amounts

ZKPTaxFillSettings ZKPTaxFillSettings::current() {
    // Read once and passed along, so one restoring run works with a single informant and
    // configuration answer.
    return {ZKPEnablingInformant::configured(), isGlobalConfiguration()};
}

void ZKPTaxableTransaction::fillMissingTaxFieldsWithOriginalSummaries(const TaxItemSummaryMap& originalSummaries) {
    fillMissingTaxFieldsWithOriginalSummaries(originalSummaries, FillSettings::current());
}

void ZKPTaxableTransaction::fillMissingTaxFieldsWithOriginalSummaries(const TaxItemSummaryMap& originalSummaries,
                                                                      const FillSettings& settings) {
    const auto& informant = settings.informant;
    // Both stay false unless the transaction is tax-inclusive, so the other modes take the plain
    // filling branch. The raw values are tested because they tell what was stored on the line.
    bool anyGross = false;
    bool anyRate = false;
    if (amountTaxInclusionType() == ZKPTransactionLineItemBase::kAmountTaxInclusive) {
        const bool grossEnabled = informant->isGrossAmountEnabled();
        const bool rateEnabled = informant->isGrossRateEnabled();
        for (const auto& line : lineItems()) {
            if (!line) continue;
            if (grossEnabled && line->rawGrossAmount()) anyGross = true;
            if (rateEnabled && line->rawGrossRate()) anyRate = true;
        }
    }
    const bool anyDelta =
        informant->isTaxDeltaEnabled() &&
        std::any_of(taxItemSummaries().begin(), taxItemSummaries().end(),
                    [](const auto& entry) { return entry.second && entry.second->taxDelta().has_value(); });

    // Four cases. No stored gross amount: fill. Gross amounts and rates: fill only when not
    // loading. Gross amounts and a tax delta: just work out the rates. Gross amounts alone: fill,
    // then put the stored ones back.
    if (!anyGross) {
        fillMissingTaxFieldsOnTransaction(*this, originalSummaries, settings);
    } else if (anyRate) {
        if (!isLoading_) fillMissingTaxFieldsOnTransaction(*this, originalSummaries, settings);
    } else if (anyDelta) {
        calculateGrossRates();
    } else {
        std::vector<OptionalDecimal> storedGross;
        storedGross.reserve(lineItems().size());
        // An empty entry is kept for a null line or one without gross amount, so that positions
        // still match the lines afterwards.
        for (const auto& line : lineItems()) storedGross.push_back(line ? line->rawGrossAmount() : std::nullopt);
        const OptionalDecimal shippingGross = shippingLine() ? shippingLine()->grossAmount() : std::nullopt;

        fillMissingTaxFieldsOnTransaction(*this, originalSummaries, settings);

        base::Decimal sum;
        const LineList& lines = lineItems();
        // Bounded by both sizes, as the list is read anew after filling. Stored amounts of 110 and
        // 55 go back to their lines and give a gross subtotal of 165.
        for (std::size_t i = 0; i < storedGross.size() && i < lines.size(); ++i) {
            if (!storedGross[i] || !lines[i]) continue;
            lines[i]->setRawGrossAmount(storedGross[i]);
            sum = sum.adding(*storedGross[i], &sumHandler());
        }
        setGrossSubTotal(sum);
        if (shippingLine() && shippingGross) shippingLine()->setRawGrossAmount(shippingGross);
        // Comes last because the rates are derived from the gross amounts just put back.
        calculateGrossRates();
    }
}

void ZKPTaxableTransaction::fillMissingTaxFieldsOnTransaction(ZKPTaxableTransaction& transaction,
                                                              const TaxItemSummaryMap& originalSummaries) {
    fillMissingTaxFieldsOnTransaction(transaction, originalSummaries, FillSettings::current());
}

void ZKPTaxableTransaction::fillMissingTaxFieldsOnTransaction(ZKPTaxableTransaction& transaction,
                                                              const TaxItemSummaryMap& originalSummaries,
                                                              const FillSettings& settings) {
    const bool wasEditing = transaction.isEditing();
    // Only summaries with a rate can be restored; without any, the full pass runs only if the
    // transaction itself asks for it.
    const bool restores = std::any_of(originalSummaries.begin(), originalSummaries.end(), [](const auto& entry) {
        return entry.second && entry.second->taxItem();
    });
    if (!restores && !transaction.fillNeedsEditingPass(settings)) {  // what the pass would leave
        transaction.setEditing(wasEditing);
        const std::int64_t mode = transaction.amountTaxInclusionType();
        // Lines keep their amounts only if all of them already have a gross amount; an empty list
        // passes this test. Otherwise the current mode is applied to them again.
        const bool keepsMode = settings.informant->isGrossAmountEnabled() &&
                               mode == ZKPTransactionLineItemBase::kAmountTaxInclusive &&
                               std::all_of(transaction.lineItems().begin(), transaction.lineItems().end(),
                                           [](const auto& line) { return line && line->grossAmount(); });
        if (!keepsMode) transaction.updateLineItemsWithAmountTaxInclusionType(mode);
        transaction.setIsCopying(false);
        return;
    }
    // recalculate does nothing outside editing, so the flag is raised for the whole pass and put
    // back at the end.
    transaction.setEditing(true);

    const std::int64_t mode = transaction.amountTaxInclusionType();
    const LineList& lines = transaction.lineItems();
    const bool everyLineHasGross =
        std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line && line->grossAmount(); });
    // The calculation below runs tax-exclusive unless the gross amounts are complete. The real
    // mode is kept in a local and applied again before leaving.
    const bool switchMode = !(settings.informant->isGrossAmountEnabled() &&
                              mode == ZKPTransactionLineItemBase::kAmountTaxInclusive && everyLineHasGross);
    if (switchMode) {
        transaction.setRawAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxExclusive);
        transaction.updateLineItemsWithAmountTaxInclusionType(ZKPTransactionLineItemBase::kAmountTaxExclusive);
    }

    TaxItemSummaryMap copies;
    for (const auto& [key, reference] : originalSummaries) {
        if (!reference || !reference->taxItem()) continue;
        // Copied before the calculation, so the stored amounts survive even if a summary object is
        // shared with the transaction.
        copies.emplace(key, std::dynamic_pointer_cast<ZKPTaxItemSummary>(reference->copy()));
        if (const auto& externalId = reference->taxItem()->externalId()) {
            const auto current = transaction.taxItemSummaries().find(*externalId);
            if (current != transaction.taxItemSummaries().end() && current->second)
                current->second->setIsCustomAmount(reference->isCustomAmount());
        }
    }

    // Saved now because the first calculation may replace it; it is needed again if custom amounts
    // turn up.
    const OptionalDecimal taxAmountBefore = transaction.taxAmount();
    // Without custom amounts the copying state ends before the first calculation, with them only
    // before the second.
    if (!transaction.hasCustomTaxAmounts()) transaction.setIsCopying(false);
    (void)transaction.recalculate();  // restoring reports nothing; without a scheme the stored values stay

    // Searches again at each call, since a calculation may have replaced the summaries.
    const auto currentFor = [&transaction](const std::string& key) -> std::shared_ptr<ZKPTaxItemSummary> {
        const auto found = transaction.taxItemSummaries().find(key);
        return found == transaction.taxItemSummaries().end() ? nullptr : found->second;
    };
    // If the calculation gives 8.25 but 8.24 was stored, 8.24 goes back and is marked custom.
    // Equal amounts stay computed ones.
    for (const auto& [key, copy] : copies) {
        const auto current = currentFor(key);
        if (!current || !copy || sameAmount(current->taxAmount(), copy->taxAmount())) continue;
        transaction.setHasCustomTaxAmounts(true);
        current->setIsCustomAmount(true);
        current->setTaxAmount(copy->taxAmount());
    }
    // The second calculation lets the other totals follow the amounts put back above.
    if (transaction.hasCustomTaxAmounts()) {
        transaction.setTaxAmount(taxAmountBefore);
        transaction.setIsCopying(false);
        (void)transaction.recalculate();  // as above
    }
    // After the last calculation, so that the scheme cannot overwrite the stored displayed
    // subtotal and percent.
    for (const auto& [key, copy] : copies) {
        const auto current = currentFor(key);
        if (!current || !copy) continue;
        current->setDisplayedTaxableNetSubtotal(copy->displayedTaxableNetSubtotal());
        current->setTaxPercent(copy->taxPercent());
    }

    if (switchMode) {
        transaction.setRawAmountTaxInclusionType(mode);
        transaction.updateLineItemsWithAmountTaxInclusionType(mode);
    }
    transaction.setEditing(wasEditing);
}

void ZKPTaxableTransaction::calculateGrossRates() {
    const auto scheme = taxScheme();
    for (const auto& line : nonCommentLineItems()) {
        // Without a scheme the rates are cleared, so no outdated ones remain.
        if (!scheme) {
            line->setRawGrossRate(std::nullopt);
            continue;
        }
        // A line without quantity counts as one unit: a gross amount of 110 is then passed with
        // quantity 1.
        const OptionalDecimal quantity = line->quantity() ? line->quantity() : OptionalDecimal(base::Decimal::fromInt64(1));
        line->setRawGrossRate(
            scheme->grossRateFromGrossAmount(line->grossAmount(), quantity, line->unitPrice(), line->isTaxApplicable()));
    }
}

// ---- V3 body and demo data

base::Array ZKPTaxableTransaction::getLineItemsV3Map() const {
    // Must live until the loop has ended, so that it spans the writing of all lines.
    const ZKPTransactionLineItemBase::V3BodyScope settings;
    base::Array lines;
    lines.reserve(lineItems().size());
    for (const auto& line : lineItems())
        if (line) lines.emplace_back(line->toV3Dictionary());
    return lines;
}

std::optional<base::Dictionary> ZKPTaxableTransaction::getTaxDetailV3Map() const {
    // No summaries means no tax detail member at all, not one with a total of 0.
    if (taxItemSummaries().empty()) return std::nullopt;
    base::Array taxLines;
    taxLines.reserve(taxItemSummaries().size());
    for (const auto& [id, summary] : taxItemSummaries())
        if (summary) taxLines.emplace_back(summary->toV3Dictionary());
    base::Dictionary detail;
    // Summed from the summaries, not read from the transaction's own tax amount, so the total
    // agrees with the lines sent beside it.
    detail.set(std::string(ZKP_V3_TOTAL_TAX), base::Value(calculateTotalTaxFromTaxItemSummaries()));
    detail.set(std::string(ZKP_V3_TAX_LINE), base::Value(std::move(taxLines)));
    return detail;
}

void ZKPTaxableTransaction::toV3Map(base::Dictionary& body) const {
    // The base class writes first, so the members set below win over its own.
    ZKPBillableTransaction::toV3Map(body);
    body.set(std::string(ZKP_V3_SPARSE), base::Value(false));
    body.set(std::string(ZKP_V3_LINE), base::Value(getLineItemsV3Map()));
    body.set(std::string(ZKP_V3_PRINT_STATUS), base::Value(stringFromPrintStatus(printStatus_)));
    if (auto detail = getTaxDetailV3Map()) body.set(std::string(ZKP_V3_TXN_TAX_DETAIL), base::Value(std::move(*detail)));
    if (!isGlobalConfiguration()) return;
    switch (amountTaxInclusionType()) {
        case ZKPTransactionLineItemBase::kAmountTaxExclusive:
            body.set(std::string(ZKP_V3_GLOBAL_TAX_CALCULATION), base::Value(std::string(ZKP_V3_TAX_EXCLUDED)));
            break;
        case ZKPTransactionLineItemBase::kAmountTaxInclusive:
            body.set(std::string(ZKP_V3_GLOBAL_TAX_CALCULATION), base::Value(std::string(ZKP_V3_TAX_INCLUSIVE)));
            break;
        case ZKPTransactionLineItemBase::kAmountTaxOutOfScope:
            body.set(std::string(ZKP_V3_GLOBAL_TAX_CALCULATION), base::Value(std::string(ZKP_V3_NOT_APPLICABLE)));
            break;
        default:
            // Removes what the base class may have written, since an unknown type has no matching
            // text.
            body.remove(ZKP_V3_GLOBAL_TAX_CALCULATION);
    }
}

void ZKPTaxableTransaction::fudgeServerJSONData(base::Dictionary& body) const {
    ZKPBillableTransaction::fudgeServerJSONData(body);
    // Adds a subtotal line after the others. Without a subtotal the body stays as the base class
    // left it.
    if (!subTotal_) return;
    base::Value* lines = body.find(ZKP_V3_LINE);
    if (!lines || !lines->asArray()) {
        body.set(std::string(ZKP_V3_LINE), base::Value(base::Array()));
        // Looked up again, because the earlier pointer was null or led to the value just replaced.
        lines = body.find(ZKP_V3_LINE);
    }
    base::Dictionary subTotalLine;
    subTotalLine.set(std::string(ZKP_V3_AMOUNT), base::Value(*subTotal_));
    subTotalLine.set(std::string(ZKP_V3_DETAIL_TYPE), base::Value(std::string(ZKP_V3_SUBTOTAL_LINE_DETAIL)));
    lines->asArray()->emplace_back(std::move(subTotalLine));
}

// ---- Archiving and descriptions

void ZKPTaxableTransaction::encodeWithCoder(base::Coder& coder) const {
    // The base class goes first here and in initWithCoder, and the keys must match there. The tax
    // scheme is not archived by this class.
    ZKPBillableTransaction::encodeWithCoder(coder);
    coder.encodeBool(isLoading_, "isLoading");
    coder.encodeObject(zkpOptionalValue(subTotal_), "subTotal");
    coder.encodeObject(zkpOptionalValue(absoluteSubTotal_), "absoluteSubTotal");
    coder.encodeObject(zkpOptionalValue(grossSubTotal_), "grossSubTotal");
    coder.encodeObject(zkpOptionalValue(taxAmount_), "taxAmount");
    coder.encodeInt32(calculationMode_, "calculationMode");
    coder.encodeBool(backCalculateTaxRate_, "backCalculateTaxRate");
    coder.encodeInt32(printStatus_, "printStatus");
}

bool ZKPTaxableTransaction::initWithCoder(base::Coder& coder) {
    // If the base class cannot be read, this class's fields stay untouched. Later errors are
    // checked once at the end, when the fields have already been set.
    if (!ZKPBillableTransaction::initWithCoder(coder)) return false;
    setIsLoading(coder.decodeBoolForKey("isLoading"));
    setSubTotal(zkpDecodeDecimal(coder, "subTotal"));
    setAbsoluteSubTotal(zkpDecodeDecimal(coder, "absoluteSubTotal"));
    setGrossSubTotal(zkpDecodeDecimal(coder, "grossSubTotal"));
    setTaxAmount(zkpDecodeDecimal(coder, "taxAmount"));
    setCalculationMode(coder.decodeInt32ForKey("calculationMode"));
    setBackCalculateTaxRate(coder.decodeBoolForKey("backCalculateTaxRate"));
    setPrintStatus(coder.decodeInt32ForKey("printStatus"));
    return !coder.error();
}

std::string ZKPTaxableTransaction::debugDescription() const {
    return base::format("#ZKPTaxableTransaction: [subTotal=%@; grossSubTotal=%@; taxAmount=%@]:%@",
                        zkpOptionalValue(subTotal_), zkpOptionalValue(grossSubTotal_), zkpOptionalValue(taxAmount_),
                        ZKPBillableTransaction::debugDescription());
}
