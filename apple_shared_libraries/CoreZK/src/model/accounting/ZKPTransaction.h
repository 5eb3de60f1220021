#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/DecimalHandler.h"
#include "base/Value.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPDepartment.h"
#include "model/accounting/ZKPEntityBase.h"
#include "model/accounting/ZKPTaxItemSummary.h"
#include "model/accounting/ZKPTemplate.h"
#include "model/accounting/ZKPTransactionLineItemBase.h"
#include "model/accounting/ZKPValidation.h"

class ZKPAttachable;
class ZKPNvsTransaction;

// The root of every transaction: the header fields all kinds share, the ordered lines, the per-rate tax
// summaries, the editing, copying and recalculating flags, the line operations, copies, the shared rounding
// behaviours and configured limits, the common part of the V3 body, the base validation and the demo-mode
// fill-ins.
//
// The line list is never changed in place: every line operation builds a new list and stores it through
// setLineItems, so that a subclass overriding that setter sees every change. Every line operation ends in
// recalculate, which does nothing here; the taxable layer calculates.
class ZKPTransaction : public ZKPEntityBase {
public:
    using LineList = std::vector<std::shared_ptr<ZKPTransactionLineItemBase>>;
    using SummaryList = std::vector<std::shared_ptr<ZKPTaxItemSummary>>;
    // Keyed by the tax rate's internal id.
    using TaxItemSummaryMap = std::map<std::string, std::shared_ptr<ZKPTaxItemSummary>>;
    using OptionalDecimal = std::optional<base::Decimal>;

    ZKPTransaction() = default;

    // ---- Class operations
    // Half away from zero to 2 places (money), to 7 places (rates and prices), and towards negative
    // infinity to 2 places (unused); made once, raising on nothing.
    static const base::DecimalHandler& amountRoundingHandler();
    static const base::DecimalHandler& rateRoundingHandler();
    static const base::DecimalHandler& discountRoundingHandler();
    // The configured "maximumAmount"; none when the key is absent.
    static OptionalDecimal maximumAmount();
    // The configured "maximumTransactionNumberLength" as stored (null when absent).
    static base::Value maximumTransactionNumberLength();
    // The number after the previous one: the rightmost run of decimal digits (of any script) counted up by
    // one and written in ASCII digits, keeping its leading zeros while they last; none for an absent or
    // empty text or one without a digit.
    static OptionalString getNextTxnNumberFromTxnNumber(const OptionalString& previous);

    // ---- Header
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    virtual void setTxnDate(std::optional<base::Date> v) { txnDate_ = v; }
    const std::optional<base::Date>& rawTxnDate() const { return txnDate_; }
    void setRawTxnDate(std::optional<base::Date> v) { txnDate_ = v; }
    const OptionalString& currency() const { return currency_; }
    void setCurrency(OptionalString v) { currency_ = std::move(v); }
    const OptionalString& msg() const { return msg_; }
    void setMsg(OptionalString v) { msg_ = std::move(v); }
    const OptionalString& note() const { return note_; }
    void setNote(OptionalString v) { note_ = std::move(v); }
    // 0 when no total is stored. A kind whose total is derived (the journal entry's credit side) answers
    // it from both; validation and the body read them.
    virtual base::Decimal totalAmount() const { return storedTotalAmount().value_or(base::Decimal()); }
    virtual OptionalDecimal storedTotalAmount() const { return totalAmount_; }
    virtual void setTotalAmount(OptionalDecimal v) { totalAmount_ = std::move(v); }
    const LineList& lineItems() const { return lineItems_; }
    virtual void setLineItems(LineList v) { lineItems_ = std::move(v); }
    // The lines the XML mapping and the v2 record carry: the line list here.
    virtual LineList sLineItems() const { return lineItems(); }
    void setSLineItems(LineList v) { setLineItems(std::move(v)); }
    const std::shared_ptr<ZKPTemplate>& getTemplate() const { return template_; }
    void setTemplate(std::shared_ptr<ZKPTemplate> v) { template_ = std::move(v); }
    // None and ignored here; the kinds that have a number store it.
    virtual OptionalString txnNumber() const { return std::nullopt; }
    virtual void setTxnNumber(OptionalString) {}
    const std::shared_ptr<ZKPClass>& category() const { return category_; }
    void setCategory(std::shared_ptr<ZKPClass> v) { category_ = std::move(v); }
    const std::shared_ptr<ZKPDepartment>& department() const { return department_; }
    void setDepartment(std::shared_ptr<ZKPDepartment> v) { department_ = std::move(v); }
    const OptionalDecimal& exchangeRate() const { return exchangeRate_; }
    void setExchangeRate(OptionalDecimal v) { exchangeRate_ = std::move(v); }
    // 0 exclusive, 1 inclusive, 2 out of scope (ZKPTransactionLineItemBase's constants). Setting it gives
    // the present lines the type (raw) and, for 2, clears their tax codes (raw); no recalculation here.
    std::int64_t amountTaxInclusionType() const { return amountTaxInclusionType_; }
    virtual void setAmountTaxInclusionType(std::int64_t type);
    std::int64_t rawAmountTaxInclusionType() const { return amountTaxInclusionType_; }
    void setRawAmountTaxInclusionType(std::int64_t type) { amountTaxInclusionType_ = type; }
    void updateLineItemsWithAmountTaxInclusionType(std::int64_t type);
    void clearLineItemTaxCodes();
    const TaxItemSummaryMap& taxItemSummaries() const { return taxItemSummaries_; }
    TaxItemSummaryMap& mutableTaxItemSummaries() { return taxItemSummaries_; }
    void setTaxItemSummaries(TaxItemSummaryMap v) { taxItemSummaries_ = std::move(v); }
    bool hasCustomTaxAmounts() const { return hasCustomTaxAmounts_; }
    void setHasCustomTaxAmounts(bool v) { hasCustomTaxAmounts_ = v; }
    // The type name the last-used template is looked up by; the empty text here.
    virtual std::string getType() const { return {}; }
    const OptionalString& txnSource() const { return txnSource_; }
    void setTxnSource(OptionalString v) { txnSource_ = std::move(v); }
    bool isChanged() const { return isChanged_; }
    void setIsChanged(bool v) { isChanged_ = v; }
    const OptionalString& getPrintableURL() const { return printableURL_; }
    void setPrintableURL(OptionalString v) { printableURL_ = std::move(v); }
    // The v2 record the transaction was read from, when it came from the v2 client.
    std::shared_ptr<ZKPNvsTransaction> dto() const { return dto_.lock(); }
    void setDto(const std::shared_ptr<ZKPNvsTransaction>& v) { dto_ = v; }

