#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Copying.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "error_handling/ZKPError.h"
#include "model/accounting/ZKPEntityBaseProtocol.h"
#include "model/accounting/ZKPValidation.h"
#include "model/accounting/dtx/ZKPDTXLinkedTransactionRef.h"
#include "model/accounting/dtx/ZKPDTXTransactionLineItem.h"
#include "model/accounting/dtx/ZKPDTXTransactionProtocol.h"

class ZKPAccount;
class ZKPClass;
class ZKPContact;
class ZKPDepartment;
class ZKPDTXTransactionActionResponse;
class ZKPDTXTransactionGroup;
class ZKWV4Error;

// One downloaded bank transaction in memory: the bank's facts, the service's suggestions, the user's
// choices for accepting it (add, match or transfer) with their lines and matches, and the amounts derived
// from them. The line and match edits keep the lists consistent and replace each list with a changed copy.
// No locking: the bank-feed processor confines records to its queue.
class ZKPDTXTransaction : public base::Object,
                          public base::Copying,
                          public ZKPEntityBaseProtocol,
                          public ZKPDTXTransactionProtocol,
                          public std::enable_shared_from_this<ZKPDTXTransaction> {
public:
    using OptionalString = std::optional<std::string>;
    using LinePtr = std::shared_ptr<ZKPDTXTransactionLineItem>;
    using Lines = std::vector<LinePtr>;
    using RefPtr = std::shared_ptr<ZKPDTXLinkedTransactionRef>;
    using Refs = std::vector<RefPtr>;
    using TransactionList = std::vector<std::shared_ptr<ZKPDTXTransaction>>;
    // Failure without an error (an unknown accept action) is an unexpected none.
    using ValidationResult = std::expected<void, std::optional<ZKPError>>;

    enum AcceptAction : std::uint64_t { Add = 0, Match = 1, Transfer = 2 };
    enum State : std::uint64_t { Unaccepted = 0, Accepted = 1, Excluded = 2 };
    enum Confidence : std::uint64_t { NoInfo = 0, NeedsReview = 1, ReadyToGo = 2 };
    enum CategorySource : std::int64_t {
        Uncategorized = 0,
        CategorizationEngine = 1,
        PayeeMatch = 2,
        Autorecall = 3,
        Rule = 4
    };
    // Service transaction types.
    static constexpr std::int64_t kTransferTransactionType = 26;
    static constexpr std::int64_t kDepositTransactionType = 27;

    // Amounts zero, one empty add line and one empty remainder line, action add, no best match.
    ZKPDTXTransaction();
    ~ZKPDTXTransaction() override = default;

    // ---- Fields (plain setters change nothing else)

    const OptionalString& entityId() const override { return entityId_; }
    void setEntityId(OptionalString v) override { entityId_ = std::move(v); }
    virtual base::Decimal amount() const { return amount_; }
    void setAmount(base::Decimal v) { amount_ = std::move(v); }
    const base::Decimal& absAmount() const { return absAmount_; }
    void setAbsAmount(base::Decimal v) { absAmount_ = std::move(v); }
    virtual base::Decimal openBalance() const { return openBalance_; }
    // Also the absolute open balance, the single add line's amount and the sums.
    void setOpenBalance(base::Decimal v);
    const base::Decimal& absOpenBalance() const { return absOpenBalance_; }
    void setAbsOpenBalance(base::Decimal v) { absOpenBalance_ = std::move(v); }
    // A held day (12:00 UTC).
    const std::optional<base::Date>& txnDate() const { return txnDate_; }
    void setTxnDate(std::optional<base::Date> v) { txnDate_ = v; }
    // "" when unset.
    virtual std::string txnDescription() const { return txnDescription_.value_or(std::string()); }
    void setTxnDescription(OptionalString v) { txnDescription_ = std::move(v); }
    const OptionalString& origDescription() const { return origDescription_; }
    void setOrigDescription(OptionalString v) { origDescription_ = std::move(v); }
    const OptionalString& txnDetail() const { return txnDetail_; }
    void setTxnDetail(OptionalString v) { txnDetail_ = std::move(v); }
    virtual OptionalString zkwAccountId() const { return zkwAccountId_; }
    void setZkwAccountId(OptionalString v) { zkwAccountId_ = std::move(v); }
    virtual std::shared_ptr<ZKPAccount> zkwAccount() const { return zkwAccount_; }
    void setZkwAccount(std::shared_ptr<ZKPAccount> v) { zkwAccount_ = std::move(v); }
    const base::Decimal& splitAmount() const { return splitAmount_; }
    void setSplitAmount(base::Decimal v) { splitAmount_ = std::move(v); }
    const base::Decimal& remainderAmount() const { return remainderAmount_; }
    void setRemainderAmount(base::Decimal v) { remainderAmount_ = std::move(v); }
    const std::shared_ptr<ZKPError>& error() const { return error_; }
    void setError(std::shared_ptr<ZKPError> v) { error_ = std::move(v); }

    const std::shared_ptr<ZKPAccount>& suggestedCategory() const { return suggestedCategory_; }
    void setSuggestedCategory(std::shared_ptr<ZKPAccount> v) { suggestedCategory_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& suggestedPayee() const { return suggestedPayee_; }
    void setSuggestedPayee(std::shared_ptr<ZKPContact> v) { suggestedPayee_ = std::move(v); }
    std::int64_t suggestedTransactionType() const { return suggestedTransactionType_; }
    void setSuggestedTransactionType(std::int64_t v) { suggestedTransactionType_ = v; }
    const std::shared_ptr<ZKPDepartment>& suggestedDepartment() const { return suggestedDepartment_; }
    void setSuggestedDepartment(std::shared_ptr<ZKPDepartment> v) { suggestedDepartment_ = std::move(v); }
    const std::shared_ptr<ZKPClass>& suggestedTxnClass() const { return suggestedTxnClass_; }
    void setSuggestedTxnClass(std::shared_ptr<ZKPClass> v) { suggestedTxnClass_ = std::move(v); }
    const OptionalString& suggestedCategoryId() const { return suggestedCategoryId_; }
    void setSuggestedCategoryId(OptionalString v) { suggestedCategoryId_ = std::move(v); }
    const OptionalString& suggestedTxnClassId() const { return suggestedTxnClassId_; }
    void setSuggestedTxnClassId(OptionalString v) { suggestedTxnClassId_ = std::move(v); }
    const OptionalString& suggestedPayeeId() const { return suggestedPayeeId_; }
    void setSuggestedPayeeId(OptionalString v) { suggestedPayeeId_ = std::move(v); }
    const OptionalString& suggestedPayeeFdmName() const { return suggestedPayeeFdmName_; }
    void setSuggestedPayeeFdmName(OptionalString v) { suggestedPayeeFdmName_ = std::move(v); }
    const OptionalString& suggestedDepartmentId() const { return suggestedDepartmentId_; }
    void setSuggestedDepartmentId(OptionalString v) { suggestedDepartmentId_ = std::move(v); }
    // None when the service sent no list (an empty list is a list).
    const std::optional<Refs>& suggestedTransactionMatches() const { return suggestedTransactionMatches_; }
    void setSuggestedTransactionMatches(std::optional<Refs> v) { suggestedTransactionMatches_ = std::move(v); }

    const Lines& addZkwTxnLineItems() const { return addZkwTxnLineItems_; }
    void setAddZkwTxnLineItems(Lines v) { addZkwTxnLineItems_ = std::move(v); }
    const std::shared_ptr<ZKPContact>& payee() const { return payee_; }
    // The plain setter; setPayee applies the split rule.
    void setPlainPayee(std::shared_ptr<ZKPContact> v) { payee_ = std::move(v); }
    const std::shared_ptr<ZKPDepartment>& department() const { return department_; }
    void setDepartment(std::shared_ptr<ZKPDepartment> v) { department_ = std::move(v); }
    const std::shared_ptr<ZKPClass>& txnClass() const { return txnClass_; }
    void setTxnClass(std::shared_ptr<ZKPClass> v) { txnClass_ = std::move(v); }
    const OptionalString& memo() const { return memo_; }
    void setMemo(OptionalString v) { memo_ = std::move(v); }
    const Refs& matchedTransactions() const { return matchedTransactions_; }
    void setMatchedTransactions(Refs v) { matchedTransactions_ = std::move(v); }
    const Lines& remainderZkwTxnLineItems() const { return remainderZkwTxnLineItems_; }
    void setRemainderZkwTxnLineItems(Lines v) { remainderZkwTxnLineItems_ = std::move(v); }
    const std::shared_ptr<ZKPAccount>& transferAccount() const { return transferAccount_; }
    void setTransferAccount(std::shared_ptr<ZKPAccount> v) { transferAccount_ = std::move(v); }
    // The group holding the record (a weak back reference), if any.
    std::shared_ptr<ZKPDTXTransactionGroup> parentTransactionGroup() const { return parentTransactionGroup_.lock(); }
    void setParentTransactionGroup(const std::shared_ptr<ZKPDTXTransactionGroup>& v) { parentTransactionGroup_ = v; }

    std::uint64_t acceptAction() const { return acceptAction_; }
    void setAcceptAction(std::uint64_t v) { acceptAction_ = v; }
    std::uint64_t suggestionConfidence() const { return suggestionConfidence_; }
    void setSuggestionConfidence(std::uint64_t v) { suggestionConfidence_ = v; }
    std::uint64_t originState() const { return originState_; }
    void setOriginState(std::uint64_t v) { originState_ = v; }
    std::uint64_t destinationState() const { return destinationState_; }
    void setDestinationState(std::uint64_t v) { destinationState_ = v; }
    std::int64_t categorySource() const { return categorySource_; }
    void setCategorySource(std::int64_t v) { categorySource_ = v; }
    const OptionalString& bestSuggestedTransactionMatchId() const { return bestSuggestedTransactionMatchId_; }
    void setBestSuggestedTransactionMatchId(OptionalString v) { bestSuggestedTransactionMatchId_ = std::move(v); }
    std::int64_t bestSuggestedTransactionMatchSequence() const { return bestSuggestedTransactionMatchSequence_; }
    void setBestSuggestedTransactionMatchSequence(std::int64_t v) { bestSuggestedTransactionMatchSequence_ = v; }
    const std::shared_ptr<ZKWV4Error>& v4Error() const { return v4Error_; }
    // Also the error, made from the service error's client and numeric codes (none leaves the error).
    void setV4Error(std::shared_ptr<ZKWV4Error> v);
    // A set (no two equal references); none until first used.
    const std::optional<Refs>& removedMatches() const { return removedMatches_; }
    void setRemovedMatches(std::optional<Refs> v) { removedMatches_ = std::move(v); }
    const base::Decimal& matchedAmount() const { return matchedAmount_; }
    void setMatchedAmount(base::Decimal v) { matchedAmount_ = std::move(v); }

    // ---- Identity and grouping

    virtual std::string uniqueIdentifier() const { return entityId_.value_or(std::string()); }
    virtual bool isGroup() const { return false; }
    virtual std::uint64_t numTransactionsInGroup() const { return 1; }
    virtual std::optional<base::Date> earliestDate() const { return txnDate_; }
    virtual std::optional<base::Date> latestDate() const { return txnDate_; }
    // A new group of this record and the other (this one alone for none), both pointing to it. The record
    // must be held by a shared pointer.
    virtual std::shared_ptr<ZKPDTXTransactionGroup> groupByAddingTransaction(std::shared_ptr<ZKPDTXTransaction> other);

    // ---- Derived values

    // The open balance is zero or above.
    bool isMoneyIn() const;
    // No for a credit-card ledger account; else money in.
    bool isPayeeSplit() const;
    bool hasSplitItems() const { return addZkwTxnLineItems_.size() > 1; }
    // The first add line's category; none without lines.
    std::shared_ptr<ZKPAccount> category() const;
    bool isRecognized() const { return suggestionConfidence_ == ReadyToGo; }
    bool isCategorySourceRule() const { return categorySource_ == Rule; }
    virtual bool hasError() const { return error_ != nullptr; }
    bool isMatchingWithRemainder() const;
    base::Decimal unsplitAmount();
    base::Decimal unmatchedAmount();
    base::Decimal remainderUnsplitAndUnmatchedAmount();
    // The reference's open balance (total amount) for money in, negated for money out; none stays none.
    std::optional<base::Decimal> linkedTransactionRefOpenBalance(const ZKPDTXLinkedTransactionRef& ref) const;
    std::optional<base::Decimal> linkedTransactionRefAmount(const ZKPDTXLinkedTransactionRef& ref) const;
    // The one suggestion with the best id and sequence; none (logged when the count is wrong) otherwise.
    RefPtr bestSuggestedTransactionMatch() const;
    bool hasSameAccountOrCategoryAsTxn(const ZKPDTXTransaction& other) const;
    // The three sums from the lines and matches, a missing amount counting as zero.
    void recalculate();

    // ---- Editing

    // Every add line gets the category.
    void setCategory(const std::shared_ptr<ZKPAccount>& category);
    // On the single add line when the payee is split, else on the record.
    void setPayee(const std::shared_ptr<ZKPContact>& contact);
    // For a rule-made deposit: every add line gets the payee.
    void updatePayeeInfoForDepositSplitLinesWithPayee(const std::shared_ptr<ZKPContact>& contact);

    void addZkwTxnLineItemsFromArray(const Lines& lines);
    void addZkwTxnLineItem(const LinePtr& line);
    void addZkwTxnLineItem(const LinePtr& line, std::uint64_t index);
    void updateZkwTxnLineItemAtIndex(std::uint64_t index, const LinePtr& line);
    void removeZkwTxnLineItemAtIndex(std::uint64_t index);
    LinePtr zkwTxnLineItemAtIndex(std::int64_t index) const;

    void addRemainderZkwTxnLineItem(const LinePtr& line);
    void addRemainderZkwTxnLineItem(const LinePtr& line, std::uint64_t index);
    void updateRemainderZkwTxnLineItemAtIndex(std::uint64_t index, const LinePtr& line);
    void removeRemainderZkwTxnLineItemAtIndex(std::uint64_t index);
    LinePtr remainderZkwTxnLineItemAtIndex(std::int64_t index) const;

    void addMatchedTransactionRef(const RefPtr& ref);
    void addMatchedTransactionRef(const RefPtr& ref, std::uint64_t index);
    void updateMatchedTransactionRefAtIndex(std::uint64_t index, const RefPtr& ref);
    void removeMatchedTransactionRefAtIndex(std::uint64_t index);
    void removeMatchedTransactionRef(const RefPtr& ref);
    RefPtr matchedTransactionRefAtIndex(std::int64_t index) const;

    // ---- Suggestions, resolved from the local cache

    void updateSuggestedCategoryWithId(const OptionalString& entityId);
    void updateSuggestedDepartmentWithId(const OptionalString& entityId);
    void updateSuggestedTxnClassWithId(const OptionalString& entityId);
    void updateSuggestedPayeeWithId(const OptionalString& entityId, const OptionalString& fdmName);
    void refreshLinkedEntitiesForDTXTransaction();

    // ---- Match bookkeeping

    void markSuggestedTransactionMatchesUnavailable(const Refs& taken, bool isMatchingAgainst);
    void markFailedSuggestedTransactionMatchesAvailable(const Refs& references, bool alreadyAccepted);
    void clearSuccessfulTransactionMatches(const Refs& references);
    void assignBestSuggestedTransactionMatch(const RefPtr& ref);
    void clearBestSuggestedTransactionMatch();
    void addToRemovedMatches(const Refs& references);
    void removeFromRemovedMatches(const Refs& references);

    // ---- Moves

    void indicateOriginUnaccepted() { originState_ = Unaccepted; }
    void indicateOriginAccepted() { originState_ = Accepted; }
    void indicateOriginExcluded() { originState_ = Excluded; }
    void indicateDestinationUnaccepted() { destinationState_ = Unaccepted; }
    void indicateDestinationAccepted() { destinationState_ = Accepted; }
    void indicateDestinationExcluded() { destinationState_ = Excluded; }

    // ---- Errors and validation

    void setClientError(std::shared_ptr<ZKPError> v) { error_ = std::move(v); }
    void clearError() {
        error_.reset();
        v4Error_.reset();
    }
    // Whether an accept may be sent for the chosen action.
    [[nodiscard]] ValidationResult validate();
    [[nodiscard]] ZKPValidationResult validateAdd();
    [[nodiscard]] ZKPValidationResult validateMatch();
    [[nodiscard]] ZKPValidationResult validateTransfer();
    [[nodiscard]] ZKPValidationResult validateLineItems(const Lines& lines) const;
    // Validates and keeps the error (none when valid); answers the result.
    virtual bool validateAndSetError();

    // ---- Results of service actions

    void updateTransactionBasedOnAcceptResponse(const ZKPDTXTransactionActionResponse& response);
    void updateTransactionBasedOnUndoResponse(const ZKPDTXTransactionActionResponse& response);

    // ---- Reading (ZKPDTXTransactionReader.cpp)

    // Fills a fresh record from one transaction map of the bank-feed service: the bank's facts, the add
    // suggestion with its lines, payee and location, the memo, the transfer account, the suggested and
    // accepted matches, the action and the confidence. Unknown texts are logged as warnings; nothing fails.
    void entityFromNextGenMap(const base::Dictionary& map) override;
    // The memo taken from the bank's description and memo: the description, followed by one space and the
    // memo when that differs ignoring case; the memo alone for a blank description; "" for neither.
    static std::string getMemoFromTxnDescription(const OptionalString& description, const OptionalString& detail);
    // "Rule" 4, "Autorecall" 3, "PayeeMatch" 2, "CategorizationEngine" 1, any other text 0 (exact case).
    static std::int64_t categorySourceFromString(std::string_view text);
    // 1 to 4 back to their texts; any other value "Uncategorized".
    static std::string stringFromCategorySource(std::int64_t source);

    // ---- Object

    // A plain record (whatever this one's class) with the same fields, copied lists and the same group.
    std::shared_ptr<base::Object> copy() const override;
    // Same object, or exactly the same class and the same unique identifier.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    virtual std::string debugDescription() const;

    static const base::Class& runtimeClass;

protected:
    // The fields of this record into a fresh plain one.
    void copyFieldsInto(ZKPDTXTransaction& made) const;
    std::string describe(bool debug) const;

private:
    OptionalString entityId_;
    base::Decimal amount_;
    base::Decimal absAmount_;
    base::Decimal openBalance_;
    base::Decimal absOpenBalance_;
    std::optional<base::Date> txnDate_;
    OptionalString txnDescription_;
    OptionalString origDescription_;
    OptionalString txnDetail_;
    OptionalString zkwAccountId_;
    std::shared_ptr<ZKPAccount> zkwAccount_;
    base::Decimal splitAmount_;
    base::Decimal remainderAmount_;
    std::shared_ptr<ZKPError> error_;
    std::shared_ptr<ZKPAccount> suggestedCategory_;
    std::shared_ptr<ZKPContact> suggestedPayee_;
    std::int64_t suggestedTransactionType_ = 0;
    std::shared_ptr<ZKPDepartment> suggestedDepartment_;
    std::shared_ptr<ZKPClass> suggestedTxnClass_;
    OptionalString suggestedCategoryId_;
    OptionalString suggestedTxnClassId_;
    OptionalString suggestedPayeeId_;
    OptionalString suggestedPayeeFdmName_;
    OptionalString suggestedDepartmentId_;
    std::optional<Refs> suggestedTransactionMatches_;
    Lines addZkwTxnLineItems_;
    std::shared_ptr<ZKPContact> payee_;
    std::shared_ptr<ZKPDepartment> department_;
    std::shared_ptr<ZKPClass> txnClass_;
    OptionalString memo_;
    Refs matchedTransactions_;
    Lines remainderZkwTxnLineItems_;
    std::shared_ptr<ZKPAccount> transferAccount_;
    std::weak_ptr<ZKPDTXTransactionGroup> parentTransactionGroup_;
    std::uint64_t acceptAction_ = Add;
    std::uint64_t suggestionConfidence_ = NoInfo;
    std::uint64_t originState_ = Unaccepted;
    std::uint64_t destinationState_ = Unaccepted;
    std::int64_t categorySource_ = Uncategorized;
    OptionalString bestSuggestedTransactionMatchId_;
    std::int64_t bestSuggestedTransactionMatchSequence_ = -1;
    std::shared_ptr<ZKWV4Error> v4Error_;
    std::optional<Refs> removedMatches_;
    base::Decimal matchedAmount_;
};
