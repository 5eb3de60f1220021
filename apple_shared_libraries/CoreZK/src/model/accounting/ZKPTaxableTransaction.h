#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Value.h"
#include "model/accounting/ZKPBillableTransaction.h"
#include "model/accounting/ZKPKeptTaxScheme.h"
#include "model/accounting/ZKPSalesTax.h"
#include "model/accounting/ZKPTaxSchemeProtocol.h"

// The key path of a typed-over tax amount: prefix, the tax rate's id, suffix.
inline constexpr std::string_view kKeyPathPrefixTaxItemSummaries = "taxItemSummaries.";
inline constexpr std::string_view kKeyPathSuffixTaxAmount = ".taxAmount";
inline constexpr std::string_view ZKP_TRANSACTION_CALCULATION_MODE_KEY = "transactionCalculationMode";

class ZKPEnablingInformant;

// What restoring stored tax amounts reads of the configuration; read once, it serves every transaction of
// a list read.
struct ZKPTaxFillSettings {
    std::shared_ptr<const ZKPEnablingInformant> informant;
    bool globalConfiguration = false;
    // The configured informant (or its stand-in) and the configuration path's global flag.
    static ZKPTaxFillSettings current();
};

// The layer of every transaction that carries sales tax: the results of a calculation (subtotals, tax
// amount), the scheme every whole-transaction recalculation goes to, the edits that change the tax (a new
// date, a new amounts-tax mode, a typed-over tax amount), validation, the flattening of group items for
// copies, the restoring of stored tax amounts after a load or a copy, and the tax part of the V3 body.
//
// The scheme is the one the configuration names under "salesTaxScheme", kept once found (setTaxScheme
// replaces it). Without one nothing is calculated: a recalculation that was needed answers NO and
// validation fails with kErrorNoTaxScheme, so that totals nobody computed are never sent.
class ZKPTaxableTransaction : public ZKPBillableTransaction {
public:
    // Validation: no lines, no template, no scheme to calculate with.
    static constexpr std::int64_t kErrorNoLineItems = 1063;
    static constexpr std::int64_t kErrorNoTemplate = 1014;
    static constexpr std::int64_t kErrorNoTaxScheme = 1015;

    // Status "Payable" and the configured calculation mode (0 without the key).
    ZKPTaxableTransaction();

