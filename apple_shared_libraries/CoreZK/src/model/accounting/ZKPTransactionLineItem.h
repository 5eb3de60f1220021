#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Copying.h"
#include "base/DecimalHandler.h"
#include "model/accounting/ZKPCustomer.h"
#include "model/accounting/ZKPTaxSchemeProtocol.h"
#include "model/accounting/ZKPTransactionLineItemBase.h"
#include "model/accounting/ZKPValidation.h"

class ZKPTransaction;

// The line of the sales transactions and the base of the purchase, deposit, journal-entry and group
// lines. While the line is editing, each edit of a quantity, a rate, an amount or the tax choice first
// normalizes the line's own fields and then hands the line to the scheme that the platform configuration
// names under "salesTaxScheme" (asked anew on every edit). The line also picks its tax code from its
// customer and item, validates itself and makes new ordinary, shipping and deposit lines.
//
// Plain construction is refused (no default constructor): lines come from makeInternal (no defaults) or
// the factories; the runtime class makes them by name through makeInternal.
class ZKPTransactionLineItem : public ZKPTransactionLineItemBase, public base::Copying {
protected:
    // The key of the internal initialiser; subclasses pass it on.
    struct Internal {
        explicit Internal() = default;
    };

public:
    explicit ZKPTransactionLineItem(Internal) {}
    ~ZKPTransactionLineItem() override = default;

    // ---- Making lines
    // An empty line, not editing, with no defaults (the readers fill it).
    static std::shared_ptr<ZKPTransactionLineItem> makeInternal();
    // A line of class T: editing, the customer set through setCustomer, the transaction and its
    // amounts-tax mode.
    template <class T = ZKPTransactionLineItem>
    static std::shared_ptr<T> emptyLineItemForTransaction(const std::shared_ptr<ZKPTransaction>& transaction,
                                                          const std::shared_ptr<ZKPCustomer>& customer);
    // The empty line, then amount 0, the item (its tax code follows), its description, quantity 1, and its
    // percent or its price (as gross rate when the price includes tax).
    static std::shared_ptr<ZKPTransactionLineItem> lineItemForTransaction(
        const std::shared_ptr<ZKPTransaction>& transaction, const std::shared_ptr<ZKPCustomer>& customer,
        const std::shared_ptr<ZKPItem>& item);
    // An editing line of the shipping item for the amount, quantity 1, in the mode given.
    static std::shared_ptr<ZKPTransactionLineItem> shippingChargeLineItemWithAmount(
        const OptionalDecimal& amount, std::int64_t amountTaxInclusionType = kAmountTaxExclusive);
    // A line of the deposit item, not editing, quantity 1 and the amount; nothing recalculated.
    static std::shared_ptr<ZKPTransactionLineItem> depositLineItemWithAmount(const OptionalDecimal& amount);
    // Money rounding of lines: half away from zero to 2 places, raising on nothing.
    static const base::DecimalHandler& amountRoundingHandler();

    // ---- References (weak)
    std::shared_ptr<ZKPCustomer> customer() const { return customer_.lock(); }
    // Stores the customer; a different one outside a global configuration adjusts the tax code.
    void setCustomer(const std::shared_ptr<ZKPCustomer>& customer);
    std::shared_ptr<ZKPTransaction> transaction() const { return transaction_.lock(); }
    void setTransaction(const std::shared_ptr<ZKPTransaction>& transaction) { transaction_ = transaction; }

    // ---- Fields of this layer
    bool taxableStatusChanged() const { return taxableStatusChanged_; }
    void setTaxableStatusChanged(bool v) { taxableStatusChanged_ = v; }
    const OptionalDecimal& discountAmount() const { return discountAmount_; }
    void setDiscountAmount(OptionalDecimal v) { discountAmount_ = std::move(v); }
    const OptionalDecimal& discountedNetAmount() const { return discountedNetAmount_; }
    void setDiscountedNetAmount(OptionalDecimal v) { discountedNetAmount_ = std::move(v); }
    const OptionalDecimal& discountedGrossAmount() const { return discountedGrossAmount_; }
    void setDiscountedGrossAmount(OptionalDecimal v) { discountedGrossAmount_ = std::move(v); }
    const OptionalDecimal& provisionalGrossAmount() const { return provisionalGrossAmount_; }
    void setProvisionalGrossAmount(OptionalDecimal v) { provisionalGrossAmount_ = std::move(v); }