    // ---- Flags
    bool isEditing() const { return editing_; }
    // Stores the flag and gives every line the same.
    virtual void setEditing(bool editing);
    // setEditing, then every line's editing set once more.
    void setEditForTransactionAndLineItems(bool editing);
    bool isCopying() const { return isCopying_; }
    void setIsCopying(bool v) { isCopying_ = v; }
    bool isRecalculating() const { return recalculating_; }
    void setRecalculating(bool v) { recalculating_ = v; }

    // ---- Services-platform flag
    // NO without the V3 data services; else the cached answer, else the company information's flag, kept
    // once read (no company information: NO, nothing kept).
    bool isVexoEnabled() const;
    // Ignored here: the flag is derived.
    virtual void setIsVexoEnabled(bool) {}
    const std::optional<bool>& cachedIsVexoEnabled() const { return cachedIsVexoEnabled_; }

    // ---- Lines
    // At least one line.
    bool hasDetails() const override { return !lineItems_.empty(); }
    // Inserts at the index (an index past the count appends); without preserve, outside a recalculation,
    // clears hasCustomTaxAmounts; then recalculates.
    void addLineItem(std::shared_ptr<ZKPTransactionLineItemBase> line, bool preserveCustomTaxAmounts = false);
    virtual void addLineItemAtIndex(std::shared_ptr<ZKPTransactionLineItemBase> line, std::size_t index,
                            bool preserveCustomTaxAmounts = false);
    // Only for an index below the count and a line (otherwise nothing, not even a recalculation): replaces;
    // outside a recalculation re-derives an inclusive transaction's line from its amount and sets
    // hasCustomTaxAmounts to the preserve flag; then recalculates.
    virtual void updateLineItemAtIndex(std::size_t index, std::shared_ptr<ZKPTransactionLineItemBase> line,
                               bool preserveCustomTaxAmounts = false);
    // Removes the line at an index below the count (any other removes nothing); in both cases, without
    // preserve, outside a recalculation, clears hasCustomTaxAmounts; then recalculates.
    virtual void removeLineItemAtIndex(std::size_t index, bool preserveCustomTaxAmounts = false);
    // "lineItems[n]" set to nothing, with n all decimal digits and below the line count, removes line n; any
    // other undefined key goes to the inherited handling.
    bool setValueForUndefinedKey(const base::Value& value, std::string_view key) override;
    LineList nonCommentLineItems() const;
    // Every line may be viewed in a register (YES without lines).
    bool canViewInRegister() const;
    // Here: YES, nothing done. The taxable layer calculates.
    virtual bool recalculate();

