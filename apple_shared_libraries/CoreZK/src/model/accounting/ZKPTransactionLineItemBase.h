#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Class.h"
#include "base/Coding.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "base/Value.h"
#include "model/accounting/ZKPClass.h"
#include "model/accounting/ZKPItem.h"
#include "model/accounting/ZKPOverrideItemAccount.h"
#include "model/accounting/ZKPSalesTaxCode.h"
#include "model/accounting/ZKPTaxItemSummary.h"

class ZKPNvsTxnLineItem;

// The fields of one transaction line and what needs no transaction: the item or discount sold, quantity,
// prices and amounts (net and tax-inclusive), tax code and taxability, group membership, the configured
// limits, and the line's part of the V3 body, of the v2 record and of the XML mapping.
//
// The plain accessors of the values a recalculating subclass intercepts are virtual; each has a raw twin
// (rawAmount, setRawAmount, ...) on the same storage that never recalculates: calculations store their
// results through the raw twins, users of the model write through the plain accessors. Here both only
// store.
class ZKPTransactionLineItemBase : public base::Object, public base::Coding {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDecimal = std::optional<base::Decimal>;

    // Amount tax inclusion types.
    static constexpr std::int64_t kAmountTaxExclusive = 0;
    static constexpr std::int64_t kAmountTaxInclusive = 1;
    static constexpr std::int64_t kAmountTaxOutOfScope = 2;

    ZKPTransactionLineItemBase() = default;
    ~ZKPTransactionLineItemBase() override = default;

    // ---- Configured limits: the decimal under the key of the same name, none when the key is absent.
    static OptionalDecimal maximumQuantity();
    static OptionalDecimal maximumUnitPrice();
    static OptionalDecimal maximumRatePercent();
    static OptionalDecimal minimumRatePercent();