    // ---- Results of a calculation
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool v) { isLoading_ = v; }
    // The gross subtotal in mode 1 (tax inclusive), else the subtotal.
    OptionalDecimal userSubTotal() const;
    const OptionalDecimal& subTotal() const { return subTotal_; }
    void setSubTotal(OptionalDecimal v) { subTotal_ = std::move(v); }
    const OptionalDecimal& absoluteSubTotal() const { return absoluteSubTotal_; }
    void setAbsoluteSubTotal(OptionalDecimal v) { absoluteSubTotal_ = std::move(v); }
    const OptionalDecimal& grossSubTotal() const { return grossSubTotal_; }
    void setGrossSubTotal(OptionalDecimal v) { grossSubTotal_ = std::move(v); }
    const OptionalDecimal& taxAmount() const { return taxAmount_; }
    void setTaxAmount(OptionalDecimal v) { taxAmount_ = std::move(v); }
    // The tax amount is set and not 0.
    bool hasTax() const;
    std::int32_t calculationMode() const { return calculationMode_; }
    void setCalculationMode(std::int32_t v) { calculationMode_ = v; }
    bool backCalculateTaxRate() const { return backCalculateTaxRate_; }
    void setBackCalculateTaxRate(bool v) { backCalculateTaxRate_ = v; }
    // 0 not set, 1 need to print, 2 print complete.
    std::int32_t printStatus() const { return printStatus_; }
    void setPrintStatus(std::int32_t v) { printStatus_ = v; }
    bool taxBeforeDiscount() const { return taxBeforeDiscount_; }
    void setTaxBeforeDiscount(bool v) { taxBeforeDiscount_ = v; }
    // None here; the sales transaction and the invoice supply them.
    virtual OptionalDecimal depositAmount() const { return std::nullopt; }
    virtual OptionalDecimal shippingAmount() const { return std::nullopt; }
    virtual OptionalDecimal additionalDeductibleAmount() const { return std::nullopt; }

    // ---- Scheme and recalculation
    // The kept scheme, else the configured one (kept when found; logged and none when not).
    std::shared_ptr<const ZKPTaxSchemeProtocol> taxScheme() const;
    // Replaces the kept scheme; whole-transaction recalculations use it, line edits still ask the
    // configuration.
    void setTaxScheme(std::shared_ptr<const ZKPTaxSchemeProtocol> scheme);
    // Editing and not already recalculating.
    bool needsRecalc() const;
    // When needed, the scheme's transaction calculation with the recalculating flag set. YES when nothing
    // was needed or the scheme calculated; NO when a needed recalculation found no scheme.
    bool recalculate() override;

    // ---- Edits that change the tax
    void setTxnDate(std::optional<base::Date> date) override { setTxnDate(date, false); }
    // The same date does nothing. While editing in a global configuration, a date that changes a shown
    // rate (asked before the date is stored) sets hasCustomTaxAmounts to `preserveCustomTaxAmounts`
    // (outside a recalculation) and recalculates; otherwise the date is only stored.
    void setTxnDate(std::optional<base::Date> date, bool preserveCustomTaxAmounts);
    // The base setter; then mode 2 while editing clears the custom amounts (outside a recalculation) and
    // recalculates.
    void setAmountTaxInclusionType(std::int64_t type) override;
    // While editing in a global configuration "taxItemSummaries.<id>.taxAmount" goes to updateTaxAmount;
    // everything else to the generic key-value assignment.
    bool setValueForKeyPath(const base::Value& value, std::string_view keyPath) override;
    void updateTaxAmountForTaxItem(const OptionalDecimal& amount, const ZKPSalesTax& taxItem);
    // The summary under the id takes the amount rounded to cents and becomes custom (with the tax delta
    // while the informant allows it), then the transaction recalculates; the current amount changes
    // nothing, an unknown id is logged.
    void updateTaxAmount(const OptionalDecimal& amount, const std::string& taxId);

    // ---- Validation: the last used template filled in first, the base rules, then 1063 (no lines), 1014
    // (no template) and 1015 (no scheme).
    [[nodiscard]] ZKPValidationResult validate() const override;

    // ---- Copies
    // At least one line.
    bool canCopyTransaction() const override;
    using ZKPTransaction::copyTransaction;
    // None here; the sales and purchase transactions make the copy.
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass, bool copyLineItemIds, bool allowPseudoTax) const;
    // canEditTransaction, then copyTransaction (ids and pseudo tax allowed) with the print status and this
    // transaction's identity on the copy.
    [[nodiscard]] std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const override;
    // Copies of the lines with every group flattened: a group's header and its last line dropped, its
    // other lines without id and no longer group members. The given lines are not changed.
    static LineList lineItemsWithoutGroupItems(const LineList& lines);
    // Removes the first and the last line.
    static LineList& groupItemWithoutHeaderFooter(LineList& group);

    // ---- Sums
    // The unrounded sum of the non-comment lines' amounts equals the subtotal.
    bool lineItemsTotalMatchesSubTotal() const;
    // 0 plus every summary's tax amount, unrounded.
    base::Decimal calculateTotalTaxFromTaxItemSummaries() const;

    // ---- Restoring stored tax amounts after a load or a copy
    using FillSettings = ZKPTaxFillSettings;
    // Decides by the lines' stored gross amounts and rates and the informant's switches whether to keep
    // the stored gross amounts, only derive the gross rates, leave a loading transaction alone, or restore.
    void fillMissingTaxFieldsWithOriginalSummaries(const TaxItemSummaryMap& originalSummaries);
    void fillMissingTaxFieldsWithOriginalSummaries(const TaxItemSummaryMap& originalSummaries,
                                                   const FillSettings& settings);
    // Recalculates with editing on (in mode 0 unless every line of an inclusive transaction has a gross
    // amount and gross amounts are enabled) and puts back every reference amount the calculation disagrees
    // with as a custom amount; the caller's editing flag and the mode are restored. Without a reference
    // summary to put back and without the need of that pass (fillNeedsEditingPass), only what it leaves is
    // set: the lines' editing flag and mode, and copying off.
    static void fillMissingTaxFieldsOnTransaction(ZKPTaxableTransaction& transaction,
                                                  const TaxItemSummaryMap& originalSummaries);
    static void fillMissingTaxFieldsOnTransaction(ZKPTaxableTransaction& transaction,
                                                  const TaxItemSummaryMap& originalSummaries,
                                                  const FillSettings& settings);
    // Every non-comment line's stored gross rate from the scheme (none without a scheme).
    void calculateGrossRates();

    // ---- V3 body and demo data
    // The V3 map of every line, in order.
    virtual base::Array getLineItemsV3Map() const;
    // "TotalTax" (the sum of the summaries) and "TaxLine"; none without summaries.
    virtual std::optional<base::Dictionary> getTaxDetailV3Map() const;
    // The billable body, then "sparse" false, "Line", "PrintStatus", "TxnTaxDetail" and, in a global
    // configuration, "GlobalTaxCalculation".
    void toV3Map(base::Dictionary& body) const override;
    // The base's fill-ins, then a subtotal line after the lines when a subtotal is set.
    void fudgeServerJSONData(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

protected:
    // Whether restoring with nothing to put back still needs its pass with editing on: the recalculation
    // would run the scheme, or editing on and off again would change more than the lines' editing flags.
    virtual bool fillNeedsEditingPass(const FillSettings&) const { return !isRecalculating(); }

private:
    bool isLoading_ = false;
    OptionalDecimal subTotal_;
    OptionalDecimal absoluteSubTotal_;
    OptionalDecimal grossSubTotal_;
    std::int32_t calculationMode_ = 0;
    bool backCalculateTaxRate_ = false;
    std::int32_t printStatus_ = 0;
    OptionalDecimal taxAmount_;
    bool taxBeforeDiscount_ = false;
    mutable ZKPKeptTaxScheme scheme_;
};
