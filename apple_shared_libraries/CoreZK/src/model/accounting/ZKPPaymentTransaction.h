#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/accounting/ZKPContact.h"
#include "model/accounting/ZKPPaymentInfo.h"
#include "model/accounting/ZKPTransaction.h"

// The common layer of the transactions that pay other transactions (received payments, bill payments): the
// contact who pays or is paid, the reference number, the payment lines (one per paid transaction) and the
// saved lines taken out while editing. The transaction's own lineItems stay empty; the total is set, never
// computed from the lines.
//
// Each of the two line lists is held as a list of its own, shared: reading answers the held list itself
// (changes to it show through), assigning stores a copy of the given list, and no list is held until one is
// assigned or the first line is added.
class ZKPPaymentTransaction : public ZKPTransaction {
public:
    using PaymentInfoList = std::vector<std::shared_ptr<ZKPPaymentInfo>>;
    using HeldList = std::shared_ptr<PaymentInfoList>;

    static constexpr std::size_t kInitialLineCapacity = 10;

    ZKPPaymentTransaction() = default;

    const std::shared_ptr<ZKPContact>& contact() const { return contact_; }
    virtual void setContact(std::shared_ptr<ZKPContact> v) { contact_ = std::move(v); }
    const OptionalString& paymentNumber() const { return paymentNumber_; }
    void setPaymentNumber(OptionalString v) { paymentNumber_ = std::move(v); }

    // The held lists (null when none is held).
    const HeldList& txnLineItems() const { return txnLineItems_; }
    const HeldList& removedTxnLineItems() const { return removedTxnLineItems_; }
    // A copy of the list is held; none is held for no list.
    void setTxnLineItems(const std::optional<PaymentInfoList>& lines);
    void setRemovedTxnLineItems(const std::optional<PaymentInfoList>& lines);

    // Appends the line, holding a new list first when there is none.
    void addLineItem(std::shared_ptr<ZKPPaymentInfo> line);
    // The first held line of the given line's txnId takes its amount through its own setAmount.
    void updateLineItem(const ZKPPaymentInfo& line);
    // Removes every occurrence of that very line object (not recorded as removed).
    void removeLineItem(const std::shared_ptr<ZKPPaymentInfo>& line);
    // The first line of that txnId; null when none.
    std::shared_ptr<ZKPPaymentInfo> getLineItemByTxnId(const OptionalString& txnId) const;
    // The number of held lines (0 without a list).
    std::size_t lineCount() const { return txnLineItems_ ? txnLineItems_->size() : 0; }

    // The V3 key paths of the number and the contact: "PaymentRefNum" and "CustomerRef.value" here.
    virtual std::string_view paymentNumberV3FieldName() const;
    virtual std::string_view contactV3FieldName() const;

    // The transaction body, then "sparse" false, the number (an empty number as an empty text) and the
    // contact's id under the two hooks' key paths, each left out without a value.
    void toV3Map(base::Dictionary& body) const override;

    // The job's name (empty without one) when the contact is a job; else empty.
    std::string searchableJobName() const override;

    // The base's copy of the receiver's class (today's day, header, total), with the number, the contact
    // (shared) and copies of the lines; no removed lines. The base's 1032 when it refuses.
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> copyPayment() const;
    // copyPayment, then the identity and date.
    [[nodiscard]] virtual std::expected<std::shared_ptr<ZKPPaymentTransaction>, ZKPError> copyPaymentForEdit() const;
    // copyPaymentForEdit, or null when it refuses.
    std::shared_ptr<base::Object> copy() const override;

    std::string debugDescription() const override;
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

protected:
    // The held lists themselves, read and replaced without copying.
    const HeldList& mutableTxnLineItems() const { return txnLineItems_; }
    void setMutableTxnLineItems(HeldList v) { txnLineItems_ = std::move(v); }
    const HeldList& mutableRemovedTxnLineItems() const { return removedTxnLineItems_; }
    void setMutableRemovedTxnLineItems(HeldList v) { removedTxnLineItems_ = std::move(v); }
    // Appends to the removed-lines list, holding a new one (of the given capacity) first when there is none.
    void appendRemovedLine(std::shared_ptr<ZKPPaymentInfo> line, std::size_t capacity);

private:
    std::shared_ptr<ZKPContact> contact_;
    OptionalString paymentNumber_;
    HeldList txnLineItems_;
    HeldList removedTxnLineItems_;
};