    // ---- Stored fields
    const OptionalString& internalId() const { return internalId_; }
    void setInternalId(OptionalString v) { internalId_ = std::move(v); }
    const OptionalString& txnId() const { return txnId_; }
    void setTxnId(OptionalString v) { txnId_ = std::move(v); }
    const std::optional<std::int64_t>& lineNumber() const { return lineNumber_; }
    void setLineNumber(std::optional<std::int64_t> v) { lineNumber_ = v; }
    const OptionalString& referenceNumber() const { return referenceNumber_; }
    void setReferenceNumber(OptionalString v) { referenceNumber_ = std::move(v); }
    // A held day (12:00 UTC).
    const std::optional<base::Date>& serviceDate() const { return serviceDate_; }
    void setServiceDate(std::optional<base::Date> v) { serviceDate_ = v; }
    const std::shared_ptr<ZKPClass>& category() const { return category_; }
    void setCategory(std::shared_ptr<ZKPClass> v) { category_ = std::move(v); }
    const OptionalString& descriptionText() const { return descriptionText_; }
    void setDescriptionText(OptionalString v) { descriptionText_ = std::move(v); }
    const OptionalDecimal& taxAmount() const { return taxAmount_; }
    void setTaxAmount(OptionalDecimal v) { taxAmount_ = std::move(v); }
    bool isGroupMember() const { return isGroupMember_; }
    void setIsGroupMember(bool v) { isGroupMember_ = v; }
    std::int64_t numGroupElements() const { return numGroupElements_; }
    void setNumGroupElements(std::int64_t v) { numGroupElements_ = v; }
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool v) { editing_ = v; }
    const OptionalString& linkedTransactionId() const { return linkedTransactionId_; }
    void setLinkedTransactionId(OptionalString v) { linkedTransactionId_ = std::move(v); }
    const OptionalString& linkedTransactionLineId() const { return linkedTransactionLineId_; }
    void setLinkedTransactionLineId(OptionalString v) { linkedTransactionLineId_ = std::move(v); }
    const OptionalString& linkedTransactionType() const { return linkedTransactionType_; }
    void setLinkedTransactionType(OptionalString v) { linkedTransactionType_ = std::move(v); }
    // The line's per-rate tax results, in the order of its tax code's usages.
    const std::vector<std::shared_ptr<ZKPTaxItemSummary>>& taxItemSummaries() const { return taxItemSummaries_; }
    std::vector<std::shared_ptr<ZKPTaxItemSummary>>& mutableTaxItemSummaries() { return taxItemSummaries_; }
    void setTaxItemSummaries(std::vector<std::shared_ptr<ZKPTaxItemSummary>> v) { taxItemSummaries_ = std::move(v); }
    const std::shared_ptr<ZKPOverrideItemAccount>& overrideItemAccount() const { return overrideItemAccount_; }
    void setOverrideItemAccount(std::shared_ptr<ZKPOverrideItemAccount> v) { overrideItemAccount_ = std::move(v); }

    // ---- Values a recalculating subclass intercepts
    virtual std::shared_ptr<ZKPItem> item() const { return item_; }
    virtual void setItem(std::shared_ptr<ZKPItem> v) { item_ = std::move(v); }
    // The discount item of a discount line: any item whose type is "Discount" (a ZKPDiscount or an item
    // read with that type).
    virtual std::shared_ptr<ZKPItem> discount() const { return discount_; }
    virtual void setDiscount(std::shared_ptr<ZKPItem> v) { discount_ = std::move(v); }
    // The stored quantity here.
    virtual OptionalDecimal quantity() const { return quantity_; }
    virtual void setQuantity(OptionalDecimal v) { quantity_ = std::move(v); }
    virtual OptionalDecimal userAmount() const { return userAmount_; }
    virtual void setUserAmount(OptionalDecimal v) { userAmount_ = std::move(v); }
    virtual OptionalDecimal amount() const { return amount_; }
    virtual void setAmount(OptionalDecimal v) { amount_ = std::move(v); }
    virtual OptionalDecimal grossAmount() const { return grossAmount_; }
    virtual void setGrossAmount(OptionalDecimal v) { grossAmount_ = std::move(v); }
    virtual OptionalDecimal userRate() const { return userRate_; }
    virtual void setUserRate(OptionalDecimal v) { userRate_ = std::move(v); }
    virtual OptionalDecimal unitPrice() const { return unitPrice_; }
    virtual void setUnitPrice(OptionalDecimal v) { unitPrice_ = std::move(v); }
    virtual OptionalDecimal ratePercent() const { return ratePercent_; }
    virtual void setRatePercent(OptionalDecimal v) { ratePercent_ = std::move(v); }
    virtual OptionalDecimal grossRate() const { return grossRate_; }
    virtual void setGrossRate(OptionalDecimal v) { grossRate_ = std::move(v); }
    virtual std::shared_ptr<ZKPSalesTaxCode> salesTaxCode() const { return salesTaxCode_; }
    virtual void setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) { salesTaxCode_ = std::move(v); }
    virtual bool isTaxable() const { return isTaxable_; }
    virtual void setIsTaxable(bool v) { isTaxable_ = v; }
    virtual std::int64_t amountTaxInclusionType() const { return amountTaxInclusionType_; }
    virtual void setAmountTaxInclusionType(std::int64_t v) { amountTaxInclusionType_ = v; }

    // ---- Raw twins on the same storage
    const OptionalDecimal& rawAmount() const { return amount_; }
    void setRawAmount(OptionalDecimal v) { amount_ = std::move(v); }
    const OptionalDecimal& rawGrossAmount() const { return grossAmount_; }
    void setRawGrossAmount(OptionalDecimal v) { grossAmount_ = std::move(v); }
    const OptionalDecimal& rawUnitPrice() const { return unitPrice_; }
    void setRawUnitPrice(OptionalDecimal v) { unitPrice_ = std::move(v); }
    const OptionalDecimal& rawGrossRate() const { return grossRate_; }
    void setRawGrossRate(OptionalDecimal v) { grossRate_ = std::move(v); }
    const std::shared_ptr<ZKPSalesTaxCode>& rawSalesTaxCode() const { return salesTaxCode_; }
    void setRawSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) { salesTaxCode_ = std::move(v); }
    std::int64_t rawAmountTaxInclusionType() const { return amountTaxInclusionType_; }
    void setRawAmountTaxInclusionType(std::int64_t v) { amountTaxInclusionType_ = v; }

    // ---- Derived
    // The item when there is one, else the discount, else none.
    std::shared_ptr<ZKPItem> vItem() const;
    // A discount item (isDiscount) clears the item and becomes the discount; any other item (or none)
    // clears the discount and becomes the item. Both go through the plain setters.
    void setVItem(std::shared_ptr<ZKPItem> v);
    bool isDiscountLine() const;
    bool isPercentLineItem() const { return ratePercent().has_value(); }
    // A tax code and an inclusion type other than out of scope.
    bool isTaxApplicable() const;
    // The item exists and is of type "Group".
    bool isGroupHeader() const;
    // The XML mapping's unit price and percent: none on a discount line (and setting them there does
    // nothing), else unitPrice and ratePercent through the plain accessors.
    OptionalDecimal sUnitPrice() const;
    void setSUnitPrice(OptionalDecimal v);
    OptionalDecimal sRatePercent() const;
    void setSRatePercent(OptionalDecimal v);
    // The unit price when stored; else with a quantity other than 0 the amount divided by it (0 without
    // an amount; not rounded); else the amount, 0 without one.
    base::Decimal priceEach() const;
    virtual bool canViewTransactionInRegister() const { return true; }
    // Whether the line only carries text; the sales and purchase lines decide. NO here.
    virtual bool isComment() const { return false; }
    // The same for one line of a run over many: `usingV3DataServices` keeps the data services' switch
    // once a line of the run has read it, so that the run asks the app context once.
    virtual bool isCommentKeepingV3Switch(std::optional<bool>& usingV3DataServices) const {
        (void)usingV3DataServices;  // only sales lines ask
        return isComment();
    }
    // The usages of the line's tax code that apply to it (sales or purchase); none here.
    virtual ZKPSalesTaxCode::UsageList taxUsages() const { return {}; }
    // The key path of the line's class reference in its V3 body; none here, which also ends the body's
    // pair list before "Description" and "DetailType".
    virtual std::optional<std::string> categoryClassRef() const { return std::nullopt; }

    // ---- Bodies and records
    // The configuration a line's V3 body reads. While a V3BodyScope lives, the line bodies its thread
    // writes read the snapshot it took (once for a transaction's lines); otherwise each body reads the
    // configuration itself.
    struct V3BodySettings {
        bool global = false;
        bool grossRateEnabled = false;
        bool grossAmountEnabled = false;
        bool usTaxModel2012 = false;

        static V3BodySettings read();
    };
    class V3BodyScope {
    public:
        V3BodyScope();
        ~V3BodyScope();
        V3BodyScope(const V3BodyScope&) = delete;
        V3BodyScope& operator=(const V3BodyScope&) = delete;

    private:
        V3BodySettings settings_;
        const V3BodySettings* previous_;
    };
    virtual void toV3Map(base::Dictionary& body) const;
    base::Dictionary toV3Dictionary() const;
    virtual void toNvsV2Dto(ZKPNvsTxnLineItem& record) const;
    std::shared_ptr<ZKPNvsTxnLineItem> nvsLineItem() const;

    // The reference number and the tax summaries are not archived; fields are read back through the
    // setters.
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    virtual std::string debugDescription() const;

    static const base::Class& runtimeClass;