    // ---- Permissions and copies
    // With the V3 data services YES; else the v2 record's first line selling a fixed asset fails with 1098,
    // with an amount but neither item nor discount with 1141.
    [[nodiscard]] virtual ZKPValidationResult canViewTransaction() const;
    [[nodiscard]] virtual ZKPValidationResult canEditTransaction() const { return {}; }
    virtual bool canCopyTransaction() const { return true; }
    // A new transaction of the target class dated today (today's day at 12:00 UTC), with this one's header,
    // copies of its lines and class, its department and rate, and a template; 1032 when this one refuses.
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransaction(
        const base::Class& targetClass) const;
    // The copy, then this one's identity and date on it.
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPTransaction>, ZKPError> copyTransactionForEdit(
        const base::Class& targetClass) const;
    void copyIdentityTo(ZKPTransaction& other) const;
    void copyControlFlagsFromTransaction(const ZKPTransaction& other);

    // ---- Tax summaries
    SummaryList displayableTaxItemSummaries() const {
        return displayableTaxItemSummariesWithLineItems(lineItems_);
    }
    // The summaries of the lines' usages in order of first appearance, each once, without those whose rate
    // is hidden on transaction forms (display types 2 and 4); comment lines and lines without a code skipped.
    SummaryList displayableTaxItemSummariesWithLineItems(const LineList& lines) const;
    // NO for a date on the transaction date's day (by their UTC days); else whether a displayable summary's
    // percent differs from its rate on the new date.
    bool txnDateWouldCauseRateChange(const std::optional<base::Date>& newDate) const;

    // ---- Texts
    std::string searchableTotalAmount() const;
    virtual std::string searchableJobName() const { return {}; }
    virtual std::string searchableContactName() const { return {}; }
    virtual std::string searchableCustomerName() const { return {}; }
    virtual std::string searchableCategory() const { return {}; }
    virtual std::string searchablePurchaseType() const { return {}; }
    bool hasMsg() const;
    bool hasNote() const;
    // The total (0 when absent) by the shared two-decimal formatter.
    std::string totalAmount_format() const;
    static std::string amountTaxInclusionTypeText(std::int64_t type);
    std::string description() const override;
    std::string debugDescription() const override;

    // ---- V3 body
    // The entity base's members, then "TxnDate", "TotalAmt", "CustomerMemo.value", "PrivateNote",
    // "ClassRef.value", "DepartmentRef.value", "ExchangeRate" (each left out without a value), "DocNumber"
    // for a number or "AutoDocNumber" for a new transaction without one, then currency, lines and links.
    void toV3Map(base::Dictionary& body) const override;
    // "CurrencyRef.value", always written (an empty "CurrencyRef" without a currency).
    virtual void addCurrencyToMap(base::Dictionary& body) const;
    // Nothing here.
    virtual void addLineItemsToMap(base::Dictionary& body) const;
    // "LinkedTxn": the stored links of this transaction, when it has any.
    virtual void addTxnLinksToMap(base::Dictionary& body) const;

    // ---- Validation: number length 1160, maximum total 1006, note 1011, message 1085, amount 1010, class.
    [[nodiscard]] ZKPValidationResult validate() const override;
    // The stored total is present and not negative, else 1010.
    [[nodiscard]] virtual ZKPValidationResult validateAmount() const;

    // ---- Demo mode
    // The entity base's fill-ins, then every line a new id and this transaction's id.
    void fudgeServerData() override;
    // The entity base's, then "TxnDate" (the create time) and "DocNumber" where missing, and "SyncToken" "0".
    void fudgeServerJSONData(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

protected:
    // A copy of the line through its copying (a line class that cannot copy is a programming error).
    static std::shared_ptr<ZKPTransactionLineItemBase> copyOfLine(const ZKPTransactionLineItemBase& line);
    // Validation may fill the template in.
    void fillTemplate(std::shared_ptr<ZKPTemplate> v) const { template_ = std::move(v); }
    // The cached attachments of this transaction of category "Receipt"; when there are none, all its image
    // attachments, in the cache's order (newest first).
    std::vector<std::shared_ptr<ZKPAttachable>> receiptsOrImages() const;

private:
    std::string describe(bool debug) const;

    std::optional<base::Date> txnDate_;
    OptionalString currency_;
    OptionalString msg_;
    OptionalString note_;
    OptionalDecimal totalAmount_;
    LineList lineItems_;
    mutable std::shared_ptr<ZKPTemplate> template_;
    std::shared_ptr<ZKPClass> category_;
    std::shared_ptr<ZKPDepartment> department_;
    OptionalDecimal exchangeRate_;
    std::int64_t amountTaxInclusionType_ = ZKPTransactionLineItemBase::kAmountTaxExclusive;
    TaxItemSummaryMap taxItemSummaries_;
    bool hasCustomTaxAmounts_ = false;
    bool editing_ = false;
    bool isCopying_ = false;
    bool recalculating_ = false;
    bool isChanged_ = false;
    OptionalString printableURL_;
    std::weak_ptr<ZKPNvsTransaction> dto_;
    OptionalString txnSource_;
    mutable std::optional<bool> cachedIsVexoEnabled_;
};
