#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPEntityBaseProtocol.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"

class ZKPAccount;
class ZKPClass;
class ZKPContact;
class ZKPDepartment;
class ZKWV4Error;

// One downloaded bank transaction in memory: the bank's facts, the user's choices for accepting it (add,
// match or transfer) with their lines and matches, and the amounts derived from them.
class ZKPDTXTransaction : public base::Object, public base::Copying, public ZKPEntityBaseProtocol {
public:
    using Lines = std::vector<std::shared_ptr<ZKPDTXTransactionLineItem>>;
    using Refs = std::vector<std::shared_ptr<ZKPDTXLinkedTransactionRef>>;

    enum AcceptAction : std::uint64_t { Add = 0, Match = 1, Transfer = 2 };
    enum State : std::uint64_t { Unaccepted = 0, Accepted = 1, Excluded = 2 };

    // Amounts zero, one empty add line and one empty remainder line, action add.
    ZKPDTXTransaction();

    const std::optional<std::string>& entityId() const override { return entityId_; }
    void setEntityId(std::optional<std::string> v) override { entityId_ = std::move(v); }
    const base::Decimal& amount() const { return amount_; }
    void setAmount(base::Decimal v) { amount_ = std::move(v); }
    const base::Decimal& absAmount() const { return absAmount_; }
    void setAbsAmount(base::Decimal v) { absAmount_ = std::move(v); }
    const base::Decimal& openBalance() const { return openBalance_; }
    // Also the absolute open balance, the single add line's amount and the sums.
    void setOpenBalance(base::Decimal v);
    const base::Decimal& absOpenBalance() const { return absOpenBalance_; }
    // A held day (12:00 UTC).
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> v) { txnDate_ = v; }
    // "" when unset.
    std::string txnDescription() const { return txnDescription_.value_or(std::string()); }
    void setTxnDescription(std::optional<std::string> v) { txnDescription_ = std::move(v); }
    const std::optional<std::string>& txnDetail() const { return txnDetail_; }
    void setTxnDetail(std::optional<std::string> v) { txnDetail_ = std::move(v); }
    const std::optional<std::string>& zkwAccountId() const { return zkwAccountId_; }
    void setZkwAccountId(std::optional<std::string> v) { zkwAccountId_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& zkwAccount() const { return zkwAccount_; }
    void setZkwAccount(std::shared_ptr<ZKPAccount> v) { zkwAccount_ = std::move(v); }
    const base::Decimal& splitAmount() const { return splitAmount_; }
    const base::Decimal& remainderAmount() const { return remainderAmount_; }
    const base::Decimal& matchedAmount() const { return matchedAmount_; }

    const Lines& addZkwTxnLineItems() const { return addZkwTxnLineItems_; }
    void setAddZkwTxnLineItems(Lines v) { addZkwTxnLineItems_ = std::move(v); recalculate(); }
    const Lines& remainderZkwTxnLineItems() const { return remainderZkwTxnLineItems_; }
    void setRemainderZkwTxnLineItems(Lines v) { remainderZkwTxnLineItems_ = std::move(v); recalculate(); }
    const Refs& matchedTransactions() const { return matchedTransactions_; }
    void setMatchedTransactions(Refs v) { matchedTransactions_ = std::move(v); recalculate(); }

    const std::shared_ptr<ZKPContact>& payee() const { return payee_; }
    void setPlainPayee(std::shared_ptr<ZKPContact> v) { payee_ = std::move(v); }
    const std::shared_ptr<ZKPDepartment>& department() const { return department_; }
    void setDepartment(std::shared_ptr<ZKPDepartment> v) { department_ = std::move(v); }
    const std::shared_ptr<ZKPClass>& txnClass() const { return txnClass_; }
    void setTxnClass(std::shared_ptr<ZKPClass> v) { txnClass_ = std::move(v); }
    const std::optional<std::string>& memo() const { return memo_; }
    void setMemo(std::optional<std::string> v) { memo_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& transferAccount() const { return transferAccount_; }
    void setTransferAccount(std::shared_ptr<ZKPAccount> v) { transferAccount_ = std::move(v); }
    std::uint64_t acceptAction() const { return acceptAction_; }
    void setAcceptAction(std::uint64_t v) { acceptAction_ = v; }
    std::uint64_t originState() const { return originState_; }
    void setOriginState(std::uint64_t v) { originState_ = v; }
    std::uint64_t destinationState() const { return destinationState_; }
    void setDestinationState(std::uint64_t v) { destinationState_ = v; }
    const std::shared_ptr<ZKPError>& error() const { return error_; }
    void setClientError(std::shared_ptr<ZKPError> v) { error_ = std::move(v); }
    const std::shared_ptr<ZKWV4Error>& v4Error() const { return v4Error_; }
    void setV4Error(std::shared_ptr<ZKWV4Error> v) { v4Error_ = std::move(v); }
    void clearError() { error_.reset(); v4Error_.reset(); }

    // The open balance is zero or above.
    bool isMoneyIn() const;
    // No for a credit-card ledger account; else money in.
    bool isPayeeSplit() const;
    // The reference's open balance for money in, negated for money out (none stays none).
    std::optional<base::Decimal> linkedTransactionRefOpenBalance(const ZKPDTXLinkedTransactionRef& ref) const;
    // The three sums from the lines and matches, a missing amount counting as zero.
    void recalculate();

    // "vavTxnId", "amount", "openBalance", "vavTxnDate" (its day), "description", "fiMemo" and "zkwAccountId".
    void entityFromNextGenMap(const base::Dictionary& map) override;

    std::shared_ptr<base::Object> copy() const override;
    // Same class and the same id.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string debugDescription() const { return description(); }

    static const base::Class& runtimeClass;

private:
    std::optional<std::string> entityId_;
    base::Decimal amount_;
    base::Decimal absAmount_;
    base::Decimal openBalance_;
    base::Decimal absOpenBalance_;
    std::optional<base::Date> txnDate_;
    std::optional<std::string> txnDescription_;
    std::optional<std::string> txnDetail_;
    std::optional<std::string> zkwAccountId_;
    std::shared_ptr<ZKPAccount> zkwAccount_;
    base::Decimal splitAmount_;
    base::Decimal remainderAmount_;
    base::Decimal matchedAmount_;
    std::shared_ptr<ZKPError> error_;
    Lines addZkwTxnLineItems_;
    std::shared_ptr<ZKPContact> payee_;
    std::shared_ptr<ZKPDepartment> department_;
    std::shared_ptr<ZKPClass> txnClass_;
    std::optional<std::string> memo_;
    Refs matchedTransactions_;
    Lines remainderZkwTxnLineItems_;
    std::shared_ptr<ZKPAccount> transferAccount_;
    std::uint64_t acceptAction_ = Add;
    std::uint64_t originState_ = Unaccepted;
    std::uint64_t destinationState_ = Unaccepted;
    std::shared_ptr<ZKWV4Error> v4Error_;
};