private:
    std::string describe(bool debug) const;

    OptionalString internalId_;
    OptionalString txnId_;
    std::optional<std::int64_t> lineNumber_;
    OptionalString referenceNumber_;
    std::optional<base::Date> serviceDate_;
    std::shared_ptr<ZKPClass> category_;
    std::shared_ptr<ZKPItem> item_;
    std::shared_ptr<ZKPItem> discount_;
    OptionalString descriptionText_;
    OptionalDecimal quantity_;
    OptionalDecimal userAmount_;
    OptionalDecimal amount_;
    OptionalDecimal grossAmount_;
    OptionalDecimal taxAmount_;
    OptionalDecimal userRate_;
    OptionalDecimal unitPrice_;
    OptionalDecimal ratePercent_;
    OptionalDecimal grossRate_;
    std::shared_ptr<ZKPSalesTaxCode> salesTaxCode_;
    bool isTaxable_ = false;
    bool isGroupMember_ = false;
    std::int64_t numGroupElements_ = 0;
    bool editing_ = false;
    std::int64_t amountTaxInclusionType_ = kAmountTaxExclusive;
    OptionalString linkedTransactionId_;
    OptionalString linkedTransactionLineId_;
    OptionalString linkedTransactionType_;
    std::vector<std::shared_ptr<ZKPTaxItemSummary>> taxItemSummaries_;
    std::shared_ptr<ZKPOverrideItemAccount> overrideItemAccount_;
};
