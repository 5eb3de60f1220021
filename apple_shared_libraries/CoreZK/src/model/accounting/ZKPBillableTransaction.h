#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "model/accounting/ZKPAddress.h"
#include "model/accounting/ZKPTerms.h"
#include "model/accounting/ZKPTransaction.h"
#include "model/accounting/ZKPTransactionLineItem.h"

inline constexpr std::string_view kZKPBillableTransactionPendingStateKey = "Pending";
inline constexpr std::string_view kZKPBillableTransactionPayableStateKey = "Payable";

// What a document billed to somebody carries on top of the transaction base: the open balance, a
// transaction-level discount, the due date and the days past it, a status with the draft, overdue, paid and
// open predicates, terms, billing and shipping addresses (the customer's or typed for this transaction), and
// the shipping and deposit lines, which live outside the ordinary line list. Every concrete billable
// transaction is a taxable one.
//
// Days follow the held-day model: the due date and the transaction date are days at 12:00 UTC, used as
// they are while editing, and the days past due count from that day to today's local day.
class ZKPBillableTransaction : public ZKPTransaction {
public:
    // The day count is not computed yet.
    static constexpr std::int32_t kNumDaysDueNotComputed = std::numeric_limits<std::int32_t>::max();

    ZKPBillableTransaction() = default;

    virtual const OptionalDecimal& balance() const { return balance_; }
    void setBalance(OptionalDecimal v) { balance_ = std::move(v); }
    const OptionalDecimal& discountRate() const { return discountRate_; }
    void setDiscountRate(OptionalDecimal v) { discountRate_ = std::move(v); }
    const OptionalDecimal& discount() const { return discount_; }
    void setDiscount(OptionalDecimal v) { discount_ = std::move(v); }
    // While editing the stored due date, or the transaction date without one; otherwise the stored due
    // date as it is (possibly none).
    std::optional<base::Date> dueDate() const;
    void setDueDate(std::optional<base::Date> v) { dueDate_ = v; }
    const std::optional<base::Date>& rawDueDate() const { return dueDate_; }
    const OptionalString& status() const { return status_; }
    void setStatus(OptionalString v) { status_ = std::move(v); }
    const std::shared_ptr<ZKPTerms>& terms() const { return terms_; }
    void setTerms(std::shared_ptr<ZKPTerms> v) { terms_ = std::move(v); }
    // Days past the due date, computed on first read and kept.
    std::int32_t numDaysDue() const;
    void setNumDaysDue(std::int32_t v) { numDaysDue_ = v; }
    // Stores the days from the due date's day to today's local day (0 without a due date).
    virtual void calcNumDaysOverdue() const;
    const std::shared_ptr<ZKPAddress>& billingAddress() const { return billingAddress_; }
    void setBillingAddress(std::shared_ptr<ZKPAddress> v) { billingAddress_ = std::move(v); }
    const std::shared_ptr<ZKPAddress>& shippingAddress() const { return shippingAddress_; }
    void setShippingAddress(std::shared_ptr<ZKPAddress> v) { shippingAddress_ = std::move(v); }
    const std::shared_ptr<ZKPTransactionLineItem>& shippingLine() const { return shippingLine_; }
    void setShippingLine(std::shared_ptr<ZKPTransactionLineItem> v) { shippingLine_ = std::move(v); }
    const std::shared_ptr<ZKPTransactionLineItem>& depositLine() const { return depositLine_; }
    void setDepositLine(std::shared_ptr<ZKPTransactionLineItem> v) { depositLine_ = std::move(v); }
    bool isCustomerBillingAddress() const { return isCustomerBillingAddress_; }
    void setIsCustomerBillingAddress(bool v) { isCustomerBillingAddress_ = v; }
    const std::shared_ptr<ZKPAddress>& customBillingAddress() const { return customBillingAddress_; }
    void setCustomBillingAddress(std::shared_ptr<ZKPAddress> v) { customBillingAddress_ = std::move(v); }
    bool isCustomerShippingAddress() const { return isCustomerShippingAddress_; }
    void setIsCustomerShippingAddress(bool v) { isCustomerShippingAddress_ = v; }
    const std::shared_ptr<ZKPAddress>& customShippingAddress() const { return customShippingAddress_; }
    void setCustomShippingAddress(std::shared_ptr<ZKPAddress> v) { customShippingAddress_ = std::move(v); }

    // Gives every line this transaction's id, keeps the shipping and deposit lines out of the list (the last
    // of each wins; a list without one keeps the previous), and numbers the other lines from 0 while the
    // transaction has no id.
    void setLineItems(LineList v) override;
    // The lines, then the shipping line and the deposit line when set.
    LineList sLineItems() const override;

    // ---- Status (each read anew)
    // The status is exactly "Pending".
    bool isDraft() const;
    // Not a draft, a balance above 0 and days past due above 0.
    bool isOverdue() const;
    // Not a draft and a balance of 0.
    bool isPaid() const;
    // Not a draft, a balance above 0 and days past due at most 0.
    bool isOpen() const;
    const OptionalString& localizedStatus() const { return status_; }
    std::string searchableBalanceAmount() const;
    // The days past due ("%d") when overdue; otherwise empty.
    std::string searchableDaysOverdue() const;

    // The base's body, then "TotalAmt", "SalesTermRef.value", "BillAddr" and "ShipAddr".
    void toV3Map(base::Dictionary& body) const override;

    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;
    std::string debugDescription() const override;

    static const base::Class& runtimeClass;

private:
    OptionalDecimal balance_;
    OptionalDecimal discountRate_;
    OptionalDecimal discount_;
    OptionalString status_;
    std::shared_ptr<ZKPTerms> terms_;
    std::shared_ptr<ZKPAddress> billingAddress_;
    std::shared_ptr<ZKPAddress> shippingAddress_;
    std::shared_ptr<ZKPTransactionLineItem> shippingLine_;
    std::shared_ptr<ZKPTransactionLineItem> depositLine_;
    bool isCustomerBillingAddress_ = true;
    std::shared_ptr<ZKPAddress> customBillingAddress_;
    bool isCustomerShippingAddress_ = true;
    std::shared_ptr<ZKPAddress> customShippingAddress_;
    std::optional<base::Date> dueDate_;
    mutable std::int32_t numDaysDue_ = kNumDaysDueNotComputed;
};