    // ---- Item and tax code: store, then adjustSalesTaxCode.
    void setItem(std::shared_ptr<ZKPItem> v) override;
    void setDiscount(std::shared_ptr<ZKPItem> v) override;

    // ---- Getters
    // The stored quantity; 1 when none is stored and the line is no comment.
    OptionalDecimal quantity() const override;
    // On a discount line the discount item's own price and percent; otherwise the stored values.
    OptionalDecimal unitPrice() const override;
    OptionalDecimal ratePercent() const override;
    // None on a line of a payment item; otherwise the stored code.
    std::shared_ptr<ZKPSalesTaxCode> salesTaxCode() const override;
    // The tax code's flag; NO without a code.
    bool isTaxable() const override;
    // The gross rate and gross amount in mode 1 (tax inclusive), else the unit price and amount; the
    // setters go through the matching edit setters.
    OptionalDecimal userRate() const override;
    void setUserRate(OptionalDecimal v) override;
    OptionalDecimal userAmount() const override;
    void setUserAmount(OptionalDecimal v) override;
    // Never with an item; else without an amount (V3 data services) or without a tax code (v2).
    bool isComment() const override;
    bool isCommentKeepingV3Switch(std::optional<bool>& usingV3DataServices) const override;
    ZKPSalesTaxCode::UsageList taxUsages() const override;
    std::optional<std::string> categoryClassRef() const override;

    // ---- Edit setters: store, then while editing and with a value normalize and call the scheme.
    void setQuantity(OptionalDecimal v) override;
    void setUnitPrice(OptionalDecimal v) override;
    void setGrossRate(OptionalDecimal v) override;
    // A percent edit forces quantity 1, clears the price and calls no scheme.
    void setRatePercent(OptionalDecimal v) override;
    void setAmount(OptionalDecimal v) override;
    void setGrossAmount(OptionalDecimal v) override;
    // While editing the taxable flag follows the code, and the scheme is called (also for none).
    void setSalesTaxCode(std::shared_ptr<ZKPSalesTaxCode> v) override;
    // Picks a tax code for the flag (the flag itself is not stored); with sales tax off removes the code.
    void setIsTaxable(bool v) override;

    // ---- Tax code choice
    // While editing a non-comment line: the code from the sales-tax switch, the item and the customer;
    // taxableStatusChanged tells whether the code changed (by external id).
    void adjustSalesTaxCode();
    virtual std::shared_ptr<ZKPSalesTaxCode> getDefaultTaxCode(bool taxable) const;
    virtual bool checkIsSalesTaxEnabled() const;

    // 1012, 1013, 1086, 1087, 1005, 1031, 1078 in that order; the first failure decides.
    [[nodiscard]] virtual ZKPValidationResult validate() const;

    // Always a ZKPTransactionLineItem; the editing flag is copied after the values, so nothing recalculates.
    std::shared_ptr<base::Object> copy() const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string description() const override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

protected:
    // The values copy() gives its line, the editing flag after the values; for the subclasses' copies.
    void copyLineValuesTo(ZKPTransactionLineItem& made) const;

private:
    std::string describe(bool debug) const;
    // The sign rule of rates: a positive value negated when the line's item must be non-positive.
    OptionalDecimal signRuled(OptionalDecimal v) const;
    void calculate(ZKPLineChangeType changeType);

    std::weak_ptr<ZKPCustomer> customer_;
    std::weak_ptr<ZKPTransaction> transaction_;
    bool taxableStatusChanged_ = false;
    OptionalDecimal discountAmount_;
    OptionalDecimal discountedNetAmount_;
    OptionalDecimal discountedGrossAmount_;
    OptionalDecimal provisionalGrossAmount_;
};

// Configuration keys the line reads.
inline constexpr std::string_view ZKP_HAS_TAX_CODES_ON_LINE_ITEMS_KEY = "hasTaxCodesOnLineItems";
inline constexpr std::string_view ZKP_ALLOWS_TAX_WHEN_TAX_OFF_KEY = "allowsTaxWhenTaxOff";

template <class T>
std::shared_ptr<T> ZKPTransactionLineItem::emptyLineItemForTransaction(
    const std::shared_ptr<ZKPTransaction>& transaction, const std::shared_ptr<ZKPCustomer>& customer) {
    auto line = std::make_shared<T>(Internal{});
    line->setEditing(true);
    line->setCustomer(customer);
    line->setTransaction(transaction);
    line->setAmountTaxInclusionType(transaction ? transaction->amountTaxInclusionType() : kAmountTaxExclusive);
    return line;
}
